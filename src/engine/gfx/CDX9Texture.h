#pragma once
#include "engine/gfx/CDX9DeviceObject.h"
#include "engine/gfx/S_DX9_TEX_BINDING.h"

#include <cstdint>

namespace plume {

class CDX9Surface;

// A texture and how it is sampled. Render-target textures sit in the device's list (their graphics-layer
// objects are rebuilt after a reset) and own one surface per level, made in the same block.
class CDX9Texture final : public CDX9DeviceObject {
public:
    CDX9Texture(CDX9GraphicsDevice* device, platform::gfx::ITexture* texture, uint32_t width, uint32_t height,
                uint32_t levels, uint32_t format);

    void Destroy() override;

    // Locks a level (kind 0 read, 1 write, 2 read-write). The row pitch in bytes, or 0 with *bits null
    // when the texture has no graphics-layer object or the lock fails.
    int32_t Lock(void** bits, uint32_t level, uint32_t lockKind);
    void Unlock(uint32_t level);
    // The level's surface (render-target textures), else null.
    CDX9Surface* GetLevelDesc(uint32_t level) const;
    void SetSamplerModes(uint32_t magnification, uint32_t minification, uint32_t mipFilter);

    S_DX9_TEX_BINDING& Binding() { return m_binding; }
    const S_DX9_TEX_BINDING& Binding() const { return m_binding; }
    bool IsListed() const { return m_inList != 0; }
    uint32_t GetLevelCount() const { return m_binding.LevelCount(); }

private:
    friend class CDX9GraphicsDevice;

    S_DX9_TEX_BINDING m_binding{};
    uint8_t m_inList = 0;
    CDX9Texture* m_next = nullptr;
    CDX9Surface* m_levels = nullptr;  // render-target textures: one per level, in the same block
};

}  // namespace plume
