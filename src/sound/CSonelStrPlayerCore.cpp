/*
 * Plays one track at a time on a streaming voice, driven by the merged command it receives. Run
 * applies the command, lets Tick advance the ramps and then has Feed top up the voice from the
 * reader. Play builds the track from file reference, reader and voice, and CloseTrack takes it
 * down again for StopNow and its callers. The level sent to the voice is the product of volume,
 * track volume, fade and pause. The voice callback merely sets atomic flags, which Tick turns into
 * the end of the track.
 */
#include "sound/CSonelStrPlayerCore.h"

#include "sound/CSonelDeviceCore.h"
#include "sound/FilterDesign.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sonel {

using namespace platform::audio;

namespace {
// A finished fade below this level is taken as a fade-out, which ends the track in Tick.
constexpr float kSilent = 0.00001f;
}

CSonelStrPlayerCore::CSonelStrPlayerCore(CSonelDeviceCore* device) : m_device(device) {
    m_volume.SetAtRest(1.0f);
    m_pause.SetAtRest(1.0f);
    m_trackVolume.SetAtRest(1.0f);
    m_pitch.SetAtRest(0.0f);
    for (SLinearRamp& group : m_groups)
        group.SetAtRest(1.0f);
    m_fade.SetAtRest(1.0f);
}

CSonelStrPlayerCore::~CSonelStrPlayerCore() { Shutdown(); }

// Returns -2 until Shutdown has ended an earlier start. Settings go back to neutral, so none carry
// over. The buffers are one block of 4 * 32768 = 131072 bytes, which Feed cuts into slices.
int32_t CSonelStrPlayerCore::Start(const SStreamPlayerConfig& config) {
    if (m_started)
        return -2;
    m_state = 0;
    m_volume.SetAtRest(1.0f);
    m_pause.SetAtRest(1.0f);
    m_trackVolume.SetAtRest(1.0f);
    m_pitch.SetAtRest(0.0f);
    for (SLinearRamp& group : m_groups)
        group.SetAtRest(1.0f);
    m_fade.SetAtRest(1.0f);
    m_secondSend = 0.0f;
    m_filters[0] = m_filters[1] = {};
    m_defaultBus = config.defaultBus;
    m_buffers.assign(size_t{kBufferCount} * kBufferSize, 0);
    m_started = true;
    return 0;
}

// Repeated calls are harmless: the destructor calls it again after the player's Reset and it
// returns at once.
void CSonelStrPlayerCore::Shutdown() {
    if (!m_started)
        return;
    StopNow();
    m_state = 0;
    m_started = false;
}

// With the fade at 1, a track volume of 0.5, a volume of 0.8 and a pause level of 0.5 give 0.2; a
// single 0 silences the stream.
float CSonelStrPlayerCore::GetVolumeProduct() const {
    return m_trackVolume.current * m_volume.current * m_fade.current * m_pause.current;
}

// The voice goes first, because its queued buffers lie in m_buffers and it reports to m_callback.
// If the flags were cleared earlier, the old voice could set them again and end the next track.
// The reader goes before the file it was opened on.
void CSonelStrPlayerCore::CloseTrack() {
    m_voice.DestroyVoice();
    m_reader.reset();
    if (m_file != nullptr) {
        m_file->ReleaseOwner();
        m_file = nullptr;
    }
    m_callback.ended.store(false);
    m_callback.failed.store(false);
    m_lastSubmitted = false;
    m_nextBuffer = 0;
}

// Ends the track without a fade. The track's ramps are finished, while m_volume runs on because it
// outlives the track. Stop, Fail, Shutdown and Tick settle the remaining state bits after this
// call.
void CSonelStrPlayerCore::StopNow() {
    if (ISourceVoice* voice = m_voice.GetVoice()) {
        voice->Stop();
        voice->FlushSourceBuffers();
    }
    CloseTrack();
    m_fade.Finish();
    m_trackVolume.Finish();
    m_pitch.Finish();
    for (SLinearRamp& group : m_groups)
        group.Finish();
    m_state &= ~uint32_t{STREAM_FADING_IN | STREAM_FADING_OUT | STREAM_TRACK_RAMP | STREAM_PITCH_RAMP};
}

