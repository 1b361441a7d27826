#pragma once
#include "platform/gfx/GfxConstants.h"
#include "platform/gfx/GfxStructs.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::gfx {

struct ShaderCode;

// Names a drawable image on the backend: a surface object, or one level of a texture.
struct TargetRef {
    uint32_t id = 0;  // 0: none
    uint32_t level = 0;
    friend bool operator==(const TargetRef&, const TargetRef&) = default;
};

struct TextureSpec {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t levels = 1;
    Format format = FMT_UNKNOWN;
    bool renderTarget = false;
};

struct SurfaceSpec {
    enum class Kind { BackBuffer, RenderTarget, DepthStencil };
    Kind kind = Kind::RenderTarget;
    uint32_t width = 0;
    uint32_t height = 0;
    Format format = FMT_UNKNOWN;
};

using ElementList = std::vector<VertexElement>;

// What the device asks of the drawing side. The device validates every call and keeps the objects;
// the backend only mirrors GPU objects (named by ids the device hands out) and the drawing state.
// Calls come one at a time (the device serialises them); results that need the GPU (Present,
// ReadPixels) are synchronous, everything else may run later, in order.
class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;

    virtual Caps GetCaps() const = 0;
    virtual bool SupportsTextureFormat(Format format, bool renderTarget) const = 0;

    virtual void CreateTexture(uint32_t id, const TextureSpec& spec) = 0;
    virtual void CreateSurface(uint32_t id, const SurfaceSpec& spec) = 0;
    virtual void CreateBuffer(uint32_t id, uint32_t size) = 0;
    virtual void CreateShader(uint32_t id, std::shared_ptr<const ShaderCode> code) = 0;
    virtual void DestroyObject(uint32_t id) = 0;

    virtual void UploadTextureLevel(uint32_t id, uint32_t level, std::vector<uint8_t> data) = 0;
    virtual void UploadBuffer(uint32_t id, uint32_t offset, std::vector<uint8_t> data, bool discard) = 0;
    // Reads a colour image as rows of B, G, R, A bytes, top row first.
    virtual bool ReadPixels(TargetRef target, uint32_t width, uint32_t height, std::vector<uint8_t>* out) = 0;
    // Rectangles are checked by the device: inside their targets, not empty.
    virtual void CopyTarget(TargetRef source, const Rect& sourceRect, TargetRef destination, const Rect& destRect,
                            bool linear) = 0;

    virtual void SetRenderTarget(uint32_t index, TargetRef target, uint32_t width, uint32_t height) = 0;
    virtual void SetDepthStencil(TargetRef target) = 0;
    virtual void SetViewport(const Viewport& viewport) = 0;
    virtual void SetScissorRect(const Rect& rect) = 0;
    virtual void SetRenderState(RenderState state, uint32_t value) = 0;
    virtual void SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value) = 0;
    virtual void SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) = 0;
    virtual void SetTexture(uint32_t stage, uint32_t textureId) = 0;
    virtual void SetStreamSource(uint32_t stream, uint32_t bufferId, uint32_t offset, uint32_t stride) = 0;
    virtual void SetIndices(uint32_t bufferId, Format format) = 0;
    virtual void SetVertexDeclaration(std::shared_ptr<const ElementList> elements) = 0;
    virtual void SetVertexShader(uint32_t shaderId) = 0;
    virtual void SetPixelShader(uint32_t shaderId) = 0;
    enum class ConstantKind { Float, Int, Bool };
    virtual void SetShaderConstants(bool pixel, ConstantKind kind, uint32_t start, std::vector<uint32_t> words) = 0;
    virtual void SetTransform(TransformState state, const Matrix& matrix) = 0;

    virtual void Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil) = 0;
    virtual void DrawIndexed(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                             uint32_t startIndex, uint32_t primitiveCount) = 0;
    // Shows back buffer `backBufferId`; false when the window could not be updated.
    virtual bool Present(uint32_t backBufferId, uint32_t width, uint32_t height) = 0;
    // PRESENT_INTERVAL_IMMEDIATE presents at once; other values wait for the display's refresh.
    virtual void SetPresentInterval(uint32_t interval) = 0;
    // Waits until everything sent so far has run.
    virtual void Finish() = 0;
};

}  // namespace platform::gfx
