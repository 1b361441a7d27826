/*
 * Stands in for an audio engine by writing each request into records that the system object owns.
 * An engine's Make adds a Voice record to m_voices and pairs it with a RecordingVoice, whose
 * setters then write to that record and, for some calls, add a line to m_log. Records outlive
 * their voices, so a test can still inspect a voice after DestroyVoice. Engines and voices keep
 * plain pointers to the system, which must therefore outlive them. Nothing here locks, so calls
 * have to come from one thread at a time.
 */
#include "platform/audio/RecordingAudioSystem.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace platform::audio {

namespace {

// The engine's own effects as plain records: a reference count and the parameters last set.
struct RecordedEffect {
    // Must stay the first member: callers hold the address of table, and Of casts that same
    // address back to the whole record.
    FAPO table{};
    std::atomic<int32_t> refs{1};
    std::vector<uint8_t> parameters;

    static RecordedEffect* Of(void* fapo) { return static_cast<RecordedEffect*>(fapo); }
    RecordedEffect() {
        table.AddRef = [](void* f) { return ++Of(f)->refs; };
        table.Release = [](void* f) {
            RecordedEffect* self = Of(f);
            // The count is kept in a local because the record may be gone by the time it is
            // returned.
            const int32_t count = --self->refs;
            if (count == 0)
                delete self;
            return count;
        };
        table.SetParameters = [](void* f, const void* data, uint32_t size) {
            const auto* bytes = static_cast<const uint8_t*>(data);
            Of(f)->parameters.assign(bytes, bytes + size);
        };
        table.GetParameters = [](void* f, void* out, uint32_t size) {
            const auto& stored = Of(f)->parameters;
            // Zeroing first gives the caller defined bytes past what is stored: asking for 12
            // bytes when 8 were set yields those 8 and then 4 zeros.
            std::memset(out, 0, size);
            std::memcpy(out, stored.data(), std::min<size_t>(size, stored.size()));
        };
    }
};

// Formats one log entry; snprintf cuts the text at 255 characters.
std::string Line(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof(text), format, values...);
    return text;
}

}  // namespace

// One class serves all three voice kinds, with m_record->kind telling them apart. IVoice is
// inherited separately through each interface, so the object holds three IVoice parts at different
// addresses. Whoever compares voice pointers has to use the one reached through the interface the
// caller was given.
class RecordingVoice final : public ISourceVoice, public ISubmixVoice, public IMasteringVoice {
public:
    RecordingVoice(RecordingAudioSystem* system, RecordingAudioSystem::Voice* record) : m_system(system), m_record(record) {}

