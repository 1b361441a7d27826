/*
 * Implements the audio layer's engine and voices on FAudio. CreateEngine makes and initialises the
 * FAudio object and wraps it in a reference-counted engine, whose Create methods translate sends
 * and effect chains, make the native voice and return a wrapper that passes calls on to it.
 * Callbacks travel the other way, through bridge records whose function tables FAudio calls. A
 * voice ends with DestroyVoice, the engine with its last Release. The optional LockStep belongs to
 * FAudioSystem and is only borrowed by an engine, so the system must outlive its engines.
 */
#include "platform/audio/FAudioSystem.h"

#include <FAudioFX.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::audio {
namespace {

// The 32 bits are kept as they are, so a code with its top bit set, such as 0x88960001, becomes
// negative and Failed recognises it.
HRESULT Result(uint32_t faudioResult) { return static_cast<HRESULT>(faudioResult); }

// These three go to FAudio as one set and must stay matched, since a block from Malloc may later
// be passed to Realloc or Free.
void* Malloc(size_t size) { return std::malloc(size); }
void Free(void* block) { std::free(block); }
void* Realloc(void* block, size_t size) { return std::realloc(block, size); }

class FAudioEngine;

// The FAudio voice under any of our voices.
class FAudioVoiceBase {
public:
    virtual ~FAudioVoiceBase() = default;
    virtual FAudioVoice* Native() = 0;
};

// Casts sideways from the public interface to the FAudio side of the same object. The result is
// null for a null voice and for a voice that is not one of this file's wrappers.
FAudioVoice* NativeOf(IVoice* voice) {
    auto* base = dynamic_cast<FAudioVoiceBase*>(voice);
    return base != nullptr ? base->Native() : nullptr;
}

// Our sends and chains, translated for FAudio (the arrays live as long as this object).
struct NativeSends {
    // list points into this vector, so the object must live until the FAudio call has returned.
    // Get is meant for one call per object: a second would append behind the first entries, while
    // list would still begin at the first.
    std::vector<FAudioSendDescriptor> sends;
    FAudioVoiceSends list{};
    bool ok = true;
    const FAudioVoiceSends* Get(const VoiceSends* from) {
        // Null stays null and asks FAudio for its default, a send to the mastering voice. A list
        // with count 0 is passed on as a list and means no output at all.
        if (from == nullptr)
            return nullptr;
        for (uint32_t i = 0; i < from->count; ++i) {
            FAudioVoice* output = NativeOf(from->sends[i].output);
            // One output without a native voice spoils the whole list; the Create methods test ok
            // and refuse before FAudio sees the null.
            ok = ok && output != nullptr;
            sends.push_back({from->sends[i].flags, output});
        }
        list = {from->count, sends.data()};
        return &list;
    }
};

struct NativeChain {
    std::vector<FAudioEffectDescriptor> effects;
    FAudioEffectChain chain{};
    const FAudioEffectChain* Get(const EffectChain* from) {
        // Unlike sends, an empty chain and a null one mean the same thing, no effects, so both
        // become null.
        if (from == nullptr || from->count == 0)
            return nullptr;
        for (uint32_t i = 0; i < from->count; ++i) {
            const EffectDescriptor& d = from->effects[i];
            effects.push_back({d.effect, d.initialState ? 1 : 0, d.outputChannels});
        }
        chain = {from->count, effects.data()};
        return &chain;
    }
};

// Each effect feeds the next, so the last one decides: 2 input channels through effects with 2 and
// then 6 outputs give 6. Without effects the input count stands.
uint32_t OutputChannelsOf(uint32_t inputChannels, const EffectChain* chain) {
    uint32_t channels = inputChannels;
    if (chain != nullptr)
        for (uint32_t i = 0; i < chain->count; ++i)
            channels = chain->effects[i].outputChannels;
    return channels;
}

// The part common to mastering, submix and source voices. A wrapper is made with new, belongs to
// whoever asked for the voice and deletes itself in DestroyVoice.
template <typename Interface>
class FAudioVoiceImpl : public Interface, public FAudioVoiceBase {
public:
    FAudioVoiceImpl(FAudioVoice* voice, uint32_t outputChannels, std::function<void()> onDestroy = {})
        : m_voice(voice), m_outputChannels(outputChannels), m_onDestroy(std::move(onDestroy)) {}

    FAudioVoice* Native() override { return m_voice; }

