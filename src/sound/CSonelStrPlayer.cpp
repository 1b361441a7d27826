/*
 * Checks the caller's stream requests and merges them into one pending command, m_pending, which
 * HandOver passes to the core and then clears. The setters change that command under m_lock
 * without touching the core, so they take effect at the next hand-over. PlayEx folds settings
 * without a ramp time into the play, and Stop turns them back into settings when it cancels a play
 * that has not started. Where the device's main lock is needed too, it is taken before m_lock. The
 * pending command holds one owner reference on its file.
 */
#include "sound/CSonelStrPlayer.h"

#include "sound/CSonelDeviceCore.h"
#include "sound/FilterDesign.h"

#include <algorithm>
#include <cmath>

namespace sonel {

namespace {
constexpr uint32_t kMaxFadeMs = 30000;
// NaN fails both comparisons, so it counts as out of range.
bool InUnit(float v) { return v >= 0.0f && v <= 1.0f; }

// Each group 0..5 named once, with a level in 0..1.
bool GroupLevelsValid(const SStreamGroupLevel* levels, uint32_t count) {
    if (count > 6 || (count != 0 && levels == nullptr))
        return false;
    uint32_t seen = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const SStreamGroupLevel& g = levels[i];
        // The range test comes first, so the shift stays small. Naming group 2 twice fails here:
        // the first entry sets seen to 4, and the second finds that bit set.
        if (g.group > 5 || (seen & (1u << g.group)) || !InUnit(g.level))
            return false;
        seen |= 1u << g.group;
    }
    return true;
}
}  // namespace

CSonelStrPlayer::CSonelStrPlayer(CSonelDeviceCore* device) : m_device(device), m_core(device) {}

// m_slot is non-negative only after a successful Initialize. Unregistering happens before either
// lock is held; the locks then follow in the order Initialize uses.
CSonelStrPlayer::~CSonelStrPlayer() {
    if (m_slot >= 0)
        m_device->UnregisterStreamPlayer(this);
    const auto core = m_device->LockMain();
    std::lock_guard lock(m_lock);
    Reset();
}

// Gives back the owner reference taken by PlayEx; the pointer is cleared so that a second call
// cannot release it twice.
void CSonelStrPlayer::DropPendingFile() {
    if (m_pending.file != nullptr)
        m_pending.file->ReleaseOwner();
    m_pending.file = nullptr;
}

// Needs both locks. The file is dropped before the command is cleared, since clearing alone would
// lose the pointer with its reference still held.
void CSonelStrPlayer::Reset() {
    DropPendingFile();
    m_pending = {};
    m_core.Shutdown();
}

int32_t CSonelStrPlayer::Initialize(const SStreamPlayerConfig& config) {
    const auto core = m_device->LockMain();  // registering reaches the core: its lock comes first
    std::lock_guard lock(m_lock);
    if (m_core.Start(config) != 0) {
        Reset();
        return SONEL_RESOURCE_FAILURE;
    }
    m_pending = {};
    // A slot is requested only once the core has started; a refusal shuts the core down again and
    // leaves m_slot unchanged.
    const int32_t slot = m_device->RegisterStreamPlayer(this);
    if (slot < 0) {
        Reset();
        return m_device->IsInitialised() ? SONEL_BUSY : SONEL_NOT_INITIALISED;
    }
    m_slot = slot;
    return SONEL_OK;
}

