#pragma once
#include "platform/gfx/GfxResults.h"
#include "platform/gfx/GfxStructs.h"
#include "platform/gfx/IResource.h"
#include "platform/gfx/ISurface.h"

namespace platform::gfx {

// A two-dimensional texture with its mip levels. Any thread may lock a level: the texture keeps a CPU
// copy, and the device uploads it on its own thread after the unlock. A render-target texture locked
// for reading is first read back from the device. Row 0 is the top row (texture coordinate v = 0).
class ITexture : public IResource {
public:
    virtual uint32_t GetLevelCount() = 0;
    virtual HResult GetLevelDesc(uint32_t level, SurfaceDesc* desc) = 0;
    // The level's surface, with one more reference (on the texture).
    virtual HResult GetSurfaceLevel(uint32_t level, ISurface** surface) = 0;
    virtual HResult LockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags) = 0;
    virtual HResult UnlockRect(uint32_t level) = 0;
};

}  // namespace platform::gfx
