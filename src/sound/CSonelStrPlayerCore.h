#pragma once
#include "platform/audio/IAudioEngine.h"
#include "sound/CSonelStrReader.h"
#include "sound/CSonelXA2StreamVoice.h"
#include "sound/SLinearRamp.h"
#include "sound/StreamPlayerTypes.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace sonel {

class CSonelDeviceCore;

// The working half of a stream player: carries out the commands its player hands over, keeps the ramps
// and fades of the stream, and feeds one streaming voice from a track reader. Everything runs in the
// device update that hands the command over (under the player's lock), so the stream advances once per
// update; the voice holds four buffers of 32 KB, enough for a frame's gap at any track format.
class CSonelStrPlayerCore {
public:
    static constexpr uint32_t kBufferCount = 4;
    static constexpr uint32_t kBufferSize = 32768;

    explicit CSonelStrPlayerCore(CSonelDeviceCore* device);
    ~CSonelStrPlayerCore();
    CSonelStrPlayerCore(const CSonelStrPlayerCore&) = delete;
    CSonelStrPlayerCore& operator=(const CSonelStrPlayerCore&) = delete;

    int32_t Start(const SStreamPlayerConfig& config);
    void Shutdown();

    // Carries out a command (flags 0: nothing) in the order play, pause, resume, volume, track volume,
    // pitch, pan, loop count, group levels, second send, filters, matrix, stop; then advances the ramps and
    // feeds the voice.
    void Run(SStrPlayerCommand& command, uint32_t now);
    uint32_t GetState() const { return m_state; }
    float GetVolumeProduct() const;
    const SFadeCurve& Fade() const { return m_fade; }
    const SFilterDescription& Filter(uint32_t index) const { return m_filters[index & 1]; }

private:
    class CCallback final : public platform::audio::IVoiceCallback {
    public:
        void OnVoiceProcessingPassStart(uint32_t) override {}
        void OnVoiceProcessingPassEnd() override {}
        void OnStreamEnd() override { ended.store(true); }
        void OnBufferStart(void*) override {}
        void OnBufferEnd(void*) override {}
        void OnLoopEnd(void*) override {}
        void OnVoiceError(void*, int32_t) override { failed.store(true); }
        std::atomic<bool> ended{false};
        std::atomic<bool> failed{false};
    };

    void Play(SStrPlayerCommand& command, uint32_t now);
    void Stop(const SStreamStopRequest& request, uint32_t now);
    void StopNow();
    void Pause(uint32_t ms, uint32_t now);
    void Resume(uint32_t ms, uint32_t now);
    void SetVolume(const SStrValue& value, uint32_t now);
    void SetTrackVolume(const SStrValue& value, uint32_t now);
    void SetPitch(const SStrValue& value, uint32_t now);
    void SetGroupLevels(const SStrPlayerCommand& command, uint32_t now);
    void SetLoopCount(int32_t count);
    // Keeps the filters of the mask and sends them to the voice; E_INVALIDARG for a description that
    // cannot be designed (the filters after it are left as they were).
    platform::audio::HRESULT SetFilters(uint32_t mask, const SFilterDescription* filters);
    void ApplyFilters();
    void PauseVoice(uint32_t now);
    void ResumeVoice(uint32_t now);
    void ApplyVolume();
    void Tick(uint32_t now);
    // Submits buffers while the voice has room; false on a decoding or engine failure.
    bool Feed();
    void Fail();
    void CloseTrack();

    CSonelDeviceCore* m_device;
    CSonelXA2StreamVoice m_voice;
    CCallback m_callback;
    std::unique_ptr<CSonelStrReader> m_reader;
    CSonelStrFile* m_file = nullptr;  // the track's file, one owner reference
    std::vector<uint8_t> m_buffers;
    uint32_t m_nextBuffer = 0;
    bool m_lastSubmitted = false;
    int32_t m_loopPasses = 0;

    SLinearRamp m_volume, m_pause, m_trackVolume, m_pitch;
    std::array<SLinearRamp, 6> m_groups;
    SFadeCurve m_fade;
    float m_secondSend = 0.0f;
    SFilterDescription m_filters[2]{};
    uint32_t m_state = 0;
    uint8_t m_defaultBus = 1;
    bool m_started = false;
};

}  // namespace sonel
