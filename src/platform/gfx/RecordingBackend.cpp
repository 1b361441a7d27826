#include "platform/gfx/RecordingBackend.h"

namespace platform::gfx {

Caps RecordingBackend::GetCaps() const {
    Caps caps;
    caps.primitiveMiscCaps = PMISCCAPS_INDEPENDENTWRITEMASKS | PMISCCAPS_SEPARATEALPHABLEND;
    caps.numSimultaneousRTs = 4;
    caps.maxVertexBlendMatrices = 4;
    caps.vertexShaderVersion = 0xFFFE0300;
    caps.pixelShaderVersion = 0xFFFF0300;
    caps.maxVertexShaderConst = kVertexShaderFloatRegisters;
    caps.maxTextureWidth = 8192;
    caps.maxTextureHeight = 8192;
    return caps;
}

bool RecordingBackend::ReadPixels(TargetRef, uint32_t width, uint32_t height, std::vector<uint8_t>* out) {
    out->assign(size_t{width} * height * 4, 0);
    return true;
}

}  // namespace platform::gfx