int32_t CSonelStrPlayer::PlayEx(CSonelStrFile* file, uint64_t offset, const SStrPlayParams& p, uint64_t trackEnd) {
    if (file == nullptr)
        return SONEL_BAD_ARGUMENT;
    // Optional values are checked only when their flag is set. The negated pitch range also
    // refuses NaN. All checks come before the lock, so a refused call leaves the pending command
    // and its file untouched.
    if (((p.flags & STREAM_TRACK_VOLUME) && !InUnit(p.initialTrackVolume)) ||
        ((p.flags & STREAM_PITCH) && !(p.initialPitch >= -2.0f && p.initialPitch <= 1.0f)) ||
        ((p.flags & STREAM_SECOND_SEND) && !InUnit(p.initialSecondSend)) ||
        ((p.flags & STREAM_CUT_OFF) && p.cutOff > 24000) || p.fadeInMs > kMaxFadeMs ||
        !GroupLevelsValid(p.groupLevels, p.groupLevelCount))
        return SONEL_BAD_ARGUMENT;

    std::lock_guard lock(m_lock);
    DropPendingFile();
    file->AddRefOwner();
    m_pending.file = file;
    m_pending.offset = offset;
    m_pending.trackEnd = trackEnd;
    m_pending.play = p;
    // The levels are copied and the pointer redirected, so the caller's array need only last for
    // this call.
    std::copy_n(p.groupLevels, p.groupLevelCount, m_pending.groupCopies);
    m_pending.play.groupLevels = m_pending.groupCopies;
    m_pending.flags |= STRCMD_PLAY;
    // These requests were meant for the earlier stream, which the core's Play ends by itself. A
    // pause or matrix for the new stream must therefore be requested after PlayEx.
    m_pending.flags &= ~uint32_t{STRCMD_STOP | STRCMD_MATRIX | STRCMD_PAUSE | STRCMD_RESUME};

    // Settings without a ramp time become the play's initial values.
    SStrPlayParams& play = m_pending.play;
    // A ramp stays pending and is applied after the play. A level named by the play wins over the
    // older setting. With group 0 named and group 2 pending at 0.5, {2, 0.5} becomes entry 1 and
    // the count 2; as the groups are distinct, the count never passes 6.
    if (m_pending.flags & STRCMD_GROUP_LEVELS) {
        for (uint32_t g = 0; g < 6; ++g) {
            if (!(m_pending.groupMask & (1u << g)) || m_pending.groupMs[g] != 0)
                continue;
            bool named = false;
            for (uint32_t i = 0; i < play.groupLevelCount; ++i)
                named |= m_pending.groupCopies[i].group == g;
            if (!named)
                m_pending.groupCopies[play.groupLevelCount++] = {g, m_pending.groupLevel[g]};
            m_pending.groupMask &= ~(1u << g);
        }
        if (m_pending.groupMask == 0)
            m_pending.flags &= ~uint32_t{STRCMD_GROUP_LEVELS};
    }
    // The play's own initial value wins. The flag goes either way, or Run would apply the older
    // value on top of the play.
    if ((m_pending.flags & STRCMD_TRACK_VOLUME) && m_pending.trackVolume.ms == 0) {
        if (!(play.flags & STREAM_TRACK_VOLUME)) {
            play.flags |= STREAM_TRACK_VOLUME;
            play.initialTrackVolume = m_pending.trackVolume.value;
        }
        m_pending.flags &= ~uint32_t{STRCMD_TRACK_VOLUME};
    }
    if ((m_pending.flags & STRCMD_PITCH) && m_pending.pitch.ms == 0) {
        if (!(play.flags & STREAM_PITCH)) {
            play.flags |= STREAM_PITCH;
            play.initialPitch = m_pending.pitch.value;
        }
        m_pending.flags &= ~uint32_t{STRCMD_PITCH};
    }
    if ((m_pending.flags & STRCMD_SECOND_SEND) && m_pending.secondSend.ms == 0) {
        if (!(play.flags & STREAM_SECOND_SEND)) {
            play.flags |= STREAM_SECOND_SEND;
            play.initialSecondSend = m_pending.secondSend.value;
        }
        m_pending.flags &= ~uint32_t{STRCMD_SECOND_SEND};
    }
    // The cut-off becomes the stream's filter 0: a low-pass, or the pass-through for 0.
    if (play.flags & STREAM_CUT_OFF) {
        play.flags &= ~uint32_t{STREAM_CUT_OFF};
        SFilterDescription& filter = m_pending.filters[0];
        filter = {};
        // A cut-off of 24000 passes the check above but becomes 20000, and 5 becomes 20. The
        // result replaces a filter 0 set before the play.
        if (play.cutOff != 0)
            filter = {1, std::clamp(float(play.cutOff), 20.0f, 20000.0f), 0.7071f, 0.0f};
        m_pending.filterMask |= 1;
        m_pending.flags |= STRCMD_FILTERS;
    }
    return SONEL_OK;
}

