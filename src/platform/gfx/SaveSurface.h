#pragma once
#include "platform/gfx/GfxResults.h"

#include <string>

namespace platform::gfx {

class IDevice;
class ISurface;

enum ImageFileFormat : uint32_t { IFF_BMP = 0, IFF_JPG = 1, IFF_PNG = 3 };

// Saves a surface (the back buffer, a render target or a system-memory surface) as a picture file
// (D3DXSaveSurfaceToFile). Only JPEG is written; other formats give D3DERR_INVALIDCALL.
HResult SaveSurfaceToFile(const std::string& path, ImageFileFormat format, IDevice* device, ISurface* surface);

}  // namespace platform::gfx
