/*
 * Plays sound effects by turning recorded requests into cue instances that drive pooled voices.
 * Play takes an entry from a free list and marks a command on it, Stop overwrites that command,
 * and ApplyPendingCommands later starts an instance or flags the matching ones to stop. Update
 * then steps the master volume, runs the instances through their voices, commits the changes and
 * returns finished instances and entries to their lists. Initialize allocates entries, cue objects
 * and voices, which then move between lists until Shutdown. Where the core lock is needed as well,
 * it is taken before m_lock.
 */
#include "sound/CSonelSePlayer.h"

#include "sound/CSonelDeviceCore.h"
#include "sound/CSoundBank.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace sonel {

using namespace platform::audio;

namespace {

// Status bits tell who still needs an entry; the command bits below tell what the next
// ApplyPendingCommands has to do with it.
constexpr uint16_t kAllocated = 0x80, kHeld = 0x40, kSounding = 0x01;
constexpr uint16_t kPlay = 0x4000, kStopCommand = 0x8000;
constexpr int32_t kNoPlayEntry = -7;
constexpr int32_t kBadHandle = -6;
constexpr int32_t kRefused = -11;

// Bank values 1 to 4 become output codes 3 to 6 and anything else becomes 1. The result is never
// 0, which in a request means the bank's default.
uint8_t DefaultOutput(uint32_t output) {
    switch (output) {
    case 1: return 3;
    case 2: return 4;
    case 3: return 5;
    case 4: return 6;
    default: return 1;
    }
}

}  // namespace

CSonelSePlayer::CSonelSePlayer(CSonelDeviceCore* device) : m_device(device) {}

CSonelSePlayer::~CSonelSePlayer() { Shutdown(); }

int32_t CSonelSePlayer::Initialize(const SSePlayerConfig& c) {
    // Each entry count is tested alone before the sum, so the sum cannot wrap around.
    if (c.rows < 1 || c.rows > 64 || c.columns < 1 || c.columns > 16 || c.voices < 1 || c.voices > 128 ||
        c.playEntries > 240 || c.extraEntries > 240 || c.playEntries + c.extraEntries < 1 ||
        c.playEntries + c.extraEntries > 240)
        return SONEL_BAD_ARGUMENT;
    {
        std::lock_guard lock(m_lock);
        m_config = c;
        m_rows.assign(c.rows, SRow{});
        for (SRow& row : m_rows)
            row.slots.assign(c.columns, SSlot{});
        m_voices.clear();
        m_freeVoices.clear();
        m_cues.clear();
        m_freeCues.clear();
        for (uint32_t i = 0; i < c.voices; ++i) {
            m_voices.push_back(std::make_unique<CSeVoice>());
            m_cues.push_back(std::make_unique<CSeCue>());
        }
        // Filled from last to first, so that pop_back hands out voice 0 and cue 0 first.
        for (uint32_t i = c.voices; i-- > 0;) {
            m_freeVoices.push_back(m_voices[i].get());
            m_freeCues.push_back(m_cues[i].get());
        }
        m_master.SetAtRest(1.0f);
        m_masterRestart = true;
        m_entries.assign(c.playEntries + c.extraEntries, SEntry{});
        m_free.clear();
        m_extra.clear();
        m_active.clear();
        // Entries below playEntries start in m_free, where Play takes them, the rest in m_extra.
        // RecycleEntries makes the same split by index, so both must change together.
        for (uint32_t i = 0; i < m_entries.size(); ++i) {
            m_entries[i].index = i;
            (i < c.playEntries ? m_free : m_extra).push_back(i);
        }
    }
    // Registered only once the tables are complete and m_lock is released, since the device may
    // call in from here on.
    const int32_t result = m_device->RegisterSePlayer(this);
    if (result < 0) {
        Shutdown();
        return m_device->IsInitialised() ? SONEL_BUSY : SONEL_NOT_INITIALISED;
    }
    m_registered = true;
    return SONEL_OK;
}

