/*
 * Tests the sound effects one at a time by locking them, setting parameters and passing buffers
 * through by hand. Results are read from the changed samples, from GetParameters or from an atomic
 * float that the limiter and the level detector write to. The filter and equaliser tests compare
 * with ProcessBiquadGeneral for exact equality, so a faster kernel has to give the same bits. The
 * last two tests process no audio and cover format negotiation, the registration record and access
 * through the FAPO table.
 */
#include "EffectTestSupport.h"

#include "sound/CSonelFXBiquadFilter.h"
#include "sound/CSonelFXLevelDetector.h"
#include "sound/CSonelFXLevelMeter.h"
#include "sound/CSonelFXParamEQ.h"
#include "sound/CSonelFXSimpleLimiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

namespace sonel {
namespace {

using namespace platform::audio;
using fxtest::Lock;
using fxtest::RunPass;

// The effects are told of SSE and SSE2 whatever the machine offers, so the choice of kernel does
// not vary between machines.
constexpr uint32_t kFeatures = CPU_SSE | CPU_SSE2;

// The list is one interleaved frame, repeated: 480 frames of two channels give 960 samples.
std::vector<float> Constant(uint32_t frames, std::initializer_list<float> perChannel) {
    std::vector<float> samples;
    for (uint32_t f = 0; f < frames; ++f)
        samples.insert(samples.end(), perChannel);
    return samples;
}

TEST(LevelMeter, PeaksHoldUntilReadAndRmsSpansThirtyPasses) {
    CSonelFXLevelMeter meter(kFeatures);
    Lock(meter, 2);
    // The second channel is negative to show that a peak is a magnitude.
    std::vector<float> loud = Constant(480, {0.5f, -0.25f});
    const std::vector<float> original = loud;
    RunPass(meter, loud, 2);
    EXPECT_EQ(loud, original) << "the meter leaves the audio as it is";
    SLevelMeterResult first{};
    meter.GetParameters(&first, sizeof(first));
    EXPECT_EQ(first.channels, 2u);
    EXPECT_FLOAT_EQ(first.peak[0], 0.5f);
    EXPECT_FLOAT_EQ(first.peak[1], 0.25f);
    // One pass of 30 in the history.
    EXPECT_NEAR(first.rms[0], std::sqrt(0.25f / 30), 1e-6);
    // The 29 passes not yet run count as silence: 0.0625 / 30 is about 0.0021, and its root about
    // 0.046.
    EXPECT_NEAR(first.rms[1], std::sqrt(0.0625f / 30), 1e-6);

    SLevelMeterResult again{};
    meter.GetParameters(&again, sizeof(again));
    // Reading does not clear the peaks by itself; the next pass does, so repeated reads in between
    // agree.
    EXPECT_EQ(std::memcmp(&first, &again, sizeof(first)), 0) << "no pass in between: the same block";

    // After a read the next pass starts new peaks; without a read they are held.
    std::vector<float> quiet = Constant(480, {0.1f, 0.1f});
    RunPass(meter, quiet, 2);
    std::vector<float> quieter = Constant(480, {0.05f, 0.05f});
    RunPass(meter, quieter, 2);
    SLevelMeterResult held{};
    meter.GetParameters(&held, sizeof(held));
    // The louder of the two passes since the last read. The 0.5 of the first pass was dropped when
    // that read ended its hold.
    EXPECT_FLOAT_EQ(held.peak[0], 0.1f);

    // Thirty passes replace the whole history, so nothing of the earlier levels is left in either
    // channel's RMS.
    for (int i = 0; i < 30; ++i) {
        std::vector<float> steady = Constant(480, {0.5f, 0.0f});
        RunPass(meter, steady, 2);
    }
    SLevelMeterResult steady{};
    meter.GetParameters(&steady, sizeof(steady));
    EXPECT_NEAR(steady.rms[0], 0.5f, 1e-5);
    EXPECT_EQ(steady.rms[1], 0.0f) << "a mean square at or below 0.00001 reads as 0";
}

TEST(SimpleLimiter, LimitsToTheThresholdWithItsSlopeAndSmoothing) {
    // The parameters run: slope, threshold in dB, attack, release, output gain. A full-scale pass
    // is 0 dB, so a threshold of -6 leaves an overshoot of 6 dB.
    struct Case {
        const char* what;
        SLimiterParams params;
        float expectedGain;  // after one full-scale pass, from gain 1
    };
    // The gain for -6 dB: 10 to the power of -6 / 20, about 0.501. Slope 0.5 takes off only 3 dB,
    // which gives about 0.708, and an attack of 0.2 reaches about 0.95 after one pass.
    const float hard = std::pow(10.0f, -0.3f);
    const Case cases[] = {
        {"slope 1 never limits", {1.0f, -6.0f, 0.0f, 0.0f, 1.0f}, 1.0f},
        {"slope 0 at -6 dB limits to the threshold", {0.0f, -6.0f, 0.0f, 0.0f, 1.0f}, hard},
        {"slope 0.5 keeps half the overshoot", {0.5f, -6.0f, 0.0f, 0.0f, 1.0f}, std::pow(10.0f, -0.15f)},
        {"attack 0.02 jumps straight to the target", {0.0f, -6.0f, 0.02f, 0.0f, 1.0f}, hard},
        {"attack 0.2 moves a tenth of the way", {0.0f, -6.0f, 0.2f, 0.0f, 1.0f}, 1.0f + (hard - 1.0f) * 0.1f},
        {"output gain multiplies", {1.0f, 0.0f, 0.0f, 0.0f, 0.5f}, 0.5f},
    };
    for (const Case& c : cases) {
        // Starts at a value that no case expects, so a match proves the limiter wrote it. It is
        // declared before the limiter, which holds its address, and is therefore destroyed after
        // it.
        std::atomic<float> report{-1.0f};
        CSonelFXSimpleLimiter limiter(kFeatures, &report);
        Lock(limiter, 2);
        limiter.SetParameters(&c.params, sizeof(c.params));
        std::vector<float> samples = Constant(480, {1.0f, -0.5f});
        RunPass(limiter, samples, 2);
        EXPECT_NEAR(report.load(), c.expectedGain, 1e-5) << c.what;
        EXPECT_NEAR(samples[0], c.expectedGain, 1e-5) << c.what;
        // Both channels get the same gain: at 0.5 this one is just under the -6 dB threshold, yet
        // it is turned down along with the louder one.
        EXPECT_NEAR(samples[1], -0.5f * c.expectedGain, 1e-5) << c.what;
    }
}

TEST(SimpleLimiter, ReleasesAndReportsUnityWhenDisabled) {
    std::atomic<float> report{0.0f};
    CSonelFXSimpleLimiter limiter(kFeatures, &report);
    Lock(limiter, 1);
    // No attack time but a release of 0.2, so the gain drops at once and comes back over several
    // passes.
    const SLimiterParams params{0.0f, -6.0f, 0.0f, 0.2f, 1.0f};
    limiter.SetParameters(&params, sizeof(params));
    std::vector<float> loud = Constant(480, {1.0f});
    RunPass(limiter, loud, 1);
    const float limited = limiter.GetCurrentGain();
    std::vector<float> silent = Constant(480, {0.0f});
    RunPass(limiter, silent, 1);
    // One silent pass covers a tenth of the way back to 1, from about 0.501 to about 0.551.
    EXPECT_NEAR(limiter.GetCurrentGain(), limited + (1.0f - limited) * 0.1f, 1e-6) << "release 0.2";
    // A disabled pass does not go on with the release: the gain jumps from about 0.551 to 1.
    RunPass(limiter, silent, 1, false);
    EXPECT_EQ(report.load(), 1.0f);
    EXPECT_EQ(limiter.GetCurrentGain(), 1.0f);
}

// The sign of the reported value carries a second piece of information: positive while the signal
// is loud or was so within the hold time, negative after that. The magnitude remains the current
// level.
TEST(LevelDetector, NegatesTheLevelOnceQuietForTheHoldTime) {
    std::atomic<float> report{0.0f};
    CSonelFXLevelDetector detector(kFeatures, &report);
    Lock(detector, 1);
    // A threshold of 0.1 and a hold of 0.5, so 0.6 restarts the hold and 0.05 lets it run down.
    const SLevelDetectorParams params{0.1f, 0.5f};
    detector.SetParameters(&params, sizeof(params));
    std::vector<float> loud = Constant(480, {-0.6f});
    RunPass(detector, loud, 1);
    EXPECT_FLOAT_EQ(report.load(), 0.6f);
    // The hold falls by 0.01 per pass: 0.5 lasts 50 quiet passes (in single precision the 50th leaves a
    // sliver above 0), and the level reads negated from the pass after.
    for (int pass = 1; pass <= 51; ++pass) {
        std::vector<float> quiet = Constant(480, {0.05f});
        RunPass(detector, quiet, 1);
        if (pass <= 50)
            EXPECT_FLOAT_EQ(report.load(), 0.05f) << pass;
        else
            EXPECT_FLOAT_EQ(report.load(), -0.05f) << pass;
    }
    std::vector<float> silent(480, 0.0f);
    RunPass(detector, silent, 1, true, false);
    EXPECT_TRUE(std::signbit(report.load())) << "silence reads as -0";
    // A disabled pass reads as -0 too, although its samples are loud.
    RunPass(detector, loud, 1, false);
    EXPECT_TRUE(std::signbit(report.load()));
    // -0 compares equal to 0, which is why the sign needs the separate signbit checks.
    EXPECT_EQ(report.load(), 0.0f);
}

TEST(BiquadFilterEffect, FiltersWithTheLatestCoefficientsAndRestartsAfterSilence) {
    SBiquadCoefficients k;
    ASSERT_TRUE(k.SetLowPass(0.01f, 0.9f));
    // A fixed seed gives the same noise in each run, so a mismatch can be repeated.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    // Enough for the wider of the two layouts; the stereo run uses the first 960 samples.
    std::vector<float> input(3 * 480);
    for (float& x : input)
        x = sample(random);

    for (uint16_t channels : {uint16_t{2}, uint16_t{3}}) {  // a specialised kernel and the general one
        CSonelFXBiquadFilter filter(kFeatures);
        Lock(filter, channels);
        filter.SetParameters(&k, sizeof(k));
        std::vector<float> buffer(input.begin(), input.begin() + channels * 480);
        std::vector<float> expected = buffer;
        // The reference starts with an empty history, as a newly locked filter does, so the two
        // can agree from the first sample.
        SBiquadState reference{};
        reference.coefficients = k;
        ProcessBiquadGeneral(reference, expected.data(), 480, channels);
        RunPass(filter, buffer, channels);
        EXPECT_EQ(buffer, expected) << channels;

        // A silent buffer clears the history: the next valid buffer starts from rest.
        std::vector<float> silent(channels * 480, 0.0f);
        // If the history survived this pass, the ringing of the earlier noise would run into the
        // next buffer and its first samples would differ from expected.
        RunPass(filter, silent, channels, true, false);
        std::vector<float> after(input.begin(), input.begin() + channels * 480);
        RunPass(filter, after, channels);
        EXPECT_EQ(after, expected) << channels;
    }

    // Disabled coefficients and too many channels leave the audio as it is.
    CSonelFXBiquadFilter wide(kFeatures);
    // Locking with 14 channels succeeds. The channel limit shows only in processing, which then
    // passes the samples through.
    Lock(wide, 14);
    wide.SetParameters(&k, sizeof(k));
    std::vector<float> many(14 * 48, 0.25f);
    const std::vector<float> untouched = many;
    RunPass(wide, many, 14);
    EXPECT_EQ(many, untouched);
    CSonelFXBiquadFilter off(kFeatures);
    Lock(off, 1);
    // Keeps a working low-pass design and clears only the flag. Started from rest, the filter
    // would bend the constant input, so unchanged samples show that it did not run.
    SBiquadCoefficients disabled = k;
    disabled.enabled = 0;
    off.SetParameters(&disabled, sizeof(disabled));
    std::vector<float> mono(480, 0.25f);
    RunPass(off, mono, 1);
    EXPECT_EQ(mono, std::vector<float>(480, 0.25f));
}

// Sets up three of the bands and switches one off again, then builds the expected result from the
// other two.
TEST(ParamEQ, RunsItsEnabledBandsInOrder) {
    SParamEQParams params{};
    ASSERT_TRUE(params.bands[0].SetPeaking(100.f / 48000, 1.0f, 2.0f));
    ASSERT_TRUE(params.bands[2].SetHighShelf(8000.f / 48000, 0.7f, 0.5f));
    ASSERT_TRUE(params.bands[3].SetNotch(3000.f / 48000, 4.0f));
    params.bands[3].enabled = 0;  // designed but switched off
    CSonelFXParamEQ eq(kFeatures);
    Lock(eq, 6);
    eq.SetParameters(&params, sizeof(params));
    std::mt19937 random(11);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::vector<float> buffer(6 * 480);
    for (float& x : buffer)
        x = sample(random);
    std::vector<float> expected = buffer;
    // Each band works on the output of the one before and has its own state. The order matters
    // even for linear filters, because rounding would differ and the comparison is exact.
    for (int b : {0, 2}) {
        SBiquadState state{};
        state.coefficients = params.bands[b];
        ProcessBiquadGeneral(state, expected.data(), 480, 6);
    }
    RunPass(eq, buffer, 6);
    EXPECT_EQ(buffer, expected);
}

TEST(EffectFormats, OnlyFloatIsAcceptedAndOthersGetAFloatSuggestion) {
    CSonelFXBiquadFilter filter(kFeatures);
    const FAudioWaveFormatExtensible floatStereo = fxtest::FloatFormat(2, 44100);

    FAudioWaveFormatEx pcm{1, 2, 44100, 44100 * 4, 4, 16, 0};
    FAudioWaveFormatEx* suggestion = nullptr;
    EXPECT_EQ(filter.IsInputFormatSupported(&floatStereo.Format, &pcm, &suggestion), XAPO_E_FORMAT_UNSUPPORTED);
    // The suggestion keeps the channels and rate of the refused format and replaces only the
    // sample type, so the caller can retry with it as it is.
    ASSERT_NE(suggestion, nullptr);
    EXPECT_EQ(suggestion->wFormatTag, 0xFFFE);
    EXPECT_EQ(suggestion->wBitsPerSample, 32);
    EXPECT_EQ(suggestion->nChannels, 2);
    EXPECT_EQ(suggestion->nSamplesPerSec, 44100u);
    const auto* extensible = reinterpret_cast<FAudioWaveFormatExtensible*>(suggestion);
    EXPECT_EQ(extensible->SubFormat.Data1, 3u) << "the float sub-format";
    // Bits 0 and 1 stand for front left and front right, the usual mask for two channels.
    EXPECT_EQ(extensible->dwChannelMask, 0x3u);
    EXPECT_EQ(CSonelFXBase::CheckFloatFormat(suggestion, false), S_OK);
    // The suggestion is allocated for the caller, who has to free it.
    std::free(suggestion);

    // A float request that differs in rate from the other side: the rate is suggested from it.
    FAudioWaveFormatExtensible otherRate = fxtest::FloatFormat(2, 48000);
    suggestion = nullptr;
    EXPECT_EQ(filter.IsOutputFormatSupported(&floatStereo.Format, &otherRate.Format, &suggestion),
              XAPO_E_FORMAT_UNSUPPORTED);
    ASSERT_NE(suggestion, nullptr);
    EXPECT_EQ(suggestion->nSamplesPerSec, 44100u);
    std::free(suggestion);

    FAudioWaveFormatExtensible same = floatStereo;
    suggestion = nullptr;
    EXPECT_EQ(filter.IsInputFormatSupported(&floatStereo.Format, &same.Format, &suggestion), S_OK);
    // An accepted format leaves the pointer alone, so there is nothing to free.
    EXPECT_EQ(suggestion, nullptr);

    FAudioWaveFormatEx noChannels{3, 0, 48000, 0, 0, 32, 0};
    // A malformed format is an invalid argument, unlike a valid one that is merely unsupported.
    EXPECT_EQ(filter.IsInputFormatSupported(&floatStereo.Format, &noChannels, &suggestion), E_INVALIDARG);
    // Two channels of 32 bits need a block of 8 bytes; 6 contradicts the other fields.
    FAudioWaveFormatEx badAlign{3, 2, 48000, 48000 * 8, 6, 32, 0};
    EXPECT_FALSE(CSonelFXBase::IsFormatWellFormed(&badAlign));
}

TEST(EffectRegistration, CopiesTheRecordAndCountsReferences) {
    CSonelFXLevelMeter meter(kFeatures);
    FAPORegistrationProperties* copy = nullptr;
    FAPO* fapo = meter.GetFAPO();
    ASSERT_EQ(fapo->GetRegistrationProperties(fapo, &copy), 0u);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->clsid.Data1, 0x5EB8D611u);
    EXPECT_EQ(copy->Flags, 0x3Fu);
    EXPECT_EQ(copy->FriendlyName[0], 'S');
    std::free(copy);
    // Both calls return the new count. It starts at 1, and that last reference is left in place
    // because the meter is a local object.
    EXPECT_EQ(fapo->AddRef(fapo), 2);
    EXPECT_EQ(fapo->Release(fapo), 1);
    // Parameters through the table reach the effect.
    CSonelFXBiquadFilter filter(kFeatures);
    SBiquadCoefficients k;
    ASSERT_TRUE(k.SetHighPass1(0.1f));
    // The table functions take the interface pointer as their first argument, as C has no implicit
    // object. The values come back without a lock or a pass in between.
    filter.GetFAPO()->SetParameters(filter.GetFAPO(), &k, sizeof(k));
    SBiquadCoefficients back;
    filter.GetFAPO()->GetParameters(filter.GetFAPO(), &back, sizeof(back));
    EXPECT_EQ(back, k);
}

}  // namespace
}  // namespace sonel
