/*
 * Keeps a surface's size, viewport and scissor rectangle for the device to send later. Setting the
 * viewport also resets the scissor rectangle to the same area.
 */
#include "engine/gfx/CDX9Surface.h"

#include "engine/gfx/CDX9GraphicsDevice.h"

namespace plume {

void CDX9Surface::Destroy() { m_device->DestroySurface(this); }

void CDX9Surface::SetViewport(const S_DX9_VIEWPORT_RECT* rect) {
    m_viewport[0] = rect->x;
    m_viewport[1] = rect->y;
    m_viewport[2] = rect->width;
    m_viewport[3] = rect->height;
    for (int i = 0; i < 4; ++i)
        m_scissor[i] = m_viewport[i];
    m_scissorChanged = 1;
}

void CDX9Surface::Initialise(platform::gfx::ISurface* surface, uint32_t format, uint32_t multisample,
                             uint8_t colourSpace, uint32_t width, uint32_t height) {
    m_surface = surface;
    m_format = format;
    m_multisample = multisample;
    m_colourSpace = colourSpace;
    m_width = width;
    m_height = height;
    ResetViewport();
}

void CDX9Surface::ResetViewport() {
    // The struct starts with width and height, while m_viewport starts with x and y; SetViewport
    // does the reordering.
    const S_DX9_VIEWPORT_RECT whole{static_cast<int32_t>(m_width), static_cast<int32_t>(m_height), 0, 0};
    SetViewport(&whole);
}

}  // namespace plume
