/*
 * Answers capability questions from fixed tables and rules, without asking the GPU; the one thing
 * that varies by device, DXT support, is passed in by the caller.
 */
#include "platform/gfx/DeviceCaps.h"

namespace platform::gfx {

Caps StandardCaps() {
    Caps caps;
    caps.primitiveMiscCaps = PMISCCAPS_INDEPENDENTWRITEMASKS | PMISCCAPS_SEPARATEALPHABLEND;
    caps.numSimultaneousRTs = kMaxRenderTargets;
    caps.maxVertexBlendMatrices = 4;
    // The low bytes 03 and 00 give version 3.0; the high half differs between vertex and pixel
    // programs.
    caps.vertexShaderVersion = 0xFFFE0300;
    caps.pixelShaderVersion = 0xFFFF0300;
    caps.maxVertexShaderConst = kVertexShaderFloatRegisters;
    caps.maxTextureWidth = 8192;
    caps.maxTextureHeight = 8192;
    return caps;
}

bool IsFormatSupported(Format format, uint32_t usage, ResourceType type, bool compressedTextures) {
    const uint32_t use = usage & ~USAGE_QUERY_SRGBWRITE;
    if (type != RTYPE_TEXTURE && type != RTYPE_SURFACE) return false;  // no cube or volume textures
    // Tested before the render target bit, so a usage with both is judged as depth only.
    if (use & USAGE_DEPTHSTENCIL) return format == FMT_D24S8 || format == FMT_D16;
    if (use & USAGE_RENDERTARGET) return format == FMT_A8R8G8B8 || format == FMT_X8R8G8B8;
    switch (format) {
    case FMT_A8R8G8B8:
    case FMT_X8R8G8B8:
    case FMT_A8B8G8R8:
    case FMT_A8: return true;
    case FMT_DXT1:
    case FMT_DXT3:
    case FMT_DXT5: return compressedTextures && type == RTYPE_TEXTURE;
    default: return false;
    }
}

}  // namespace platform::gfx
