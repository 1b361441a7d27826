#pragma once
#include "platform/gfx/IRenderBackend.h"
#include "platform/gfx/ISurface.h"

namespace platform::gfx {

// What the device needs to know of any of its surfaces: where it lives on the backend and what it is.
class SurfaceBase : public ISurface {
public:
    enum class Kind { BackBuffer, RenderTarget, DepthStencil, SystemMemory, TextureLevel };

    virtual Kind GetKind() const = 0;
    virtual TargetRef Target() const = 0;
    virtual uint32_t Width() const = 0;
    virtual uint32_t Height() const = 0;
    virtual Format GetFormat() const = 0;
    // System-memory surfaces: their pixels (B, G, R, A rows, top first).
    virtual std::vector<uint8_t>* Pixels() { return nullptr; }
};

}  // namespace platform::gfx
