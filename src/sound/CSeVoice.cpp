/*
 * Turns one bank layer into sound on an engine source voice. SetUp draws the random variations and
 * settles delay and start position, Create builds the source voice with its filter and sends, and
 * Process then drives it update by update until it goes idle. On the start flag Process calls
 * Submit, which queues the wave and either starts it or waits out the delay. Engine writes carry
 * the caller's operation set, so one update's changes can take effect together. The wave is
 * borrowed, so the bank data must stay in place while the voice uses it.
 */
#include "sound/CSeVoice.h"

#include "sound/CSeRandom.h"
#include "sound/CSonelDeviceCore.h"
#include "sound/CSoundBank.h"
#include "sound/SBiquadCoefficients.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sonel {

using namespace platform::audio;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The cosine and sine of 45 degrees, the equal-power share of two speakers: 0.7071 squared, taken
// twice, gives 1.
constexpr float kQuarter = 0.70710677f;
// These repeat the values of CSeCue::EFlags, so a change there has to be made here too.
constexpr uint32_t kVolume = 0x10, kPitch = 0x20, kPan = 0x40, kCutOff = 0x80, kSend = 0x100;
constexpr uint32_t kStart = 0x1, kStop = 0x2;

// Bank speaker masks: 0x10 and 0x20 stand for the side speakers.
uint32_t ChannelMask(const SSoundBankLayer& layer) {
    // Other bits pass through. A layer with both bits, 0x30, becomes 0x600, which Create's switch
    // does not list and so leaves on the engine's default matrix.
    uint32_t mask = layer.speakerMask;
    if (mask & 0x10)
        mask = (mask & ~0x10u) | 0x200;
    if (mask & 0x20)
        mask = (mask & ~0x20u) | 0x400;
    return mask;
}

}  // namespace

// Copies the layer but only points at the wave. A range of zero takes no random number, so how far
// the generator advances depends on the layer.
int32_t CSeVoice::SetUp(const SSetUp& s, CSeRandom& random) {
    m_layer = *s.layer;
    m_wave = s.wave;
    m_submitted.store(false);
    m_absolutePan = (m_layer.flags & LAYER_ABSOLUTE_PAN) != 0;
    m_envelope.SetAtRest(1.0f);
    m_envelopeRestart = true;
    m_delay = m_layer.delay + (m_layer.randomDelay != 0 ? random.Integer(0, m_layer.randomDelay) : 0);

    float v = m_layer.volume;
    float p = m_layer.pitch;
    // With one draw the same random number moves volume and pitch, so a louder take is also a
    // higher one; otherwise each gets its own. The ranges only add: volume 0.8 with range 0.2
    // lands between 0.8 and 1.0.
    if (m_layer.flags & LAYER_ONE_DRAW) {
        if (m_layer.randomVolume > 0.0f || m_layer.randomPitch > 0.0f) {
            const float u = random.Unit();
            if (m_layer.randomVolume > 0.0f)
                v += u * m_layer.randomVolume;
            if (m_layer.randomPitch > 0.0f)
                p += u * m_layer.randomPitch;
        }
    } else {
        if (m_layer.randomVolume > 0.0f)
            v += random.Real(0.0f, m_layer.randomVolume);
        if (m_layer.randomPitch > 0.0f)
            p += random.Real(0.0f, m_layer.randomPitch);
    }
    m_volume = v * s.bankVolume;
    // Pitch is in octaves up to here: 1 gives a factor of 2, -1 gives 0.5. The clamp keeps the
    // factor between 0.25 and 4, and 4 is the highest ratio Create asks the engine for.
    p = std::clamp(p + s.noteOctaves, -2.0f, 2.0f);
    m_pitchFactor = std::exp2(p);
    m_panX = m_layer.panLeftRight;
    m_panY = m_layer.panFrontBack;
    m_reverbSendLevel = float(m_layer.reverbPercent) * 0.01f;
    m_cutOff = m_layer.cutOff + (m_layer.randomCutOff != 0 ? random.Integer(0, m_layer.randomCutOff) : 0);
    m_centre = (m_layer.flags & LAYER_CENTRE_MIX) ? 1.0f : 0.0f;

    uint32_t start = s.startOffsetMs;
    uint32_t maxPlay = s.maxPlayMs;
    // The start offset uses up the delay first and only then cuts into the wave. Delay 200 with
    // offset 50 leaves a delay of 150 and no skip. Delay 200 with offset 500 leaves no delay and
    // skips 300 ms, which also shortens a maximum play time of 1000 to 700.
    if (m_delay > 0 && m_delay >= start) {
        m_delay -= start;
        start = 0;
    } else {
        start -= m_delay;
        m_delay = 0;
        // Zero means no limit; without this test an unlimited voice would count as already over.
        if (maxPlay > 0) {
            if (start >= maxPlay) {
                m_state = IDLE;
                return 1;
            }
            maxPlay -= start;
        }
    }
    m_maxPlay = maxPlay;
    // Milliseconds become samples at the wave's own rate: 300 ms at 48000 Hz is 14400. Submit
    // scales this by the pitch.
    m_startPosition = start == 0 ? 0 : static_cast<uint32_t>(double(m_layer.SampleRate()) * start * 0.001);
    m_state = SET_UP;
    return 0;
}

