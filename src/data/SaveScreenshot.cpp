/*
 * Saves the device's back buffer to a picture file and passes on the first failure met.
 */
#include "data/SaveScreenshot.h"

#include "platform/gfx/IDevice.h"
#include "platform/gfx/SaveSurface.h"

using namespace platform::gfx;

HResult SaveScreenshot(IDevice* device, const std::string& path, bool wholeScreen, uint32_t format) {
    if (device == nullptr || wholeScreen)
        return D3DERR_INVALIDCALL;
    ISurface* back = nullptr;
    const HResult got = device->GetBackBuffer(0, 0, &back);
    if (Failed(got))
        return got;
    const HResult result = SaveSurfaceToFile(path, static_cast<ImageFileFormat>(format), device, back);
    // GetBackBuffer hands over a reference, given back whether or not the writing succeeded.
    back->Release();
    return result;
}