// The state is replaced after StopNow, so STREAM_FAILED is all that remains. Run clears it with
// the next command that has flags.
void CSonelStrPlayerCore::Fail() {
    StopNow();
    m_state = STREAM_FAILED;
}

void CSonelStrPlayerCore::Run(SStrPlayerCommand& c, uint32_t now) {
    if (c.flags != 0)
        m_state &= ~uint32_t{STREAM_FAILED};
    // Play comes first so that the settings after it act on the new track. It also takes over the
    // command's file reference; without a play, the reference is released here.
    if (c.flags & STRCMD_PLAY)
        Play(c, now);
    else if (c.file != nullptr)
        c.file->ReleaseOwner();
    c.file = nullptr;
    if (c.flags & STRCMD_PAUSE)
        Pause(c.pauseMs, now);
    if (c.flags & STRCMD_RESUME)
        Resume(c.resumeMs, now);
    if (c.flags & STRCMD_VOLUME)
        SetVolume(c.volume, now);
    if (c.flags & STRCMD_TRACK_VOLUME)
        SetTrackVolume(c.trackVolume, now);
    if (c.flags & STRCMD_PITCH)
        SetPitch(c.pitch, now);
    if (c.flags & STRCMD_PAN)
        m_voice.SetPan(c.pan);
    if (c.flags & STRCMD_LOOP_COUNT)
        SetLoopCount(c.loopCount);
    if (c.flags & STRCMD_GROUP_LEVELS)
        SetGroupLevels(c, now);
    if (c.flags & STRCMD_SECOND_SEND) {
        m_secondSend = c.secondSend.value;
        m_voice.SetSecondSendLevel(m_secondSend);
    }
    if (c.flags & STRCMD_FILTERS)
        SetFilters(c.filterMask, c.filters);
    if (c.flags & STRCMD_MATRIX) {
        StreamMatrix matrix;
        for (uint32_t row = 0; row < 8; ++row)
            std::copy_n(c.matrix[row], 8, matrix[row].begin());
        m_voice.SetUserMatrix(&matrix);
    }
    // The stop comes last, so the other settings of the same command are stored before the track
    // ends or begins to fade.
    if (c.flags & STRCMD_STOP)
        Stop(c.stop, now);
    c.flags = 0;
    // Tick must precede Feed because it may end the track. It then clears STREAM_STARTED and Feed
    // is skipped; without a voice, Feed would return false and turn a normal end into a failure.
    Tick(now);
    if ((m_state & STREAM_STARTED) && !Feed())
        Fail();
}