void CSeVoice::Create(CSonelDeviceCore* device, uint8_t outputCode, float sendScale, uint32_t operationSet) {
    // Only mono 16-bit PCM and MS ADPCM layers are played.
    alignas(FAudioADPCMWaveFormat) uint8_t storage[sizeof(FAudioADPCMWaveFormat) + 7 * sizeof(FAudioADPCMCoefSet)] = {};
    FAudioWaveFormatEx pcm{};
    const FAudioWaveFormatEx* format = nullptr;
    const uint32_t channels = m_layer.Channels();
    const uint32_t rate = m_layer.SampleRate();
    if (m_layer.Codec() == CODEC_PCM16) {
        pcm = {1, static_cast<uint16_t>(channels), rate, 2 * channels * rate, static_cast<uint16_t>(2 * channels), 16, 0};
        format = &pcm;
    } else if (m_layer.Codec() == CODEC_MSADPCM && m_layer.adpcmSamplesPerBlock != 0) {
        static const int16_t kCoefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
        auto& a = *reinterpret_cast<FAudioADPCMWaveFormat*>(storage);
        // 4 bits a sample and 32 extra bytes: two 16-bit fields and seven coefficient pairs of 4
        // bytes, 2 + 2 + 28. The storage above has room for the pairs behind the struct.
        a.wfx = {2, static_cast<uint16_t>(channels), rate,
                 uint32_t{m_layer.adpcmBlockAlign} * rate / m_layer.adpcmSamplesPerBlock, m_layer.adpcmBlockAlign, 4, 32};
        a.wSamplesPerBlock = m_layer.adpcmSamplesPerBlock;
        a.wNumCoef = 7;
        auto* coefficients = reinterpret_cast<FAudioADPCMCoefSet*>(storage + sizeof(FAudioADPCMWaveFormat));
        for (int i = 0; i < 7; ++i)
            coefficients[i] = {kCoefficients[i][0], kCoefficients[i][1]};
        format = &a.wfx;
    }
    // This call adds a reference to the engine, so both the early return and the path past voice
    // creation have to give it back.
    IAudioEngine* engine = device->GetXAudio2();
    if (format == nullptr || channels != 1 || !CSoundBank::IsLayerPlayable(m_layer) || engine == nullptr) {
        if (engine != nullptr)
            engine->Release();
        m_state = IDLE;
        return;
    }
    SendDescriptor sends[3];
    const uint32_t sendCount = device->GetOutputTargets(sends, outputCode);
    // GetOutputTargets puts the dry target first. A later entry may be the level detector, so the
    // reverb is found by comparing pointers, not by position.
    m_mainSend = sendCount > 0 ? sends[0].output : nullptr;
    m_reverbSend = nullptr;
    for (uint32_t i = 1; i < sendCount; ++i)
        if (sends[i].output == device->GetReverb(0) || sends[i].output == device->GetReverb(1))
            m_reverbSend = sends[i].output;
    CSonelFXBiquadFilter* filter = m_filter.Build(device->GetCpuFeatures());
    const EffectDescriptor effect{filter->GetFAPO(), true, 1};
    const EffectChain chain{1, &effect};
    const VoiceSends sendList{sendCount, sends};
    // The voice is its own callback, which is how OnStreamEnd comes to clear m_submitted from the
    // audio thread.
    const HRESULT hr = engine->CreateSourceVoice(&m_source, format, 0, 4.0f, this, &sendList, &chain);
    filter->Release();
    engine->Release();
    if (hr < 0) {
        m_source = nullptr;
        m_state = IDLE;
        return;
    }
    m_lfeLevel = float(m_layer.lfePercent) * 0.01f;
    m_channelMask = ChannelMask(m_layer);
    // The gains read from the engine here last only for masks the switch does not list; each
    // listed case sets its own.
    float gains[2] = {kQuarter, kQuarter};
    if (m_reverbSend != nullptr)
        m_source->GetOutputMatrix(m_reverbSend, 1, 2, gains);
    float main[8] = {};
    bool setMain = true;
    // A mask naming one speaker ties the mono sound to it and leans the reverb to the same side.
    // Mask 0 starts in the middle and is the only one SetPan will move.
    switch (m_channelMask) {
    case 0: main[0] = kQuarter; main[1] = kQuarter; gains[0] = gains[1] = kQuarter; break;
    case 0x1: main[0] = 1.0f; gains[0] = 1; gains[1] = 0; break;
    case 0x2: main[1] = 1.0f; gains[0] = 0; gains[1] = 1; break;
    case 0x4: main[2] = 1.0f; gains[0] = gains[1] = kQuarter; break;
    case 0x8: main[3] = m_lfeLevel; gains[0] = gains[1] = 0; break;
    case 0x200: main[4] = 1.0f; gains[0] = 1; gains[1] = 0; break;
    case 0x400: main[5] = 1.0f; gains[0] = 0; gains[1] = 1; break;
    default: setMain = false; break;
    }
    m_reverbGain[0] = gains[0];
    m_reverbGain[1] = gains[1];
    if (setMain && m_mainSend != nullptr)
        m_source->SetOutputMatrix(m_mainSend, 1, 8, main, operationSet);
    // This value can never equal the 0 passed next, so the pass-through coefficients are really
    // written and not skipped as unchanged.
    m_currentCutOff = 24000;
    SetCutOff(0, operationSet);
    SetReverbLevel(std::clamp(m_reverbSendLevel * sendScale, 0.0f, 1.0f), operationSet);
    m_state = CREATED;
}

