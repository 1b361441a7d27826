#pragma once
#include "platform/audio/AudioResults.h"

#include <FAPO.h>

#include <atomic>
#include <cstdint>

namespace sonel {

using platform::audio::HRESULT;

// Processor feature bits, as the device core reads them.
enum EProcessorFeature : uint32_t {
    CPU_MMX = 0x1,
    CPU_3DNOW = 0x2,
    CPU_SSE = 0x4,
    CPU_SSE2 = 0x8,
    CPU_SSE3 = 0x10,
};

// Registration flags of every effect of the library: channels, frame rate, bits per sample and buffer
// count must match; in-place processing is supported and required.
constexpr uint32_t kEffectRegistrationFlags = 0x3F;

// The base of the library's audio effects: the effect interface that the audio engine calls (handed out as
// an FAPO table, see GetFAPO), the reference count, the lock state and the float-format negotiation.
//
// Effects live in memory that their creator owns. With DestroyInPlace set, the last Release runs the
// destructor in place (the creator's storage stays); otherwise the creator destroys the object itself.
class CSonelFXBase {
public:
    explicit CSonelFXBase(const FAPORegistrationProperties* registration);
    virtual ~CSonelFXBase();
    CSonelFXBase(const CSonelFXBase&) = delete;
    CSonelFXBase& operator=(const CSonelFXBase&) = delete;

    // The interface pointer for effect chains.
    FAPO* GetFAPO() { return &m_bridge.table; }
    static CSonelFXBase* FromFAPO(void* fapo);

    void SetDestroyInPlace(bool inPlace) { m_destroyInPlace = inPlace; }

    int32_t AddRef();
    int32_t Release();

    // A malloc copy of the registration properties (the engine frees it with free).
    HRESULT GetRegistrationProperties(FAPORegistrationProperties** out);
    HRESULT IsInputFormatSupported(const FAudioWaveFormatEx* outputFormat, const FAudioWaveFormatEx* requested,
                                   FAudioWaveFormatEx** suggested);
    HRESULT IsOutputFormatSupported(const FAudioWaveFormatEx* inputFormat, const FAudioWaveFormatEx* requested,
                                    FAudioWaveFormatEx** suggested);
    HRESULT Initialize(const void*, uint32_t) { return platform::audio::S_OK; }
    void Reset() {}
    // Records the input format; effects add their own set-up (kernels) after calling this.
    virtual HRESULT LockForProcess(uint32_t inputCount, const FAPOLockForProcessBufferParameters* inputs,
                                   uint32_t outputCount, const FAPOLockForProcessBufferParameters* outputs);
    virtual void UnlockForProcess();
    // In place: the output buffer is the input buffer.
    virtual void Process(uint32_t inputCount, const FAPOProcessBufferParameters* inputs, uint32_t outputCount,
                         FAPOProcessBufferParameters* outputs, bool enabled) = 0;
    uint32_t CalcInputFrames(uint32_t frames) const { return frames; }
    uint32_t CalcOutputFrames(uint32_t frames) const { return frames; }
    virtual void SetParameters(const void*, uint32_t) {}
    virtual void GetParameters(void*, uint32_t) {}

    // Format checks. A format is read as extensible (tag 0xFFFE) only when its extra size says it is.
    static bool IsFormatWellFormed(const FAudioWaveFormatEx* format);
    // S_OK for 32-bit float; E_INVALIDARG when not well formed; else XAPO_E_FORMAT_UNSUPPORTED and, when
    // rewriting, the format is made float (channels held in 1..64, rate in 1,000..200,000, 32 bits).
    static HRESULT CheckFloatFormat(FAudioWaveFormatEx* format, bool rewrite);
    // Compares what the registration flags require to match; when rewriting, the source's values are
    // copied into the target.
    HRESULT MatchFormats(const FAudioWaveFormatEx* source, FAudioWaveFormatEx* target, bool rewrite) const;

    bool IsLocked() const { return m_locked; }
    const FAudioWaveFormatEx& InputFormat() const { return m_inputFormat; }

protected:
    // Leaves the output descriptor saying what the (in-place) input said.
    static void PassThroughFlags(uint32_t inputCount, const FAPOProcessBufferParameters* inputs,
                                 uint32_t outputCount, FAPOProcessBufferParameters* outputs);

private:
    struct Bridge {
        FAPO table;
        CSonelFXBase* self;
    };
    HRESULT FormatSupported(const FAudioWaveFormatEx* other, const FAudioWaveFormatEx* requested,
                            FAudioWaveFormatEx** suggested);

    Bridge m_bridge;
    const FAPORegistrationProperties* m_registration;
    std::atomic<int32_t> m_refCount{1};
    bool m_locked = false;
    bool m_destroyInPlace = false;
    FAudioWaveFormatEx m_inputFormat{};
};

// Builds registration properties with the library's flags and notice.
FAPORegistrationProperties MakeEffectRegistration(const FAudioGUID& clsid, const char* friendlyName);

}  // namespace sonel
