#pragma once
#include "platform/gfx/GfxResults.h"
#include "platform/gfx/GfxStructs.h"
#include "platform/gfx/IResource.h"

namespace platform::gfx {

// A two-dimensional image: a back buffer, a render target, a depth-stencil surface, an offscreen
// surface in system memory, or one level of a texture (which shares the texture's reference count).
// Only system-memory surfaces and texture levels can be locked. Row 0 is the top row.
class ISurface : public IResource {
public:
    virtual HResult GetDesc(SurfaceDesc* desc) = 0;
    virtual HResult LockRect(LockedRect* locked, const Rect* rect, uint32_t flags) = 0;
    virtual HResult UnlockRect() = 0;
};

}  // namespace platform::gfx