// Replaces whatever is playing. Track volume, pitch, second send, filters and group levels keep
// their last values unless the command brings new ones. A failure on the way leaves hr negative
// and ends in Fail, which releases what was opened.
void CSonelStrPlayerCore::Play(SStrPlayerCommand& c, uint32_t now) {
    StopNow();
    const SStrPlayParams& p = c.play;
    m_trackVolume.Finish();
    if (p.flags & STREAM_TRACK_VOLUME)
        m_trackVolume.SetAtRest(p.initialTrackVolume);
    m_pitch.Finish();
    if (p.flags & STREAM_PITCH)
        m_pitch.SetAtRest(p.initialPitch);
    if (p.flags & STREAM_SECOND_SEND)
        m_secondSend = p.initialSecondSend;
    // The pan and filters of the command belong to this play (and are not applied again after it).
    float pan = 0.0f;
    if (c.flags & STRCMD_PAN) {
        pan = c.pan;
        c.flags &= ~uint32_t{STRCMD_PAN};
    }
    // The filters are only stored here, as there is no voice yet; ApplyFilters sends them once it
    // exists.
    if (c.flags & STRCMD_FILTERS) {
        for (uint32_t i = 0; i < 2; ++i)
            if (c.filterMask & (1u << i))
                m_filters[i] = c.filters[i];
        c.flags &= ~uint32_t{STRCMD_FILTERS};
    }
    for (uint32_t i = 0; i < p.groupLevelCount; ++i)
        m_groups[p.groupLevels[i].group].SetAtRest(p.groupLevels[i].level);

    // The command's owner reference on the file passes to the track.
    m_file = c.file;
    c.file = nullptr;
    m_reader = CSonelStrReader::Create(m_file, c.offset, c.trackEnd);
    HRESULT hr = m_reader ? m_reader->Open(m_file, c.offset, c.trackEnd) : E_FAIL;
    if (hr >= 0) {
        uint64_t start = 0;
        // The start position comes in one of three forms. Without a mode bit it is used as it is,
        // in samples. With 0x4000 it is in milliseconds: 1500 at a rate of 48000 gives 72000,
        // multiplied in 64 bits so that it cannot overflow. With 0x8000 its bits are a float
        // fraction: 0.25 of 480000 samples gives 120000.
        switch (p.flags & STREAM_POSITION_MASK) {
        case 0x0000: start = p.startPosition; break;
        case 0x4000: start = uint64_t{m_reader->SampleRate()} * p.startPosition / 1000; break;
        case 0x8000: {
            float fraction;
            static_assert(sizeof fraction == sizeof p.startPosition);
            std::memcpy(&fraction, &p.startPosition, sizeof fraction);
            start = static_cast<uint64_t>(double(m_reader->SampleCount()) * std::clamp(fraction, 0.0f, 1.0f));
            break;
        }
        default: start = 0; break;
        }
        hr = m_reader->Prepare(start);
    }
    if (hr >= 0) {
        // The fade is set up held, so its time starts when ResumeVoice starts the voice. A play
        // that starts paused thus keeps its whole fade-in for the later Resume.
        m_fade.Set(0.0f, 1.0f, p.fadeInMs, p.fadeInCurve, true);
        if (p.fadeInMs != 0)
            m_state |= STREAM_FADING_IN;
        // Without a loop region there is nothing to repeat, so the requested count is ignored.
        m_loopPasses = m_reader->LoopLength() != 0 ? p.loopCount : 0;
        if (m_loopPasses != 0)
            m_state |= STREAM_LOOPING;
        const bool paused = (p.flags & STREAM_START_PAUSED) != 0;
        // A paused start puts 0 into the volume product, so a later Resume with a time can rise
        // from silence.
        m_pause.SetAtRest(paused ? 0.0f : 1.0f);
        CSonelXA2StreamVoice::SCreate create;
        create.device = m_device;
        create.format = &m_reader->Format();
        create.channelMask = m_reader->ChannelMask();
        create.vorbisOrder = m_reader->IsVorbisOrder();
        create.groupCount = m_reader->GroupCount();
        create.flags = kVoiceUseFilter;
        create.filterCount = 1;
        create.maxFrequencyRatio = 4.0f;
        create.callback = &m_callback;
        create.outputTarget = p.outputBus != 0 ? p.outputBus : m_defaultBus;
        create.meter = (p.flags & STREAM_METER) != 0;
        hr = m_voice.CreateVoice(create);
        if (hr >= 0) {
            m_state |= STREAM_STARTED;
            ApplyVolume();
            if (m_pitch.current != 0.0f)
                m_voice.SetPitch(m_pitch.current);
            if (m_secondSend != 0.0f)
                m_voice.SetSecondSendLevel(m_secondSend);
            ApplyFilters();
            // The core keeps no copy of the matrix. It goes to this voice now, and the cleared
            // flag keeps Run from sending it again.
            if (c.flags & STRCMD_MATRIX) {
                StreamMatrix matrix;
                for (uint32_t row = 0; row < 8; ++row)
                    std::copy_n(c.matrix[row], 8, matrix[row].begin());
                m_voice.SetUserMatrix(&matrix);
                c.flags &= ~uint32_t{STRCMD_MATRIX};
            }
            for (uint32_t g = 0; g < 6; ++g)
                if (m_groups[g].current != 1.0f)
                    m_voice.SetGroupLevel(g, m_groups[g].current);
            m_voice.SetPan(pan);
            // Buffers are queued before the voice starts, so it has data from the first moment. A
            // paused start leaves it unstarted until Resume.
            if (!Feed()) {
                hr = E_FAIL;
            } else if (paused) {
                m_state |= STREAM_PAUSED;
            } else {
                ResumeVoice(now);
            }
        }
    }
    if (hr < 0)
        Fail();
}