    // Every interface of a voice is this one object; the record's handle is the IVoice the caller got.
    void GetVoiceDetails(VoiceDetails* details) override {
        *details = {m_record->flags, m_record->channels, m_record->sampleRate};
    }
    HRESULT SetEffectChain(const EffectChain* chain) override {
        ReleaseEffects();
        AddEffects(chain);
        return S_OK;
    }
    HRESULT EnableEffect(uint32_t index, uint32_t) override { return SetEnabled(index, true); }
    HRESULT DisableEffect(uint32_t index, uint32_t) override { return SetEnabled(index, false); }
    // Keeps the bytes twice: in the record, where a test can read them by effect index, and in the
    // effect itself if it accepts parameters. The operation set is ignored, as in the other
    // setters, so the change applies at once.
    HRESULT SetEffectParameters(uint32_t index, const void* parameters, uint32_t size, uint32_t) override {
        if (index >= m_record->effects.size() || parameters == nullptr)
            return E_INVALIDARG;
        const auto* bytes = static_cast<const uint8_t*>(parameters);
        m_record->effectParameters[index].assign(bytes, bytes + size);
        FAPO* effect = m_record->effects[index].effect;
        if (effect->SetParameters != nullptr)
            effect->SetParameters(effect, parameters, size);
        m_system->m_log.push_back(Line("SetEffectParameters %u %u", index, size));
        return S_OK;
    }
    HRESULT GetEffectParameters(uint32_t index, void* parameters, uint32_t size) override {
        if (index >= m_record->effects.size() || parameters == nullptr)
            return E_INVALIDARG;
        FAPO* effect = m_record->effects[index].effect;
        // The answer comes from the effect, not from the copy in effectParameters, so it shows
        // what the effect really holds.
        effect->GetParameters(effect, parameters, size);
        return S_OK;
    }
    HRESULT SetVolume(float volume, uint32_t) override {
        m_record->volume = volume;
        m_system->m_log.push_back(Line("SetVolume %g", volume));
        return S_OK;
    }
    void GetVolume(float* volume) override { *volume = m_record->volume; }
    HRESULT SetChannelVolumes(uint32_t channels, const float* volumes, uint32_t) override {
        // Volumes apply after the effects, so the count is checked against outputChannels rather
        // than the input channels.
        if (channels != m_record->outputChannels || volumes == nullptr)
            return E_INVALIDARG;
        m_record->channelVolumes.assign(volumes, volumes + channels);
        return S_OK;
    }
    HRESULT GetChannelVolumes(uint32_t channels, float* volumes) override {
        if (channels != m_record->outputChannels || volumes == nullptr)
            return E_INVALIDARG;
        // Fits the caller's array because channelVolumes has outputChannels entries from
        // AddEffects onwards.
        std::copy(m_record->channelVolumes.begin(), m_record->channelVolumes.end(), volumes);
        return S_OK;
    }
    HRESULT SetOutputMatrix(IVoice* destination, uint32_t sourceChannels, uint32_t destinationChannels,
                            const float* levels, uint32_t) override {
        RecordingAudioSystem::Voice* target = destination != nullptr ? m_system->Find(destination) : nullptr;
        // A voice created with sends must name a living destination. One without sends may pass
        // null, and then only the source channel count is checked.
        if (target == nullptr && !m_record->sends.empty())
            return E_INVALIDARG;
        if (sourceChannels != m_record->outputChannels || (target != nullptr && destinationChannels != target->channels))
            return E_INVALIDARG;
        // The destination pointer is the key, null included. A 2-channel voice sent to a 6-channel
        // one stores 2 * 6 = 12 levels.
        m_record->outputMatrices[destination].assign(levels, levels + size_t{sourceChannels} * destinationChannels);
        m_system->m_log.push_back(Line("SetOutputMatrix %u %u", sourceChannels, destinationChannels));
        return S_OK;
    }
    HRESULT GetOutputMatrix(IVoice* destination, uint32_t sourceChannels, uint32_t destinationChannels,
                            float* levels) override {
        // Looking up a destination that was never set adds an empty matrix, whose size of 0 then
        // fails the check below for any real channel counts.
        const auto& matrix = m_record->outputMatrices[destination];
        if (matrix.size() != size_t{sourceChannels} * destinationChannels)
            return E_INVALIDARG;
        std::copy(matrix.begin(), matrix.end(), levels);
        return S_OK;
    }
    // Ends the voice but not its record, which stays in m_voices marked as destroyed. The log line
    // shows the kind as a number: 0 mastering, 1 submix, 2 source. Deleting must come last, since
    // the steps before it use the members.
    void DestroyVoice() override {
        m_system->m_log.push_back(Line("DestroyVoice %d", static_cast<int>(m_record->kind)));
        ReleaseEffects();
        m_record->destroyed = true;
        m_record->handle = nullptr;
        delete this;
    }
    HRESULT Start(uint32_t, uint32_t) override {
        m_record->started = true;
        return S_OK;
    }
    HRESULT Stop(uint32_t, uint32_t) override {
        m_record->started = false;
        return S_OK;
    }
    HRESULT SubmitSourceBuffer(const FAudioBuffer* buffer) override {
        // Copies the descriptor only, not the audio it points to.
        m_record->buffers.push_back(*buffer);
        return S_OK;
    }
    HRESULT FlushSourceBuffers() override {
        // Flushes are just counted; the buffers list keeps what was submitted.
        ++m_record->flushes;
        return S_OK;
    }
    // Reports the same blank state whatever was submitted or started, as no playback is simulated.
    void GetState(VoiceState* state) override { *state = {}; }
    HRESULT SetFrequencyRatio(float ratio, uint32_t) override {
        m_record->frequencyRatio = ratio;
        return S_OK;
    }
    void GetFrequencyRatio(float* ratio) override { *ratio = m_record->frequencyRatio; }