// Does no harm when repeated or called before Initialize, as the lists are then empty. It uses
// m_device even if registration never happened, so the device must outlive the player. With the
// entries gone, Play answers kNoPlayEntry and Find rejects every handle.
void CSonelSePlayer::Shutdown() {
    if (m_registered) {
        m_device->UnregisterSePlayer(this);
        m_registered = false;
    }
    const auto core = m_device->LockMain();
    std::lock_guard lock(m_lock);
    for (CSeCue* cue : std::list<CSeCue*>(m_activeCues))
        FreeCue(cue);
    m_activeCues.clear();
    for (auto& voice : m_voices)
        voice->Release();
    m_free.clear();
    m_extra.clear();
    m_active.clear();
    m_entries.clear();
    m_rows.clear();
}

// Keeps the low 32 bits of the millisecond clock, which wrap after about 49.7 days.
uint32_t CSonelSePlayer::Now() const { return static_cast<uint32_t>(m_device->GetClockMs()); }

// XAudio2 reads operation set 0 as "now" or "all" and 0xFFFFFFFF as invalid, so both are skipped:
// 0xFFFFFFFE is followed by 1.
uint32_t CSonelSePlayer::NextOperationSet() {
    do
        ++m_operationSerial;
    while (m_operationSerial == 0 || m_operationSerial == 0xFFFFFFFFu);
    return m_operationSerial;
}

// Looks up an entry by the low 16 bits, then compares the whole handle, so a handle from an
// earlier use of the same entry fails on its serial. A released handle fails at once, even while
// its sound goes on. The caller holds m_lock.
CSonelSePlayer::SEntry* CSonelSePlayer::Find(uint32_t handle) {
    const uint32_t index = handle & 0xFFFF;
    if (handle == 0 || index >= m_entries.size())
        return nullptr;
    SEntry& entry = m_entries[index];
    return (entry.status & kHeld) && entry.handle == handle ? &entry : nullptr;
}

// Only records the request. Row, column and cue are checked later by StartCue, so SONEL_OK here
// does not mean that a sound will start.
int32_t CSonelSePlayer::Play(uint32_t flags, const SSePlayRequest& request, uint32_t* handle) {
    // Written as a negated range so that NaN is rejected too.
    if ((flags & SE_PLAY_SEND_SCALE) && !(request.sendScale >= 0.0f && request.sendScale <= 10.0f))
        return SONEL_BAD_ARGUMENT;
    std::lock_guard lock(m_lock);
    if (m_free.empty())
        return kNoPlayEntry;
    const uint32_t index = m_free.front();
    m_free.pop_front();
    m_active.push_back(index);
    SEntry& entry = m_entries[index];
    // Serials whose low 16 bits are 0 are skipped, so no handle is 0.
    if ((++m_serial & 0xFFFF) == 0)
        ++m_serial;
    // Serial 3 and index 5 give 0x00030005. The shift drops the upper half of the serial, so
    // serials repeat after 65535 plays.
    entry.handle = (m_serial << 16) | index;
    entry.status = kAllocated;
    entry.request = request;
    entry.flags = flags;
    entry.command = kPlay;
    // Without a handle the entry is not held: it can't be stopped or queried, and is recycled as
    // soon as its sound ends.
    if (handle != nullptr) {
        *handle = entry.handle;
        entry.status |= kHeld;
    }
    return SONEL_OK;
}

// The mode is interpreted in ApplyPendingCommands. Stopping before the play was applied means that
// no instance is ever started for it.
int32_t CSonelSePlayer::Stop(uint32_t handle, uint32_t mode, uint32_t fadeMs) {
    std::lock_guard lock(m_lock);
    SEntry* entry = Find(handle);
    if (entry == nullptr)
        return kBadHandle;
    entry->stopMode = mode;
    entry->stopFade = fadeMs;
    entry->command = kStopCommand;  // a pending play is cancelled
    return SONEL_OK;
}

