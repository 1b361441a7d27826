/*
 * Turns untyped creation requests into calls on the Direct3D 9 device and installs one function
 * per resource kind in the graphics device. Each function casts its argument record to the type
 * for its slot, translates engine flags and format indices into Direct3D values, and writes the
 * new interface through the result pointer. The plain variants may use the managed pool; the Ex
 * variants use the default pool with dynamic usage, because a Direct3D 9Ex device has no managed
 * pool. Since the casts are unchecked, the order of the table, the slot numbers and the record
 * types must stay in step.
 */
#include "engine/gfx/CDX9GraphicsDeviceCallbacks.h"

#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9GraphicsDeviceTables.h"
#include "engine/gfx/CDX9VertexStream.h"
#include "engine/gfx/IDX9Direct3D.h"

namespace plume {

namespace gfx = platform::gfx;

namespace {

// Direct3D 9 refuses dynamic usage in the managed pool, so the pool and the dynamic usage bits
// have to be derived from the same flag.
gfx::Pool PoolOf(bool dynamic) { return dynamic ? gfx::POOL_DEFAULT : gfx::POOL_MANAGED; }

// 1: vertex buffer.
gfx::HResult VertexBufferPlain(void* result, const void* args, uintptr_t) {
    const auto& a = *static_cast<const S_DX9_CB_VERTEX_BUFFER*>(args);
    const bool dynamic = dx9stream::IsDynamic(a.flags);
    // The two parts share no bits, so the sum works like an OR: dynamic with software processing
    // gives 0x208 + 0x10 = 0x218, the value the Ex variant uses.
    const uint32_t usage = (dynamic ? 0x208u : 0u) + (dx9stream::NeedsSoftware(a.flags) ? 0x10u : 0u);
    // The upper half of the flags goes through as the vertex format argument: flags 0x01120000
    // pass 0x0112.
    return a.device->CreateVertexBuffer(a.size, usage, a.flags >> 16, PoolOf(dynamic),
                                        static_cast<gfx::IVertexBuffer**>(result));
}

gfx::HResult VertexBufferEx(void* result, const void* args, uintptr_t) {
    const auto& a = *static_cast<const S_DX9_CB_VERTEX_BUFFER*>(args);
    // Dynamic usage is set here even for a stream whose flags are not dynamic, as a default-pool
    // buffer replaces the managed one.
    return a.device->CreateVertexBuffer(a.size, dx9stream::NeedsSoftware(a.flags) ? 0x218 : 0x208, a.flags >> 16,
                                        gfx::POOL_DEFAULT, static_cast<gfx::IVertexBuffer**>(result));
}

// 2: index buffer.
gfx::HResult IndexBufferPlain(void* result, const void* args, uintptr_t) {
    const auto& a = *static_cast<const S_DX9_CB_INDEX_BUFFER*>(args);
    const bool dynamic = dx9stream::IsDynamic(a.flags);
    // The usage is built as for vertex buffers: static with software processing gives 0x40 + 0x10
    // = 0x50, dynamic with it 0x258.
    const uint32_t usage = (dynamic ? 0x248u : 0x40u) + (dx9stream::NeedsSoftware(a.flags) ? 0x10u : 0u);
    return a.device->CreateIndexBuffer(a.size, usage, dx9tables::IndexFormatOf(a.indexKind), PoolOf(dynamic),
                                       static_cast<gfx::IIndexBuffer**>(result));
}

gfx::HResult IndexBufferEx(void* result, const void* args, uintptr_t) {
    const auto& a = *static_cast<const S_DX9_CB_INDEX_BUFFER*>(args);
    return a.device->CreateIndexBuffer(a.size, dx9stream::NeedsSoftware(a.flags) ? 0x258 : 0x248,
                                       dx9tables::IndexFormatOf(a.indexKind), gfx::POOL_DEFAULT,
                                       static_cast<gfx::IIndexBuffer**>(result));
}

// 3: render-target or depth surface.
gfx::HResult Surface(void* result, const void* args, uintptr_t) {
    const auto& a = *static_cast<const S_DX9_CB_SURFACE*>(args);
    const gfx::Format format = dx9tables::FormatOf(a.format);
    // An unmapped format index fails before Direct3D is called; -1 is negative and so counts as a
    // failed result.
    if (format == gfx::FMT_UNKNOWN)
        return -1;
    const auto multisample = static_cast<gfx::MultisampleType>(dx9tables::MultisampleOf(a.multisample));
    auto** out = static_cast<gfx::ISurface**>(result);
    // Depth formats need their own creation call. In that call the false argument means that the
    // depth contents are not discarded, in CreateRenderTarget that the surface is not lockable.
    if (dx9tables::IsDepthStencilFormat(a.format))
        return a.device->CreateDepthStencilSurface(a.width, a.height, format, multisample, 0, false, out);
    return a.device->CreateRenderTarget(a.width, a.height, format, multisample, 0, false, out);
}

// 4: texture.
gfx::HResult TexturePlain(void* result, const void* args, uintptr_t) {
    const auto& a = *static_cast<const S_DX9_CB_TEXTURE*>(args);
    // The managed pool keeps a system-memory copy, so these textures survive a device reset. A
    // level count of 0 asks for the whole mip chain.
    return a.device->CreateTexture(a.width, a.height, a.levels, 0, dx9tables::FormatOf(a.format), gfx::POOL_MANAGED,
                                   static_cast<gfx::ITexture**>(result));
}

gfx::HResult TextureEx(void* result, const void* args, uintptr_t) {
    const auto& a = *static_cast<const S_DX9_CB_TEXTURE*>(args);
    // Dynamic usage is what makes a default-pool texture lockable, so that its texels can be
    // written directly.
    return a.device->CreateTexture(a.width, a.height, a.levels, gfx::USAGE_DYNAMIC, dx9tables::FormatOf(a.format),
                                   gfx::POOL_DEFAULT, static_cast<gfx::ITexture**>(result));
}

// 5, 6 and 9: the graphics layer has no cube or volume textures, and nothing in this program makes them.
gfx::HResult NotAvailable(void*, const void*, uintptr_t) { return gfx::D3DERR_NOTAVAILABLE; }

// 7: render-target texture, after the render-target checks.
gfx::HResult RenderTargetTexture(void* result, const void* args, uintptr_t userData) {
    const auto& a = *static_cast<const S_DX9_CB_RENDER_TARGET_TEXTURE*>(args);
    // The user data is the device pointer that InstallDX9CreateCallbacks registered; the checks
    // below need its adapter, window settings and Direct3D object.
    auto* device = reinterpret_cast<CDX9GraphicsDevice*>(userData);
    const gfx::Format format = dx9tables::FormatOf(a.format);
    if (format == gfx::FMT_UNKNOWN)
        return -1;
    IDX9Direct3D* direct3D = device->GetDirect3D();
    const uint32_t adapter = device->GetAdapter();
    const uint32_t type = 1;
    // The multisample value only decides whether creation goes ahead; CreateTexture has no
    // parameter for it.
    if (gfx::Failed(direct3D->CheckDeviceMultiSampleType(adapter, type, format, device->CurrentWindowSettings().windowed != 0,
                                                         dx9tables::MultisampleOf(a.multisample))))
        return gfx::D3DERR_NOTAVAILABLE;
    gfx::DisplayMode mode;
    // CheckDeviceFormat judges a format relative to the adapter's display format, so the current
    // mode is fetched first.
    if (gfx::Failed(direct3D->GetAdapterDisplayMode(adapter, &mode)))
        return gfx::D3DERR_NOTAVAILABLE;
    const bool depth = dx9tables::IsDepthStencilFormat(a.format);
    uint32_t usage = depth ? gfx::USAGE_DEPTHSTENCIL : gfx::USAGE_RENDERTARGET;
    // The sRGB-write bit is a query flag for CheckDeviceFormat, not a creation usage, so it stays
    // out of the usage given to CreateTexture.
    const uint32_t checkUsage = usage | (a.colourSpace == 1 ? gfx::USAGE_QUERY_SRGBWRITE : 0);
    const gfx::HResult check = direct3D->CheckDeviceFormat(adapter, type, mode.format, checkUsage, gfx::RTYPE_TEXTURE, format);
    if (gfx::Failed(check))
        return check;
    return a.device->CreateTexture(a.width, a.height, a.levels, usage, format, gfx::POOL_DEFAULT,
                                   static_cast<gfx::ITexture**>(result));
}

// 8: 2-D quad vertex buffer.
gfx::HResult QuadVertexBufferPlain(void* result, const void* args, uintptr_t) {
    const auto& a = *static_cast<const S_DX9_CB_QUAD_VERTEX_BUFFER*>(args);
    // Kind 1 is the dynamic buffer; other values give a static one in the managed pool.
    const bool dynamic = a.kind == 1;
    return a.device->CreateVertexBuffer(a.vertexCount * CDX9GraphicsDevice::kVertexSize, dynamic ? 0x208 : 0, 0,
                                        PoolOf(dynamic), static_cast<gfx::IVertexBuffer**>(result));
}

gfx::HResult QuadVertexBufferEx(void* result, const void* args, uintptr_t) {
    const auto& a = *static_cast<const S_DX9_CB_QUAD_VERTEX_BUFFER*>(args);
    return a.device->CreateVertexBuffer(a.vertexCount * CDX9GraphicsDevice::kVertexSize, 0x208, 0, gfx::POOL_DEFAULT,
                                        static_cast<gfx::IVertexBuffer**>(result));
}

}  // namespace

// The device pointer is stored as plain user data with no reference taken.
void InstallDX9CreateCallbacks(CDX9GraphicsDevice* device, bool exMode) {
    const auto user = reinterpret_cast<uintptr_t>(device);
    // The position in this array is the slot number, so it must follow E_DX9_CREATE_CALLBACK. The
    // numbers in the comments above count from 1: callback 7, the render-target texture, is slot
    // 6.
    const FN_DX9_CREATE callbacks[DX9_CREATE_CALLBACK_COUNT] = {
        exMode ? VertexBufferEx : VertexBufferPlain,
        exMode ? IndexBufferEx : IndexBufferPlain,
        Surface,
        exMode ? TextureEx : TexturePlain,
        NotAvailable,
        NotAvailable,
        RenderTargetTexture,
        exMode ? QuadVertexBufferEx : QuadVertexBufferPlain,
        NotAvailable,
    };
    for (uint32_t i = 0; i < DX9_CREATE_CALLBACK_COUNT; ++i)
        device->SetCreateCallback(i, callbacks[i], user);
}

}  // namespace plume
