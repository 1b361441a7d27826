#pragma once
#include <FAudio.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform::audio {

// Runs an FAudio engine one processing pass at a time, as a test asks, and keeps what the mastering voice
// put out. Installed as the engine's procedure: the audio thread waits in it until a pass is granted.
// When released (before the output device closes) passes run freely again, so the engine can stop.
class LockStep {
public:
    LockStep() = default;
    LockStep(const LockStep&) = delete;
    LockStep& operator=(const LockStep&) = delete;

    void Install(FAudio* audio);
    // The output layout, for capturing: frames per pass and the mastering voice's channels.
    void SetOutputShape(uint32_t framesPerPass, uint32_t channels);

    // Runs count passes and waits for them (at most timeoutMs); false when they did not all run.
    bool Step(uint32_t count, uint32_t timeoutMs = 5000);
    // Lets every pass run without waiting from now on.
    void Release();

    // Interleaved output of the passes stepped so far (mastering channels per frame), and its channel count.
    std::vector<float> TakeOutput();
    uint32_t OutputChannels() const;

private:
    static void Procedure(FAudioEngineCallEXT defaultProcedure, FAudio* audio, float* output, void* user);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    uint64_t m_granted = 0;
    uint64_t m_completed = 0;
    bool m_released = false;
    uint32_t m_framesPerPass = 0;
    uint32_t m_channels = 0;
    std::vector<float> m_output;
};

}  // namespace platform::audio