// Gives up control, not the sound: the instance plays on and RecycleEntries takes the entry back
// once it is silent.
int32_t CSonelSePlayer::ReleaseHandle(uint32_t handle) {
    std::lock_guard lock(m_lock);
    SEntry* entry = Find(handle);
    if (entry == nullptr)
        return kBadHandle;
    entry->status &= ~kHeld;
    return SONEL_OK;
}

int32_t CSonelSePlayer::GetState(uint32_t handle, uint32_t* state) {
    if (state == nullptr)
        return SONEL_BAD_ARGUMENT;
    std::lock_guard lock(m_lock);
    SEntry* entry = Find(handle);
    if (entry == nullptr)
        return kBadHandle;
    *state = (entry->command & kPlay) ? 3 : (entry->status & kSounding) ? 1 : 0;
    return SONEL_OK;
}

// Seconds are turned into milliseconds with the fraction dropped, so 1.25 s gives 1250. A slot
// without a bank is a bad argument.
int32_t CSonelSePlayer::GetCueLength(uint32_t row, uint32_t column, uint32_t cue, uint32_t* ms) {
    std::lock_guard lock(m_lock);
    if (ms == nullptr || row >= m_rows.size() || column >= m_rows[row].slots.size())
        return SONEL_BAD_ARGUMENT;
    const CSoundBank* bank = m_rows[row].slots[column].bank;
    if (bank == nullptr || !bank->GetCue(cue))
        return SONEL_BAD_ARGUMENT;
    *ms = static_cast<uint32_t>(bank->GetCueLength(cue) * 1000.0);
    return SONEL_OK;
}

int32_t CSonelSePlayer::SetVolume(float volume, uint32_t fadeMs) {
    if (!(volume >= 0.0f && volume <= 1.0f) || fadeMs > 30000)
        return SONEL_BAD_ARGUMENT;
    std::lock_guard lock(m_lock);
    m_master.RampTo(volume, fadeMs, 0, false);
    m_masterRestart = true;
    // Rows take the ramp's present level here; the rest of a fade arrives step by step through
    // Update, which also hands dirty levels on to the instances.
    for (SRow& row : m_rows)
        if (row.masterLevel != m_master.current) {
            row.masterLevel = m_master.current;
            row.dirty = true;
        }
    return SONEL_OK;
}

// Frees all instances of one slot before its bank pointer is dropped, because their voices were
// set up with that bank's wave data. The caller holds both locks and has checked row and column.
void CSonelSePlayer::EmptySlot(uint32_t row, uint32_t column) {
    // Commands recorded for the old bank are dropped, otherwise a waiting play would start on
    // whatever bank is bound next.
    for (uint32_t index : m_active) {
        SEntry& entry = m_entries[index];
        if (entry.request.row == row && entry.request.column == column)
            entry.command = 0;
    }
    const uint32_t set = NextOperationSet();
    for (CSeCue* cue : std::list<CSeCue*>(m_activeCues)) {
        if (cue->row != row || cue->column != column)
            continue;
        for (CSeVoice* voice : cue->voices)
            if (voice->Source() != nullptr)
                voice->Source()->Stop(0, set);
        FreeCue(cue);
    }
    // The engine pointer comes with a reference that Release gives back; without an engine there
    // is nothing to commit.
    if (IAudioEngine* engine = m_device->GetXAudio2()) {
        engine->CommitChanges(set);
        engine->Release();
    }
    m_rows[row].slots[column] = SSlot{};
}

int32_t CSonelSePlayer::SetBank(uint32_t row, uint32_t column, const CSoundBank* bank) {
    const auto core = m_device->LockMain();  // emptying the slot reaches the core: its lock comes first
    std::lock_guard lock(m_lock);
    if (row >= m_rows.size() || column >= m_rows[row].slots.size())
        return SONEL_BAD_ARGUMENT;
    // Emptied before the new bank is checked, so a null or refused bank leaves the slot empty
    // instead of keeping the old one.
    EmptySlot(row, column);
    if (bank == nullptr)
        return SONEL_BAD_ARGUMENT;
    if (!bank->IsAttached() || std::memcmp(bank->Header().magic, "PWB2", 4) != 0)
        return kRefused;
    SSlot& slot = m_rows[row].slots[column];
    slot.bank = bank;
    slot.defaultOutput = DefaultOutput(bank->Header().output);
    // Sized by the cue count because StartCue indexes it with the cue number.
    slot.lastVariation.assign(bank->GetCueCount(), 0xFF);
    RecycleEntries();
    return SONEL_OK;
}

