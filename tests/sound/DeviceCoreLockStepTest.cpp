// The device core on real FAudio with SDL's dummy output, stepped one processing pass at a time, with the
// mastering output captured.
#include "sound/CSonelDeviceCore.h"
#include "sound/CSonelFXBiquadFilter.h"

#include "platform/audio/FAudioSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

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
    for (double& sum : sums)
        sum = std::sqrt(sum / double(frames - skipFrames));
    return sums;
}

TEST(DeviceCoreLockStep, AVoiceThroughAFilterReachesTheLeftSpeakerAtTheDesignedLevel) {
    FAudioSystem system(true);
    CSonelDeviceCore core(&system);
    ASSERT_EQ(core.Initialize({0, 0, 2, 0, 0}), 0) << "SDL_AUDIODRIVER=dummy gives an output device";
    LockStep* step = system.GetLockStep();
    ASSERT_EQ(step->OutputChannels(), 2u);

    // A 1 kHz mono tone at 0.1 through a peaking filter of gain 4 at 1 kHz.
    std::vector<float> tone(48000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.1f * std::sin(2.0f * std::numbers::pi_v<float> * 1000.0f * float(i) / 48000.0f);
    InPlaceEffect<CSonelFXBiquadFilter> storage;
    CSonelFXBiquadFilter* filter = storage.Build(core.GetCpuFeatures());

    IAudioEngine* engine = core.GetXAudio2();
    ASSERT_NE(engine, nullptr);
    SendDescriptor sends[3];
    const uint32_t sendCount = core.GetOutputTargets(sends, OUTPUT_MAIN);
    ASSERT_EQ(sendCount, 2u);
    const VoiceSends sendList{sendCount, sends};
    const EffectDescriptor effect{filter->GetFAPO(), true, 1};
    const EffectChain chain{1, &effect};
    const FAudioWaveFormatEx format{3, 1, 48000, 48000 * 4, 4, 32, 0};
    ISourceVoice* voice = nullptr;
    ASSERT_EQ(engine->CreateSourceVoice(&voice, &format, 0, 2.0f, nullptr, &sendList, &chain), S_OK);
    filter->Release();  // the voice holds it now

    SBiquadCoefficients peak;
    ASSERT_TRUE(peak.SetPeaking(1000.0f / 48000, 1.0f, 4.0f));
    ASSERT_EQ(voice->SetEffectParameters(0, &peak, sizeof(peak)), S_OK);
    float toFrontLeft[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(voice->SetOutputMatrix(sends[0].output, 1, 8, toFrontLeft), S_OK);
    float noReverb[2] = {0, 0};
    ASSERT_EQ(voice->SetOutputMatrix(sends[1].output, 1, 2, noReverb), S_OK);
    FAudioBuffer buffer{};
    buffer.AudioBytes = static_cast<uint32_t>(tone.size() * sizeof(float));
    buffer.pAudioData = reinterpret_cast<const uint8_t*>(tone.data());
    buffer.LoopCount = kLoopInfinite;
    ASSERT_EQ(voice->SubmitSourceBuffer(&buffer), S_OK);
    ASSERT_EQ(voice->Start(), S_OK);

    const uint32_t passesBefore = core.GetPassCount();
    ASSERT_TRUE(step->Step(40));
    EXPECT_GE(core.GetPassCount() - passesBefore, 40u) << "the engine callback counts passes";
    const std::vector<float> output = step->TakeOutput();
    ASSERT_EQ(output.size(), 40u * 480 * 2);
    const std::vector<double> rms = ChannelRms(output, 2, 20 * 480);
    EXPECT_NEAR(rms[0], 0.4 / std::sqrt(2.0), 0.01) << "front left: the tone at four times its level";
    EXPECT_LT(rms[1], 1e-4) << "front right stays silent";

    voice->DestroyVoice();
    engine->Release();
    core.Shutdown();
}

TEST(DeviceCoreLockStep, WithoutAnAudioDriverTheCoreFailsCleanly) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old != nullptr ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        FAudioSystem system(false);
        CSonelDeviceCore core(&system);
        EXPECT_EQ(core.Initialize({0, 0, 2, 0, 0}), -4);
        EXPECT_FALSE(core.IsInitialised());
        EXPECT_EQ(core.Update(0), -1);
    }
    if (old != nullptr)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace sonel
