/*
 * Sets up the sampling record of a texture and gives access to its levels. The constructor packs
 * address modes, filters, size, format and level count into the binding, and the other methods
 * read or alter that one record. Locking goes straight to the graphics-layer object, while
 * destruction is handed to the device.
 */
#include "engine/gfx/CDX9Texture.h"

#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9Surface.h"
#include "platform/gfx/GfxConstants.h"

#include <algorithm>

namespace plume {

namespace gfx = platform::gfx;

CDX9Texture::CDX9Texture(CDX9GraphicsDevice* device, gfx::ITexture* texture, uint32_t width, uint32_t height,
                         uint32_t levels, uint32_t format)
    : CDX9DeviceObject(device) {
    m_binding.texture = texture;
    m_binding.address = 1 | (1 << 4);  // U and V clamp
    const uint32_t mip = levels > 1 ? 2 : 0;
    m_binding.filters = static_cast<uint16_t>(1 | (1 << 4) | (mip << 8));
    m_binding.width = static_cast<uint16_t>(width);
    m_binding.height = static_cast<uint16_t>(height);
    m_binding.depth = 1;
    // The level count has five bits (11-15), hence the cap of 31. Nine levels with format index
    // 0x15 give 0x4800 | 0x15 = 0x4815; bits 8-10 stay 0, which marks a 2-D texture.
    m_binding.shape = static_cast<uint16_t>((format & 0xFF) | (std::min(levels, 31u) << 11));
}

void CDX9Texture::Destroy() { m_device->DestroyTexture(this); }

int32_t CDX9Texture::Lock(void** bits, uint32_t level, uint32_t lockKind) {
    *bits = nullptr;
    if (m_binding.texture == nullptr)
        return 0;
    uint32_t flags = 0;
    if (lockKind == 0)
        flags = gfx::LOCK_READONLY;
    else if (lockKind == 1 && m_inList != 0)
        flags = gfx::LOCK_NOOVERWRITE;
    gfx::LockedRect locked;
    if (gfx::Failed(m_binding.texture->LockRect(level, &locked, nullptr, flags)) || locked.pitch <= 0)
        return 0;
    *bits = locked.bits;
    return locked.pitch;
}

void CDX9Texture::Unlock(uint32_t level) {
    if (m_binding.texture != nullptr)
        m_binding.texture->UnlockRect(level);
}

CDX9Surface* CDX9Texture::GetLevelDesc(uint32_t level) const {
    if (m_levels == nullptr || level >= GetLevelCount())
        return nullptr;
    return &m_levels[level];
}

void CDX9Texture::SetSamplerModes(uint32_t magnification, uint32_t minification, uint32_t mipFilter) {
    // The mask keeps bits 12-15, so only the three filter fields change.
    m_binding.filters = static_cast<uint16_t>((m_binding.filters & 0xF000u) | (magnification & 0xF) |
                                              ((minification & 0xF) << 4) | ((mipFilter & 0xF) << 8));
}

}  // namespace plume
