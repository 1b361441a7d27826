#pragma once
#include "platform/gfx/ITexture.h"

#include <cstdint>

namespace plume {

// How a texture is bound to a stage: the texture and its sampler settings. Embedded in every texture and
// stored in texture-context storage.
struct S_DX9_TEX_BINDING {
    platform::gfx::ITexture* texture;  // null: nothing bound
    uint16_t address;      // bits 0-3 U, 4-7 V, 8-11 W address index (0 WRAP, 1 CLAMP, 2 MIRROR, 3 BORDER)
    uint16_t filters;      // bits 0-3 magnification, 4-7 minification, 8-11 mip filter, 12-15 kept
    uint8_t anisotropy;    // index into {1, 2, 4, 6, 8, 10, 12, 16}
    uint8_t maxMipLevel;
    uint8_t sRGB;          // 1: sampled as sRGB
    uint8_t padding;
    float lodBias;
    uint32_t reserved;     // compared with the stage copy like the sampler fields
    uint16_t width;
    uint16_t height;
    uint16_t depth;
    uint16_t shape;        // bits 0-7 format index, 8-10 kind (0 2-D, 2 volume), 11-15 level count

    uint32_t FormatIndex() const { return shape & 0xFFu; }
    uint32_t Kind() const { return (shape >> 8) & 7u; }
    uint32_t LevelCount() const { return shape >> 11; }

    // True when every sampler field equals the other's (the texture is not compared).
    bool SamplerEquals(const S_DX9_TEX_BINDING& other) const {
        return address == other.address && filters == other.filters && anisotropy == other.anisotropy &&
               maxMipLevel == other.maxMipLevel && sRGB == other.sRGB && lodBias == other.lodBias &&
               reserved == other.reserved;
    }
};

}  // namespace plume
