/*
 * Decides from the format table whether a format suits a usage.
 */
#include "engine/gfx/IDX9Direct3D.h"

#include "platform/gfx/FormatInfo.h"

namespace plume {

namespace gfx = platform::gfx;

gfx::HResult CheckLayerFormat(uint32_t usage, gfx::Format format) {
    const gfx::FormatInfo info = gfx::FormatInfo::Of(format);
    if (!info.known)
        return gfx::D3DERR_NOTAVAILABLE;
    // Tested first, so a request with both usage bits is judged as depth-stencil alone. Plain
    // textures, at the end, may have any known format except a depth-stencil one.
    if ((usage & gfx::USAGE_DEPTHSTENCIL) != 0)
        return info.depthStencil ? gfx::D3D_OK : gfx::D3DERR_NOTAVAILABLE;
    if ((usage & gfx::USAGE_RENDERTARGET) != 0)
        return format == gfx::FMT_A8R8G8B8 || format == gfx::FMT_X8R8G8B8 ? gfx::D3D_OK : gfx::D3DERR_NOTAVAILABLE;
    return info.depthStencil ? gfx::D3DERR_NOTAVAILABLE : gfx::D3D_OK;
}

}  // namespace plume