int32_t CSonelSePlayer::ClearBank(uint32_t row, uint32_t column) {
    const auto core = m_device->LockMain();
    std::lock_guard lock(m_lock);
    if (row >= m_rows.size() || column >= m_rows[row].slots.size())
        return SONEL_BAD_ARGUMENT;
    EmptySlot(row, column);
    RecycleEntries();
    return SONEL_OK;
}

int32_t CSonelSePlayer::GetBank(uint32_t row, uint32_t column, const CSoundBank** bank) {
    std::lock_guard lock(m_lock);
    if (bank == nullptr || row >= m_rows.size() || column >= m_rows[row].slots.size())
        return SONEL_BAD_ARGUMENT;
    *bank = m_rows[row].slots[column].bank;
    return SONEL_OK;
}

// Only leaves a mark and a fade length; the voices learn of it when ProcessCue next runs.
void CSonelSePlayer::StopInstance(CSeCue* cue, bool atOnce, uint32_t release) {
    cue->flags |= CSeCue::STOP;
    cue->release = atOnce ? 0 : release;
}

// Starts one instance for an entry, under m_lock. A play dropped by a limit also returns SONEL_OK,
// so its entry counts as sounding until RecycleEntries finds no live instance for it.
int32_t CSonelSePlayer::StartCue(SEntry& entry) {
    const SSePlayRequest& r = entry.request;
    if (r.row >= m_rows.size() || r.column >= m_rows[r.row].slots.size())
        return SONEL_BAD_ARGUMENT;
    SSlot& slot = m_rows[r.row].slots[r.column];
    const CSoundBank* bank = slot.bank;
    if (bank == nullptr)
        return SONEL_BAD_ARGUMENT;
    const std::optional<SSoundBankCue> found = bank->GetCue(r.cue);
    if (!found)
        return SONEL_BAD_ARGUMENT;
    const SSoundBankCue& cue = *found;

    // Instance limit, then category limit: the newest instances count; at the limit the older ones stop,
    // or the new play is dropped when the cue yields.
    const auto limit = [&](uint32_t max, auto&& same) {
        uint32_t count = 0;
        bool stopping = false;
        for (auto it = m_activeCues.rbegin(); it != m_activeCues.rend(); ++it) {
            CSeCue* other = *it;
            // Instances already on their way out take no place in the count.
            if ((other->flags & (CSeCue::STOP | CSeCue::STOPPED)) || !same(other))
                continue;
            // With max 3 and three running, the newest two count 1 and 2, and the third reaches 3
            // and is stopped, leaving two plus the new one.
            if (stopping || ++count >= max) {
                if (!stopping && (cue.flags & CUE_YIELDS))
                    return false;
                stopping = true;
                // Each stopped instance keeps its own release, so more than max may be heard while
                // the old ones fade.
                StopInstance(other, false, other->release);
            }
        }
        return true;
    };
    if (cue.instanceLimit != 0 &&
        !limit(cue.instanceLimit, [&](CSeCue* o) { return o->row == r.row && o->column == r.column && o->cue == r.cue; }))
        return SONEL_OK;
    // Counted within the same slot only; category 0 is unlimited. Instances the first limit has
    // just stopped are no longer counted.
    if (cue.categoryLimit != 0 && cue.category != 0 &&
        !limit(cue.categoryLimit,
               [&](CSeCue* o) { return o->row == r.row && o->column == r.column && o->category == cue.category; }))
        return SONEL_OK;
    const uint16_t priority = uint16_t(cue.priority + bank->Header().priorityOffset);
    if (cue.layerCount == 0)
        return SONEL_BAD_ARGUMENT;

    // The layers to play: all, or those of one variation.
    uint64_t layerMask = 0;
    // Without a variation count, each layer is a variation of its own.
    const uint32_t n = cue.variationCount != 0 ? cue.variationCount : cue.layerCount;
    if (!(cue.flags & CUE_VARIATIONS) || n < 2) {
        // Three layers give binary 111. Shifting by 64 would be undefined, hence the separate
        // case; layers past the 64th are not played.
        layerMask = (cue.layerCount >= 64) ? ~uint64_t{0} : ((uint64_t{1} << cue.layerCount) - 1);
    } else {
        // Every cue of the bank keeps its last choice, so the sequence modes work for all of them.
        uint8_t& last = slot.lastVariation[r.cue];
        uint32_t v = 0;
        switch (cue.flags & CUE_VARIATION_MODE_MASK) {
        case 0x0000: v = m_random.Integer(0, n - 1); break;
        // Random without an immediate repeat: with n = 4 and last = 1, draws of 0, 1 and 2 give 2,
        // 3 and 0, never 1. With n = 2 the choices simply alternate.
        case 0x1000:
            if (last == 0xFF || last >= n)
                v = m_random.Integer(0, n - 1);
            else
                v = ((n > 2 ? last + m_random.Integer(0, n - 2) : last) + 1) % n;
            break;
        case 0x2000: v = (last == 0xFF || last >= n) ? 0 : (last + 1) % n; break;
        default: v = 0; break;
        }
        // Stored before voices are found, so a play that fails below still moves the sequence on.
        last = static_cast<uint8_t>(v);
        if (cue.variationCount == 0) {
            layerMask = uint64_t{1} << v;
        } else {
            // Several layers may share a variation and then play together; the low five bits of
            // the layer's variation are compared.
            for (uint32_t i = 0; i < cue.layerCount && i < 64; ++i)
                if (auto layer = bank->GetLayer(r.cue, i); layer && (layer->variation & 0x1F) == v)
                    layerMask |= uint64_t{1} << i;
            if (layerMask == 0)
                return SONEL_RESOURCE_FAILURE;
        }
    }
    const uint32_t needed = static_cast<uint32_t>(std::popcount(layerMask));

    // Not enough voices: free instances, oldest first, that are silent or not above the new priority.
    const uint32_t bias = (cue.flags & CUE_YIELDS) ? 1 : 0;
    // Frees cut the sound off without a release. At equal priority 10 a normal cue takes the
    // voices (10 <= 10), while a yielding one does not (11 <= 10 fails). The iterator steps on
    // first because FreeCue removes the list node.
    for (auto it = m_activeCues.begin(); m_freeVoices.size() < needed && it != m_activeCues.end();) {
        CSeCue* other = *it++;
        if (!other->HasLiveVoice() || uint32_t{other->priority} + bias <= priority)
            FreeCue(other);
    }
    if (m_freeVoices.size() < needed || m_freeCues.empty())
        return SONEL_RESOURCE_FAILURE;

    CSeCue* instance = m_freeCues.back();
    m_freeCues.pop_back();
    *instance = CSeCue{};
    instance->row = r.row;
    instance->column = r.column;
    instance->cue = r.cue;
    instance->note = r.note;
    // This index ties the instance to its entry: stops find it by it, and RecycleEntries keeps the
    // entry while it is live.
    instance->entry = entry.index;
    instance->masterLevel = m_rows[r.row].masterLevel;
    instance->volume = r.volume;
    // Octaves become a frequency ratio: 1 gives 2.0, -1 gives 0.5.
    instance->pitchFactor = std::exp2(r.pitchOffset);
    instance->panOffset = r.panOffset;
    instance->cutOff = r.cutOff;
    instance->sendScale = (entry.flags & SE_PLAY_SEND_SCALE) ? r.sendScale : 1.0f;
    instance->outputCode = r.outputCode != 0 ? r.outputCode : slot.defaultOutput;
    // These bits reach the voices in the first ProcessCue, which then clears them through its
    // 0x1F0 mask.
    instance->flags = 0xF0;
    instance->category = cue.category;
    instance->priority = priority;
    if (cue.randomPlayTime != 0 || cue.maxPlayTime != 0)
        instance->maxPlay = cue.maxPlayTime + (cue.randomPlayTime ? m_random.Integer(0, cue.randomPlayTime) : 0);
    instance->fadeIn = cue.fadeIn + (cue.randomFadeIn ? m_random.Integer(0, cue.randomFadeIn) : 0);
    instance->release = cue.release + (cue.randomRelease ? m_random.Integer(0, cue.randomRelease) : 0);
    m_activeCues.push_back(instance);

    // A hundred cents per note, divided by 1200: note 60 gives 0, note 72 gives 1 octave, note 48
    // gives -1.
    const float noteOctaves = (float(r.note) * 100.0f - 6000.0f) * 0.00083333335f;
    for (uint32_t i = 0; i < cue.layerCount && i < 64; ++i) {
        if (!(layerMask & (uint64_t{1} << i)))
            continue;
        const std::optional<SSoundBankLayer> layer = bank->GetLayer(r.cue, i);
        if (!layer)
            continue;
        // Cannot run dry: at least as many voices are free as layerMask has bits.
        CSeVoice* voice = m_freeVoices.back();
        m_freeVoices.pop_back();
        instance->voices.push_back(voice);
        CSeVoice::SSetUp setUp;
        setUp.bankVolume = bank->Header().volume;
        setUp.noteOctaves = noteOctaves;
        setUp.layer = &*layer;
        setUp.wave = bank->GetWaveData(*layer);
        setUp.startOffsetMs = r.startOffsetMs;
        setUp.maxPlayMs = instance->maxPlay;
        voice->SetUp(setUp, m_random);
    }
    // The voices are only set up so far; this flag makes ProcessCue create them.
    instance->flags |= CSeCue::START;
    return SONEL_OK;
}