    // Takes one reference on each effect and works out the channel count that leaves the chain,
    // which is that of its last effect. A 2-channel submix with a 2-in, 6-out reverb gets
    // outputChannels 6 and six volumes of 1.0. It must also run for a null chain, where the output
    // count equals the input count.
    void AddEffects(const EffectChain* chain) {
        uint32_t channels = m_record->channels;
        if (chain != nullptr)
            for (uint32_t i = 0; i < chain->count; ++i) {
                const EffectDescriptor& d = chain->effects[i];
                d.effect->AddRef(d.effect);
                m_record->effects.push_back(d);
                m_record->effectEnabled.push_back(d.initialState);
                channels = d.outputChannels;
            }
        m_record->outputChannels = channels;
        m_record->channelVolumes.assign(channels, 1.0f);
    }

private:
    HRESULT SetEnabled(uint32_t index, bool enabled) {
        if (index >= m_record->effects.size())
            return E_INVALIDARG;
        m_record->effectEnabled[index] = enabled;
        return S_OK;
    }
    // Gives back the references AddEffects took. Each pointer is cleared before its Release, so a
    // later call cannot release it twice, while the descriptors remain readable in the record.
    void ReleaseEffects() {
        for (EffectDescriptor& d : m_record->effects)
            if (d.effect != nullptr) {
                FAPO* effect = d.effect;
                d.effect = nullptr;
                effect->Release(effect);
            }
    }
    // Private, so that a voice ends through DestroyVoice, which updates the record first.
    ~RecordingVoice() = default;

    RecordingAudioSystem* m_system;
    // Owned by the system's m_voices. The records are allocated one by one, so this pointer holds
    // when that vector grows.
    RecordingAudioSystem::Voice* m_record;
};

// Hands out voices and effects, and returns the result codes set on the system to inject failures.
// Its lifetime is separate from that of its voices: the last Release deletes the engine and lowers
// m_enginesAlive but leaves voices and records alone.
class RecordingEngine final : public IAudioEngine {
public:
    explicit RecordingEngine(RecordingAudioSystem* system) : m_system(system) { ++m_system->m_enginesAlive; }

    uint32_t AddRef() override { return ++m_refs; }
    uint32_t Release() override {
        const uint32_t count = --m_refs;
        if (count == 0) {
            --m_system->m_enginesAlive;
            delete this;
        }
        return count;
    }
    HRESULT GetDeviceDetails(uint32_t, DeviceDetails* details) override {
        if (Failed(m_system->deviceDetailsResult))
            return m_system->deviceDetailsResult;
        *details = m_system->device;
        return S_OK;
    }
    HRESULT RegisterForCallbacks(IEngineCallback* callback) override {
        m_system->m_engineCallbacks.push_back(callback);
        ++m_system->m_callbacks;
        return S_OK;
    }
    void UnregisterForCallbacks(IEngineCallback* callback) override {
        auto& list = m_system->m_engineCallbacks;
        list.erase(std::remove(list.begin(), list.end(), callback), list.end());
        --m_system->m_callbacks;
    }
    HRESULT CreateMasteringVoice(IMasteringVoice** voice, uint32_t channels, uint32_t rate, uint32_t flags,
                                 uint32_t deviceIndex, const EffectChain* chain) override {
        *voice = nullptr;
        if (Failed(m_system->masteringResult))
            return m_system->masteringResult;
        RecordingVoice* made = Make(RecordingAudioSystem::Kind::Mastering, channels, rate, flags, 0, nullptr, chain);
        // Make has just appended the record, so back() is the one for this voice.
        m_system->m_voices.back()->deviceIndex = deviceIndex;
        // The cast picks the IVoice part the caller reaches from its IMasteringVoice pointer.
        // Going through another interface would store a different address, and Find would miss the
        // voice.
        m_system->m_voices.back()->handle = static_cast<IMasteringVoice*>(made);
        m_system->m_log.push_back(Line("CreateMasteringVoice %u %u", channels, rate));
        *voice = made;
        return S_OK;
    }
    HRESULT CreateSubmixVoice(ISubmixVoice** voice, uint32_t channels, uint32_t rate, uint32_t flags, uint32_t stage,
                              const VoiceSends* sends, const EffectChain* chain) override {
        *voice = nullptr;
        // Each attempt counts, failed ones too, across all engines of the system. With
        // failSubmixAt at 1 the first attempt sees 0 and succeeds, the second fails, and the third
        // succeeds again. A failed attempt leaves no record and no log line.
        if (m_system->m_submixCount++ == m_system->failSubmixAt)
            return m_system->submixFailure;
        RecordingVoice* made = Make(RecordingAudioSystem::Kind::Submix, channels, rate, flags, stage, sends, chain);
        m_system->m_voices.back()->handle = static_cast<ISubmixVoice*>(made);
        m_system->m_log.push_back(Line("CreateSubmixVoice %u %u %#x", channels, rate, stage));
        *voice = made;
        return S_OK;
    }
    HRESULT CreateSourceVoice(ISourceVoice** voice, const FAudioWaveFormatEx* format, uint32_t flags, float maxRatio,
                              IVoiceCallback* callback, const VoiceSends* sends, const EffectChain* chain) override {
        *voice = nullptr;
        if (format == nullptr)
            return E_INVALIDARG;
        RecordingVoice* made =
            Make(RecordingAudioSystem::Kind::Source, format->nChannels, format->nSamplesPerSec, flags, 0, sends, chain);
        RecordingAudioSystem::Voice& record = *m_system->m_voices.back();
        // Copies the basic format structure only; extra bytes that an extended format carries
        // behind it are not kept.
        record.format = *format;
        record.maxFrequencyRatio = maxRatio;
        record.callback = callback;
        record.handle = static_cast<ISourceVoice*>(made);
        m_system->m_log.push_back(Line("CreateSourceVoice %u %u", format->nChannels, format->nSamplesPerSec));
        *voice = made;
        return S_OK;
    }
    // Only logged: the setters ignore their operation set and have already applied their changes.
    HRESULT CommitChanges(uint32_t set) override {
        m_system->m_log.push_back(Line("CommitChanges %u", set));
        return S_OK;
    }
    // The caller receives the address of table with the count at 1; the record frees itself when
    // that count reaches 0.
    HRESULT CreateReverb(FAPO** effect) override {
        *effect = nullptr;
        if (Failed(m_system->reverbResult))
            return m_system->reverbResult;
        *effect = &(new RecordedEffect)->table;
        return S_OK;
    }
    HRESULT CreateVolumeMeter(FAPO** effect) override {
        *effect = &(new RecordedEffect)->table;
        return S_OK;
    }

private:
    // Builds the record and its voice together for all three kinds. The caller must still set the
    // handle, because only it knows which interface it hands out. Sends are copied, so the
    // caller's array may go away afterwards; a null list and an empty one look the same in the
    // record.
    RecordingVoice* Make(RecordingAudioSystem::Kind kind, uint32_t channels, uint32_t rate, uint32_t flags,
                         uint32_t stage, const VoiceSends* sends, const EffectChain* chain) {
        auto record = std::make_unique<RecordingAudioSystem::Voice>();
        record->kind = kind;
        record->channels = channels;
        record->sampleRate = rate;
        record->flags = flags;
        record->stage = stage;
        if (sends != nullptr)
            record->sends.assign(sends->sends, sends->sends + sends->count);
        // The raw pointer is taken before the record moves into m_voices, and stays valid because
        // the move transfers ownership without relocating the record.
        auto* made = new RecordingVoice(m_system, record.get());
        m_system->m_voices.push_back(std::move(record));
        made->AddEffects(chain);
        return made;
    }
    ~RecordingEngine() = default;

