// The device core on real FAudio with SDL's dummy output, stepped one processing pass at a time, with the
// mastering output captured.
#include "sound/CSonelDeviceCore.h"
#include "sound/CSonelFXBiquadFilter.h"
#include "sound/CSonelFXLevelMeter.h"
#include "sound/CSonelXA2StreamVoice.h"

#include "platform/audio/FAudioSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

// What FAudio and SDL keep until the process ends (effect parameter copies, audio driver lists) is theirs,
// not ours: the leak checker of the asan preset leaves those stacks out.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its exact name, hence the C linkage. Each line of the
    // string is a pattern matched against the function and module names in a leak's stack.
    return "leak:FAudioVoice_SetEffectParameters\nleak:libSDL2\n";
}

namespace sonel {
namespace {

using namespace platform::audio;

// RMS of each output channel over the captured frames from `skip` on.
std::vector<double> ChannelRms(const std::vector<float>& output, uint32_t channels, size_t skipFrames) {
    std::vector<double> sums(channels, 0.0);
    const size_t frames = output.size() / channels;
    for (size_t f = skipFrames; f < frames; ++f)
        for (uint32_t c = 0; c < channels; ++c)
            sums[c] += double(output[f * channels + c]) * output[f * channels + c];
    // The mean covers only the frames that were kept. skipFrames must stay below the captured
    // frame count, since the subtraction is unsigned and its result is the divisor.
    for (double& sum : sums)
        sum = std::sqrt(sum / double(frames - skipFrames));
    return sums;
}

// Follows one mono voice through its effect chain and output matrix to the captured stereo output.
// The filter supplies the gain and the matrix the position, so a wrong level points to the first
// and sound on the right to the second.
TEST(DeviceCoreLockStep, AVoiceThroughAFilterReachesTheLeftSpeakerAtTheDesignedLevel) {
    // With true the system is driven by hand through its LockStep: audio advances by the passes
    // asked for in Step, which makes the captured length exact.
    FAudioSystem system(true);
    CSonelDeviceCore core(&system);
    ASSERT_EQ(core.Initialize({0, 0, 2, 0, 0}), 0) << "SDL_AUDIODRIVER=dummy gives an output device";
    LockStep* step = system.GetLockStep();
    ASSERT_EQ(step->OutputChannels(), 2u);

    // A 1 kHz mono tone at 0.1 through a peaking filter of gain 4 at 1 kHz.
    std::vector<float> tone(48000);
    // One second holds 1000 whole cycles, so the buffer loops without a jump.
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.1f * std::sin(2.0f * std::numbers::pi_v<float> * 1000.0f * float(i) / 48000.0f);
    InPlaceEffect<CSonelFXBiquadFilter> storage;
    CSonelFXBiquadFilter* filter = storage.Build(core.GetCpuFeatures());

    IAudioEngine* engine = core.GetXAudio2();
    ASSERT_NE(engine, nullptr);
    // Room for three targets, of which this set-up reports two: the 8-channel one first, then a
    // 2-channel one. The matrices below depend on that order.
    SendDescriptor sends[3];
    const uint32_t sendCount = core.GetOutputTargets(sends, OUTPUT_MAIN);
    ASSERT_EQ(sendCount, 2u);
    const VoiceSends sendList{sendCount, sends};
    const EffectDescriptor effect{filter->GetFAPO(), true, 1};
    const EffectChain chain{1, &effect};
    // Tag 3 is 32-bit float: one channel of 4 bytes gives a block of 4 and 48000 * 4 bytes a
    // second.
    const FAudioWaveFormatEx format{3, 1, 48000, 48000 * 4, 4, 32, 0};
    ISourceVoice* voice = nullptr;
    ASSERT_EQ(engine->CreateSourceVoice(&voice, &format, 0, 2.0f, nullptr, &sendList, &chain), S_OK);
    filter->Release();  // the voice holds it now

    SBiquadCoefficients peak;
    // The frequency is given as a fraction of the sample rate, 1000 / 48000, so the peak sits on
    // the tone and raises it from 0.1 to 0.4.
    ASSERT_TRUE(peak.SetPeaking(1000.0f / 48000, 1.0f, 4.0f));
    ASSERT_EQ(voice->SetEffectParameters(0, &peak, sizeof(peak)), S_OK);
    // One entry per destination channel for the single source channel; only the first lets the
    // tone through.
    float toFrontLeft[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(voice->SetOutputMatrix(sends[0].output, 1, 8, toFrontLeft), S_OK);
    // The second target is muted, otherwise what it returns would be added to the level measured
    // at the output.
    float noReverb[2] = {0, 0};
    ASSERT_EQ(voice->SetOutputMatrix(sends[1].output, 1, 2, noReverb), S_OK);
    FAudioBuffer buffer{};
    buffer.AudioBytes = static_cast<uint32_t>(tone.size() * sizeof(float));
    buffer.pAudioData = reinterpret_cast<const uint8_t*>(tone.data());
    buffer.LoopCount = kLoopInfinite;
    ASSERT_EQ(voice->SubmitSourceBuffer(&buffer), S_OK);
    ASSERT_EQ(voice->Start(), S_OK);

    // Taken as a baseline, because passes may have been counted before the voice started.
    const uint32_t passesBefore = core.GetPassCount();
    ASSERT_TRUE(step->Step(40));
    EXPECT_GE(core.GetPassCount() - passesBefore, 40u) << "the engine callback counts passes";
    const std::vector<float> output = step->TakeOutput();
    ASSERT_EQ(output.size(), 40u * 480 * 2);
    // Leaves out the first 20 of 40 passes, so the start of the voice and the settling of the
    // filter stay out of the mean. A sine of peak 0.4 has an RMS of 0.4 / sqrt(2), about 0.283.
    const std::vector<double> rms = ChannelRms(output, 2, 20 * 480);
    EXPECT_NEAR(rms[0], 0.4 / std::sqrt(2.0), 0.01) << "front left: the tone at four times its level";
    EXPECT_LT(rms[1], 1e-4) << "front right stays silent";

    // The voice goes first, while the engine it belongs to and the tone it plays from still exist.
    voice->DestroyVoice();
    engine->Release();
    core.Shutdown();
}

// Reads both meters of the main chain before and after the limiter is tightened. Comparing the two
// shows the limiter's effect and also its place between them.
TEST(DeviceCoreLockStep, TheMainChainMetersAndLimitsWhatPassesThrough) {
    FAudioSystem system(true);
    CSonelDeviceCore core(&system);
    ASSERT_EQ(core.Initialize({DEVICE_FX_EQUALIZER | DEVICE_FX_LIMITER | DEVICE_FX_METERS, 0, 2, 0, 0}), 0);
    LockStep* step = system.GetLockStep();

    // A full-scale square wave on front left: flat equaliser, then the limiter at its defaults (slope 1,
    // no limiting), between two meters.
    std::vector<float> wave(4800);
    // Half periods of 24 samples make a 1 kHz wave, and 4800 samples hold 100 whole periods, so
    // the loop is seamless. A square wave's RMS equals its peak, which lets one number, 0.5, serve
    // for both checks.
    for (size_t i = 0; i < wave.size(); ++i)
        wave[i] = (i / 24) % 2 == 0 ? 0.5f : -0.5f;
    IAudioEngine* engine = core.GetXAudio2();
    SendDescriptor sends[3];
    // Names only the first target, so no matrix is needed for a second one. The list stores the
    // address of sends, which GetOutputTargets fills on the next line, before the voice is created
    // from it.
    const VoiceSends sendList{1, sends};
    ASSERT_GE(core.GetOutputTargets(sends, OUTPUT_MAIN), 1u);
    const FAudioWaveFormatEx format{3, 1, 48000, 48000 * 4, 4, 32, 0};
    ISourceVoice* voice = nullptr;
    ASSERT_EQ(engine->CreateSourceVoice(&voice, &format, 0, 2.0f, nullptr, &sendList, nullptr), S_OK);
    float toFrontLeft[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(voice->SetOutputMatrix(sends[0].output, 1, 8, toFrontLeft), S_OK);
    FAudioBuffer buffer{};
    buffer.AudioBytes = static_cast<uint32_t>(wave.size() * sizeof(float));
    buffer.pAudioData = reinterpret_cast<const uint8_t*>(wave.data());
    buffer.LoopCount = kLoopInfinite;
    ASSERT_EQ(voice->SubmitSourceBuffer(&buffer), S_OK);
    ASSERT_EQ(voice->Start(), S_OK);
    // Five passes more than the 30 that the meter's RMS spans, so its history holds nothing but
    // the wave.
    ASSERT_TRUE(step->Step(35));

    IVoice* main = core.GetMainSubmix();
    // 1 and 3 select the meters before and after the limiter, which is 2. GetMainEffectIndex turns
    // these selectors into positions in the chain.
    for (uint32_t which : {1u, 3u}) {
        SLevelMeterResult levels{};
        ASSERT_EQ(main->GetEffectParameters(static_cast<uint32_t>(core.GetMainEffectIndex(which)), &levels,
                                            sizeof(levels)),
                  S_OK);
        EXPECT_EQ(levels.channels, 8u) << which;
        EXPECT_NEAR(levels.peak[0], 0.5f, 0.02f) << which;
        EXPECT_NEAR(levels.rms[0], 0.5f, 0.02f) << which << ": 30 passes of a square wave";
        EXPECT_EQ(levels.peak[1], 0.0f) << which;
    }
    // Taking the output also empties the capture, so the next call returns only the passes stepped
    // after this one.
    std::vector<double> rms = ChannelRms(step->TakeOutput(), 2, 10 * 480);
    EXPECT_NEAR(rms[0], 0.5, 0.02);

    // A hard limit at -12 dB brings the -6 dB wave down by 6 dB after the first meter, not before it.
    const SLimiterParams hard{0.0f, -12.0f, 0.0f, 0.0f, 1.0f};
    ASSERT_EQ(main->SetEffectParameters(static_cast<uint32_t>(core.GetMainEffectIndex(2)), &hard, sizeof(hard)), S_OK);
    ASSERT_TRUE(step->Step(35));
    // 0.5 is -6.02 dB, so reaching -12 dB takes -5.98 dB, a factor of about 0.502, and the result
    // is about 0.251.
    const float expected = 0.5f * std::pow(10.0f, (-12.0f - 20.0f * std::log10(0.5f)) * 0.05f);
    SLevelMeterResult before{}, after{};
    ASSERT_EQ(main->GetEffectParameters(static_cast<uint32_t>(core.GetMainEffectIndex(1)), &before, sizeof(before)), S_OK);
    // The reads before the change ended the peak hold. Without them this peak would still show the
    // 0.5 of the first 35 passes.
    ASSERT_EQ(main->GetEffectParameters(static_cast<uint32_t>(core.GetMainEffectIndex(3)), &after, sizeof(after)), S_OK);
    EXPECT_NEAR(before.peak[0], 0.5f, 0.02f);
    EXPECT_NEAR(after.peak[0], expected, 0.02f);
    rms = ChannelRms(step->TakeOutput(), 2, 10 * 480);
    EXPECT_NEAR(rms[0], expected, 0.02);
    voice->DestroyVoice();
    engine->Release();
}

// Plays different levels left and right through a stream voice, so that swapped or mixed channels
// would show up as wrong levels.
TEST(DeviceCoreLockStep, AStreamVoiceKeepsItsChannelsApartAndMetersThem) {
    FAudioSystem system(true);
    CSonelDeviceCore core(&system);
    ASSERT_EQ(core.Initialize({0, 0, 2, 0, 0}), 0);
    LockStep* step = system.GetLockStep();

    // Stereo: a tone at 0.4 on the left, at 0.2 on the right, through the voice's default routing, an open
    // filter and the engine's volume meter.
    std::vector<float> tone(2 * 4800);
    // 500 Hz is 96 frames a cycle, so 4800 frames make 50 whole cycles and loop cleanly.
    for (size_t f = 0; f < 4800; ++f) {
        const float s = std::sin(2.0f * std::numbers::pi_v<float> * 500.0f * float(f) / 48000.0f);
        tone[2 * f] = 0.4f * s;
        tone[2 * f + 1] = 0.2f * s;
    }
    const FAudioWaveFormatEx format{3, 2, 48000, 48000 * 8, 8, 32, 0};
    CSonelXA2StreamVoice stream;
    CSonelXA2StreamVoice::SCreate create;
    create.device = &core;
    create.format = &format;
    create.filterCount = 1;
    create.meter = true;
    ASSERT_EQ(stream.CreateVoice(create), S_OK);
    ASSERT_GE(stream.GetMeterEffectIndex(), 0);
    SBiquadCoefficients open;
    open.SetPassThrough();
    ASSERT_EQ(stream.SetFilter(0, open), S_OK);
    FAudioBuffer buffer{};
    buffer.AudioBytes = static_cast<uint32_t>(tone.size() * sizeof(float));
    buffer.pAudioData = reinterpret_cast<const uint8_t*>(tone.data());
    buffer.LoopCount = kLoopInfinite;
    ASSERT_EQ(stream.GetVoice()->SubmitSourceBuffer(&buffer), S_OK);
    ASSERT_EQ(stream.GetVoice()->Start(), S_OK);
    ASSERT_TRUE(step->Step(30));

    const std::vector<double> rms = ChannelRms(step->TakeOutput(), 2, 10 * 480);
    EXPECT_NEAR(rms[0], 0.4 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(rms[1], 0.2 / std::sqrt(2.0), 0.01);
    // The mean squares are 0.4 * 0.4 / 2 = 0.08 and 0.2 * 0.2 / 2 = 0.02. Their sum is 0.1, whose
    // root is about 0.316.
    EXPECT_NEAR(stream.GetMeterLevel(), std::sqrt(0.08 + 0.02), 0.02) << "the root of the channels' squared RMS";

    // Group level 0.5 halves both channels.
    ASSERT_EQ(stream.SetGroupLevel(0, 0.5f), S_OK);
    ASSERT_TRUE(step->Step(20));
    // Skips five passes, which keeps the change of level itself out of the measurement.
    const std::vector<double> halved = ChannelRms(step->TakeOutput(), 2, 5 * 480);
    EXPECT_NEAR(halved[0], 0.2 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(halved[1], 0.1 / std::sqrt(2.0), 0.01);
    stream.DestroyVoice();
}

TEST(DeviceCoreLockStep, WithoutAnAudioDriverTheCoreFailsCleanly) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old != nullptr ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // The inner block destroys the core and then the system while the made-up driver name is
        // still set; the environment is restored only after that.
        FAudioSystem system(false);
        CSonelDeviceCore core(&system);
        EXPECT_EQ(core.Initialize({0, 0, 2, 0, 0}), -4);
        EXPECT_FALSE(core.IsInitialised());
        // Update on a core that never came up is refused with a code of its own, not with the -4
        // of Initialize.
        EXPECT_EQ(core.Update(0), -1);
    }
    // A variable that was absent before is removed again, so later tests find the environment as
    // it was.
    if (old != nullptr)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace sonel