// Entries are visited in the order they were played. A play that fails is not marked as sounding,
// so its entry becomes free for recycling.
void CSonelSePlayer::ApplyPendingCommands() {
    std::lock_guard lock(m_lock);
    for (uint32_t index : m_active) {
        SEntry& entry = m_entries[index];
        if (entry.command & kPlay) {
            if (StartCue(entry) >= 0)
                entry.status |= kSounding;
        } else if (entry.command & kStopCommand) {
            for (CSeCue* cue : m_activeCues) {
                if (cue->entry != entry.index || cue->row != entry.request.row ||
                    cue->column != entry.request.column || cue->cue != entry.request.cue)
                    continue;
                // Bit 0 wins over bit 1, so mode 3 stops at once; with neither bit the instance
                // fades with its own release.
                if (entry.stopMode & 1)
                    StopInstance(cue, true, 0);
                else if (entry.stopMode & 2)
                    StopInstance(cue, false, entry.stopFade);
                else
                    StopInstance(cue, false, cue->release);
            }
        }
        entry.command = 0;
    }
}

void CSonelSePlayer::ProcessCue(CSeCue* cue, uint32_t now) {
    // An instance stopped before its first pass gets no voices created.
    if ((cue->flags & CSeCue::START) && !(cue->flags & CSeCue::STOP))
        for (CSeVoice* voice : cue->voices)
            if (voice->State() == CSeVoice::SET_UP)
                voice->Create(m_device, cue->outputCode, cue->sendScale, m_operationSet);
    // The copy still carries the one-time bits for the voices below, while the instance itself is
    // cleared for the next update.
    uint32_t flags = cue->flags;
    cue->flags &= ~uint32_t{CSeCue::START | 0x1F0};
    CSeVoice::SFrame frame;
    frame.now = now;
    frame.operationSet = m_operationSet;
    frame.gain = cue->volume * cue->masterLevel;
    frame.pitchFactor = cue->pitchFactor;
    frame.panOffset = cue->panOffset;
    frame.cutOff = cue->cutOff;
    frame.sendScale = cue->sendScale;
    frame.fadeIn = cue->fadeIn;
    frame.release = cue->release;
    for (CSeVoice* voice : cue->voices) {
        if (voice->State() == CSeVoice::IDLE && !voice->IsLive())
            continue;
        frame.flags = flags;
        // A volume change reported by one voice is passed on to the voices after it in this pass.
        flags |= voice->Process(frame) & CSeCue::VOLUME;
    }
    // A stop is carried out once; the instance is then releasing.
    cue->flags &= ~uint32_t{CSeCue::STOP};
    if (flags & CSeCue::STOP)
        cue->flags |= CSeCue::STOPPED;
}