int32_t CSonelStrPlayer::Stop(const SStreamStopRequest& request) {
    if (request.fadeMs > kMaxFadeMs)
        return SONEL_BAD_ARGUMENT;
    std::lock_guard lock(m_lock);
    SStrPlayerCommand& c = m_pending;
    if (c.flags & STRCMD_PLAY) {
        // The play never starts; its initial values stay as settings, and whatever plays stops at once.
        DropPendingFile();
        const SStrPlayParams& p = c.play;
        // A setting still pending beside the play is either a ramp or newer than the play, so it
        // takes precedence over the initial value.
        if ((p.flags & STREAM_TRACK_VOLUME) && !(c.flags & STRCMD_TRACK_VOLUME)) {
            c.trackVolume = {p.initialTrackVolume, 0};
            c.flags |= STRCMD_TRACK_VOLUME;
        }
        if ((p.flags & STREAM_PITCH) && !(c.flags & STRCMD_PITCH)) {
            c.pitch = {p.initialPitch, 0};
            c.flags |= STRCMD_PITCH;
        }
        if ((p.flags & STREAM_SECOND_SEND) && !(c.flags & STRCMD_SECOND_SEND)) {
            c.secondSend = {p.initialSecondSend, 0};
            c.flags |= STRCMD_SECOND_SEND;
        }
        for (uint32_t i = 0; i < p.groupLevelCount; ++i) {
            const uint32_t g = p.groupLevels[i].group;
            if (c.groupMask & (1u << g))
                continue;
            c.groupMask |= 1u << g;
            c.groupLevel[g] = p.groupLevels[i].level;
            c.groupMs[g] = 0;
            c.flags |= STRCMD_GROUP_LEVELS;
        }
        c.flags &= ~uint32_t{STRCMD_PLAY};
        c.stop = {request.mode, 0, 0};
        c.flags |= STRCMD_STOP;
        return SONEL_OK;
    }
    // An immediate request replaces any waiting stop, and a waiting immediate stop is never
    // softened to a fade. Otherwise mode 1 keeps the longer fade, 2 the shorter, 3 the first, and
    // 0 takes the newest. With 500 ms waiting, a 200 ms request is ignored in mode 1 and stored in
    // mode 2.
    if ((c.flags & STRCMD_STOP) && request.fadeMs != 0) {
        if (c.stop.fadeMs == 0)
            return SONEL_OK;
        switch (request.mode & 3) {
        case 1: if (c.stop.fadeMs > request.fadeMs) return SONEL_OK; break;
        case 2: if (c.stop.fadeMs < request.fadeMs) return SONEL_OK; break;
        case 3: return SONEL_OK;
        default: break;
        }
    }
    c.stop = request;
    c.flags |= STRCMD_STOP;
    return SONEL_OK;
}

// This volume is not folded into a play: the core keeps it from track to track and applies a
// pending change after the play.
int32_t CSonelStrPlayer::SetVolume(float volume, uint32_t ms) {
    if (!InUnit(volume) || ms > kMaxFadeMs)
        return SONEL_BAD_ARGUMENT;
    std::lock_guard lock(m_lock);
    m_pending.volume = {volume, ms};
    m_pending.flags |= STRCMD_VOLUME;
    return SONEL_OK;
}

int32_t CSonelStrPlayer::Pause(uint32_t ms) {
    if (ms > kMaxFadeMs)
        return SONEL_BAD_ARGUMENT;
    std::lock_guard lock(m_lock);
    m_pending.pauseMs = ms;
    // Pause and resume cancel each other here, so the later request counts.
    m_pending.flags = (m_pending.flags | STRCMD_PAUSE) & ~uint32_t{STRCMD_RESUME};
    return SONEL_OK;
}

int32_t CSonelStrPlayer::Resume(uint32_t ms) {
    if (ms > kMaxFadeMs)
        return SONEL_BAD_ARGUMENT;
    std::lock_guard lock(m_lock);
    m_pending.resumeMs = ms;
    m_pending.flags = (m_pending.flags | STRCMD_RESUME) & ~uint32_t{STRCMD_PAUSE};
    return SONEL_OK;
}

int32_t CSonelStrPlayer::SetTrackVolume(float volume, uint32_t ms) {
    if (!InUnit(volume) || ms > kMaxFadeMs)
        return SONEL_BAD_ARGUMENT;
    std::lock_guard lock(m_lock);
    m_pending.trackVolume = {volume, ms};
    m_pending.flags |= STRCMD_TRACK_VOLUME;
    return SONEL_OK;
}

int32_t CSonelStrPlayer::SetPitch(float octaves, uint32_t ms) {
    if (!(octaves >= -2.0f && octaves <= 1.0f) || ms > kMaxFadeMs)
        return SONEL_BAD_ARGUMENT;
    std::lock_guard lock(m_lock);
    m_pending.pitch = {octaves, ms};
    m_pending.flags |= STRCMD_PITCH;
    return SONEL_OK;
}

