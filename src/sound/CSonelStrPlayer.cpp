#include "sound/CSonelStrPlayer.h"

#include "sound/CSonelDeviceCore.h"

#include <algorithm>

namespace sonel {

namespace {
constexpr uint32_t kMaxFadeMs = 30000;
bool InUnit(float v) { return v >= 0.0f && v <= 1.0f; }
}  // namespace

CSonelStrPlayer::CSonelStrPlayer(CSonelDeviceCore* device) : m_device(device), m_core(device) {}

CSonelStrPlayer::~CSonelStrPlayer() {
    if (m_slot >= 0)
        m_device->UnregisterStreamPlayer(this);
    std::lock_guard lock(m_lock);
    Reset();
}

void CSonelStrPlayer::DropPendingFile() {
    if (m_pending.file != nullptr)
        m_pending.file->ReleaseOwner();
    m_pending.file = nullptr;
}

void CSonelStrPlayer::Reset() {
    DropPendingFile();
    m_pending = {};
    m_core.Shutdown();
}

int32_t CSonelStrPlayer::Initialize(const SStreamPlayerConfig& config) {
    std::lock_guard lock(m_lock);
    if (m_core.Start(config) != 0) {
        Reset();
        return SONEL_RESOURCE_FAILURE;
    }
    m_pending = {};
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
    if (((p.flags & STREAM_TRACK_VOLUME) && !InUnit(p.initialTrackVolume)) ||
        ((p.flags & STREAM_PITCH) && !(p.initialPitch >= -2.0f && p.initialPitch <= 1.0f)) ||
        ((p.flags & STREAM_SECOND_SEND) && !InUnit(p.initialSecondSend)) ||
        ((p.flags & STREAM_CUT_OFF) && p.cutOff > 24000) || p.fadeInMs > kMaxFadeMs || p.groupLevelCount > 6 ||
        (p.groupLevelCount != 0 && p.groupLevels == nullptr))
        return SONEL_BAD_ARGUMENT;
    uint32_t seen = 0;
    for (uint32_t i = 0; i < p.groupLevelCount; ++i) {
        const SStreamGroupLevel& g = p.groupLevels[i];
        if (g.group > 5 || (seen & (1u << g.group)) || !InUnit(g.level))
            return SONEL_BAD_ARGUMENT;
        seen |= 1u << g.group;
    }

    std::lock_guard lock(m_lock);
    DropPendingFile();
    file->AddRefOwner();
    m_pending.file = file;
    m_pending.offset = offset;
    m_pending.trackEnd = trackEnd;
    m_pending.play = p;
    std::copy_n(p.groupLevels, p.groupLevelCount, m_pending.groupCopies);
    m_pending.play.groupLevels = m_pending.groupCopies;
    m_pending.flags |= STRCMD_PLAY;
    m_pending.flags &= ~uint32_t{STRCMD_STOP | STRCMD_PAUSE | STRCMD_RESUME};

    // Partial: the cut-off (STREAM_CUT_OFF) is checked but the voice's filter is not set from it yet, and
    // group levels, pan, filters and the user matrix have no requests of their own yet.

    // Settings without a ramp time become the play's initial values.
    SStrPlayParams& play = m_pending.play;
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
        c.flags &= ~uint32_t{STRCMD_PLAY};
        c.stop = {request.mode, 0, 0};
        c.flags |= STRCMD_STOP;
        return SONEL_OK;
    }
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

int32_t CSonelStrPlayer::SetVolume(float volume, uint32_t ms) {
    if (!InUnit(volume) || ms > kMaxFadeMs)
        return SONEL_BAD_ARGUMENT;
    std::lock_guard lock(m_lock);
    m_pending.volume = {volume, ms};
    m_pending.flags |= STRCMD_VOLUME;
    return SONEL_OK;
}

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
    m_core.Run(m_pending, now);
    m_pending = {};
}

SStrPlayerCommand CSonelStrPlayer::PeekPending() {
    std::lock_guard lock(m_lock);
    return m_pending;
}

}  // namespace sonel