    void GetVoiceDetails(VoiceDetails* details) override {
        FAudioVoiceDetails native{};
        FAudioVoice_GetVoiceDetails(m_voice, &native);
        *details = {native.CreationFlags, native.InputChannels, native.InputSampleRate};
    }
    HRESULT SetEffectChain(const EffectChain* chain) override {
        NativeChain native;
        VoiceDetails details{};
        GetVoiceDetails(&details);
        const HRESULT result = Result(FAudioVoice_SetEffectChain(m_voice, native.Get(chain)));
        // Updated only on success, so the count still matches the chain in force after a refusal.
        // A mono voice given a chain that ends in 2 channels takes 2 channel volumes from then on.
        if (Succeeded(result))
            m_outputChannels = OutputChannelsOf(details.inputChannels, chain);
        return result;
    }
    // With kCommitNow the change applies at once; another set number holds it back until
    // CommitChanges is called with that number or with kCommitAll. The other methods that take a
    // set follow the same rule.
    HRESULT EnableEffect(uint32_t index, uint32_t set) override {
        return Result(FAudioVoice_EnableEffect(m_voice, index, set));
    }
    HRESULT DisableEffect(uint32_t index, uint32_t set) override {
        return Result(FAudioVoice_DisableEffect(m_voice, index, set));
    }
    HRESULT SetEffectParameters(uint32_t index, const void* parameters, uint32_t size, uint32_t set) override {
        return Result(FAudioVoice_SetEffectParameters(m_voice, index, parameters, size, set));
    }
    HRESULT GetEffectParameters(uint32_t index, void* parameters, uint32_t size) override {
        return Result(FAudioVoice_GetEffectParameters(m_voice, index, parameters, size));
    }
    HRESULT SetVolume(float volume, uint32_t set) override { return Result(FAudioVoice_SetVolume(m_voice, volume, set)); }
    void GetVolume(float* volume) override { FAudioVoice_GetVolume(m_voice, volume); }
    // FAudio (at version 7) does not check the count itself.
    HRESULT SetChannelVolumes(uint32_t channels, const float* volumes, uint32_t set) override {
        // The count is the one after the effects, not the input count: a voice whose chain ends in
        // 2 channels refuses 1 or 6 volumes.
        if (channels != m_outputChannels || volumes == nullptr)
            return E_INVALIDARG;
        return Result(FAudioVoice_SetChannelVolumes(m_voice, channels, volumes, set));
    }
    HRESULT GetChannelVolumes(uint32_t channels, float* volumes) override {
        // FAudio's getter returns no result, so this test is the only source of an error here.
        if (channels != m_outputChannels || volumes == nullptr)
            return E_INVALIDARG;
        FAudioVoice_GetChannelVolumes(m_voice, channels, volumes);
        return S_OK;
    }
    HRESULT SetOutputMatrix(IVoice* destination, uint32_t sourceChannels, uint32_t destinationChannels,
                            const float* levels, uint32_t set) override {
        // A null destination stands for the voice's only output. levels holds sourceChannels *
        // destinationChannels values, with source S to destination D at sourceChannels * D + S:
        // for 2 source channels, source 1 to destination 3 is element 7.
        return Result(FAudioVoice_SetOutputMatrix(m_voice, destination != nullptr ? NativeOf(destination) : nullptr,
                                                  sourceChannels, destinationChannels, levels, set));
    }
    HRESULT GetOutputMatrix(IVoice* destination, uint32_t sourceChannels, uint32_t destinationChannels,
                            float* levels) override {
        FAudioVoice_GetOutputMatrix(m_voice, destination != nullptr ? NativeOf(destination) : nullptr, sourceChannels,
                                    destinationChannels, levels);
        return S_OK;
    }
    // The hook runs first, while the native voice still exists. The wrapper goes last because a
    // source voice's callback table lives in it, and FAudio may use that table until its voice is
    // destroyed. The caller's pointer is dead afterwards.
    void DestroyVoice() override {
        if (m_onDestroy)
            m_onDestroy();
        FAudioVoice_DestroyVoice(m_voice);
        delete this;
    }

protected:
    ~FAudioVoiceImpl() override = default;
    FAudioVoice* m_voice;
    uint32_t m_outputChannels;
    // Empty for submix and source voices. The mastering voice's hook holds a bare pointer to the
    // engine, so that voice must be destroyed before the engine's last Release.
    std::function<void()> m_onDestroy;
};

// Hands FAudio's voice callbacks to ours.
struct VoiceCallbackBridge {
    // Must stay the first member: FAudio hands back the address of the table, and T reads it as
    // the address of the whole bridge.
    FAudioVoiceCallback table;
    IVoiceCallback* target;

