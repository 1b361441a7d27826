/*
 * Supplies the standard capabilities and the zero-filled pixel reads.
 */
#include "platform/gfx/RecordingBackend.h"

#include "platform/gfx/DeviceCaps.h"

namespace platform::gfx {

Caps RecordingBackend::GetCaps() const { return StandardCaps(); }

bool RecordingBackend::ReadPixels(TargetRef, uint32_t width, uint32_t height, std::vector<uint8_t>* out) {
    // Four bytes per pixel: 2 by 3 gives 24.
    out->assign(size_t{width} * height * 4, 0);
    return true;
}

}  // namespace platform::gfx
