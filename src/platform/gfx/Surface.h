/*
 * Declares a reference-counted surface that answers the device's questions from values fixed at
 * construction. Only the pixels and the lock flag change afterwards, and the host is reached
 * through a shared link.
 */
#pragma once
#include "platform/gfx/HostLink.h"

#include <memory>
#include "platform/gfx/RefCounted.h"
#include "platform/gfx/SurfaceBase.h"

#include <vector>

namespace platform::gfx {

// A surface of its own: back buffer, render target, depth-stencil surface (on the backend) or an
// offscreen surface in system memory (lockable).
class Surface final : public RefCounted<SurfaceBase> {
public:
    Surface(std::shared_ptr<HostLink> host, Kind kind, uint32_t id, uint32_t width, uint32_t height, Format format);

    HResult GetDesc(SurfaceDesc* desc) override;
    HResult LockRect(LockedRect* locked, const Rect* rect, uint32_t flags) override;
    HResult UnlockRect() override;

    Kind GetKind() const override { return m_kind; }
    // A standalone surface has just one level, so the level part is 0.
    TargetRef Target() const override { return TargetRef{m_id, 0}; }
    uint32_t Width() const override { return m_width; }
    uint32_t Height() const override { return m_height; }
    Format GetFormat() const override { return m_format; }
    // Null for backend kinds, so callers must check before using the pixels.
    std::vector<uint8_t>* Pixels() override { return m_kind == Kind::SystemMemory ? &m_pixels : nullptr; }

private:
    // Private, so outside code cannot delete a surface directly or put one on the stack.
    ~Surface() override;

    IResourceHost* Host() const { return m_host->Get(); }

    std::shared_ptr<HostLink> m_host;
    const Kind m_kind;
    const uint32_t m_id;
    const uint32_t m_width;
    const uint32_t m_height;
    const Format m_format;
    std::vector<uint8_t> m_pixels;
    // Set by LockRect and cleared by UnlockRect.
    bool m_locked = false;
};

}  // namespace platform::gfx