    static IVoiceCallback* T(FAudioVoiceCallback* c) { return reinterpret_cast<VoiceCallbackBridge*>(c)->target; }
    // The lambdas capture nothing, so they convert to the table's function pointers and find their
    // target through T. The callback is borrowed and must outlive the voice.
    explicit VoiceCallbackBridge(IVoiceCallback* callback) : target(callback) {
        table.OnBufferEnd = [](FAudioVoiceCallback* c, void* context) { T(c)->OnBufferEnd(context); };
        table.OnBufferStart = [](FAudioVoiceCallback* c, void* context) { T(c)->OnBufferStart(context); };
        table.OnLoopEnd = [](FAudioVoiceCallback* c, void* context) { T(c)->OnLoopEnd(context); };
        table.OnStreamEnd = [](FAudioVoiceCallback* c) { T(c)->OnStreamEnd(); };
        table.OnVoiceError = [](FAudioVoiceCallback* c, void* context, uint32_t error) {
            T(c)->OnVoiceError(context, static_cast<int32_t>(error));
        };
        table.OnVoiceProcessingPassEnd = [](FAudioVoiceCallback* c) { T(c)->OnVoiceProcessingPassEnd(); };
        table.OnVoiceProcessingPassStart = [](FAudioVoiceCallback* c, uint32_t bytes) {
            T(c)->OnVoiceProcessingPassStart(bytes);
        };
    }
};

// Built in two steps, because FAudio wants the callback table at the moment it creates the voice:
// first the wrapper with its bridge, then the native voice through SetNative. Until then m_voice
// is null and the playback methods must not be called.
class FAudioSourceVoiceImpl final : public FAudioVoiceImpl<ISourceVoice> {
public:
    FAudioSourceVoiceImpl(uint32_t outputChannels, std::unique_ptr<VoiceCallbackBridge> bridge)
        : FAudioVoiceImpl<ISourceVoice>(nullptr, outputChannels), m_bridge(std::move(bridge)) {}
    void SetNative(FAudioVoice* voice) { m_voice = voice; }
    // Null when the caller gave no callback. Otherwise the address stays good for the wrapper's
    // whole life, as the bridge has its own heap block.
    FAudioVoiceCallback* Callback() { return m_bridge ? &m_bridge->table : nullptr; }
    // Frees a wrapper whose FAudio voice was never made.
    void DestroyUnmade() { delete this; }

    FAudioSourceVoice* Source() { return reinterpret_cast<FAudioSourceVoice*>(m_voice); }
    HRESULT Start(uint32_t flags, uint32_t set) override { return Result(FAudioSourceVoice_Start(Source(), flags, set)); }
    HRESULT Stop(uint32_t flags, uint32_t set) override { return Result(FAudioSourceVoice_Stop(Source(), flags, set)); }
    // The audio data is not copied, so it must stay valid until the buffer has ended or been
    // flushed. The null argument is the extra record for xWMA data, which this interface does not
    // offer.
    HRESULT SubmitSourceBuffer(const FAudioBuffer* buffer) override {
        return Result(FAudioSourceVoice_SubmitSourceBuffer(Source(), buffer, nullptr));
    }
    // On a started voice the buffer now playing stays; only those waiting behind it are removed.
    HRESULT FlushSourceBuffers() override { return Result(FAudioSourceVoice_FlushSourceBuffers(Source())); }
    void GetState(VoiceState* state) override {
        FAudioVoiceState native{};
        // Flags 0 asks for the full state, including the count of samples played.
        FAudioSourceVoice_GetState(Source(), &native, 0);
        *state = {native.pCurrentBufferContext, native.BuffersQueued, native.SamplesPlayed};
    }
    // FAudio limits the ratio to the maxRatio given when the voice was created.
    HRESULT SetFrequencyRatio(float ratio, uint32_t set) override {
        return Result(FAudioSourceVoice_SetFrequencyRatio(Source(), ratio, set));
    }
    void GetFrequencyRatio(float* ratio) override { FAudioSourceVoice_GetFrequencyRatio(Source(), ratio); }

private:
    std::unique_ptr<VoiceCallbackBridge> m_bridge;
};

struct EngineCallbackBridge {
    // First member for the same reason as in VoiceCallbackBridge: T casts the table's address to
    // the bridge.
    FAudioEngineCallback table;
    IEngineCallback* target;

