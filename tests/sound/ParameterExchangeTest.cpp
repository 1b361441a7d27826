// The parameter blocks change hands between a client thread and the processing thread without locks;
// run under the tsan preset too.
#include "EffectTestSupport.h"

#include "sound/CSonelFXBiquadFilter.h"
#include "sound/CSonelFXLevelMeter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace sonel {
namespace {

// Reading State() after a pass gives the block that pass worked with. Passes may skip serials when
// the client runs ahead, so the checks ask for equal fields and no step backwards, not for each
// serial in turn.
TEST(ParameterExchange, ProcessingNeverSeesAHalfWrittenBlock) {
    CSonelFXBiquadFilter filter(CPU_SSE2);
    fxtest::Lock(filter, 1);
    constexpr int kSets = 20000;
    std::atomic<bool> done{false};
    std::thread client([&] {
        for (int i = 1; i <= kSets; ++i) {
            // Every field carries the same serial, so a torn block shows as fields that differ.
            SBiquadCoefficients k{1, float(i), float(i), float(i), float(i), float(i)};
            filter.SetParameters(&k, sizeof(k));
        }
        done = true;
    });
    float last = 0.0f;
    std::vector<float> buffer(16, 0.0f);
    int passes = 0;
    // The count of ten keeps the loop going when the client finishes before this thread has done
    // much.
    while (!done || passes < 10) {
        fxtest::RunPass(filter, buffer, 1);
        const SBiquadCoefficients seen = filter.State().coefficients;
        ASSERT_EQ(seen.b0, seen.b1);
        ASSERT_EQ(seen.b0, seen.b2);
        ASSERT_EQ(seen.b0, seen.negA1);
        ASSERT_EQ(seen.b0, seen.negA2);
        ASSERT_GE(seen.b0, last) << "values never go back to an older block";
        last = seen.b0;
        ++passes;
    }
    client.join();
    // The loop's last pass may have run before the last SetParameters, so one more pass after the
    // join has to pick up serial 20,000, which a float holds exactly.
    fxtest::RunPass(filter, buffer, 1);
    EXPECT_EQ(filter.State().coefficients.b0, float(kSets)) << "the last values set arrive";
}

TEST(ParameterExchange, ClientReadsOnlyWholeResults) {
    CSonelFXLevelMeter meter(CPU_SSE2);
    fxtest::Lock(meter, 2);
    std::atomic<bool> done{false};
    std::thread audio([&] {
        for (int pass = 1; pass <= 5000; ++pass) {
            // Levels run from 0.00 to 0.96 and change from pass to pass, while both channels share
            // one level, so a result mixed from two passes shows as unequal channels.
            const float level = float(pass % 97) / 100.0f;
            std::vector<float> samples(2 * 32, level);
            fxtest::RunPass(meter, samples, 2);
        }
        done = true;
    });
    int reads = 0;
    while (!done || reads < 10) {
        SLevelMeterResult result{};
        meter.GetParameters(&result, sizeof(result));
        // Zero channels means there is no measured pass to compare yet.
        if (result.channels != 0) {
            ASSERT_EQ(result.channels, 2u);
            ASSERT_EQ(result.peak[0], result.peak[1]) << "both channels of one pass";
            ASSERT_EQ(result.rms[0], result.rms[1]);
        }
        ++reads;
    }
    audio.join();
}

}  // namespace
}  // namespace sonel
