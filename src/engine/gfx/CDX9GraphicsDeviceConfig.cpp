#include "engine/gfx/CDX9GraphicsDeviceConfig.h"

#include "platform/gfx/GfxConstants.h"

#include <algorithm>

namespace plume {

S_DX9_PRESENT_CONFIG NormalisePresentConfig(const S_DX9_PRESENT_CONFIG& config, uint32_t swapEffect) {
    S_DX9_PRESENT_CONFIG c = config;
    if (c.backBufferCount < 1)
        c.backBufferCount = 2;
    if (swapEffect == platform::gfx::SWAPEFFECT_COPY)
        c.backBufferCount = 1;
    if (c.backBufferFormat != 1 && c.backBufferFormat != 33)
        c.backBufferFormat = 1;
    c.depthFormat = 5;
    // Intervals beyond 4 would shift past the defined values (and past 31 bits): they mean "every
    // fourth refresh", the slowest one there is. Negative values mean immediate, like 0.
    c.presentInterval = std::clamp(c.presentInterval, 0, 4);
    c.reserved0 = 9;
    c.depthWidth = std::max(c.depthWidth, c.width);
    c.depthHeight = std::max(c.depthHeight, c.height);
    return c;
}

uint32_t PresentationIntervalOf(int32_t value) {
    if (value <= 0)
        return platform::gfx::PRESENT_INTERVAL_IMMEDIATE;
    return 1u << (std::min(value, 4) - 1);
}

}  // namespace plume
