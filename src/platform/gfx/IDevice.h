#pragma once
#include "platform/gfx/GfxResults.h"
#include "platform/gfx/GfxStructs.h"
#include "platform/gfx/IIndexBuffer.h"
#include "platform/gfx/IPixelShader.h"
#include "platform/gfx/IResource.h"
#include "platform/gfx/ISurface.h"
#include "platform/gfx/ITexture.h"
#include "platform/gfx/IVertexBuffer.h"
#include "platform/gfx/IVertexDeclaration.h"
#include "platform/gfx/IVertexShader.h"

#include <cstddef>

namespace platform::gfx {

// The graphics device, shaped like a Direct3D 9 device with the conventions of one: pixel centres at
// integer coordinates, clip-space depth 0..1, row 0 at the top of every image, D3DCOLOR vertex colours
// (a 32-bit 0xAARRGGBB word, bytes B, G, R, A in memory). Safe to call from several threads, like a
// multithreaded device: calls are serialised; resource creation and locking may come from any thread.
// The only draw call is DrawIndexedPrimitive.
//
// Loss: a device can be lost (SimulateDeviceLoss). Present then answers D3DERR_DEVICELOST and
// TestCooperativeLevel D3DERR_DEVICENOTRESET until Reset succeeds. Reset fails with
// D3DERR_INVALIDCALL while any default-pool resource (render targets, depth surfaces, dynamic
// buffers, back-buffer references) is still held, as the engine releases them first.
class IDevice : public IResource {
public:
    virtual HResult TestCooperativeLevel() = 0;
    virtual HResult Reset(PresentParameters* parameters) = 0;
    // A null source rectangle presents the whole back buffer.
    virtual HResult Present(const Rect* source, const Rect* dest, void* windowOverride) = 0;
    virtual HResult GetBackBuffer(uint32_t swapChain, uint32_t index, ISurface** surface) = 0;
    virtual HResult GetDisplayMode(uint32_t swapChain, DisplayMode* mode) = 0;
    virtual HResult GetDeviceCaps(Caps* caps) = 0;
    virtual HResult SetDialogBoxMode(bool enable) = 0;

    virtual HResult BeginScene() = 0;
    virtual HResult EndScene() = 0;
    // Clears the viewport (and the scissor rectangle while scissoring) of the bound targets.
    virtual HResult Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t colour, float z,
                          uint32_t stencil) = 0;

    virtual HResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                                  Pool pool, ITexture** texture) = 0;
    virtual HResult CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                       IVertexBuffer** buffer) = 0;
    virtual HResult CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                                      IIndexBuffer** buffer) = 0;
    virtual HResult CreateRenderTarget(uint32_t width, uint32_t height, Format format, MultisampleType multisample,
                                       uint32_t quality, bool lockable, ISurface** surface) = 0;
    virtual HResult CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format,
                                              MultisampleType multisample, uint32_t quality, bool discard,
                                              ISurface** surface) = 0;
    virtual HResult CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool,
                                                ISurface** surface) = 0;
    // Copies a render target (or back buffer) into a system-memory surface of the same size and format.
    virtual HResult GetRenderTargetData(ISurface* renderTarget, ISurface* destination) = 0;
    // Copies a rectangle of a render target (or back buffer) into a rectangle of another, scaled with
    // `filter` where the sizes differ; null rectangles mean the whole surface. Neither the render states
    // nor the scissor rectangle apply.
    virtual HResult StretchRect(ISurface* source, const Rect* sourceRect, ISurface* destination, const Rect* destRect,
                                TextureFilter filter) = 0;
    virtual HResult CreateVertexDeclaration(const VertexElement* elements, IVertexDeclaration** declaration) = 0;
    // Bytecode is checked (it must parse as a program of the right kind); bad bytecode gives
    // D3DERR_INVALIDCALL and no object.
    virtual HResult CreateVertexShader(const void* bytecode, size_t size, IVertexShader** shader) = 0;
    virtual HResult CreatePixelShader(const void* bytecode, size_t size, IPixelShader** shader) = 0;

    virtual HResult SetRenderTarget(uint32_t index, ISurface* surface) = 0;
    virtual HResult GetRenderTarget(uint32_t index, ISurface** surface) = 0;
    virtual HResult SetDepthStencilSurface(ISurface* surface) = 0;
    virtual HResult SetViewport(const Viewport* viewport) = 0;
    virtual HResult GetViewport(Viewport* viewport) = 0;
    virtual HResult SetScissorRect(const Rect* rect) = 0;
    virtual HResult SetRenderState(RenderState state, uint32_t value) = 0;
    virtual HResult GetRenderState(RenderState state, uint32_t* value) = 0;
    virtual HResult SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value) = 0;
    virtual HResult SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) = 0;
    virtual HResult SetTexture(uint32_t stage, ITexture* texture) = 0;
    virtual HResult SetStreamSource(uint32_t stream, IVertexBuffer* buffer, uint32_t offset, uint32_t stride) = 0;
    virtual HResult SetIndices(IIndexBuffer* buffer) = 0;
    virtual HResult SetVertexDeclaration(IVertexDeclaration* declaration) = 0;
    virtual HResult SetVertexShader(IVertexShader* shader) = 0;
    virtual HResult SetPixelShader(IPixelShader* shader) = 0;
    virtual HResult SetVertexShaderConstantF(uint32_t start, const float* data, uint32_t vector4Count) = 0;
    virtual HResult SetVertexShaderConstantI(uint32_t start, const int32_t* data, uint32_t vector4Count) = 0;
    virtual HResult SetVertexShaderConstantB(uint32_t start, const int32_t* data, uint32_t count) = 0;
    virtual HResult SetPixelShaderConstantF(uint32_t start, const float* data, uint32_t vector4Count) = 0;
    virtual HResult SetPixelShaderConstantI(uint32_t start, const int32_t* data, uint32_t vector4Count) = 0;
    virtual HResult SetPixelShaderConstantB(uint32_t start, const int32_t* data, uint32_t count) = 0;
    virtual HResult SetTransform(TransformState state, const Matrix* matrix) = 0;
    virtual HResult SetClipPlane(uint32_t index, const float* plane) = 0;
    virtual HResult SetSoftwareVertexProcessing(bool software) = 0;

    virtual HResult DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex,
                                         uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount) = 0;

    // Test hook: the device counts as lost from now on, as after a lost full-screen focus.
    virtual void SimulateDeviceLoss() = 0;
};

}  // namespace platform::gfx
