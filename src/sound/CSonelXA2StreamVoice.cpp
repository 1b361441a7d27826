/*
 * Builds a source voice for a track and turns its channel layout, pan, user matrix and send level
 * into output matrices. CreateVoice settles the mask and order, builds the effect chain, creates
 * the voice and then computes the routing. ApplyOutputMatrices fills m_secondLevels, the stereo
 * fold-down that the second send scales and the third send sums, so those two come after it. Mono
 * tracks bypass the matrix product and are placed by speaker mask or by pan. The setters need a
 * live voice and return S_FALSE without one, and CreateVoice resets pitch, pan, user matrix and
 * second send level, so they are set after it.
 */
#include "sound/CSonelXA2StreamVoice.h"

#include "sound/CSonelDeviceCore.h"

#include <FAudioFX.h>

#include <bit>
#include <cmath>
#include <numbers>
#include <vector>

namespace sonel {

using namespace platform::audio;

namespace {

// 1/sqrt(2), so a channel split over two outputs keeps its power: 0.7071 squared is 0.5 for each.
constexpr float kHalf = 0.70710677f;

StreamMatrix Identity() {
    StreamMatrix m{};
    for (uint32_t i = 0; i < 8; ++i)
        m[i][i] = 1.0f;
    return m;
}

// Used when neither the caller nor the format gives a mask. Mono gets 0, which leads to the pan
// instead of a speaker.
uint32_t DefaultMask(uint32_t channels) {
    switch (channels) {
    case 2: return 0x3;
    case 3: return 0xB;
    case 4: return 0x33;
    case 5: return 0x607;
    case 6: return 0x60F;
    case 7: return 0x70F;
    case 8: return 0x63F;
    default: return 0;
    }
}

// 0 for the counts that have no Vorbis routing of their own (1, 2 and 4); CreateVoice then drops
// the Vorbis order and routes by mask.
uint32_t VorbisMask(uint32_t channels) {
    switch (channels) {
    case 3: return 0x7;
    case 5: return 0x607;
    case 6: return 0x60F;
    case 7: return 0x70F;
    case 8: return 0x63F;
    default: return 0;
    }
}

}  // namespace

// Columns are the channels of one group, rows the bus channels. Grouped tracks use a fixed layout
// by channels per group, Vorbis order a fixed one by count, and the rest walk the mask bits.
// Entries that are not set stay 0, so such a channel is silent on that output.
StreamMatrix BuildStreamDefaultMatrix(uint32_t n, uint32_t groups, bool vorbisOrder, uint32_t mask) {
    StreamMatrix m{};
    const auto set = [&m](uint32_t row, uint32_t column, float level = 1.0f) { m[row][column] = level; };
    if (groups > 1) {
        const uint32_t per = n / groups;
        set(0, 0);
        set(1, 1);
        // With four channels per group the second pair goes to the sides (rows 4 and 5), the same
        // place the mask path gives a quad track.
        if (per == 4) {
            set(4, 2);
            set(5, 3);
        } else if (per == 6) {
            for (uint32_t c = 2; c < 6; ++c)
                set(c, c);
        }
        return m;
    }
    if (vorbisOrder) {
        // Vorbis order: front left, centre, front right, then the surrounds and the LFE last.
        set(0, 0);
        set(2, 1);
        set(1, 2);
        if (n >= 5) {
            set(4, 3);
            set(5, 4);
        }
        if (n == 6)
            set(3, 5);
        // Seven channels carry a single back centre in column 5, shared by both back outputs at
        // equal power.
        if (n == 7) {
            set(6, 5, kHalf);
            set(7, 5, kHalf);
            set(3, 6);
        }
        if (n == 8) {
            set(6, 5);
            set(7, 6);
            set(3, 7);
        }
        return m;
    }
    if (mask == 0)
        mask = DefaultMask(n);
    // A back pair without a side pair is played on the sides. The default quad mask 0x33 becomes
    // 0x603, so columns 2 and 3 land in rows 4 and 5; 0x63F has both pairs and stays as it is.
    if ((mask & 0x30) == 0x30 && (mask & 0x600) == 0)
        mask = (mask & ~0x30u) | 0x600u;
    uint32_t column = 0;
    // Source channels are stored in ascending order of mask bit, so each set bit takes the next
    // column. Bits beyond the channel count are ignored, and channels beyond the set bits stay
    // silent.
    for (uint32_t bit = 0; bit < 11 && column < n; ++bit) {
        if ((mask & (1u << bit)) == 0)
            continue;
        switch (1u << bit) {
        case 0x1: set(0, column); break;
        case 0x2: set(1, column); break;
        case 0x4: set(2, column); break;
        case 0x8: set(3, column); break;
        case 0x10: set(6, column); break;
        case 0x20: set(7, column); break;
        // The speakers between front and centre, and the back centre below, have no bus channel of
        // their own and are shared by their two neighbours.
        case 0x40: set(0, column, kHalf); set(2, column, kHalf); break;
        case 0x80: set(1, column, kHalf); set(2, column, kHalf); break;
        case 0x100: set(6, column, kHalf); set(7, column, kHalf); break;
        case 0x200: set(4, column); break;
        case 0x400: set(5, column); break;
        }
        ++column;
    }
    return m;
}

// The voice must go before the members do, because its effect chain uses filters that live inside
// m_filters.
CSonelXA2StreamVoice::~CSonelXA2StreamVoice() { DestroyVoice(); }

void CSonelXA2StreamVoice::DestroyVoice() {
    if (m_voice != nullptr) {
        m_voice->DestroyVoice();  // releases the filters, which destroy themselves in place
        m_voice = nullptr;
    }
    m_meterIndex = -1;
    m_filterIndex[0] = m_filterIndex[1] = -1;
    m_sendCount = 0;
}

// Bad arguments are refused before the old voice is touched, but a layout refused later leaves the
// object without a voice.
HRESULT CSonelXA2StreamVoice::CreateVoice(const SCreate& c) {
    if (c.device == nullptr || c.format == nullptr || c.filterCount > 2)
        return E_INVALIDARG;
    DestroyVoice();
    m_pitch = 0.0f;
    m_pan = 0.0f;
    m_secondSendLevel = 0.0f;
    m_lfeLevel = c.lfeLevel;
    // The member starts as all zeros, which would silence the product in ApplyOutputMatrices, so
    // the identity has to be set here.
    m_user = Identity();
    std::fill(&m_secondLevels[0][0], &m_secondLevels[0][0] + 24, 0.0f);
    m_operationSet = c.operationSet;

    const uint32_t n = c.format->nChannels;
    const uint32_t groups = c.groupCount;
    // Twelve is the number of columns in m_secondLevels. Channels must divide evenly into groups:
    // 12 in 3 groups gives 4 each, 10 in 4 is refused.
    if (n < 1 || n > 12 || groups < 1 || groups > n || n % groups != 0)
        return E_FAIL;
    const uint32_t per = n / groups;
    // A single group is limited by the 8 columns of StreamMatrix; several groups must have a size
    // that BuildStreamDefaultMatrix lays out.
    if ((groups == 1 && n > 8) || (groups > 1 && per != 2 && per != 4 && per != 6))
        return E_FAIL;

    uint32_t mask = c.channelMask;
    const bool extensible = c.format->wFormatTag == 0xFFFE && c.format->cbSize >= 22;
    // Mono is left out, so a mono track takes a speaker only from the caller's mask and is
    // otherwise panned. The cbSize test makes sure the extensible fields are present before the
    // cast.
    if (mask == 0 && groups == 1 && n > 1 && extensible)
        mask = reinterpret_cast<const FAudioWaveFormatExtensible*>(c.format)->dwChannelMask;
    bool vorbis = c.vorbisOrder;
    if (vorbis) {
        if (groups != 1)
            return E_FAIL;
        if (const uint32_t vorbisMask = VorbisMask(n); vorbisMask != 0)
            mask = vorbisMask;
        else
            vorbis = false;
    }

    m_sendCount = c.device->GetOutputTargets(m_sends, c.outputTarget);
    IAudioEngine* engine = c.device->GetXAudio2();
    if (engine == nullptr)
        return CO_E_NOTINITIALIZED;

    // Order in the chain fixes the effect indices: with a meter and two filters they are 0, 1 and
    // 2, without the meter the filters are 0 and 1. The meter comes first and so measures the
    // signal before filtering.
    std::vector<EffectDescriptor> chain;
    FAPO* meter = nullptr;
    m_meterIndex = -1;
    // A meter that cannot be created does not fail the voice; GetMeterLevel then returns 0.
    if (c.meter && Succeeded(engine->CreateVolumeMeter(&meter))) {
        m_meterIndex = static_cast<int32_t>(chain.size());
        chain.push_back({meter, true, n});
    }
    uint32_t flags = c.flags;
    uint32_t filters = c.filterCount;
    // The flag alone asks for one biquad. It is cleared below once a biquad is in the chain, so
    // the engine is not asked for its own filter as well.
    if (filters == 0 && (flags & kVoiceUseFilter) != 0)
        filters = 1;
    CSonelFXBiquadFilter* made[2] = {};
    for (uint32_t i = 0; i < filters; ++i) {
        made[i] = m_filters[i].Build(c.device->GetCpuFeatures());
        m_filterIndex[i] = static_cast<int32_t>(chain.size());
        chain.push_back({made[i]->GetFAPO(), true, n});
        flags &= ~kVoiceUseFilter;
    }
    const VoiceSends sends{m_sendCount, m_sends};
    const EffectChain effects{static_cast<uint32_t>(chain.size()), chain.data()};
    ISourceVoice* voice = nullptr;
    const HRESULT hr = engine->CreateSourceVoice(&voice, c.format, flags, c.maxFrequencyRatio, c.callback,
                                                 m_sendCount > 0 ? &sends : nullptr, chain.empty() ? nullptr : &effects);
    // The voice holds its own references to its effects, so the ones made here are dropped whether
    // creation worked or not.
    if (meter != nullptr)
        meter->Release(meter);
    for (CSonelFXBiquadFilter* filter : made)
        if (filter != nullptr)
            filter->Release();
    engine->Release();
    if (Failed(hr)) {
        // Without a voice the indices and sends must not look valid, since SetFilter,
        // GetMeterLevel and Send test them.
        m_meterIndex = -1;
        m_filterIndex[0] = m_filterIndex[1] = -1;
        m_sendCount = 0;
        return hr;
    }

    m_voice = voice;
    m_channels = n;
    m_groups = groups;
    m_channelMask = mask;
    m_vorbisOrder = vorbis;
    m_default = BuildStreamDefaultMatrix(n, groups, vorbis, mask);
    // ApplyMonoRouting leaves the levels alone for a mask it does not know, so the second send is
    // first silenced explicitly.
    if (n == 1) {
        std::fill(&m_secondLevels[0][0], &m_secondLevels[0][0] + 24, 0.0f);
        if (IVoice* second = Send(1)) {
            const float zeros[2] = {0.0f, 0.0f};
            m_voice->SetOutputMatrix(second, 1, 2, zeros, m_operationSet);
        }
    }
    ApplyOutputMatrices();
    // Reads the levels ApplyOutputMatrices has just stored, and runs only here: later pan or
    // matrix changes do not reach the third send.
    SetThirdSend();
    return S_OK;
}

HRESULT CSonelXA2StreamVoice::ApplyOutputMatrices() {
    if (m_voice == nullptr)
        return S_FALSE;
    if (m_channels == 1)
        return ApplyMonoRouting();
    // User matrix times default matrix: the default places source channels on the bus, then the
    // user matrix remixes bus channels among themselves.
    StreamMatrix p{};
    for (uint32_t r = 0; r < 8; ++r)
        for (uint32_t col = 0; col < 8; ++col) {
            float sum = 0.0f;
            for (uint32_t k = 0; k < 8; ++k)
                sum += m_user[r][k] * m_default[k][col];
            p[r][col] = sum;
        }
    const uint32_t per = m_channels / m_groups;
    for (uint32_t j = 0; j < m_channels; ++j) {
        // Every group repeats the same columns: with 8 channels in 2 groups, channel 6 uses column
        // 2.
        const uint32_t i = j % per;
        // Fold-down to stereo: front at full level, centre, side and back at 0.707, LFE (row 3)
        // left out. The third channel of a default quad track sits in row 4, so it gives 0.707
        // left and 0 right.
        m_secondLevels[0][j] = p[0][i] + kHalf * (p[2][i] + p[4][i] + p[6][i]);
        m_secondLevels[1][j] = p[1][i] + kHalf * (p[2][i] + p[5][i] + p[7][i]);
    }
    HRESULT hr = S_OK;
    if (IVoice* main = Send(0)) {
        // Laid out by output, then source: for a stereo track, bus channel 4 from source 1 is
        // element 4 * 2 + 1 = 9.
        std::vector<float> levels(size_t{8} * m_channels);
        for (uint32_t r = 0; r < 8; ++r)
            for (uint32_t j = 0; j < m_channels; ++j)
                levels[size_t{r} * m_channels + j] = p[r][j % per];
        hr = m_voice->SetOutputMatrix(main, m_channels, 8, levels.data(), m_operationSet);
    }
    // The second send is updated even if the main one failed; the main failure is the one
    // reported.
    const HRESULT second = ApplySecondSend();
    return Failed(hr) ? hr : second;
}

// The user matrix has no effect here; a mono track follows its mask or, with none, its pan.
HRESULT CSonelXA2StreamVoice::ApplyMonoRouting() {
    if (m_channelMask == 0)
        return ApplyPanLevels();
    float main[8] = {};
    float left = 0.0f, right = 0.0f;
    switch (m_channelMask) {
    case 0x1: main[0] = 1; left = 1; break;
    case 0x2: main[1] = 1; right = 1; break;
    case 0x4: main[2] = 1; left = right = kHalf; break;
    // The LFE speaker alone takes the level given at creation, and sends nothing to the second
    // send.
    case 0x8: main[3] = m_lfeLevel; break;
    case 0x10: main[6] = 1; left = 1; break;
    case 0x20: main[7] = 1; right = 1; break;
    case 0x200: main[4] = 1; left = 1; break;
    case 0x400: main[5] = 1; right = 1; break;
    default: return S_FALSE;  // another mask changes nothing
    }
    std::copy(main, main + 8, m_mainMono);
    m_secondLevels[0][0] = left;
    m_secondLevels[1][0] = right;
    HRESULT hr = S_OK;
    if (IVoice* send = Send(0))
        hr = m_voice->SetOutputMatrix(send, 1, 8, m_mainMono, m_operationSet);
    const HRESULT second = ApplySecondSend();
    return Failed(hr) ? hr : second;
}

HRESULT CSonelXA2StreamVoice::ApplyPanLevels() {
    // Equal-power pan: -1 gives angle 0 (left 1, right 0), 0 gives 0.707 on both, and 1 gives
    // right only. The squares of the two gains add up to 1.
    const float angle = (m_pan + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    const float left = std::cos(angle), right = std::sin(angle);
    std::fill(m_mainMono, m_mainMono + 8, 0.0f);
    m_mainMono[0] = left;
    m_mainMono[1] = right;
    m_secondLevels[0][0] = left;
    m_secondLevels[1][0] = right;
    HRESULT hr = S_OK;
    if (IVoice* send = Send(0))
        hr = m_voice->SetOutputMatrix(send, 1, 8, m_mainMono, m_operationSet);
    const HRESULT second = ApplySecondSend();
    return Failed(hr) ? hr : second;
}

// m_secondLevels stays unscaled and the send level is multiplied in here, so either can change
// without recomputing the other. A missing second send counts as success.
HRESULT CSonelXA2StreamVoice::ApplySecondSend() {
    IVoice* second = Send(1);
    if (second == nullptr || m_voice == nullptr)
        return S_OK;
    std::vector<float> levels(size_t{2} * m_channels);
    for (uint32_t side = 0; side < 2; ++side)
        for (uint32_t j = 0; j < m_channels; ++j)
            levels[size_t{side} * m_channels + j] = m_secondLevels[side][j] * m_secondSendLevel;
    return m_voice->SetOutputMatrix(second, m_channels, 2, levels.data(), m_operationSet);
}

void CSonelXA2StreamVoice::SetThirdSend() {
    IVoice* third = Send(2);
    if (third == nullptr)
        return;
    std::vector<float> levels(m_channels);
    // One mono detector level per channel: a front left channel gives 0.707 * (1 + 0) = 0.707, a
    // centre 0.707 * (0.707 + 0.707) = 1. The second send level plays no part.
    for (uint32_t j = 0; j < m_channels; ++j)
        levels[j] = m_channels == 1 ? 1.0f : kHalf * (m_secondLevels[0][j] + m_secondLevels[1][j]);
    m_voice->SetOutputMatrix(third, m_channels, 1, levels.data(), m_operationSet);
}

HRESULT CSonelXA2StreamVoice::SetGroupLevel(uint32_t group, float level) {
    if (m_voice == nullptr || group >= m_groups)
        return S_FALSE;
    std::vector<float> volumes(m_channels, level);
    // Volumes are set for all channels at once, so the current ones are read first to keep the
    // other groups. Group 1 of a track with 2 channels per group changes channels 2 and 3.
    if (m_groups > 1) {
        const HRESULT hr = m_voice->GetChannelVolumes(m_channels, volumes.data());
        if (Failed(hr))
            return hr;
        const uint32_t per = m_channels / m_groups;
        for (uint32_t j = group * per; j < (group + 1) * per; ++j)
            volumes[j] = level;
    }
    return m_voice->SetChannelVolumes(m_channels, volumes.data(), m_operationSet);
}

HRESULT CSonelXA2StreamVoice::SetPan(float value) {
    // Only a mono track without a speaker has a pan; otherwise the stored value stays unchanged.
    if (m_voice == nullptr || m_channels != 1 || m_channelMask != 0)
        return S_FALSE;
    m_pan = value;
    return ApplyPanLevels();
}

HRESULT CSonelXA2StreamVoice::SetPitch(float octaves) {
    if (m_voice == nullptr)
        return S_FALSE;
    // One octave up is a ratio of 2, one down 0.5. The pitch is remembered only if the engine
    // accepted the ratio.
    const HRESULT hr =
        m_voice->SetFrequencyRatio(static_cast<float>(std::pow(2.0, static_cast<double>(octaves))), m_operationSet);
    if (Succeeded(hr))
        m_pitch = octaves;
    return hr;
}

HRESULT CSonelXA2StreamVoice::SetSecondSendLevel(float level) {
    m_secondSendLevel = level;
    if (m_voice == nullptr)
        return S_FALSE;
    return ApplySecondSend();
}

HRESULT CSonelXA2StreamVoice::SetFilter(uint32_t index, const SBiquadCoefficients& coefficients) {
    // The index is checked before it is used on the array. A negative entry means that filter was
    // not built.
    if (m_voice == nullptr || index > 1 || m_filterIndex[index] < 0)
        return S_FALSE;
    m_filterCoefficients[index] = coefficients;
    return m_voice->SetEffectParameters(static_cast<uint32_t>(m_filterIndex[index]), &coefficients,
                                        sizeof(coefficients), m_operationSet);
}

HRESULT CSonelXA2StreamVoice::SetUserMatrix(const StreamMatrix* matrix) {
    if (m_voice == nullptr)
        return S_FALSE;
    const StreamMatrix wanted = matrix != nullptr ? *matrix : Identity();
    // An unchanged matrix skips the product and the engine calls.
    if (wanted == m_user)
        return S_FALSE;
    m_user = wanted;
    return ApplyOutputMatrices();
}

float CSonelXA2StreamVoice::GetMeterLevel() {
    if (m_voice == nullptr || m_meterIndex < 0)
        return 0.0f;
    std::vector<float> rms(m_channels, 0.0f);
    // Only RMS values are requested; the peak pointer is null. Channels at 0.3 and 0.4 give
    // sqrt(0.09 + 0.16) = 0.5.
    FAudioFXVolumeMeterLevels levels{nullptr, rms.data(), m_channels};
    if (Failed(m_voice->GetEffectParameters(static_cast<uint32_t>(m_meterIndex), &levels, sizeof(levels))))
        return 0.0f;
    float sum = 0.0f;
    for (float value : rms)
        sum += value * value;
    return std::sqrt(sum);
}

}  // namespace sonel