int32_t CSonelStrPlayer::SetSecondSendLevel(float level) {
    if (!InUnit(level))
        return SONEL_BAD_ARGUMENT;
    std::lock_guard lock(m_lock);
    m_pending.secondSend = {level, 0};
    m_pending.flags |= STRCMD_SECOND_SEND;
    return SONEL_OK;
}

// A pan is not carried over to later tracks: a play takes the pan pending with it, or 0.
int32_t CSonelStrPlayer::SetPan(float pan) {
    if (!(pan >= -1.0f && pan <= 1.0f))
        return SONEL_BAD_ARGUMENT;
    std::lock_guard lock(m_lock);
    m_pending.pan = pan;
    m_pending.flags |= STRCMD_PAN;
    return SONEL_OK;
}

int32_t CSonelStrPlayer::SetLoopCount(int32_t count) {
    if (count < -1)
        return SONEL_BAD_ARGUMENT;
    std::lock_guard lock(m_lock);
    m_pending.loopCount = count;
    m_pending.flags |= STRCMD_LOOP_COUNT;
    return SONEL_OK;
}

// The time is kept per group. Group 1 set over 100 ms, then groups 1 and 3 set with 0 ms, leaves a
// mask of 10 and both times at 0. An empty list is accepted and changes nothing.
int32_t CSonelStrPlayer::SetGroupLevels(const SStreamGroupLevel* levels, uint32_t count, uint32_t ms) {
    if (!GroupLevelsValid(levels, count) || ms > kMaxFadeMs)
        return SONEL_BAD_ARGUMENT;
    std::lock_guard lock(m_lock);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t g = levels[i].group;
        m_pending.groupMask |= 1u << g;
        m_pending.groupLevel[g] = levels[i].level;
        m_pending.groupMs[g] = ms;
    }
    if (m_pending.groupMask != 0)
        m_pending.flags |= STRCMD_GROUP_LEVELS;
    return SONEL_OK;
}

int32_t CSonelStrPlayer::SetFilters(uint32_t mask, const SFilterDescription* filters) {
    if (mask == 0 || mask > 3 || filters == nullptr)
        return SONEL_BAD_ARGUMENT;
    // The selected filters are designed as a trial before anything is stored, so one bad
    // description rejects the whole call. The array is indexed by filter number: mask 2 reads
    // filters[1].
    for (uint32_t i = 0; i < 2; ++i) {
        SBiquadCoefficients check;
        if ((mask & (1u << i)) && !DesignFilter(&check, filters[i]))
            return SONEL_BAD_ARGUMENT;
    }
    std::lock_guard lock(m_lock);
    for (uint32_t i = 0; i < 2; ++i)
        if (mask & (1u << i))
            m_pending.filters[i] = filters[i];
    m_pending.filterMask |= mask;
    m_pending.flags |= STRCMD_FILTERS;
    return SONEL_OK;
}

int32_t CSonelStrPlayer::SetUserMatrix(const float (&matrix)[8][8]) {
    for (const auto& row : matrix)
        for (const float v : row)
            if (!std::isfinite(v))
                return SONEL_BAD_ARGUMENT;
    std::lock_guard lock(m_lock);
    for (uint32_t row = 0; row < 8; ++row)
        std::copy_n(matrix[row], 8, m_pending.matrix[row]);
    m_pending.flags |= STRCMD_MATRIX;
    return SONEL_OK;
}

// Until the hand-over the core does not know of a pending play, so its bits are added here: 3, or
// 11 when it is to start paused.
uint32_t CSonelStrPlayer::GetState() {
    std::lock_guard lock(m_lock);
    uint32_t state = m_core.GetState();
    if (m_pending.flags & STRCMD_PLAY)
        state |= (m_pending.play.flags & STREAM_START_PAUSED) ? 11u : 3u;
    return state;
}

void CSonelStrPlayer::HandOver() {
    std::lock_guard lock(m_lock);
    const uint32_t now = static_cast<uint32_t>(m_device->GetClockMs());
    // Run takes over or releases the file and nulls the pointer, so clearing the command
    // afterwards loses no reference.
    m_core.Run(m_pending, now);
    m_pending = {};
}

SStrPlayerCommand CSonelStrPlayer::PeekPending() {
    std::lock_guard lock(m_lock);
    return m_pending;
}

}  // namespace sonel