// Returns the voices and the cue object to their pools. It removes the cue from m_activeCues, so
// callers loop over a copy or advance their iterator first.
void CSonelSePlayer::FreeCue(CSeCue* cue) {
    for (CSeVoice* voice : cue->voices) {
        voice->Release();
        m_freeVoices.push_back(voice);
    }
    cue->voices.clear();
    m_activeCues.remove(cue);
    m_freeCues.push_back(cue);
}

// Moves entries nobody needs back to their free list. A held entry stays active even when silent,
// so handles that are never released use up the entries until Play returns kNoPlayEntry.
void CSonelSePlayer::RecycleEntries() {
    std::vector<bool> live(m_entries.size(), false);
    for (const CSeCue* cue : m_activeCues)
        if (cue->HasLiveVoice() && cue->entry < live.size())
            live[cue->entry] = true;
    for (auto it = m_active.begin(); it != m_active.end();) {
        SEntry& entry = m_entries[*it];
        if ((entry.command & kPlay) || ((entry.status & kSounding) && live[entry.index])) {
            ++it;
            continue;
        }
        entry.status &= ~kSounding;
        if (entry.status & kHeld) {
            ++it;
            continue;
        }
        // Clearing the held bit makes Find reject the old handle before the entry is reused.
        entry.status = 0;
        (entry.index < m_config.playEntries ? m_free : m_extra).push_back(entry.index);
        it = m_active.erase(it);
    }
}

