#pragma once
#include "platform/audio/AudioResults.h"
#include "platform/audio/AudioTypes.h"

namespace platform::audio {

// A voice of the engine: mastering, submix or source. Output matrices are laid out [destination][source]
// (levels[destinationChannel * sourceChannels + sourceChannel]). A voice is freed by DestroyVoice.
class IVoice {
public:
    virtual void GetVoiceDetails(VoiceDetails* details) = 0;
    virtual HRESULT SetEffectChain(const EffectChain* chain) = 0;
    virtual HRESULT EnableEffect(uint32_t index, uint32_t operationSet = kCommitNow) = 0;
    virtual HRESULT DisableEffect(uint32_t index, uint32_t operationSet = kCommitNow) = 0;
    virtual HRESULT SetEffectParameters(uint32_t index, const void* parameters, uint32_t size,
                                        uint32_t operationSet = kCommitNow) = 0;
    virtual HRESULT GetEffectParameters(uint32_t index, void* parameters, uint32_t size) = 0;
    virtual HRESULT SetVolume(float volume, uint32_t operationSet = kCommitNow) = 0;
    virtual void GetVolume(float* volume) = 0;
    // channels must be the voice's output channel count (after its effects).
    virtual HRESULT SetChannelVolumes(uint32_t channels, const float* volumes, uint32_t operationSet = kCommitNow) = 0;
    virtual HRESULT GetChannelVolumes(uint32_t channels, float* volumes) = 0;
    virtual HRESULT SetOutputMatrix(IVoice* destination, uint32_t sourceChannels, uint32_t destinationChannels,
                                    const float* levels, uint32_t operationSet = kCommitNow) = 0;
    virtual HRESULT GetOutputMatrix(IVoice* destination, uint32_t sourceChannels, uint32_t destinationChannels,
                                    float* levels) = 0;
    virtual void DestroyVoice() = 0;

protected:
    ~IVoice() = default;
};

class ISubmixVoice : public IVoice {
protected:
    ~ISubmixVoice() = default;
};

class IMasteringVoice : public IVoice {
protected:
    ~IMasteringVoice() = default;
};

class ISourceVoice : public IVoice {
public:
    virtual HRESULT Start(uint32_t flags = 0, uint32_t operationSet = kCommitNow) = 0;
    virtual HRESULT Stop(uint32_t flags = 0, uint32_t operationSet = kCommitNow) = 0;
    virtual HRESULT SubmitSourceBuffer(const FAudioBuffer* buffer) = 0;
    virtual HRESULT FlushSourceBuffers() = 0;
    virtual void GetState(VoiceState* state) = 0;
    virtual HRESULT SetFrequencyRatio(float ratio, uint32_t operationSet = kCommitNow) = 0;
    virtual void GetFrequencyRatio(float* ratio) = 0;

protected:
    ~ISourceVoice() = default;
};

// The engine object. Reference counted: the creator holds one reference.
class IAudioEngine {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

    virtual HRESULT GetDeviceDetails(uint32_t index, DeviceDetails* details) = 0;
    virtual HRESULT RegisterForCallbacks(IEngineCallback* callback) = 0;
    virtual void UnregisterForCallbacks(IEngineCallback* callback) = 0;
    virtual HRESULT CreateMasteringVoice(IMasteringVoice** voice, uint32_t channels, uint32_t sampleRate,
                                         uint32_t flags, uint32_t deviceIndex, const EffectChain* chain) = 0;
    virtual HRESULT CreateSubmixVoice(ISubmixVoice** voice, uint32_t channels, uint32_t sampleRate, uint32_t flags,
                                      uint32_t processingStage, const VoiceSends* sends, const EffectChain* chain) = 0;
    virtual HRESULT CreateSourceVoice(ISourceVoice** voice, const FAudioWaveFormatEx* format, uint32_t flags,
                                      float maxFrequencyRatio, IVoiceCallback* callback, const VoiceSends* sends,
                                      const EffectChain* chain) = 0;
    virtual HRESULT CommitChanges(uint32_t operationSet) = 0;

    // The engine's own effects: a reverb (2 inputs, 6 outputs on a submix) and a volume meter. The caller
    // owns one reference.
    virtual HRESULT CreateReverb(FAPO** effect) = 0;
    virtual HRESULT CreateVolumeMeter(FAPO** effect) = 0;

protected:
    ~IAudioEngine() = default;
};

// Creates engines: the FAudio one for the program, a recording one for tests.
class IAudioSystem {
public:
    virtual ~IAudioSystem() = default;
    // A new initialised engine (one reference), or a failure result.
    virtual HRESULT CreateEngine(IAudioEngine** engine) = 0;
};

}  // namespace platform::audio
