#pragma once
#include "platform/audio/IAudioEngine.h"
#include "sound/CSonelFXBiquadFilter.h"
#include "sound/InPlaceEffect.h"

#include <array>
#include <cstdint>

namespace sonel {

class CSonelDeviceCore;

using StreamMatrix = std::array<std::array<float, 8>, 8>;  // [bus channel][source channel of one group]

// The default routing of one group's source channels onto the 8 bus channels (front left, front right,
// centre, LFE, side left, side right, back left, back right), from the channel count, group count, the
// Vorbis channel order and the channel mask.
StreamMatrix BuildStreamDefaultMatrix(uint32_t channels, uint32_t groups, bool vorbisOrder, uint32_t channelMask);

// The voice of a stream: creates the source voice for a track's format with its effects (an optional volume
// meter and up to two biquad filters) and its sends (main bus, reverb, level detector, as the output target
// code gives them), and turns the channel layout, a user matrix, the pan, the speaker of a mono track, the
// reverb send level and per-group levels into output matrices and channel volumes. Used from one thread
// (the stream's own).
class CSonelXA2StreamVoice {
public:
    using HRESULT = platform::audio::HRESULT;

    struct SCreate {
        CSonelDeviceCore* device = nullptr;
        const FAudioWaveFormatEx* format = nullptr;
        uint32_t channelMask = 0;      // 0: from an extensible format, or the default for the count
        bool vorbisOrder = false;
        uint32_t groupCount = 1;
        float lfeLevel = 1.0f;
        uint32_t filterCount = 0;      // 0..2
        uint32_t flags = 0;            // creation flags; kVoiceUseFilter asks for one filter
        float maxFrequencyRatio = 2.0f;
        platform::audio::IVoiceCallback* callback = nullptr;
        uint8_t outputTarget = 1;
        bool meter = false;
        uint32_t operationSet = platform::audio::kCommitNow;
    };

    CSonelXA2StreamVoice() = default;
    ~CSonelXA2StreamVoice();
    CSonelXA2StreamVoice(const CSonelXA2StreamVoice&) = delete;
    CSonelXA2StreamVoice& operator=(const CSonelXA2StreamVoice&) = delete;

    // E_INVALIDARG for no device or format or more than 2 filters; E_FAIL for a channel layout that cannot
    // be routed; CO_E_NOTINITIALIZED when the device has no engine; else the engine's result.
    HRESULT CreateVoice(const SCreate& create);
    void DestroyVoice();
    platform::audio::ISourceVoice* GetVoice() const { return m_voice; }

    HRESULT ApplyOutputMatrices();
    // The results below are S_FALSE (1) when nothing was done.
    HRESULT SetGroupLevel(uint32_t group, float level);
    HRESULT SetPan(float value);
    HRESULT SetPitch(float octaves);
    HRESULT SetSecondSendLevel(float level);
    HRESULT SetFilter(uint32_t index, const SBiquadCoefficients& coefficients);
    // Null restores the identity.
    HRESULT SetUserMatrix(const StreamMatrix* matrix);
    // sqrt of the sum of the channels' squared RMS levels; 0 without a meter.
    float GetMeterLevel();

    uint32_t GetChannelCount() const { return m_channels; }
    uint32_t GetChannelMask() const { return m_channelMask; }
    bool IsVorbisOrder() const { return m_vorbisOrder; }
    const StreamMatrix& GetDefaultMatrix() const { return m_default; }
    float GetSecondSendLevelOf(uint32_t side, uint32_t channel) const { return m_secondLevels[side][channel]; }
    int32_t GetFilterEffectIndex(uint32_t index) const { return m_filterIndex[index]; }
    int32_t GetMeterEffectIndex() const { return m_meterIndex; }
    float GetPitch() const { return m_pitch; }
    float GetPan() const { return m_pan; }

private:
    HRESULT ApplyMonoRouting();
    HRESULT ApplyPanLevels();
    HRESULT ApplySecondSend();
    void SetThirdSend();
    platform::audio::IVoice* Send(uint32_t index) const { return index < m_sendCount ? m_sends[index].output : nullptr; }

    InPlaceEffect<CSonelFXBiquadFilter> m_filters[2];
    SBiquadCoefficients m_filterCoefficients[2]{};
    platform::audio::ISourceVoice* m_voice = nullptr;
    uint32_t m_channels = 0;
    uint32_t m_channelMask = 0;
    uint32_t m_groups = 1;
    bool m_vorbisOrder = false;
    float m_pitch = 0.0f;
    float m_pan = 0.0f;
    float m_lfeLevel = 1.0f;
    float m_secondSendLevel = 0.0f;
    int32_t m_meterIndex = -1;
    int32_t m_filterIndex[2] = {-1, -1};
    alignas(16) StreamMatrix m_default{};
    alignas(16) StreamMatrix m_user{};
    float m_secondLevels[2][12] = {};
    float m_mainMono[8] = {};
    platform::audio::SendDescriptor m_sends[3]{};
    uint32_t m_sendCount = 0;
    uint32_t m_operationSet = 0;
};

}  // namespace sonel
