#pragma once
#include <FAPO.h>
#include <FAudio.h>

#include <cstdint>

// The structures of our XAudio2-shaped audio layer. Formats, buffers and effect interfaces are FAudio's
// own records (FAudioWaveFormatEx, FAudioBuffer, FAPO); the rest names our voices instead of FAudio's.
namespace platform::audio {

class IVoice;

constexpr uint32_t kCommitNow = 0;     // an operation applied at once
constexpr uint32_t kCommitAll = 0;     // CommitChanges: every pending set
constexpr uint32_t kVoiceUseFilter = 0x0008;
constexpr uint32_t kLoopInfinite = 255;
constexpr uint32_t kEndOfStream = 0x0040;

struct SendDescriptor {
    uint32_t flags = 0;
    IVoice* output = nullptr;
};

struct VoiceSends {
    uint32_t count = 0;
    const SendDescriptor* sends = nullptr;
};

struct EffectDescriptor {
    FAPO* effect = nullptr;
    bool initialState = true;
    uint32_t outputChannels = 0;
};

struct EffectChain {
    uint32_t count = 0;
    const EffectDescriptor* effects = nullptr;
};

struct DeviceDetails {
    uint32_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t channelMask = 0;
};

struct VoiceDetails {
    uint32_t creationFlags = 0;
    uint32_t inputChannels = 0;
    uint32_t inputSampleRate = 0;
};

struct VoiceState {
    void* currentBufferContext = nullptr;
    uint32_t buffersQueued = 0;
    uint64_t samplesPlayed = 0;
};

// Engine callbacks run on the audio thread and must not call the engine.
class IEngineCallback {
public:
    virtual void OnProcessingPassStart() = 0;
    virtual void OnProcessingPassEnd() = 0;
    virtual void OnCriticalError(int32_t error) = 0;

protected:
    ~IEngineCallback() = default;
};

// Voice callbacks run on the audio thread and must not call the engine.
class IVoiceCallback {
public:
    virtual void OnVoiceProcessingPassStart(uint32_t bytesRequired) = 0;
    virtual void OnVoiceProcessingPassEnd() = 0;
    virtual void OnStreamEnd() = 0;
    virtual void OnBufferStart(void* context) = 0;
    virtual void OnBufferEnd(void* context) = 0;
    virtual void OnLoopEnd(void* context) = 0;
    virtual void OnVoiceError(void* context, int32_t error) = 0;

protected:
    ~IVoiceCallback() = default;
};

}  // namespace platform::audio