// Master levels are settled first because ProcessCue works the gain out from them; instances
// without a live voice go last, giving their voices back for later plays.
void CSonelSePlayer::Update() {
    std::lock_guard lock(m_lock);
    const uint32_t now = Now();
    // The ramp starts on this clock reading, so a fade counts from the first update after
    // SetVolume.
    if (m_masterRestart) {
        m_master.start = now;
        m_masterRestart = false;
    }
    if (m_master.Step(now))
        for (SRow& row : m_rows)
            if (row.masterLevel != m_master.current) {
                row.masterLevel = m_master.current;
                row.dirty = true;
            }
    // Only changed rows are walked. Instances that took the present level in StartCue compare
    // equal and get no volume flag.
    for (uint32_t r = 0; r < m_rows.size(); ++r) {
        if (!m_rows[r].dirty)
            continue;
        for (CSeCue* cue : m_activeCues)
            if (cue->row == r && cue->masterLevel != m_rows[r].masterLevel) {
                cue->masterLevel = m_rows[r].masterLevel;
                cue->flags |= CSeCue::VOLUME;
            }
        m_rows[r].dirty = false;
    }
    // The whole pass shares one set, so its changes take effect together at the commit.
    m_operationSet = NextOperationSet();
    for (CSeCue* cue : m_activeCues)
        ProcessCue(cue, now);
    for (CSeCue* cue : std::list<CSeCue*>(m_activeCues))
        if (!cue->HasLiveVoice())
            FreeCue(cue);
    if (IAudioEngine* engine = m_device->GetXAudio2()) {
        engine->CommitChanges(m_operationSet);
        engine->Release();
    }
    RecycleEntries();
}

}  // namespace sonel
