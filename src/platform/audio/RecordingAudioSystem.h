#pragma once
#include "platform/audio/IAudioEngine.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {

// An audio system that plays nothing and records what is asked of it, for logic tests: every voice with
// its settings, sends, effect chain, output matrices, volumes and the effect parameters last set. Effects in
// a chain are referenced and released as the real engine does; parameters set on a voice reach the effect
// at once (SetParameters), and reading them asks the effect (GetParameters).
class RecordingAudioSystem final : public IAudioSystem {
public:
    enum class Kind { Mastering, Submix, Source };

    struct Voice {
        Kind kind = Kind::Submix;
        uint32_t channels = 0;       // input channels
        uint32_t outputChannels = 0; // after the effects
        uint32_t sampleRate = 0;
        uint32_t flags = 0;
        uint32_t stage = 0;
        uint32_t deviceIndex = 0;
        FAudioWaveFormatEx format{};
        float maxFrequencyRatio = 0;
        IVoiceCallback* callback = nullptr;
        std::vector<SendDescriptor> sends;
        std::vector<EffectDescriptor> effects;
        std::vector<bool> effectEnabled;
        std::map<uint32_t, std::vector<uint8_t>> effectParameters;
        std::map<const IVoice*, std::vector<float>> outputMatrices;  // [destination][source]
        std::vector<float> channelVolumes;
        float volume = 1.0f;
        float frequencyRatio = 1.0f;
        bool started = false;
        std::vector<FAudioBuffer> buffers;  // every buffer submitted (the data pointers are the caller's)
        uint32_t flushes = 0;
        bool destroyed = false;
        IVoice* handle = nullptr;
    };

    RecordingAudioSystem();
    ~RecordingAudioSystem() override;

    HRESULT CreateEngine(IAudioEngine** engine) override;

    // What the engine reports for the output device, and failures to inject.
    DeviceDetails device{2, 48000, 0x3};
    HRESULT createEngineResult = S_OK;
    HRESULT deviceDetailsResult = S_OK;
    HRESULT masteringResult = S_OK;
    HRESULT reverbResult = S_OK;
    // The n-th submix creation (counting from 0) fails with submixFailure; -1 for none.
    int failSubmixAt = -1;
    HRESULT submixFailure = E_FAIL;

    // Every voice made so far, in order (destroyed ones stay, marked).
    const std::vector<std::unique_ptr<Voice>>& Voices() const { return m_voices; }
    Voice* Find(const IVoice* voice) const;
    // Living voices of a kind, in order of creation.
    std::vector<Voice*> Living(Kind kind) const;
    // The calls made, one line each ("CreateSubmixVoice 8 48000 ...", "SetOutputMatrix ...").
    const std::vector<std::string>& Log() const { return m_log; }
    uint32_t EnginesAlive() const { return m_enginesAlive; }
    uint32_t CallbacksRegistered() const { return m_callbacks; }
    void ClearLog() { m_log.clear(); }

    // Runs one processing pass's callbacks on the registered engine callbacks (start, then end).
    void RunPassCallbacks();
    // Reports a critical error to the registered engine callbacks (FAudio itself never does).
    void RaiseCriticalError(int32_t error);

private:
    friend class RecordingEngine;
    friend class RecordingVoice;
    std::vector<std::unique_ptr<Voice>> m_voices;
    std::vector<std::string> m_log;
    std::vector<IEngineCallback*> m_engineCallbacks;
    uint32_t m_enginesAlive = 0;
    uint32_t m_callbacks = 0;
    int m_submixCount = 0;
};

}  // namespace platform::audio
