#pragma once
#include "platform/gfx/GfxConstants.h"
#include "platform/gfx/GfxStructs.h"

namespace platform::gfx {

// What every device of this layer offers: four simultaneous render targets with independent write
// masks, separate alpha blending, shader model 3.0 programs, textures up to 8192 texels.
Caps StandardCaps();

// Whether a format can be made for a use (USAGE_RENDERTARGET, USAGE_DEPTHSTENCIL or plain texture)
// and a resource type; compressedTextures tells whether DXT textures are available.
bool IsFormatSupported(Format format, uint32_t usage, ResourceType type, bool compressedTextures);

}  // namespace platform::gfx