// Keeps up to four buffers queued, using the slices as a ring. They are played in order, so the
// next slice is free whenever fewer than four are queued: with 2 queued and m_nextBuffer at 3,
// slices 3 and 0 are filled. Once the last buffer is submitted, nothing more is read.
bool CSonelStrPlayerCore::Feed() {
    ISourceVoice* voice = m_voice.GetVoice();
    if (voice == nullptr || m_reader == nullptr)
        return false;
    VoiceState state;
    voice->GetState(&state);
    uint32_t queued = state.buffersQueued;
    while (queued < kBufferCount && !m_lastSubmitted) {
        uint8_t* buffer = m_buffers.data() + size_t{m_nextBuffer} * kBufferSize;
        CSonelStrReader::SFill fill;
        if (m_reader->Fill(buffer, kBufferSize, &m_loopPasses, &fill) < 0)
            return false;
        FAudioBuffer submit{};
        submit.AudioBytes = fill.bytes;
        submit.pAudioData = buffer;
        if (fill.last) {
            // This flag makes the voice report OnStreamEnd after the buffer, which is how Tick
            // learns that the track has played out.
            submit.Flags = kEndOfStream;
            m_lastSubmitted = true;
        }
        // An empty fill that is not the last leaves nothing to submit, so the next update tries
        // again.
        if (fill.bytes == 0 && !fill.last)
            break;
        if (voice->SubmitSourceBuffer(&submit) < 0)
            return false;
        m_nextBuffer = (m_nextBuffer + 1) % kBufferCount;
        ++queued;
    }
    // Fill receives the address of the pass counter, so this bit follows what has been read, which
    // runs ahead of what is heard.
    if (m_loopPasses == 0)
        m_state &= ~uint32_t{STREAM_LOOPING};
    return true;
}

void CSonelStrPlayerCore::Stop(const SStreamStopRequest& request, uint32_t now) {
    if (request.fadeMs == 0) {
        StopNow();
        m_state &= STREAM_FAILED;
        return;
    }
    if (!(m_state & STREAM_STARTED))
        return;
    const uint32_t ms = std::min<uint32_t>(request.fadeMs, 30000);
    // A new fade competes with what is left of the running one. After 400 of 1000 ms, 600 remain:
    // a request for 500 ms is ignored in mode 1 and taken in mode 2. A held fade uses its stored
    // elapsed time, as the clock runs on during a pause.
    if (m_state & STREAM_FADING_OUT) {
        const float elapsed = m_fade.held ? float(m_fade.elapsed) : float(now - m_fade.start);
        const float remaining = std::max(0.0f, m_fade.duration - elapsed);
        switch (request.mode & 3) {
        case 1: if (remaining > float(ms)) return; break;
        case 2: if (remaining < float(ms)) return; break;
        case 3: return;
        default: break;
        }
    }
    // Starting from the current level avoids a jump when a fade-in is cut short. In a pause the
    // fade is held, and ResumeVoice sets its start.
    m_fade.Set(m_fade.current, 0.0f, ms, request.curve, m_state & STREAM_PAUSED);
    if (!(m_state & STREAM_PAUSED))
        m_fade.start = now;
    ApplyVolume();
    m_state |= STREAM_FADING_OUT;
    m_state &= ~uint32_t{STREAM_FADING_IN};
}

void CSonelStrPlayerCore::Pause(uint32_t ms, uint32_t now) {
    // Ignored unless STREAM_STARTED is the only bit of 0xB that is set.
    if ((m_state & 0xB) != STREAM_STARTED)
        return;
    if (ms != 0) {
        // The voice plays on while the level falls, and STREAM_PAUSING tells Tick to stop it when
        // the ramp is over. If no ramp is running after this call, the voice is paused right here.
        m_pause.RampTo(0.0f, ms, now, false);
        m_state |= STREAM_PAUSING;
        m_state &= ~uint32_t{STREAM_RESUMING};
        if (!m_pause.Running()) {
            PauseVoice(now);
            m_state &= ~uint32_t{STREAM_PAUSING};
        }
    } else {
        m_pause.SetAtRest(0.0f);
        PauseVoice(now);
        m_state &= ~uint32_t{STREAM_PAUSING | STREAM_RESUMING};
    }
}

