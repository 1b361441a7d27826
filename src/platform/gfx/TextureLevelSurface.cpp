/*
 * Presents one texture level as a surface by forwarding each call to the owning texture with the
 * stored level number. It keeps no pixels, lock state or count, so locking through the surface and
 * through the texture exclude each other.
 */
#include "platform/gfx/TextureLevelSurface.h"

#include "platform/gfx/Texture.h"

namespace platform::gfx {

uint32_t TextureLevelSurface::AddRef() { return m_texture.AddRef(); }
// The last release can end the texture and this object with it, so the surface must not be used
// afterwards.
uint32_t TextureLevelSurface::Release() { return m_texture.Release(); }
HResult TextureLevelSurface::GetDesc(SurfaceDesc* desc) { return m_texture.GetLevelDesc(m_level, desc); }
HResult TextureLevelSurface::LockRect(LockedRect* locked, const Rect* rect, uint32_t flags) {
    return m_texture.LockRect(m_level, locked, rect, flags);
}
HResult TextureLevelSurface::UnlockRect() { return m_texture.UnlockRect(m_level); }
TargetRef TextureLevelSurface::Target() const { return TargetRef{m_texture.Id(), m_level}; }
uint32_t TextureLevelSurface::Width() const { return m_texture.Width(m_level); }
uint32_t TextureLevelSurface::Height() const { return m_texture.Height(m_level); }
Format TextureLevelSurface::GetFormat() const { return m_texture.GetFormat(); }
bool TextureLevelSurface::IsRenderTarget() const { return m_texture.IsRenderTarget(); }

}  // namespace platform::gfx
