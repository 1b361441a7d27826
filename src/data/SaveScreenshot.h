#pragma once
#include "platform/gfx/GfxResults.h"

#include <cstdint>
#include <string>

namespace platform::gfx {
class IDevice;
}

// Writes what the device shows to a picture file (format 1, JPEG, is the one written) and returns the
// writer's result. Without wholeScreen the back buffer is taken. A copy of the whole screen (the front
// buffer) cannot be read back here: that is refused with D3DERR_INVALIDCALL.
platform::gfx::HResult SaveScreenshot(platform::gfx::IDevice* device, const std::string& path, bool wholeScreen,
                                      uint32_t format);