void CSeVoice::SetCutOff(uint32_t hz, uint32_t operationSet) {
    // 24000 is half the 48000 Hz rate, the top of what can be heard there, so it counts as no
    // filter.
    if (hz == 24000)
        hz = 0;
    if (hz == m_currentCutOff)
        return;
    // A frequency the low-pass design refuses leaves both the filter and the remembered value as
    // they were. The design takes a fraction of the rate: 12000 Hz goes in as 0.25.
    SBiquadCoefficients coefficients;
    if (hz == 0)
        coefficients.SetPassThrough();
    else if (!coefficients.SetLowPass(float(hz) / 48000.0f, kQuarter))
        return;
    m_currentCutOff = hz;
    if (m_source != nullptr)
        m_source->SetEffectParameters(0, &coefficients, sizeof coefficients, operationSet);
}

void CSeVoice::SetReverbLevel(float level, uint32_t operationSet) {
    if (m_source == nullptr)
        return;
    // Kept so that SetPan can send the same level again with new left and right gains.
    m_reverbSendLevel = level;
    if (m_reverbSend != nullptr) {
        const float matrix[2] = {level * m_reverbGain[0], level * m_reverbGain[1]};
        m_source->SetOutputMatrix(m_reverbSend, 1, 2, matrix, operationSet);
    }
}

