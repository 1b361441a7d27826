/*
 * Declares the caller's side of the GL thread. A caller names textures, surfaces, buffers and
 * shaders by ids it passes in itself and then refers to them in state calls and draws. Since
 * commands run in call order, creation has to come before the first use and destruction after the
 * last. The object owns its GlThread and is obtained through Create, which gives a backend with a
 * started thread or null.
 */
#pragma once
#include "platform/gfx/GlThread.h"
#include "platform/gfx/IRenderBackend.h"

#include <memory>

// A forward declaration is enough for a pointer, so no SDL header is needed here.
struct SDL_Window;

namespace platform::gfx {

// The OpenGL backend: every call becomes a command for the GL thread, in order; Present and
// ReadPixels wait for their result.
class GlBackend final : public IRenderBackend {
public:
    // Null when the GL thread cannot be started. Waits for that thread once, to ask about
    // compressed formats.
    static std::unique_ptr<GlBackend> Create(SDL_Window* window, std::string* error);

    Caps GetCaps() const override;
    bool SupportsTextureFormat(Format format, bool renderTarget) const override;
    void CreateTexture(uint32_t id, const TextureSpec& spec) override;
    void CreateSurface(uint32_t id, const SurfaceSpec& spec) override;
    void CreateBuffer(uint32_t id, uint32_t size) override;
    void CreateShader(uint32_t id, std::shared_ptr<const ShaderCode> code) override;
    void DestroyObject(uint32_t id) override;
    // Takes the bytes by value, so a caller can move them in and give them up without a copy.
    void UploadTextureLevel(uint32_t id, uint32_t level, std::vector<uint8_t> data) override;
    void UploadBuffer(uint32_t id, uint32_t offset, std::vector<uint8_t> data, bool discard) override;
    // False unless the renderer reports success; `out` need not outlive the call.
    bool ReadPixels(TargetRef target, uint32_t width, uint32_t height, std::vector<uint8_t>* out) override;
    void CopyTarget(TargetRef source, const Rect& sourceRect, TargetRef destination, const Rect& destRect,
                    bool linear) override;
    void SetRenderTarget(uint32_t index, TargetRef target, uint32_t width, uint32_t height) override;
    void SetDepthStencil(TargetRef target) override;
    void SetViewport(const Viewport& viewport) override;
    void SetScissorRect(const Rect& rect) override;
    void SetRenderState(RenderState state, uint32_t value) override;
    void SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value) override;
    void SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) override;
    void SetTexture(uint32_t stage, uint32_t textureId) override;
    void SetStreamSource(uint32_t stream, uint32_t bufferId, uint32_t offset, uint32_t stride) override;
    void SetIndices(uint32_t bufferId, Format format) override;
    void SetVertexDeclaration(std::shared_ptr<const ElementList> elements) override;
    void SetVertexShader(uint32_t shaderId) override;
    void SetPixelShader(uint32_t shaderId) override;
    void SetShaderConstants(bool pixel, ConstantKind kind, uint32_t start, std::vector<uint32_t> words) override;
    void SetTransform(TransformState state, const Matrix& matrix) override;
    void Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil) override;
    void DrawIndexed(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                     uint32_t startIndex, uint32_t primitiveCount) override;
    bool Present(uint32_t backBufferId, uint32_t width, uint32_t height) override;
    void SetPresentInterval(uint32_t interval) override;
    // Waits, like Present, until the commands before it have run.
    void Finish() override;

private:
    explicit GlBackend(std::unique_ptr<GlThread> thread, bool compressed)
        : m_thread(std::move(thread)), m_compressed(compressed) {}

    std::unique_ptr<GlThread> m_thread;
    // Set in the constructor and constant from then on, so it can be read without a lock.
    const bool m_compressed;
};

}  // namespace platform::gfx
