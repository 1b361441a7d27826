/*
 * Gets the surface's pixels into lockable system memory, then passes them to the JPEG writer. A
 * render target is copied there through the device first, while a system-memory surface is used
 * directly.
 */
#include "platform/gfx/SaveSurface.h"

#include "platform/gfx/IDevice.h"
#include "platform/gfx/JpegWriter.h"

namespace platform::gfx {

HResult SaveSurfaceToFile(const std::string& path, ImageFileFormat format, IDevice* device, ISurface* surface) {
    if (format != IFF_JPG || !device || !surface || path.empty()) return D3DERR_INVALIDCALL;
    SurfaceDesc desc;
    if (Failed(surface->GetDesc(&desc))) return D3DERR_INVALIDCALL;
    if (desc.format != FMT_A8R8G8B8 && desc.format != FMT_X8R8G8B8) return D3DERR_INVALIDCALL;

    ISurface* copy = nullptr;
    if (desc.pool == POOL_SYSTEMMEM) {
        copy = surface;
        // The extra reference lets both branches end with the same Release, leaving the caller's
        // own reference intact.
        copy->AddRef();
    } else {
        HResult result = device->CreateOffscreenPlainSurface(desc.width, desc.height, desc.format, POOL_SYSTEMMEM, &copy);
        if (Failed(result)) return result;
        result = device->GetRenderTargetData(surface, copy);
        if (Failed(result)) {
            copy->Release();
            return result;
        }
    }
    LockedRect locked;
    HResult result = copy->LockRect(&locked, nullptr, LOCK_READONLY);
    if (Succeeded(result)) {
        const bool written = JpegWriter::WriteBgra(path, static_cast<const uint8_t*>(locked.bits), desc.width, desc.height,
                                                   static_cast<uint32_t>(locked.pitch));
        copy->UnlockRect();
        // A failed write becomes E_FAIL; when the lock fails, its own code is returned instead.
        result = written ? D3D_OK : E_FAIL;
    }
    copy->Release();
    return result;
}

}  // namespace platform::gfx
