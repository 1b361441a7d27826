#pragma once
#include "engine/gfx/CDX9DeviceObject.h"
#include "platform/gfx/ISurface.h"

#include <cstdint>

namespace plume {

// {width, height, x, y}, as SetViewport takes it.
struct S_DX9_VIEWPORT_RECT {
    int32_t width;
    int32_t height;
    int32_t x;
    int32_t y;
};

// A render-target or depth-stencil surface: a back buffer, the default depth surface, a listed surface
// or one level of a render-target texture. Its viewport and scissor rectangle are sent when the surface
// becomes the device's current surface.
class CDX9Surface final : public CDX9DeviceObject {
public:
    CDX9Surface(CDX9GraphicsDevice* device, bool ownedByTexture) : CDX9DeviceObject(device), m_ownedByTexture(ownedByTexture) {}

    void Destroy() override;

    // viewport := (x, y, width, height); the scissor rectangle the same, marked changed.
    void SetViewport(const S_DX9_VIEWPORT_RECT* rect);

    platform::gfx::ISurface* GetD3DSurface() const { return m_surface; }
    uint32_t GetFormat() const { return m_format; }
    uint32_t GetMultisample() const { return m_multisample; }
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    uint8_t GetColourSpace() const { return m_colourSpace; }
    bool IsListed() const { return m_inList != 0; }
    bool IsOwnedByTexture() const { return m_ownedByTexture != 0; }
    int32_t ViewportX() const { return m_viewport[0]; }
    int32_t ViewportY() const { return m_viewport[1]; }
    int32_t ViewportWidth() const { return m_viewport[2]; }
    int32_t ViewportHeight() const { return m_viewport[3]; }

private:
    friend class CDX9GraphicsDevice;
    friend class CDX9Texture;

    // Takes the graphics-layer surface and sets the size from it, viewport and scissor to the whole.
    void Initialise(platform::gfx::ISurface* surface, uint32_t format, uint32_t multisample, uint8_t colourSpace,
                    uint32_t width, uint32_t height);
    void ResetViewport();

    platform::gfx::ISurface* m_surface = nullptr;
    CDX9Surface* m_next = nullptr;
    uint32_t m_format = 0;
    uint32_t m_multisample = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint8_t m_inList = 0;
    uint8_t m_ownedByTexture = 0;
    uint8_t m_colourSpace = 0;
    uint8_t m_scissorChanged = 0;
    int32_t m_viewport[4] = {};  // x, y, width, height
    int32_t m_scissor[4] = {};
};

}  // namespace plume