void CSeVoice::SetPan(float x, float y, float c, uint32_t operationSet) {
    if (m_channelMask != 0 || m_source == nullptr || m_mainSend == nullptr)
        return;
    // Maps -1..1 to 0..90 degrees, so the squares of cosine and sine add up to 1 and loudness
    // stays even across the pan. With x = 0 and y = -1 both front speakers get 0.7071 and outputs
    // 4 and 5 get nothing.
    const float tx = (x + 1.0f) * kPi / 4, ty = (y + 1.0f) * kPi / 4;
    const float cx = std::cos(tx), sx = std::sin(tx), cy = std::cos(ty), sy = std::sin(ty);
    float m[8] = {};
    if (c <= 0.0f) {
        m[0] = cy * cx;
        m[1] = cy * sx;
    } else {
        // Blends the plain left-right pan (C) with one that runs through the centre speaker (S),
        // keeping the total power. With x = 0 and c = 0.5 left and right get 0.5 and the centre
        // 0.7071, before cy: 0.25 + 0.25 + 0.5 = 1.
        const float C = std::cos(c * kPi / 2), S = std::sin(c * kPi / 2);
        if (x <= 0.0f) {
            const float P = std::cos((x + 1.0f) * kPi / 2), Q = std::sin((x + 1.0f) * kPi / 2);
            if (c >= 1.0f) {
                m[0] = P * cy;
                m[2] = Q * cy;
            } else {
                m[0] = cy * std::sqrt((S * P) * (S * P) + (C * cx) * (C * cx));
                m[1] = cy * sx * C;
                m[2] = cy * Q * S;
            }
        } else {
            const float P = std::cos(x * kPi / 2), Q = std::sin(x * kPi / 2);
            if (c >= 1.0f) {
                m[1] = Q * cy;
                m[2] = P * cy;
            } else {
                m[0] = cy * cx * C;
                m[1] = cy * std::sqrt((S * Q) * (S * Q) + (C * sx) * (C * sx));
                m[2] = cy * P * S;
            }
        }
    }
    m[3] = m_lfeLevel;
    m[4] = sy * cx;
    m[5] = sy * sx;
    if (m_source->SetOutputMatrix(m_mainSend, 1, 8, m, operationSet) < 0)
        return;
    // The reverb follows the pan only once the engine has taken the new matrix, so the two cannot
    // drift apart.
    m_reverbGain[0] = cx;
    m_reverbGain[1] = sx;
    SetReverbLevel(m_reverbSendLevel, operationSet);
}

void CSeVoice::StopVoice(uint32_t operationSet) {
    if (m_source != nullptr) {
        // Stop alone keeps the queued buffer, and a later start would go on from there; the flush
        // drops it.
        m_source->Stop(0, operationSet);
        m_source->FlushSourceBuffers();
    }
    m_state = IDLE;
    m_submitted.store(false);
}

void CSeVoice::Submit(uint32_t now, uint32_t fadeIn, float instancePitch, uint32_t operationSet) {
    // The offset is a span of playing time, and a voice at double pitch uses samples twice as
    // fast: 14400 becomes 28800.
    uint64_t start = static_cast<uint64_t>(double(m_pitchFactor) * m_startPosition * instancePitch);
    const bool loops = (m_layer.flags & LAYER_LOOP) != 0 && m_layer.loopStart < m_layer.length;
    if (start >= m_layer.length) {
        // A loop region of no samples (loop start at the length) cannot be wrapped into: the voice is
        // then treated as not looping.
        if (!loops) {
            m_state = IDLE;
            return;
        }
        // Lands where the loop would have got to by then: loop start 1000, length 5000 and
        // position 11000 give 1000 + 10000 % 4000 = 3000.
        start = m_layer.loopStart + (start - m_layer.loopStart) % (m_layer.length - m_layer.loopStart);
    }
    FAudioBuffer buffer{};
    buffer.Flags = kEndOfStream;
    buffer.AudioBytes = static_cast<uint32_t>(m_wave.size());
    // The engine decodes ADPCM in whole blocks: a part block at the end is never handed over.
    if (m_layer.Codec() == CODEC_MSADPCM && m_layer.adpcmBlockAlign != 0)
        buffer.AudioBytes -= buffer.AudioBytes % m_layer.adpcmBlockAlign;
    buffer.pAudioData = m_wave.data();
    buffer.PlayBegin = static_cast<uint32_t>(start);
    if (loops) {
        buffer.LoopBegin = m_layer.loopStart;
        buffer.LoopLength = m_layer.length - m_layer.loopStart;
        buffer.LoopCount = kLoopInfinite;
    }
    if (m_source == nullptr || m_source->SubmitSourceBuffer(&buffer) < 0) {
        StopVoice(operationSet);
        return;
    }
    // Set before the voice starts; a very short wave could otherwise end first, and OnStreamEnd's
    // false would be overwritten.
    m_submitted.store(true);
    m_timeBase = now;
    m_envelopeRestart = true;
    if (fadeIn > 0) {
        m_envelope.from = 0.0f;
        m_envelope.to = 1.0f;
        m_envelope.current = 0.0f;
        m_envelope.duration = fadeIn;
        m_envelope.held = false;
        m_source->SetVolume(0.0f, operationSet);
    } else {
        m_envelope.SetAtRest(1.0f);
    }
    if (m_delay > 0)
        m_state = WAITING;
    else
        StartPlaying(now, operationSet);
}

