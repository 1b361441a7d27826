// Curve bindings of a pane and the writing of curve values into its attributes.
#include "engine/scl/CFunctionCurve.h"
#include "engine/scl/CPaneBase.h"

#include <cmath>

namespace plume::scl {
namespace {

// A curve value as a byte: v x 255 saturated to 0..255; NaN (from a damaged file) gives 0.
uint8_t ValueToByte(double v) {
    // The fraction is dropped: 0.5 gives 127.5 and so 127.
    const double scaled = v * 255.0;
    if (scaled >= 255.0)
        return 255;
    if (!(scaled > 0.0))
        return 0;
    return static_cast<uint8_t>(static_cast<int>(scaled));
}

// (int) v, saturated so that any value read from a file converts without undefined behaviour.
int TruncateToInt(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    // Written as a subtraction because 2147483648 does not fit in an int literal.
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

// byteIndex must be 0 to 3, with 0 the lowest byte: putting 0x80 at index 1 of 0xFFFFFFFF gives
// 0xFFFF80FF.
uint32_t ReplaceByte(uint32_t word, uint32_t byteIndex, uint8_t value) {
    const uint32_t shift = 8 * byteIndex;
    return (word & ~(0xFFu << shift)) | (uint32_t{value} << shift);
}

}  // namespace

// Groups attribute numbers into the kinds that Animate can switch on and off. Numbers 55 and 56
// are shader parameters but share kind 4 with the texture transforms; -1 marks a number that
// Animate skips.
int AttributeKindOf(uint32_t attribute) {
    if (attribute <= 7)
        return 0;
    if (attribute <= 9)
        return 1;
    if (attribute <= 19)
        return 2;
    if (attribute <= 35)
        return 3;
    if (attribute <= 50)
        return 4;
    if (attribute <= 53)
        return 5;
    if (attribute == 54)
        return 6;
    if (attribute <= 56)
        return 4;
    return -1;
}

bool CPaneBase::BindCurve(uint16_t attribute, CFunctionCurve* curve, bool force, uint32_t bindSet) {
    // Only a bind set that the pane has can take a curve: another one has no flags to keep its first curve
    // and no part to receive the values.
    if (curve == nullptr || bindSet >= m_bindFlags.GetCount())
        return false;
    S_ANIM_BIND_FLAG_SET* flags = &m_bindFlags[bindSet];
    const uint32_t bit = 1u << (attribute & 31);
    // Two 32-bit words hold a flag per attribute: 54 is bit 22 of mask[1]. Attributes from 64 up
    // have no flag, and testing the range first keeps the index inside the mask.
    if (attribute < 64 && (flags->mask[attribute >> 5] & bit) != 0 && !force)
        return false;
    S_ANIMATION_BOUND_INFO* existing = nullptr;
    for (S_ANIMATION_BOUND_INFO& binding : m_bindings)
        if (binding.bindSet == bindSet && binding.attribute == attribute)
            existing = &binding;
    if (existing != nullptr) {
        // The new reference is taken before the old one is dropped, so binding the same curve
        // again cannot destroy it in between.
        curve->AddRef();
        existing->curve->ReleaseRef();
        existing->curve = curve;
        return true;
    }
    // The reference and the flag follow only after a successful push, so a failure leaves the pane
    // and the curve's count unchanged.
    if (!m_bindings.Push(S_ANIMATION_BOUND_INFO{curve, bindSet, attribute}))
        return false;
    curve->AddRef();
    if (attribute < 64)
        flags->mask[attribute >> 5] |= bit;
    return true;
}

// A curve without keys is skipped and leaves its attribute as it was.
void CPaneBase::Animate(float time, const bool (&enable)[kAttributeKindCount]) {
    for (const S_ANIMATION_BOUND_INFO& binding : m_bindings) {
        const int kind = AttributeKindOf(binding.attribute);
        if (kind < 0 || !enable[kind] || binding.curve->GetKeyCount() == 0)
            continue;
        ApplyValue(binding, kind, binding.curve->GetValueAt(static_cast<double>(time)));
    }
}

// kind must be AttributeKindOf(binding.attribute), since the index arithmetic in each case relies
// on that range.
void CPaneBase::ApplyValue(const S_ANIMATION_BOUND_INFO& binding, int kind, double value) {
    const uint32_t id = binding.attribute;
    const uint32_t part = binding.bindSet;
    const float v = static_cast<float>(value);
    switch (kind) {
    case 0: {
        if (id <= 2) {
            // A value that is nearly the same raises no flag, which spares the matrix work. A
            // translation marks the pane as moved, while rotation and scale invalidate the local
            // matrix.
            if (!NearlyEqual(m_translation[id], v)) {
                m_translation[id] = v;
                SetFlag(PANE_FLAG_MOVED, true);
            }
        } else if (id <= 5) {
            if (!NearlyEqual(m_rotation[id - 3], v)) {
                m_rotation[id - 3] = v;
                SetFlag(PANE_FLAG_LOCAL_VALID, false);
            }
        } else if (!NearlyEqual(m_scale[id - 6], v)) {
            m_scale[id - 6] = v;
            SetFlag(PANE_FLAG_LOCAL_VALID, false);
        }
        break;
    }
    case 1:
        if (id == 8)
            m_width = static_cast<int16_t>(TruncateToInt(value));
        else
            m_height = static_cast<int16_t>(TruncateToInt(value));
        break;
    case 2: {
        const uint8_t b = ValueToByte(value);
        if (id <= 11) {
            if (S_PANE_MATERIAL* material = GetMaterial(part)) {
                if (id == 10)
                    material->alpha = b;
                else
                    material->alphaReference = b;
            }
        } else if (S_COLOR_PAIR* pair = GetColorPair(part)) {
            // Attributes 12 to 15 are bytes 0 to 3 of the first colour, 16 to 19 those of the
            // second.
            if (id <= 15)
                pair->a = ReplaceByte(pair->a, id - 12, b);
            else
                pair->b = ReplaceByte(pair->b, id - 16, b);
        }
        break;
    }
    case 3: {
        // Four attributes per corner, one for each colour byte: 29 gives corner 2, byte 1. The
        // bind set plays no part here.
        const uint32_t corner = (id - 20) / 4;
        SetVertexColor(corner, ReplaceByte(GetVertexColor(corner), (id - 20) % 4, ValueToByte(value)));
        break;
    }
    case 4: {
        if (id >= 55) {
            if (S_SHADER_PARAMS* params = GetShaderParams(part))
                params->value[id - 55] = v;
            break;
        }
        S_TEXTURE_TRANSFORM* transform = GetTextureTransform(part);
        if (transform == nullptr)
            break;
        // Five attributes per layer: 43 is 7 past 36, so layer 1, remainder 2, its first scale
        // value.
        const uint32_t layer = (id - 36) / 5;
        switch ((id - 36) % 5) {
        case 0: transform->translation[layer][0] = v; break;
        case 1: transform->translation[layer][1] = v; break;
        case 2: transform->scale[layer][0] = v; break;
        case 3: transform->scale[layer][1] = v; break;
        default: transform->rotation[layer][2] = v; break;
        }
        break;
    }
    case 5: {
        S_TEXTURE_LAYER* list = GetTextureList(id - 51, part);
        const int index = TruncateToInt(value);
        // An index outside the pattern list keeps the current slot. The sign is tested first
        // because the cast would turn a negative index into a huge one.
        if (list == nullptr || index < 0 || static_cast<uint32_t>(index) >= list->patterns.GetCount())
            break;
        list->currentSlot = list->patterns[static_cast<uint32_t>(index)];
        break;
    }
    default: {
        // The small addition lets a value just below a whole number count as that number, so
        // 0.99999 still shows the pane. Only the low byte counts: 256 hides it like 0.
        const bool visible = (TruncateToInt(value + 1.1920929e-5) & 0xFF) != 0;
        SetFlag(PANE_FLAG_HIDDEN, !visible);
        break;
    }
    }
}

}  // namespace plume::scl
