/*
 * Lets C++ effect objects run as FAudio effects. The engine holds a C function table, and each
 * entry recovers the object behind the table and forwards the call to it. The shared behaviour
 * here covers reference counting, handing out registration data, and format negotiation, which
 * accepts only 32-bit float and then applies whatever equalities the registration flags demand
 * between the two sides. A refused format can come back as a rewritten suggestion that the caller
 * owns. Locking records the input format and unlocking clears only the locked flag.
 */
#include "sound/CSonelFXBase.h"
#include "sound/WaveFormatTags.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

namespace sonel {

using namespace platform::audio;

namespace {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagAdpcm = 2;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagXma2 = 0x165;
constexpr uint16_t kTagExtensible = 0xFFFE;
// The bytes that the extensible structure adds to the plain one: 2 for the valid bits, 4 for the
// channel mask and 16 for the sub-format GUID.
constexpr uint16_t kExtensibleExtra = 22;

// The sub-format base {0000xxxx-0000-0010-8000-00AA00389B71}; xxxx is the classic format tag.
FAudioGUID SubFormat(uint16_t tag) {
    // Only the first field varies, so the float tag 3 gives 00000003-0000-0010-8000-00AA00389B71.
    return FAudioGUID{tag, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
}
bool SameGuid(const FAudioGUID& a, const FAudioGUID& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

// The tag alone is not enough: a smaller cbSize means the extra fields may not be there to read.
bool IsExtensible(const FAudioWaveFormatEx* format) {
    return format->wFormatTag == kTagExtensible && format->cbSize >= kExtensibleExtra;
}
FAudioWaveFormatExtensible* AsExtensible(FAudioWaveFormatEx* format) {
    return reinterpret_cast<FAudioWaveFormatExtensible*>(format);
}
const FAudioWaveFormatExtensible* AsExtensible(const FAudioWaveFormatEx* format) {
    return reinterpret_cast<const FAudioWaveFormatExtensible*>(format);
}

// The format code: the tag, or for an extensible format 1 for the PCM sub-format, else the sub-format's
// first 16 bits.
uint16_t FormatCode(const FAudioWaveFormatEx* format) {
    if (format->wFormatTag != kTagExtensible)
        return format->wFormatTag;
    const FAudioGUID& sub = AsExtensible(format)->SubFormat;
    return SameGuid(sub, SubFormat(kTagPcm)) ? kTagPcm : static_cast<uint16_t>(sub.Data1);
}

// Each mask has as many bits set as there are channels (0x33 has 4, 0x63F has 8), as
// IsFormatWellFormed requires. Other counts give 0, which that check takes as unspecified.
uint32_t DefaultChannelMask(uint32_t channels) {
    switch (channels) {
    case 1: return 0x4;
    case 2: return 0x3;
    case 3: return 0xB;
    case 4: return 0x33;
    case 5: return 0x3B;
    case 6: return 0x3F;
    case 7: return 0x70F;
    case 8: return 0x63F;
    default: return 0;
    }
}

// The byte rate and block size must follow from the other fields: stereo 32-bit at 48000 Hz needs
// 32 * 2 / 8 = 8 bytes per block and 8 * 48000 = 384000 bytes per second. The 64-bit product keeps
// a large block size and rate from wrapping round to a false match.
bool ProductsMatch(const FAudioWaveFormatEx* f) {
    return uint64_t{f->nBlockAlign} * f->nSamplesPerSec == f->nAvgBytesPerSec &&
           uint32_t{f->wBitsPerSample} * f->nChannels / 8 == f->nBlockAlign;
}

// The fapo argument in these bridge functions must be the table inside a CSonelFXBase, because
// FromFAPO reads the owner stored beside it without a check.
int32_t BridgeAddRef(void* fapo) { return CSonelFXBase::FromFAPO(fapo)->AddRef(); }
int32_t BridgeRelease(void* fapo) { return CSonelFXBase::FromFAPO(fapo)->Release(); }
uint32_t BridgeGetRegistrationProperties(void* fapo, FAPORegistrationProperties** out) {
    // The engine's table returns results as uint32_t; the cast keeps the bit pattern of the signed
    // HRESULT, so failure codes survive.
    return static_cast<uint32_t>(CSonelFXBase::FromFAPO(fapo)->GetRegistrationProperties(out));
}
uint32_t BridgeIsInputFormatSupported(void* fapo, const FAudioWaveFormatEx* output, const FAudioWaveFormatEx* requested,
                                      FAudioWaveFormatEx** suggested) {
    return static_cast<uint32_t>(CSonelFXBase::FromFAPO(fapo)->IsInputFormatSupported(output, requested, suggested));
}
uint32_t BridgeIsOutputFormatSupported(void* fapo, const FAudioWaveFormatEx* input, const FAudioWaveFormatEx* requested,
                                       FAudioWaveFormatEx** suggested) {
    return static_cast<uint32_t>(CSonelFXBase::FromFAPO(fapo)->IsOutputFormatSupported(input, requested, suggested));
}
uint32_t BridgeInitialize(void* fapo, const void* data, uint32_t size) {
    return static_cast<uint32_t>(CSonelFXBase::FromFAPO(fapo)->Initialize(data, size));
}
void BridgeReset(void* fapo) { CSonelFXBase::FromFAPO(fapo)->Reset(); }
uint32_t BridgeLockForProcess(void* fapo, uint32_t inputCount, const FAPOLockForProcessBufferParameters* inputs,
                              uint32_t outputCount, const FAPOLockForProcessBufferParameters* outputs) {
    return static_cast<uint32_t>(
        CSonelFXBase::FromFAPO(fapo)->LockForProcess(inputCount, inputs, outputCount, outputs));
}
void BridgeUnlockForProcess(void* fapo) { CSonelFXBase::FromFAPO(fapo)->UnlockForProcess(); }
void BridgeProcess(void* fapo, uint32_t inputCount, const FAPOProcessBufferParameters* inputs, uint32_t outputCount,
                   FAPOProcessBufferParameters* outputs, int32_t enabled) {
    CSonelFXBase::FromFAPO(fapo)->Process(inputCount, inputs, outputCount, outputs, enabled != 0);
}
uint32_t BridgeCalcInputFrames(void* fapo, uint32_t frames) {
    return CSonelFXBase::FromFAPO(fapo)->CalcInputFrames(frames);
}
uint32_t BridgeCalcOutputFrames(void* fapo, uint32_t frames) {
    return CSonelFXBase::FromFAPO(fapo)->CalcOutputFrames(frames);
}
void BridgeSetParameters(void* fapo, const void* data, uint32_t size) {
    CSonelFXBase::FromFAPO(fapo)->SetParameters(data, size);
}
void BridgeGetParameters(void* fapo, void* data, uint32_t size) {
    CSonelFXBase::FromFAPO(fapo)->GetParameters(data, size);
}

}  // namespace

// Keeps the registration pointer without copying, so the properties must outlive the effect. The
// table is filled by position, so its entries must stay in the order of FAPO's members. The bridge
// stores this object's address, so the object must not move while the engine holds the table.
CSonelFXBase::CSonelFXBase(const FAPORegistrationProperties* registration) : m_registration(registration) {
    m_bridge.table = FAPO{&BridgeAddRef,
                          &BridgeRelease,
                          &BridgeGetRegistrationProperties,
                          &BridgeIsInputFormatSupported,
                          &BridgeIsOutputFormatSupported,
                          &BridgeInitialize,
                          &BridgeReset,
                          &BridgeLockForProcess,
                          &BridgeUnlockForProcess,
                          &BridgeProcess,
                          &BridgeCalcInputFrames,
                          &BridgeCalcOutputFrames,
                          &BridgeSetParameters,
                          &BridgeGetParameters};
    m_bridge.self = this;
}

CSonelFXBase::~CSonelFXBase() = default;

CSonelFXBase* CSonelFXBase::FromFAPO(void* fapo) {
    // The table is the first member of the bridge, which records its object.
    return static_cast<Bridge*>(fapo)->self;
}

// Relaxed order is enough, since a caller must already hold a reference to add another. fetch_add
// gives the old count, hence the + 1.
int32_t CSonelFXBase::AddRef() { return m_refCount.fetch_add(1, std::memory_order_relaxed) + 1; }

// Acquire-release order makes writes by earlier holders visible to whoever drops the last
// reference and runs the destructor. Only the destructor runs: the storage is not freed and stays
// with its owner. Without m_destroyInPlace, reaching zero does nothing further. The count is a
// local, so it can still be returned after the object is gone.
int32_t CSonelFXBase::Release() {
    const int32_t count = m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0 && m_destroyInPlace)
        this->~CSonelFXBase();
    return count;
}

// The caller receives its own malloc copy and must release it with the matching free. When
// allocation fails, the out pointer is set to null before the error returns.
HRESULT CSonelFXBase::GetRegistrationProperties(FAPORegistrationProperties** out) {
    if (out == nullptr)
        return E_POINTER;
    auto* copy = static_cast<FAPORegistrationProperties*>(std::malloc(sizeof(FAPORegistrationProperties)));
    *out = copy;
    if (copy == nullptr)
        return E_OUTOFMEMORY;
    std::memcpy(copy, m_registration, sizeof(*copy));
    return S_OK;
}

// Checks that a format is consistent in itself, not that an effect can process it: unlisted codes
// pass here and are turned down later by CheckFloatFormat. Null is refused.
bool CSonelFXBase::IsFormatWellFormed(const FAudioWaveFormatEx* f) {
    if (f == nullptr)
        return false;
    if ((f->nSamplesPerSec == 0 || f->nChannels == 0) && f->wFormatTag != kTagXma2)
        return false;
    const bool extensible = f->wFormatTag == kTagExtensible;
    if (extensible) {
        // Must come before any access to the extensible fields, which lie beyond a structure with
        // a smaller cbSize.
        if (f->cbSize < kExtensibleExtra)
            return false;
        const uint32_t mask = AsExtensible(f)->dwChannelMask;
        // A mask of 0 leaves the speaker positions open; otherwise it needs one bit per channel,
        // so 0x3 goes only with 2 channels.
        if (mask != 0 && static_cast<uint32_t>(std::popcount(mask)) != f->nChannels)
            return false;
    }
    const uint16_t valid = extensible ? AsExtensible(f)->Samples.wValidBitsPerSample : 0;
    switch (FormatCode(f)) {
    case kTagPcm: {
        const uint16_t bits = f->wBitsPerSample;
        if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return false;
        // Valid bits may be fewer than the container's but not more: 20 in 24 passes, 24 in 16
        // fails. 0 means not stated.
        if (extensible && ((valid != 0 && valid != 8 && valid != 16 && valid != 20 && valid != 24 && valid != 32) ||
                           valid > bits))
            return false;
        return ProductsMatch(f);
    }
    case kTagAdpcm:
        return f->cbSize == 32 && f->wBitsPerSample == 4 && (f->nChannels == 1 || f->nChannels == 2);
    case kTagFloat:
        return f->wBitsPerSample == 32 && (!extensible || valid == 0 || valid == 32) && ProductsMatch(f);
    case kTagWma2:
    case kTagWmaPro:
        return f->wBitsPerSample == 16 && (!extensible || valid == 16) && f->nAvgBytesPerSec == 0 &&
               f->nBlockAlign == 0;
    default:
        return true;
    }
}

// S_OK means the format was float already and is untouched. A well-formed format of another kind
// gives XAPO_E_FORMAT_UNSUPPORTED even after a rewrite, which tells the caller that f no longer
// holds what was asked for. A malformed format is refused before anything is changed.
HRESULT CSonelFXBase::CheckFloatFormat(FAudioWaveFormatEx* f, bool rewrite) {
    if (!IsFormatWellFormed(f))
        return E_INVALIDARG;
    if (FormatCode(f) == kTagFloat)
        return S_OK;
    if (rewrite) {
        if (IsExtensible(f))
            AsExtensible(f)->SubFormat = SubFormat(kTagFloat);
        else
            f->wFormatTag = kTagFloat;
        // The lower bounds matter because an XMA2 format passes the earlier check with 0 channels
        // or a rate of 0.
        f->nChannels = std::clamp<uint16_t>(f->nChannels, 1, 64);
        f->nSamplesPerSec = std::clamp<uint32_t>(f->nSamplesPerSec, 1000, 200000);
        f->wBitsPerSample = 32;
        if (IsExtensible(f))
            AsExtensible(f)->Samples.wValidBitsPerSample = 32;
        // Derived last, from the clamped values: stereo at 44100 Hz gives a block of 8 bytes and
        // 352800 bytes per second.
        f->nBlockAlign = static_cast<uint16_t>(f->nChannels * 4);
        f->nAvgBytesPerSec = f->nBlockAlign * f->nSamplesPerSec;
    }
    return XAPO_E_FORMAT_UNSUPPORTED;
}

// Holds the target to the source, but only in the properties that the registration flags name. Any
// difference gives XAPO_E_FORMAT_UNSUPPORTED, even when rewrite has just removed it. Neither
// pointer is checked, so callers must rule out null first.
HRESULT CSonelFXBase::MatchFormats(const FAudioWaveFormatEx* source, FAudioWaveFormatEx* target, bool rewrite) const {
    const uint32_t flags = m_registration->Flags;
    HRESULT result = S_OK;
    if ((flags & FAPO_FLAG_CHANNELS_MUST_MATCH) && source->nChannels != target->nChannels) {
        result = XAPO_E_FORMAT_UNSUPPORTED;
        if (rewrite)
            target->nChannels = source->nChannels;
    }
    if ((flags & FAPO_FLAG_FRAMERATE_MUST_MATCH) && source->nSamplesPerSec != target->nSamplesPerSec) {
        result = XAPO_E_FORMAT_UNSUPPORTED;
        if (rewrite)
            target->nSamplesPerSec = source->nSamplesPerSec;
    }
    if (flags & FAPO_FLAG_BITSPERSAMPLE_MUST_MATCH) {
        if (source->wBitsPerSample != target->wBitsPerSample) {
            result = XAPO_E_FORMAT_UNSUPPORTED;
            if (rewrite)
                target->wBitsPerSample = source->wBitsPerSample;
        }
        // A plain format has no valid-bits field, so its full sample width stands in for it.
        const uint16_t sourceValid =
            IsExtensible(source) ? AsExtensible(source)->Samples.wValidBitsPerSample : source->wBitsPerSample;
        if (IsExtensible(target) && AsExtensible(target)->Samples.wValidBitsPerSample != sourceValid) {
            result = XAPO_E_FORMAT_UNSUPPORTED;
            if (rewrite)
                AsExtensible(target)->Samples.wValidBitsPerSample = sourceValid;
        }
    }
    // Copied channels, rate or width leave the derived fields stale. Taking 6 channels and 48000
    // Hz into a 32-bit target gives 6 * 32 / 8 = 24 bytes per block and 1152000 bytes per second.
    if (rewrite && result != S_OK) {
        target->nBlockAlign = static_cast<uint16_t>(target->nChannels * target->wBitsPerSample / 8);
        target->nAvgBytesPerSec = target->nBlockAlign * target->nSamplesPerSec;
    }
    return result;
}

// Without a suggested pointer this only answers yes or no. With one, it builds an extensible copy,
// corrects it, and hands it over only when the result is XAPO_E_FORMAT_UNSUPPORTED; the caller
// must then free it. For other results the suggestion stays null.
HRESULT CSonelFXBase::FormatSupported(const FAudioWaveFormatEx* other, const FAudioWaveFormatEx* requested,
                                      FAudioWaveFormatEx** suggested) {
    if (requested == nullptr || other == nullptr || !IsFormatWellFormed(requested))
        return E_INVALIDARG;
    if (suggested == nullptr) {
        FAudioWaveFormatExtensible probe{};
        // Copies no more than the request really holds, since a plain format ends before the
        // extensible fields. The copy is needed because CheckFloatFormat takes a writable format.
        std::memcpy(&probe, requested, IsExtensible(requested) ? sizeof(probe) : sizeof(FAudioWaveFormatEx));
        const HRESULT check = CheckFloatFormat(&probe.Format, false);
        if (check != S_OK)
            return check;
        return MatchFormats(other, &probe.Format, false);
    }
    *suggested = nullptr;
    auto* copy = static_cast<FAudioWaveFormatExtensible*>(std::malloc(sizeof(FAudioWaveFormatExtensible)));
    if (copy == nullptr)
        return E_OUTOFMEMORY;
    if (IsExtensible(requested)) {
        std::memcpy(copy, requested, sizeof(*copy));
    } else {
        // Widens a plain format to the extensible form: 16-bit stereo PCM becomes sub-format tag 1
        // with 16 valid bits and mask 0x3. The old tag moves into the sub-format before the
        // extensible tag replaces it.
        std::memset(copy, 0, sizeof(*copy));
        copy->Format = *requested;
        copy->Samples.wValidBitsPerSample = requested->wBitsPerSample;
        copy->dwChannelMask = DefaultChannelMask(requested->nChannels);
        copy->Format.cbSize = kExtensibleExtra;
        copy->SubFormat = SubFormat(requested->wFormatTag);
        copy->Format.wFormatTag = kTagExtensible;
    }
    HRESULT result = CheckFloatFormat(&copy->Format, true);
    // Runs even when the float check has already changed the copy, so that one suggestion meets
    // both demands. With matching frame rates required, 16-bit stereo PCM at 44100 Hz against
    // float stereo at 48000 Hz yields float stereo at 48000 Hz.
    const HRESULT match = MatchFormats(other, &copy->Format, true);
    // The match result counts only if the float check passed, so an invalid-argument error is not
    // replaced by an unsupported one.
    if (Succeeded(result) && match != S_OK)
        result = match;
    if (result == XAPO_E_FORMAT_UNSUPPORTED) {
        *suggested = &copy->Format;
        return result;
    }
    std::free(copy);
    return result;
}

// The format on the opposite side is the fixed one; the request is measured against it, here and
// in the output variant.
HRESULT CSonelFXBase::IsInputFormatSupported(const FAudioWaveFormatEx* outputFormat,
                                             const FAudioWaveFormatEx* requested, FAudioWaveFormatEx** suggested) {
    return FormatSupported(outputFormat, requested, suggested);
}

HRESULT CSonelFXBase::IsOutputFormatSupported(const FAudioWaveFormatEx* inputFormat,
                                              const FAudioWaveFormatEx* requested, FAudioWaveFormatEx** suggested) {
    return FormatSupported(inputFormat, requested, suggested);
}

// Only the first input is examined, and the output arguments are ignored. The base format is
// copied, so later use does not depend on the caller's pointer. A refused call leaves both the
// stored format and the locked flag as they were.
HRESULT CSonelFXBase::LockForProcess(uint32_t inputCount, const FAPOLockForProcessBufferParameters* inputs,
                                     uint32_t, const FAPOLockForProcessBufferParameters*) {
    if (inputCount < 1 || inputs == nullptr || inputs[0].pFormat == nullptr)
        return E_INVALIDARG;
    m_inputFormat = *inputs[0].pFormat;
    m_locked = true;
    return S_OK;
}

void CSonelFXBase::UnlockForProcess() { m_locked = false; }

// Carries the first buffer's flags and valid frame count across, so a silent input is reported as
// a silent output. No samples are copied; without a buffer on both sides nothing happens.
void CSonelFXBase::PassThroughFlags(uint32_t inputCount, const FAPOProcessBufferParameters* inputs,
                                    uint32_t outputCount, FAPOProcessBufferParameters* outputs) {
    if (inputCount > 0 && outputCount > 0 && outputs != nullptr && inputs != nullptr) {
        outputs[0].BufferFlags = inputs[0].BufferFlags;
        outputs[0].ValidFrameCount = inputs[0].ValidFrameCount;
    }
}

// Builds the properties by value. An effect keeps only a pointer to them, so the result has to be
// stored somewhere that outlives the effect.
FAPORegistrationProperties MakeEffectRegistration(const FAudioGUID& clsid, const char* friendlyName) {
    FAPORegistrationProperties properties{};
    properties.clsid = clsid;
    // Stops one short of the array's length, so a long name is cut and the zero from the
    // initialisation remains as its terminator.
    for (size_t i = 0; friendlyName[i] != '\0' && i + 1 < FAPO_REGISTRATION_STRING_LENGTH; ++i)
        properties.FriendlyName[i] = static_cast<int16_t>(friendlyName[i]);
    const char notice[] = "Kavrel Vornet sound effects";
    for (size_t i = 0; notice[i] != '\0'; ++i)
        properties.CopyrightInfo[i] = static_cast<int16_t>(notice[i]);
    properties.MajorVersion = 1;
    properties.MinorVersion = 0;
    properties.Flags = kEffectRegistrationFlags;
    // Equal minimum and maximum fix one buffer in each direction, which fits the methods above
    // that look only at index 0.
    properties.MinInputBufferCount = properties.MaxInputBufferCount = 1;
    properties.MinOutputBufferCount = properties.MaxOutputBufferCount = 1;
    return properties;
}

}  // namespace sonel