void CSonelStrPlayerCore::Resume(uint32_t ms, uint32_t now) {
    if ((m_state & 0x3) != STREAM_STARTED)
        return;
    if (ms != 0) {
        // In a pause the ramp is held until ResumeVoice releases it. If a pause ramp is still
        // falling, the voice has not stopped and only the direction changes.
        m_pause.RampTo(1.0f, ms, now, (m_state & STREAM_PAUSED) != 0);
        m_state |= STREAM_RESUMING;
    } else {
        m_pause.SetAtRest(1.0f);
        m_state &= ~uint32_t{STREAM_RESUMING};
        ApplyVolume();
    }
    m_state &= ~uint32_t{STREAM_PAUSING};
    if (m_state & STREAM_PAUSED)
        ResumeVoice(now);
}

// This ramp also runs in a pause or without a track, because Tick steps m_volume in any state.
void CSonelStrPlayerCore::SetVolume(const SStrValue& v, uint32_t now) {
    if (v.ms != 0)
        m_volume.RampTo(v.value, v.ms, now, false);
    else
        m_volume.SetAtRest(v.value);
    ApplyVolume();
}

// In a pause the ramp waits with the track. Without a track, the Tick at the end of the same Run
// finishes it.
void CSonelStrPlayerCore::SetTrackVolume(const SStrValue& v, uint32_t now) {
    if (v.ms != 0) {
        m_trackVolume.RampTo(v.value, v.ms, now, (m_state & STREAM_PAUSED) != 0);
        m_state |= STREAM_TRACK_RAMP;
    } else {
        m_trackVolume.SetAtRest(v.value);
        m_state &= ~uint32_t{STREAM_TRACK_RAMP};
    }
    ApplyVolume();
}

void CSonelStrPlayerCore::SetPitch(const SStrValue& v, uint32_t now) {
    if (v.ms != 0) {
        m_pitch.RampTo(v.value, v.ms, now, (m_state & STREAM_PAUSED) != 0);
        m_state |= STREAM_PITCH_RAMP;
    } else {
        m_pitch.SetAtRest(v.value);
        m_state &= ~uint32_t{STREAM_PITCH_RAMP};
    }
    m_voice.SetPitch(m_pitch.current);
}

void CSonelStrPlayerCore::SetGroupLevels(const SStrPlayerCommand& c, uint32_t now) {
    const bool paused = (m_state & STREAM_PAUSED) != 0;
    for (uint32_t g = 0; g < 6; ++g) {
        if (!(c.groupMask & (1u << g)))
            continue;
        // A ramp set in a pause is not sent yet, as ResumeVoice sends all six levels. A level
        // without a time goes out at once, paused or not.
        if (c.groupMs[g] != 0) {
            m_groups[g].RampTo(c.groupLevel[g], c.groupMs[g], now, paused);
            if (paused)
                continue;
        } else {
            m_groups[g].SetAtRest(c.groupLevel[g]);
        }
        m_voice.SetGroupLevel(g, m_groups[g].current);
    }
}

void CSonelStrPlayerCore::SetLoopCount(int32_t count) {
    // Only a track with a loop region has passes to count.
    if (m_reader == nullptr || m_reader->LoopLength() == 0)
        return;
    m_loopPasses = count;
    // Any count except 0 means looping, including -1.
    if (m_loopPasses != 0 && (m_state & STREAM_STARTED))
        m_state |= STREAM_LOOPING;
    else
        m_state &= ~uint32_t{STREAM_LOOPING};
}

HRESULT CSonelStrPlayerCore::SetFilters(uint32_t mask, const SFilterDescription* filters) {
    for (uint32_t i = 0; i < 2; ++i) {
        if (!(mask & (1u << i)))
            continue;
        SBiquadCoefficients coefficients;
        if (!DesignFilter(&coefficients, filters[i]))
            return E_INVALIDARG;
        // The description is kept because Play sends m_filters to the next voice as well.
        m_filters[i] = filters[i];
        m_voice.SetFilter(i, coefficients);
    }
    return S_OK;
}

void CSonelStrPlayerCore::ApplyFilters() {
    // SetFilters writes m_filters while it reads its argument, so it is given copies.
    const SFilterDescription kept[2] = {m_filters[0], m_filters[1]};
    SetFilters(3, kept);
}