    RecordingAudioSystem* m_system;
    std::atomic<uint32_t> m_refs{1};
};

RecordingAudioSystem::RecordingAudioSystem() = default;
RecordingAudioSystem::~RecordingAudioSystem() = default;

// The new engine starts with one reference, held by the caller.
HRESULT RecordingAudioSystem::CreateEngine(IAudioEngine** engine) {
    *engine = nullptr;
    if (Failed(createEngineResult))
        return createEngineResult;
    *engine = new RecordingEngine(this);
    return S_OK;
}

RecordingAudioSystem::Voice* RecordingAudioSystem::Find(const IVoice* voice) const {
    // Destroyed records have a null handle, so without the destroyed check a null voice would
    // match one of them.
    for (const auto& record : m_voices)
        if (!record->destroyed && record->handle == voice)
            return record.get();
    return nullptr;
}

// The returned pointers stay usable after more voices are made or these are destroyed, as records
// are not removed from m_voices.
std::vector<RecordingAudioSystem::Voice*> RecordingAudioSystem::Living(Kind kind) const {
    std::vector<Voice*> found;
    for (const auto& record : m_voices)
        if (!record->destroyed && record->kind == kind)
            found.push_back(record.get());
    return found;
}

// Every callback gets its start before the first one gets its end. A callback must not register or
// unregister from inside, since that would change the list being walked.
void RecordingAudioSystem::RunPassCallbacks() {
    for (IEngineCallback* callback : m_engineCallbacks)
        callback->OnProcessingPassStart();
    for (IEngineCallback* callback : m_engineCallbacks)
        callback->OnProcessingPassEnd();
}

// Passes the error code on unchanged, in order of registration; the list must not change during
// this walk either.
void RecordingAudioSystem::RaiseCriticalError(int32_t error) {
    for (IEngineCallback* callback : m_engineCallbacks)
        callback->OnCriticalError(error);
}

}  // namespace platform::audio
