/*
 * Compares each filter design, as stored in single precision, with the same formula worked out in
 * double precision, then checks the kernels that run the stored filters over samples. Reference
 * supplies unnormalised cookbook values that the first test scales and negates into the record's
 * form, while Magnitude starts from a finished record and evaluates its response. Other design
 * tests cover frequency clamping, refused arguments, zero gain and the compensated low-pass. The
 * kernel tests hold each specialised kernel to ProcessBiquadGeneral and measure a filtered tone.
 */
#include "sound/BiquadKernels.h"
#include "sound/SBiquadCoefficients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace sonel {
namespace {

// The Audio EQ Cookbook in double precision: {b0, b1, b2, a0, a1, a2}.
struct Raw {
    double b0, b1, b2, a0, a1, a2;
};

// f is a fraction of the sample rate and gain a linear amplitude ratio. With a = sqrt(gain), the
// peaking form reaches a * a = gain at its centre. The result still carries a0, so the caller has
// to divide by it.
Raw Reference(const std::string& kind, double f, double q, double gain) {
    // The cap is 23,990 / 48,000, just under half the sample rate. At exactly one half the sine
    // would be 0 and the band-pass numerators would vanish.
    const double w0 = 2.0 * std::numbers::pi * std::min(f, 0.49979165);
    const double c = std::cos(w0), s = std::sin(w0), alpha = s / (2.0 * q), a = std::sqrt(gain);
    const double r = 2.0 * std::sqrt(a) * alpha;
    if (kind == "lowpass") return {(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    if (kind == "highpass") return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    if (kind == "bandpass") return {alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha};
    // At the centre frequency this gives (s / 2) / alpha = q, so its peak grows with Q, while the
    // band-pass above peaks at 1 for any Q.
    if (kind == "skirt") return {s / 2, 0, -s / 2, 1 + alpha, -2 * c, 1 - alpha};
    if (kind == "notch") return {1, -2 * c, 1, 1 + alpha, -2 * c, 1 - alpha};
    if (kind == "allpass") return {1 - alpha, -2 * c, 1 + alpha, 1 + alpha, -2 * c, 1 - alpha};
    if (kind == "peaking") return {1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a};
    if (kind == "lowshelf")
        return {a * ((a + 1) - (a - 1) * c + r), 2 * a * ((a - 1) - (a + 1) * c), a * ((a + 1) - (a - 1) * c - r),
                (a + 1) + (a - 1) * c + r, -2 * ((a - 1) + (a + 1) * c), (a + 1) + (a - 1) * c - r};
    if (kind == "highshelf")
        return {a * ((a + 1) + (a - 1) * c + r), -2 * a * ((a - 1) + (a + 1) * c), a * ((a + 1) + (a - 1) * c - r),
                (a + 1) - (a - 1) * c + r, 2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - r};
    // A first-order filter in biquad form, so both z^-2 terms are 0. Its constant is tan(w0 / 2) =
    // s / (1 + c), and multiplying through by 1 + c avoids the tangent. At 0 Hz the numerator and
    // the denominator both sum to 2s, a gain of 1.
    if (kind == "lowpass1") return {s, s, 0, (1 + c) + s, -((1 + c) - s), 0};
    if (kind == "highpass1") return {1 + c, -(1 + c), 0, (1 + c) + s, -((1 + c) - s), 0};
    if (kind == "bandgain") {
        // At the centre the response is s * sqrt(gain) over s / sqrt(gain), which is the gain
        // itself. A gain of 0 would divide by zero here, so that case is tested apart from this
        // reference.
        const double g = s / std::sqrt(gain);
        return {s * std::sqrt(gain), 0, -s * std::sqrt(gain), g + 2, -4 * c, 2 - g};
    }
    // An unknown kind fails the running test here; the zeros returned after it have a0 = 0 and
    // cannot be normalised.
    ADD_FAILURE() << kind;
    return {};
}

// |H| at a frequency fraction, in double precision from the stored record.
double Magnitude(const SBiquadCoefficients& k, double f) {
    // z1 is a delay of one sample at frequency f, a point on the unit circle, and z2 is a delay of
    // two.
    const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * f);
    const std::complex<double> z2 = z1 * z1;
    // The record stores the feedback terms already negated, so they are subtracted: 1 + a1 * z1
    // becomes 1 - negA1 * z1.
    return std::abs((double(k.b0) + double(k.b1) * z1 + double(k.b2) * z2) /
                    (1.0 - double(k.negA1) * z1 - double(k.negA2) * z2));
}

TEST(BiquadDesigns, MatchTheDoublePrecisionCookbook) {
    // hz, q and gain must repeat the arguments inside the lambda, because the reference is
    // computed from them alone. Kinds that take no Q or gain carry 1 there.
    struct Case {
        const char* kind;
        std::function<bool(SBiquadCoefficients&)> design;
        double hz, q, gain;
    };
    const Case cases[] = {
        {"lowpass", [](auto& k) { return k.SetLowPass(1000.f / 48000, 0.7071f); }, 1000, 0.7071, 1},
        {"lowpass", [](auto& k) { return k.SetLowPass(18000.f / 48000, 8.0f); }, 18000, 8, 1},
        {"highpass", [](auto& k) { return k.SetHighPass(250.f / 48000, 2.0f); }, 250, 2, 1},
        {"bandpass", [](auto& k) { return k.SetBandPass(3000.f / 48000, 1.5f); }, 3000, 1.5, 1},
        {"skirt", [](auto& k) { return k.SetBandPassSkirt(3000.f / 48000, 4.0f); }, 3000, 4, 1},
        {"notch", [](auto& k) { return k.SetNotch(60.f / 48000, 10.0f); }, 60, 10, 1},
        {"allpass", [](auto& k) { return k.SetAllPass(5000.f / 48000, 0.5f); }, 5000, 0.5, 1},
        {"peaking", [](auto& k) { return k.SetPeaking(800.f / 48000, 1.2f, 3.0f); }, 800, 1.2, 3},
        {"peaking", [](auto& k) { return k.SetPeaking(10000.f / 48000, 0.3f, 0.2f); }, 10000, 0.3, 0.2},
        {"lowshelf", [](auto& k) { return k.SetLowShelf(200.f / 48000, 0.70710677f, 4.0f); }, 200, 0.70710677, 4},
        {"highshelf", [](auto& k) { return k.SetHighShelf(6000.f / 48000, 1.0f, 0.25f); }, 6000, 1.0, 0.25},
        {"lowpass1", [](auto& k) { return k.SetLowPass1(2000.f / 48000); }, 2000, 1, 1},
        {"highpass1", [](auto& k) { return k.SetHighPass1(150.f / 48000); }, 150, 1, 1},
        {"bandgain", [](auto& k) { return k.SetBandPassGain(1000.f / 48000, 5.0f); }, 1000, 1, 5},
    };
    for (const Case& c : cases) {
        SBiquadCoefficients k;
        ASSERT_TRUE(c.design(k)) << c.kind;
        EXPECT_EQ(k.enabled, 1u) << c.kind;
        const Raw r = Reference(c.kind, c.hz / 48000.0, c.q, c.gain);
        // The record has no a0, so everything is divided by it, and the two feedback terms change
        // sign.
        const double expected[5] = {r.b0 / r.a0, r.b1 / r.a0, r.b2 / r.a0, -r.a1 / r.a0, -r.a2 / r.a0};
        const float actual[5] = {k.b0, k.b1, k.b2, k.negA1, k.negA2};
        // The tolerance is 2e-5 up to a magnitude of 1 and relative above it: a coefficient near
        // -2, as in the 60 Hz notch, may be off by 4e-5.
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(actual[i], expected[i], 2e-5 * std::max(1.0, std::fabs(expected[i])))
                << c.kind << " " << c.hz << " Hz, coefficient " << i;
    }
}

TEST(BiquadDesigns, GainBandPassPeaksAtItsGain) {
    // The exact form peaks at the gain asked for (a constant-skirt band-pass with Q = sqrt(gain) would
    // peak at sqrt(gain)).
    for (float gain : {0.5f, 2.0f, 4.0f, 9.0f}) {
        SBiquadCoefficients k;
        ASSERT_TRUE(k.SetBandPassGain(2000.f / 48000, gain));
        // The tolerance follows the gain: 0.0005 at gain 0.5 and 0.009 at gain 9.
        EXPECT_NEAR(Magnitude(k, 2000.0 / 48000), gain, 1e-3 * gain) << gain;
    }
}

TEST(BiquadDesigns, RangesAndClamping) {
    SBiquadCoefficients k, top;
    // 24,000 Hz is taken as 23,990 Hz.
    ASSERT_TRUE(k.SetLowPass(0.5f, 1.0f));
    // Exact equality requires the cap to act on the frequency before any coefficient is computed.
    // One half itself is accepted; 24,001 / 48,000 is refused in the table below.
    ASSERT_TRUE(top.SetLowPass(23990.f / 48000, 1.0f));
    EXPECT_EQ(k, top);

    struct Case {
        const char* what;
        std::function<bool(SBiquadCoefficients&)> design;
    };
    const Case refused[] = {
        {"0 Hz", [](auto& c) { return c.SetLowPass(0.0f, 1.0f); }},
        {"above 24,000 Hz", [](auto& c) { return c.SetHighPass(24001.f / 48000, 1.0f); }},
        {"negative", [](auto& c) { return c.SetLowPass1(-0.1f); }},
        {"not a number", [](auto& c) { return c.SetHighPass1(std::nanf("")); }},
        {"Q 0.04", [](auto& c) { return c.SetNotch(0.1f, 0.04f); }},
        {"Q 21", [](auto& c) { return c.SetAllPass(0.1f, 21.0f); }},
        {"shelf gain 11", [](auto& c) { return c.SetLowShelf(0.1f, 1.0f, 11.0f); }},
        {"high shelf gain 11", [](auto& c) { return c.SetHighShelf(0.1f, 1.0f, 11.0f); }},
        {"peaking gain 11", [](auto& c) { return c.SetPeaking(0.1f, 1.0f, 11.0f); }},
        {"band-pass gain 11", [](auto& c) { return c.SetBandPassGain(0.1f, 11.0f); }},
        {"negative gain", [](auto& c) { return c.SetPeaking(0.1f, 1.0f, -1.0f); }},
    };
    for (const Case& c : refused) {
        SBiquadCoefficients record;
        // The record is first made usable, so that enabled is 1 and the check below shows the
        // refused design clearing it.
        ASSERT_TRUE(record.SetLowPass(0.1f, 1.0f));
        EXPECT_FALSE(c.design(record)) << c.what;
        EXPECT_EQ(record.enabled, 0u) << c.what << ": a refused design leaves the record unusable";
    }
}

TEST(BiquadDesigns, ZeroGainGivesTheOpenFilterWhereTheFormDividesByIt) {
    SBiquadCoefficients open;
    open.SetPassThrough();
    SBiquadCoefficients peaking, band;
    // Peaking divides alpha by sqrt(gain) and the gain band-pass divides the sine by it, so a gain
    // of 0 needs a branch of its own before the division.
    ASSERT_TRUE(peaking.SetPeaking(0.02f, 1.0f, 0.0f));
    ASSERT_TRUE(band.SetBandPassGain(0.02f, 0.0f));
    EXPECT_EQ(peaking, open);
    EXPECT_EQ(band, open);
    for (const auto& k : {peaking, band})
        for (float v : {k.b0, k.b1, k.b2, k.negA1, k.negA2})
            EXPECT_TRUE(std::isfinite(v));
}

TEST(BiquadDesigns, CompensatedLowPassScalesItsNumerator) {
    SBiquadCoefficients plain, compensated;
    ASSERT_TRUE(plain.SetLowPass(0.05f, 0.7f));
    ASSERT_TRUE(compensated.SetLowPassCompensated(0.05f, 0.7f));
    // Q 0.7 is the point where the compensation factor is 1, so both records are equal there.
    EXPECT_EQ(plain, compensated);

    ASSERT_TRUE(plain.SetLowPass(0.05f, 2.8f));
    ASSERT_TRUE(compensated.SetLowPassCompensated(0.05f, 2.8f));
    // Q 2.8 is four times 0.7, which gives a factor of 4^-0.25, about 0.707. Only the numerator
    // takes it: the level drops while the feedback terms, and with them the resonance, stay as
    // designed.
    const float scale = std::pow(4.0f, -0.25f);
    EXPECT_NEAR(compensated.b0, plain.b0 * scale, 1e-7);
    EXPECT_NEAR(compensated.b1, plain.b1 * scale, 1e-7);
    EXPECT_NEAR(compensated.b2, plain.b2 * scale, 1e-7);
    EXPECT_FLOAT_EQ(compensated.negA1, plain.negA1);
    EXPECT_FLOAT_EQ(compensated.negA2, plain.negA2);
}

TEST(BiquadKernels, SpecialisedKernelsEqualTheGeneralOne) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    SBiquadCoefficients k;
    ASSERT_TRUE(k.SetPeaking(0.03f, 2.0f, 3.0f));
    for (uint32_t channels : {1u, 2u, 4u, 6u, 8u, 12u}) {
        const BiquadKernel kernel = PickBiquadKernel(channels);
        ASSERT_NE(kernel, nullptr) << channels;
        SBiquadState fast{}, general{};
        fast.coefficients = general.coefficients = k;
        // Two calls, so that the history carried between buffers is compared too.
        for (int pass = 0; pass < 2; ++pass) {
            // 97 frames is no multiple of 2, 4 or 8, so a kernel that took frames in such groups
            // would have some left over.
            std::vector<float> input(channels * 97);
            for (float& x : input)
                x = sample(random);
            // Both functions filter in place, so each needs its own copy of the input.
            std::vector<float> a = input, b = input;
            kernel(fast, a.data(), 97);
            ProcessBiquadGeneral(general, b.data(), 97, channels);
            // The comparison is exact, so a specialised kernel has to add its terms in the same
            // order as the general one; a different rounding in the last bit fails here.
            ASSERT_EQ(a, b) << channels << " channels, pass " << pass;
        }
    }
    // A channel count without a kernel gives null, so a caller must test the result before calling
    // it.
    for (uint32_t channels : {3u, 5u, 7u, 9u, 14u})
        EXPECT_EQ(PickBiquadKernel(channels), nullptr) << channels;
}

TEST(BiquadKernels, FilterSettlesToTheDesignedGain) {
    // A 1 kHz tone through a peaking filter of gain 4 at 1 kHz comes out at 4 times its amplitude, on
    // every channel independently (channel 1 is silent and stays so).
    SBiquadState state{};
    ASSERT_TRUE(state.coefficients.SetPeaking(1000.f / 48000, 1.0f, 4.0f));
    const uint32_t frames = 48000;
    std::vector<float> samples(frames * 2);
    for (uint32_t f = 0; f < frames; ++f)
        samples[f * 2] = 0.1f * std::sin(2.0f * std::numbers::pi_v<float> * 1000.0f * f / 48000.0f);
    // The one second of interleaved stereo is filtered in place, so samples holds the output from
    // here on.
    PickBiquadKernel(2)(state, samples.data(), frames);
    float peak = 0, other = 0;
    // The first half second is skipped, because the filter is still settling there. At 48 samples
    // a cycle the settled tone has a sample on its crest, so the largest sample is the true
    // amplitude.
    for (uint32_t f = frames / 2; f < frames; ++f) {
        peak = std::max(peak, std::fabs(samples[f * 2]));
        other = std::max(other, std::fabs(samples[f * 2 + 1]));
    }
    EXPECT_NEAR(peak, 0.4f, 0.004f);
    EXPECT_EQ(other, 0.0f);
}

}  // namespace
}  // namespace sonel