// Stores how far the fade has come and freezes the track's ramps, so that paused time does not
// count. A fade started at 1000 and paused at 1300 stores 300. The pause level is already 0 by
// now, and m_volume runs on.
void CSonelStrPlayerCore::PauseVoice(uint32_t now) {
    m_fade.held = true;
    m_fade.elapsed = now - m_fade.start;
    m_trackVolume.Freeze(now);
    m_pitch.Freeze(now);
    for (SLinearRamp& group : m_groups)
        group.Freeze(now);
    if (ISourceVoice* voice = m_voice.GetVoice(); voice != nullptr && voice->Stop() >= 0)
        m_state |= STREAM_PAUSED;
}

void CSonelStrPlayerCore::ResumeVoice(uint32_t now) {
    if (m_fade.held) {
        m_fade.held = false;
        // The start is moved so that the pause drops out: 300 ms elapsed and a resume at 5000 give
        // a start of 4700.
        m_fade.start = now - (m_fade.duration > 0.0f ? m_fade.elapsed : 0);
    }
    m_pause.Release(now);
    m_trackVolume.Release(now);
    m_pitch.Release(now);
    for (uint32_t g = 0; g < 6; ++g) {
        m_groups[g].Release(now);
        m_voice.SetGroupLevel(g, m_groups[g].current);
    }
    // Volume and pitch go out before Start, so the voice does not sound with values from before
    // the pause.
    ApplyVolume();
    m_voice.SetPitch(m_pitch.current);
    if (ISourceVoice* voice = m_voice.GetVoice(); voice != nullptr && voice->Start() >= 0)
        m_state &= ~uint32_t{STREAM_PAUSED};
}

void CSonelStrPlayerCore::ApplyVolume() {
    if (ISourceVoice* voice = m_voice.GetVoice())
        voice->SetVolume(GetVolumeProduct());
}

// Advances the ramps by one update. Without a track, all but m_volume are finished at once. In a
// pause only m_volume moves, and an end or error reported meanwhile waits in the callback flags
// until the stream runs again.
void CSonelStrPlayerCore::Tick(uint32_t now) {
    bool changed = m_volume.Step(now);
    if (!(m_state & STREAM_STARTED)) {
        m_fade.Finish();
        m_pause.Finish();
        m_trackVolume.Finish();
        m_pitch.Finish();
        for (SLinearRamp& group : m_groups)
            group.Finish();
    } else if (!(m_state & STREAM_PAUSED)) {
        if (m_callback.failed.load() || m_callback.ended.load()) {
            // The track played out (or the engine reported an error on the voice).
            const bool failed = m_callback.failed.load();
            StopNow();
            m_state = failed ? uint32_t{STREAM_FAILED} : 0u;
            return;
        }
        changed |= m_fade.Step(now);
        // The level tells the two fades apart: near 0 a fade-out is complete and the track ends,
        // otherwise a fade-in is done.
        if ((m_state & (STREAM_FADING_IN | STREAM_FADING_OUT)) && !m_fade.Running()) {
            if (m_fade.current < kSilent) {
                StopNow();
                m_state &= STREAM_FAILED;
                return;
            }
            m_state &= ~uint32_t{STREAM_FADING_IN | STREAM_FADING_OUT};
        }
        changed |= m_pause.Step(now);
        if (!m_pause.Running()) {
            if (m_state & STREAM_PAUSING) {
                PauseVoice(now);
                m_state &= ~uint32_t{STREAM_PAUSING};
            } else {
                m_state &= ~uint32_t{STREAM_RESUMING};
            }
        }
        changed |= m_trackVolume.Step(now);
        if (m_pitch.Step(now))
            m_voice.SetPitch(m_pitch.current);
        for (uint32_t g = 0; g < 6; ++g)
            if (m_groups[g].Step(now))
                m_voice.SetGroupLevel(g, m_groups[g].current);
    }
    // One call is enough for all four factors, as they share one product.
    if (changed)
        ApplyVolume();
    if (!m_trackVolume.Running())
        m_state &= ~uint32_t{STREAM_TRACK_RAMP};
    if (!m_pitch.Running())
        m_state &= ~uint32_t{STREAM_PITCH_RAMP};
}

}  // namespace sonel
