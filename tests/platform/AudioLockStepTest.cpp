// Real FAudio on SDL's dummy output, run one processing pass at a time.
#include "platform/audio/FAudioSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// What FAudio and SDL keep until the process ends (effect parameter copies, audio driver lists) is theirs,
// not ours: the leak checker of the asan preset leaves those stacks out.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:FAudioVoice_SetEffectParameters\nleak:libSDL2\n";
}

namespace platform::audio {
namespace {

TEST(AudioLockStep, PassesRunOnlyWhenStepped) {
    FAudioSystem system(true);
    IAudioEngine* engine = nullptr;
    ASSERT_EQ(system.CreateEngine(&engine), S_OK);
    DeviceDetails device{};
    if (Failed(engine->GetDeviceDetails(0, &device))) {
        engine->Release();
        GTEST_SKIP() << "no audio output (SDL_AUDIODRIVER=dummy gives one)";
    }
    EXPECT_EQ(device.channels, 2u);
    IMasteringVoice* master = nullptr;
    ASSERT_EQ(engine->CreateMasteringVoice(&master, 2, 48000, 0, 0, nullptr), S_OK);
    LockStep* step = system.GetLockStep();
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(step->Step(5));
    EXPECT_EQ(step->TakeOutput().size(), 5u * 480 * 2) << "five passes of 10 ms";
    master->DestroyVoice();
    engine->Release();
}

}  // namespace
}  // namespace platform::audio