void CSeVoice::StartPlaying(uint32_t now, uint32_t operationSet) {
    // The fade-in counts from the moment the sound starts, so a start delay does not eat into it.
    if (m_envelopeRestart) {
        m_envelope.start = now;
        m_envelopeRestart = false;
    }
    m_state = PLAYING;
    m_source->Start(0, operationSet);
}

// Settles the state first (release, delay, envelope), then writes the flagged values, and submits
// last. A stop beats a start in the same update, so such a voice is never heard.
uint32_t CSeVoice::Process(const SFrame& f) {
    uint32_t flags = f.flags;
    const bool starting = (flags & kStart) != 0 && m_state == CREATED;
    bool releasing = (flags & kStop) != 0;
    // The time base is set again when a delay runs out, so the delay does not count as play time.
    // The unsigned difference also holds when the clock wraps.
    if (!releasing && m_state == PLAYING && m_maxPlay != 0 && f.now - m_timeBase >= m_maxPlay) {
        m_maxPlay = 0;
        releasing = true;
    }
    bool started = starting;
    if (releasing && m_state != IDLE) {
        started = false;
        // Fades only a voice that has been submitted and is not already at zero level; the others
        // stop at once.
        if (f.release > 0 && m_envelope.current != 0.0f && m_state != SET_UP && m_state != CREATED) {
            m_envelope.RampTo(0.0f, f.release, f.now, false);
            m_envelope.from = m_envelope.current;
            m_state = RELEASING;
        } else {
            StopVoice(f.operationSet);
            return flags;
        }
    } else if (!starting) {
        if (m_state == WAITING) {
            if (f.now - m_timeBase >= m_delay) {
                m_timeBase = f.now;
                StartPlaying(f.now, f.operationSet);
            }
        } else {
            if (m_envelope.Running()) {
                // A step adds the volume flag so that the new level is written below, even when
                // the request itself changed nothing.
                if (m_envelope.Step(f.now))
                    flags |= kVolume;
                // A fade-in ends at 1 and plays on; a fade that ends at zero frees the voice for
                // good.
                if (!m_envelope.Running() && m_envelope.current < 0.00001f) {
                    StopVoice(f.operationSet);
                    return flags;
                }
            } else if (m_state == RELEASING) {
                StopVoice(f.operationSet);
                return flags;
            }
        }
    }
    if (m_source == nullptr)
        return flags;
    if (flags & kVolume)
        m_source->SetVolume(m_volume * m_envelope.current * f.gain, f.operationSet);
    if (flags & kPitch)
        m_source->SetFrequencyRatio(m_pitchFactor * f.pitchFactor, f.operationSet);
    if (flags & kPan)
        SetPan(std::clamp(m_panX + (m_absolutePan ? 0.0f : f.panOffset), -1.0f, 1.0f), m_panY, m_centre, f.operationSet);
    if (flags & kCutOff) {
        uint32_t cut = f.cutOff;
        // The lower of two nonzero frequencies wins: request 8000 and layer 5000 give 5000.
        if (cut != 0 && m_cutOff != 0 && m_cutOff < cut)
            cut = m_cutOff;
        SetCutOff(cut, f.operationSet);
    }
    if (flags & kSend)
        SetReverbLevel(std::clamp(m_reverbSendLevel * f.sendScale, 0.0f, 1.0f), f.operationSet);
    // Comes after the volume write, because with a fade-in Submit sets the volume to 0 and the
    // full level would otherwise replace it.
    if (started)
        Submit(f.now, f.fadeIn, f.pitchFactor, f.operationSet);
    return flags;
}

void CSeVoice::Release() {
    if (m_source != nullptr) {
        // DestroyVoice returns only when the audio thread is done with the voice, so no callback
        // can touch the fields reset below.
        m_source->DestroyVoice();
        m_source = nullptr;
    }
    m_state = IDLE;
    m_submitted.store(false);
    m_wave = {};
}

}  // namespace sonel
