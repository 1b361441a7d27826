/*
 * Accepts the whole stream of drawing commands and discards it. The class has no fields, so
 * uploads, bindings and draws leave nothing behind and no order of calls matters to it. Methods
 * that return a value give a fixed success answer, which lets the device above run its normal
 * paths without a GPU. Any record of the calls has to be kept by that device, not here.
 */
#pragma once
#include "platform/gfx/IRenderBackend.h"

namespace platform::gfx {

// A backend that draws nothing: it answers like a capable device (four targets, separate alpha
// blending, independent write masks, shader model 3) and reads back black, transparent pixels.
class RecordingBackend final : public IRenderBackend {
public:
    Caps GetCaps() const override;
    // Accepts every pair of format and usage, so a format is never refused at this level.
    bool SupportsTextureFormat(Format, bool) const override { return true; }
    void CreateTexture(uint32_t, const TextureSpec&) override {}
    void CreateSurface(uint32_t, const SurfaceSpec&) override {}
    void CreateBuffer(uint32_t, uint32_t) override {}
    void CreateShader(uint32_t, std::shared_ptr<const ShaderCode>) override {}
    void DestroyObject(uint32_t) override {}
    void UploadTextureLevel(uint32_t, uint32_t, std::vector<uint8_t>) override {}
    void UploadBuffer(uint32_t, uint32_t, std::vector<uint8_t>, bool) override {}
    // Ignores the target and sizes the output from width and height alone, replacing what the
    // vector held.
    bool ReadPixels(TargetRef, uint32_t width, uint32_t height, std::vector<uint8_t>* out) override;
    void CopyTarget(TargetRef, const Rect&, TargetRef, const Rect&, bool) override {}
    void SetRenderTarget(uint32_t, TargetRef, uint32_t, uint32_t) override {}
    void SetDepthStencil(TargetRef) override {}
    void SetViewport(const Viewport&) override {}
    void SetScissorRect(const Rect&) override {}
    void SetRenderState(RenderState, uint32_t) override {}
    void SetSamplerState(uint32_t, SamplerState, uint32_t) override {}
    void SetTextureStageState(uint32_t, TextureStageState, uint32_t) override {}
    void SetTexture(uint32_t, uint32_t) override {}
    void SetStreamSource(uint32_t, uint32_t, uint32_t, uint32_t) override {}
    void SetIndices(uint32_t, Format) override {}
    void SetVertexDeclaration(std::shared_ptr<const ElementList>) override {}
    void SetVertexShader(uint32_t) override {}
    void SetPixelShader(uint32_t) override {}
    void SetShaderConstants(bool, ConstantKind, uint32_t, std::vector<uint32_t>) override {}
    void SetTransform(TransformState, const Matrix&) override {}
    void Clear(uint32_t, uint32_t, float, uint32_t) override {}
    void DrawIndexed(PrimitiveType, int32_t, uint32_t, uint32_t, uint32_t, uint32_t) override {}
    // Reports the window as updated; a false here would mean that presenting had failed.
    bool Present(uint32_t, uint32_t, uint32_t) override { return true; }
    void SetPresentInterval(uint32_t) override {}
    void Finish() override {}
};

}  // namespace platform::gfx