    static IEngineCallback* T(FAudioEngineCallback* c) {
        return reinterpret_cast<EngineCallbackBridge*>(c)->target;
    }
    explicit EngineCallbackBridge(IEngineCallback* callback) : target(callback) {
        table.OnCriticalError = [](FAudioEngineCallback* c, uint32_t error) {
            T(c)->OnCriticalError(static_cast<int32_t>(error));
        };
        table.OnProcessingPassEnd = [](FAudioEngineCallback* c) { T(c)->OnProcessingPassEnd(); };
        table.OnProcessingPassStart = [](FAudioEngineCallback* c) { T(c)->OnProcessingPassStart(); };
    }
};

class FAudioEngine final : public IAudioEngine {
public:
    // Takes over the caller's reference to audio, which the last Release gives back. The lock step
    // is installed here, before a voice can be made through this engine.
    FAudioEngine(FAudio* audio, LockStep* lockStep) : m_audio(audio), m_lockStep(lockStep) {
        if (m_lockStep != nullptr)
            m_lockStep->Install(m_audio);
    }

    uint32_t AddRef() override { return ++m_refCount; }
    // FAudio is released before the wrapper is deleted, so the callback tables in m_callbacks
    // outlast its use of them. The local count is needed because m_refCount no longer exists after
    // the delete.
    uint32_t Release() override {
        const uint32_t count = --m_refCount;
        if (count == 0) {
            ReleaseLockStep();
            FAudio_Release(m_audio);
            delete this;
        }
        return count;
    }

    HRESULT GetDeviceDetails(uint32_t index, DeviceDetails* details) override {
        FAudioDeviceDetails native{};
        const HRESULT result = Result(FAudio_GetDeviceDetails(m_audio, index, &native));
        // On failure details is left untouched.
        if (Failed(result))
            return result;
        uint32_t mask = native.OutputFormat.dwChannelMask;
        // FAudio reports 7.1 as 0xFF; SDL's 7.1 order (FL FR FC LFE BL BR SL SR) is the 0x63F layout.
        if (native.OutputFormat.Format.nChannels == 8 && mask == 0xFF)
            mask = 0x63F;
        *details = {native.OutputFormat.Format.nChannels, native.OutputFormat.Format.nSamplesPerSec, mask};
        return S_OK;
    }

    HRESULT RegisterForCallbacks(IEngineCallback* callback) override {
        std::lock_guard lock(m_mutex);
        // FAudio keeps the address of the table, so the bridges sit in a list, whose elements do
        // not move when others come or go. The entry is made before registering and taken off
        // again if FAudio refuses.
        auto& bridge = m_callbacks.emplace_back(callback);
        const HRESULT result = Result(FAudio_RegisterForCallbacks(m_audio, &bridge.table));
        if (Failed(result))
            m_callbacks.pop_back();
        return result;
    }
    // Removes one registration per call, so a callback registered twice needs two calls; an
    // unknown one is ignored. FAudio lets go of the table before erase frees it.
    void UnregisterForCallbacks(IEngineCallback* callback) override {
        std::lock_guard lock(m_mutex);
        for (auto it = m_callbacks.begin(); it != m_callbacks.end(); ++it)
            if (it->target == callback) {
                FAudio_UnregisterForCallbacks(m_audio, &it->table);
                m_callbacks.erase(it);
                return;
            }
    }

    HRESULT CreateMasteringVoice(IMasteringVoice** voice, uint32_t channels, uint32_t rate, uint32_t flags,
                                 uint32_t deviceIndex, const EffectChain* chain) override {
        *voice = nullptr;
        NativeChain nativeChain;
        FAudioMasteringVoice* native = nullptr;
        const HRESULT result = Result(FAudio_CreateMasteringVoice(m_audio, &native, channels, rate, flags, deviceIndex,
                                                                  nativeChain.Get(chain)));
        if (Failed(result))
            return result;
        // rate / 100 is the number of frames in a hundredth of a second, 480 at 48000 or 441 at
        // 44100. Rate and channels are the values asked for, not read back from the voice.
        if (m_lockStep != nullptr)
            m_lockStep->SetOutputShape(rate / 100, channels);
        *voice = new FAudioVoiceImpl<IMasteringVoice>(native, OutputChannelsOf(channels, chain),
                                                      [this] { ReleaseLockStep(); });
        return S_OK;
    }

