/*
 * Turns the backend interface into commands for the GL thread, where GlRenderer does the work.
 * Calls without an answer are posted, so a failure in them is not returned to the caller; those
 * with an answer, and Finish, use Call and wait until the command has run. Posted lambdas capture
 * by value, because they may run after the caller's arguments are gone, while waiting ones can
 * refer to the caller's locals. The capability queries are answered on the calling thread.
 */
#include "platform/gfx/GlBackend.h"

#include "platform/gfx/DeviceCaps.h"
#include "platform/gfx/GlRenderer.h"

namespace platform::gfx {

std::unique_ptr<GlBackend> GlBackend::Create(SDL_Window* window, std::string* error) {
    std::unique_ptr<GlThread> thread = GlThread::Start(window, error);
    if (!thread) return nullptr;
    bool compressed = false;
    // OpenGL can be queried only where its context is current, so the question goes to the GL
    // thread. It has to be Call, since `compressed` is read on the next line.
    thread->Call([&](GlRenderer&) { compressed = GlRenderer::SupportsCompressedFormats(); });
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<GlBackend>(new GlBackend(std::move(thread), compressed));
}

Caps GlBackend::GetCaps() const { return StandardCaps(); }

bool GlBackend::SupportsTextureFormat(Format format, bool renderTarget) const {
    // Needs no round trip to the GL thread, because the one fact that depends on the context was
    // fetched at creation.
    return IsFormatSupported(format, renderTarget ? USAGE_RENDERTARGET : 0, RTYPE_TEXTURE, m_compressed);
}

void GlBackend::CreateTexture(uint32_t id, const TextureSpec& spec) {
    // [=] copies the object behind the reference `spec`, not the reference, so the command stays
    // valid after the caller's spec is gone. The other posted calls with reference parameters rely
    // on the same rule.
    m_thread->Post([=](GlRenderer& r) { r.CreateTexture(id, spec); });
}
void GlBackend::CreateSurface(uint32_t id, const SurfaceSpec& spec) {
    m_thread->Post([=](GlRenderer& r) { r.CreateSurface(id, spec); });
}
void GlBackend::CreateBuffer(uint32_t id, uint32_t size) {
    m_thread->Post([=](GlRenderer& r) { r.CreateBuffer(id, size); });
}
void GlBackend::CreateShader(uint32_t id, std::shared_ptr<const ShaderCode> code) {
    // The shared pointer moves into the command and keeps the code alive until it has run, even if
    // the caller drops its own.
    m_thread->Post([id, code = std::move(code)](GlRenderer& r) { r.CreateShader(id, code); });
}
void GlBackend::DestroyObject(uint32_t id) {
    // Queued behind the draws already posted, so those still find the object.
    m_thread->Post([=](GlRenderer& r) { r.DestroyObject(id); });
}
void GlBackend::UploadTextureLevel(uint32_t id, uint32_t level, std::vector<uint8_t> data) {
    // Moving hands the bytes to the command without a second copy.
    m_thread->Post([id, level, data = std::move(data)](GlRenderer& r) { r.UploadTextureLevel(id, level, data); });
}
void GlBackend::UploadBuffer(uint32_t id, uint32_t offset, std::vector<uint8_t> data, bool discard) {
    m_thread->Post([id, offset, data = std::move(data), discard](GlRenderer& r) { r.UploadBuffer(id, offset, data, discard); });
}
bool GlBackend::ReadPixels(TargetRef target, uint32_t width, uint32_t height, std::vector<uint8_t>* out) {
    bool ok = false;
    // The GL thread reaches `ok` and `out` by reference, which holds only because Call waits. With
    // Post it would write into a stack frame that may be gone.
    m_thread->Call([&](GlRenderer& r) { ok = r.ReadPixels(target, width, height, out); });
    return ok;
}
void GlBackend::CopyTarget(TargetRef source, const Rect& sourceRect, TargetRef destination, const Rect& destRect,
                           bool linear) {
    m_thread->Post([=](GlRenderer& r) { r.CopyTarget(source, sourceRect, destination, destRect, linear); });
}
void GlBackend::SetRenderTarget(uint32_t index, TargetRef target, uint32_t width, uint32_t height) {
    m_thread->Post([=](GlRenderer& r) { r.SetRenderTarget(index, target, width, height); });
}
void GlBackend::SetDepthStencil(TargetRef target) {
    m_thread->Post([=](GlRenderer& r) { r.SetDepthStencil(target); });
}
void GlBackend::SetViewport(const Viewport& viewport) {
    m_thread->Post([=](GlRenderer& r) { r.SetViewport(viewport); });
}
void GlBackend::SetScissorRect(const Rect& rect) {
    m_thread->Post([=](GlRenderer& r) { r.SetScissorRect(rect); });
}
void GlBackend::SetRenderState(RenderState state, uint32_t value) {
    m_thread->Post([=](GlRenderer& r) { r.SetRenderState(state, value); });
}
void GlBackend::SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value) {
    m_thread->Post([=](GlRenderer& r) { r.SetSamplerState(sampler, state, value); });
}
void GlBackend::SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) {
    m_thread->Post([=](GlRenderer& r) { r.SetTextureStageState(stage, state, value); });
}
void GlBackend::SetTexture(uint32_t stage, uint32_t textureId) {
    m_thread->Post([=](GlRenderer& r) { r.SetTexture(stage, textureId); });
}
void GlBackend::SetStreamSource(uint32_t stream, uint32_t bufferId, uint32_t offset, uint32_t stride) {
    m_thread->Post([=](GlRenderer& r) { r.SetStreamSource(stream, bufferId, offset, stride); });
}
void GlBackend::SetIndices(uint32_t bufferId, Format format) {
    m_thread->Post([=](GlRenderer& r) { r.SetIndices(bufferId, format); });
}
void GlBackend::SetVertexDeclaration(std::shared_ptr<const ElementList> elements) {
    m_thread->Post([elements = std::move(elements)](GlRenderer& r) { r.SetVertexDeclaration(elements); });
}
void GlBackend::SetVertexShader(uint32_t shaderId) {
    m_thread->Post([=](GlRenderer& r) { r.SetVertexShader(shaderId); });
}
void GlBackend::SetPixelShader(uint32_t shaderId) {
    m_thread->Post([=](GlRenderer& r) { r.SetPixelShader(shaderId); });
}
void GlBackend::SetShaderConstants(bool pixel, ConstantKind kind, uint32_t start, std::vector<uint32_t> words) {
    m_thread->Post([pixel, kind, start, words = std::move(words)](GlRenderer& r) {
        r.SetShaderConstants(pixel, kind, start, words);
    });
}
void GlBackend::SetTransform(TransformState state, const Matrix& matrix) {
    m_thread->Post([=](GlRenderer& r) { r.SetTransform(state, matrix); });
}
void GlBackend::Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil) {
    m_thread->Post([=](GlRenderer& r) { r.Clear(flags, colour, z, stencil); });
}
void GlBackend::DrawIndexed(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                            uint32_t startIndex, uint32_t primitiveCount) {
    m_thread->Post([=](GlRenderer& r) { r.DrawIndexed(type, baseVertex, minIndex, vertexCount, startIndex, primitiveCount); });
}
bool GlBackend::Present(uint32_t backBufferId, uint32_t width, uint32_t height) {
    bool ok = false;
    // Waiting here also means that the commands queued before have run, so the caller cannot start
    // the next frame while this one is still queued.
    m_thread->Call([&](GlRenderer& r) { ok = r.Present(backBufferId, width, height); });
    return ok;
}
void GlBackend::SetPresentInterval(uint32_t interval) {
    m_thread->Post([=](GlRenderer& r) { r.SetPresentInterval(interval); });
}
void GlBackend::Finish() {
    // There is no result to fetch, but Call is still needed: on return the work queued before has
    // been executed.
    m_thread->Call([](GlRenderer& r) { r.Finish(); });
}

}  // namespace platform::gfx
