#pragma once
#include "platform/audio/IAudioEngine.h"
#include "sound/CSonelFXBiquadFilter.h"
#include "sound/InPlaceEffect.h"
#include "sound/SLinearRamp.h"
#include "sound/SoundBankFormat.h"

#include <atomic>
#include <cstdint>
#include <span>

namespace sonel {

class CSonelDeviceCore;
class CSeRandom;

// One layer of a playing sound effect on a mono source voice with one biquad filter, fed straight from the
// bank's wave data.
class CSeVoice final : public platform::audio::IVoiceCallback {
public:
    enum EState : uint8_t { IDLE = 0, SET_UP = 1, CREATED = 2, WAITING = 3, PLAYING = 4, RELEASING = 5 };

    struct SSetUp {
        float bankVolume = 1.0f;
        float noteOctaves = 0.0f;
        const SSoundBankLayer* layer = nullptr;
        std::span<const uint8_t> wave;
        uint32_t startOffsetMs = 0;
        uint32_t maxPlayMs = 0;
    };
    // 0 ready to create; 1 the voice never sounds (its start lies past its maximum play time).
    int32_t SetUp(const SSetUp& setUp, CSeRandom& random);
    // Creates the source voice with its sends and filter; on failure the voice goes idle.
    void Create(CSonelDeviceCore* device, uint8_t outputCode, float sendScale, uint32_t operationSet);

    struct SFrame {
        uint32_t now = 0;
        uint32_t operationSet = 0;
        uint32_t flags = 0;      // the instance's change flags for this voice
        float gain = 1.0f;       // request volume x master level
        float pitchFactor = 1.0f;
        float panOffset = 0.0f;
        uint32_t cutOff = 0;     // the request's
        float sendScale = 1.0f;
        uint32_t fadeIn = 0;
        uint32_t release = 0;
    };
    // One update; returns the change flags passed on to the instance's later voices.
    uint32_t Process(const SFrame& frame);
    void Release();  // destroys the source voice; the voice is idle
    bool IsLive() const { return m_submitted.load() || (m_state >= SET_UP && m_state <= WAITING); }
    EState State() const { return m_state; }
    platform::audio::ISourceVoice* Source() const { return m_source; }
    float Volume() const { return m_volume; }
    float PitchFactor() const { return m_pitchFactor; }
    uint32_t StartDelay() const { return m_delay; }
    uint32_t StartPosition() const { return m_startPosition; }
    uint32_t CurrentCutOff() const { return m_currentCutOff; }
    const SLinearRamp& Envelope() const { return m_envelope; }

    // IVoiceCallback (the audio thread).
    void OnVoiceProcessingPassStart(uint32_t) override {}
    void OnVoiceProcessingPassEnd() override {}
    void OnStreamEnd() override { m_submitted.store(false); }
    void OnBufferStart(void*) override {}
    void OnBufferEnd(void*) override {}
    void OnLoopEnd(void*) override {}
    void OnVoiceError(void*, int32_t) override {}

private:
    void Submit(uint32_t now, uint32_t fadeIn, float instancePitch, uint32_t operationSet);
    void StartPlaying(uint32_t now, uint32_t operationSet);
    void StopVoice(uint32_t operationSet);
    void SetCutOff(uint32_t hz, uint32_t operationSet);
    void SetPan(float x, float y, float c, uint32_t operationSet);
    void SetReverbLevel(float level, uint32_t operationSet);

    SSoundBankLayer m_layer{};
    std::span<const uint8_t> m_wave;
    InPlaceEffect<CSonelFXBiquadFilter> m_filter;
    platform::audio::ISourceVoice* m_source = nullptr;
    platform::audio::IVoice* m_mainSend = nullptr;
    platform::audio::IVoice* m_reverbSend = nullptr;
    EState m_state = IDLE;
    std::atomic<bool> m_submitted{false};
    SLinearRamp m_envelope;
    bool m_envelopeRestart = true;
    bool m_absolutePan = false;
    uint32_t m_delay = 0;
    uint32_t m_maxPlay = 0;
    uint32_t m_timeBase = 0;
    uint32_t m_startPosition = 0;
    float m_volume = 1.0f;
    float m_pitchFactor = 1.0f;
    float m_panX = 0.0f, m_panY = 0.0f, m_centre = 0.0f;
    float m_reverbSendLevel = 0.0f;
    float m_lfeLevel = 0.0f;
    float m_reverbGain[2] = {0.70710677f, 0.70710677f};
    uint32_t m_channelMask = 0;
    uint32_t m_cutOff = 0;
    uint32_t m_currentCutOff = 24000;
};

}  // namespace sonel