    HRESULT CreateSubmixVoice(ISubmixVoice** voice, uint32_t channels, uint32_t rate, uint32_t flags, uint32_t stage,
                              const VoiceSends* sends, const EffectChain* chain) override {
        *voice = nullptr;
        NativeSends nativeSends;
        NativeChain nativeChain;
        const FAudioVoiceSends* sendList = nativeSends.Get(sends);
        // Get settles ok, so this test has to follow it. The caller's voice pointer is already
        // null on this way out.
        if (!nativeSends.ok)
            return E_INVALIDARG;
        FAudioSubmixVoice* native = nullptr;
        const HRESULT result = Result(FAudio_CreateSubmixVoice(m_audio, &native, channels, rate, flags, stage, sendList,
                                                               nativeChain.Get(chain)));
        if (Failed(result))
            return result;
        *voice = new FAudioVoiceImpl<ISubmixVoice>(native, OutputChannelsOf(channels, chain));
        return S_OK;
    }

    HRESULT CreateSourceVoice(ISourceVoice** voice, const FAudioWaveFormatEx* format, uint32_t flags, float maxRatio,
                              IVoiceCallback* callback, const VoiceSends* sends, const EffectChain* chain) override {
        *voice = nullptr;
        // Checked first because the channel count is read from format below.
        if (format == nullptr)
            return E_INVALIDARG;
        NativeSends nativeSends;
        NativeChain nativeChain;
        const FAudioVoiceSends* sendList = nativeSends.Get(sends);
        if (!nativeSends.ok)
            return E_INVALIDARG;
        auto* wrapper = new FAudioSourceVoiceImpl(
            OutputChannelsOf(format->nChannels, chain),
            callback != nullptr ? std::make_unique<VoiceCallbackBridge>(callback) : nullptr);
        FAudioSourceVoice* native = nullptr;
        const HRESULT result = Result(FAudio_CreateSourceVoice(m_audio, &native, format, flags, maxRatio,
                                                               wrapper->Callback(), sendList, nativeChain.Get(chain)));
        if (Failed(result)) {
            // DestroyVoice would hand a null voice to FAudio, so the wrapper, and the bridge with
            // it, is freed directly.
            wrapper->DestroyUnmade();
            return result;
        }
        wrapper->SetNative(native);
        *voice = wrapper;
        return S_OK;
    }

    HRESULT CommitChanges(uint32_t set) override { return Result(FAudio_CommitOperationSet(m_audio, set)); }

    // The effect comes back with a reference that belongs to the caller; CreateVolumeMeter does
    // the same.
    HRESULT CreateReverb(FAPO** effect) override {
        return Result(FAudioCreateReverbWithCustomAllocatorEXT(effect, 0, &Malloc, &Free, &Realloc));
    }
    HRESULT CreateVolumeMeter(FAPO** effect) override {
        return Result(FAudioCreateVolumeMeterWithCustomAllocatorEXT(effect, 0, &Malloc, &Free, &Realloc));
    }

private:
    // Called both when the mastering voice is destroyed and at the engine's last Release, so
    // LockStep::Release has to bear repeated calls.
    void ReleaseLockStep() {
        if (m_lockStep != nullptr)
            m_lockStep->Release();
    }

    // Private, so that outside code has to end the engine through Release.
    ~FAudioEngine() = default;

    FAudio* m_audio;
    // Borrowed from FAudioSystem, and null when the system runs without lock step.
    LockStep* m_lockStep;
    // Starts at 1, the reference CreateEngine hands to its caller.
    std::atomic<uint32_t> m_refCount{1};
    // Guards m_callbacks, which RegisterForCallbacks and UnregisterForCallbacks change.
    std::mutex m_mutex;
    std::list<EngineCallbackBridge> m_callbacks;
};

}  // namespace

// There is one LockStep per system, not per engine: each engine made by CreateEngine installs the
// same object.
FAudioSystem::FAudioSystem(bool lockStep) : m_lockStep(lockStep ? std::make_unique<LockStep>() : nullptr) {}

FAudioSystem::~FAudioSystem() = default;

HRESULT FAudioSystem::CreateEngine(IAudioEngine** engine) {
    *engine = nullptr;
    FAudio* audio = nullptr;
    // Version 7 gives XAudio2 2.7 behaviour; effects' registration copies are freed with free().
    HRESULT result = Result(FAudioCOMConstructWithCustomAllocatorEXT(&audio, 7, &Malloc, &Free, &Realloc));
    if (Failed(result))
        return result;
    result = Result(FAudio_Initialize(audio, 0, FAUDIO_DEFAULT_PROCESSOR));
    // No engine wrapper exists yet to do it, so the FAudio object is released here, and the
    // caller's pointer stays null.
    if (Failed(result)) {
        FAudio_Release(audio);
        return result;
    }
    *engine = new FAudioEngine(audio, m_lockStep.get());
    return S_OK;
}

}  // namespace platform::audio
