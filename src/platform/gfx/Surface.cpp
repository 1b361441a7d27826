/*
 * Implements a standalone surface whose behaviour follows from the kind given at construction.
 * System-memory surfaces own a zero-filled pixel buffer that can be locked, one lock at a time;
 * the other kinds refer to a backend object by id and refuse locks. The host is told when counted
 * surfaces come and go.
 */
#include "platform/gfx/Surface.h"

#include "platform/gfx/FormatInfo.h"

namespace platform::gfx {

Surface::Surface(std::shared_ptr<HostLink> host, Kind kind, uint32_t id, uint32_t width, uint32_t height, Format format)
    : m_host(std::move(host)), m_kind(kind), m_id(id), m_width(width), m_height(height), m_format(format) {
    if (m_kind == Kind::SystemMemory) m_pixels.assign(FormatInfo::Of(format).ImageBytes(width, height), 0);
    // Only render targets and depth-stencil surfaces are counted; a back buffer is not, although
    // GetDesc reports the default pool for it.
    if (m_kind == Kind::RenderTarget || m_kind == Kind::DepthStencil) Host()->TrackDefaultPool(+1);
}

Surface::~Surface() {
    // Must test the same kinds as the constructor, or the host's count drifts.
    if (m_kind == Kind::RenderTarget || m_kind == Kind::DepthStencil) Host()->TrackDefaultPool(-1);
    // An id of 0 means there is no backend object to destroy.
    if (m_id != 0) Host()->DestroyBackendObject(m_id);
}

HResult Surface::GetDesc(SurfaceDesc* desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = SurfaceDesc{};
    desc->format = m_format;
    desc->type = RTYPE_SURFACE;
    desc->width = m_width;
    desc->height = m_height;
    desc->pool = m_kind == Kind::SystemMemory ? POOL_SYSTEMMEM : POOL_DEFAULT;
    desc->usage = m_kind == Kind::DepthStencil ? USAGE_DEPTHSTENCIL
                  : (m_kind == Kind::RenderTarget || m_kind == Kind::BackBuffer) ? USAGE_RENDERTARGET
                                                                                  : 0;
    return D3D_OK;
}

HResult Surface::LockRect(LockedRect* locked, const Rect* rect, uint32_t) {
    // A second lock is refused until UnlockRect clears the flag. The flags argument is ignored.
    if (!locked || m_kind != Kind::SystemMemory || m_locked) return D3DERR_INVALIDCALL;
    const FormatInfo info = FormatInfo::Of(m_format);
    size_t offset = 0;
    if (rect) {
        // Right and bottom are exclusive: on a surface 64 wide, right may be 64 but not 65. Empty
        // and inverted rectangles are refused.
        if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<int32_t>(m_width) ||
            rect->bottom > static_cast<int32_t>(m_height) || rect->left >= rect->right || rect->top >= rect->bottom)
            return D3DERR_INVALIDCALL;
        offset = size_t{static_cast<uint32_t>(rect->top)} * info.Pitch(m_width) + size_t{static_cast<uint32_t>(rect->left)} * info.bytesPerUnit;
    }
    // The pitch is that of a full surface row even when only a rectangle is locked, so the caller
    // steps between rows with it.
    locked->pitch = static_cast<int32_t>(info.Pitch(m_width));
    locked->bits = m_pixels.data() + offset;
    m_locked = true;
    return D3D_OK;
}

HResult Surface::UnlockRect() {
    if (!m_locked) return D3DERR_INVALIDCALL;
    m_locked = false;
    return D3D_OK;
}

}  // namespace platform::gfx
