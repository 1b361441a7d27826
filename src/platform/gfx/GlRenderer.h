#pragma once
#include "platform/gfx/GlBindings.h"
#include "platform/gfx/GlProgramCache.h"
#include "platform/gfx/IRenderBackend.h"

#include <GL/gl.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Window;

namespace platform::gfx {

// The OpenGL side of the device, living on the GL thread: GPU objects by id and the drawing state,
// turned into GL state at each draw and clear.
//
// Conventions: every image is stored with row 0 (the top row) first in memory, which is GL's row 0,
// so texture uploads, render-to-texture and read-backs need no flipping; drawing uses an upper-left
// clip origin and clip-space depth 0..1 (glClipControl), and every position is moved by half a pixel
// so that pixel centres fall on integer coordinates as in Direct3D 9. The back buffer is a render
// buffer that Present copies into the window upside down (the window's row 0 is its bottom row).
class GlRenderer {
public:
    static std::unique_ptr<GlRenderer> Create(SDL_Window* window, std::string* error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void CreateTexture(uint32_t id, const TextureSpec& spec);
    void CreateSurface(uint32_t id, const SurfaceSpec& spec);
    void CreateBuffer(uint32_t id, uint32_t size);
    void CreateShader(uint32_t id, std::shared_ptr<const ShaderCode> code);
    void DestroyObject(uint32_t id);
    void UploadTextureLevel(uint32_t id, uint32_t level, const std::vector<uint8_t>& data);
    void UploadBuffer(uint32_t id, uint32_t offset, const std::vector<uint8_t>& data, bool discard);
    bool ReadPixels(TargetRef target, uint32_t width, uint32_t height, std::vector<uint8_t>* out);
    void CopyTarget(TargetRef source, const Rect& sourceRect, TargetRef destination, const Rect& destRect, bool linear);

    void SetRenderTarget(uint32_t index, TargetRef target, uint32_t width, uint32_t height);
    void SetDepthStencil(TargetRef target);
    void SetViewport(const Viewport& viewport);
    void SetScissorRect(const Rect& rect);
    void SetRenderState(RenderState state, uint32_t value);
    void SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value);
    void SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value);
    void SetTexture(uint32_t stage, uint32_t id);
    void SetStreamSource(uint32_t stream, uint32_t id, uint32_t offset, uint32_t stride);
    void SetIndices(uint32_t id, Format format);
    void SetVertexDeclaration(std::shared_ptr<const ElementList> elements);
    void SetVertexShader(uint32_t id);
    void SetPixelShader(uint32_t id);
    void SetShaderConstants(bool pixel, IRenderBackend::ConstantKind kind, uint32_t start, const std::vector<uint32_t>& words);
    void SetTransform(TransformState state, const Matrix& matrix);
    void Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil);
    void DrawIndexed(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                     uint32_t primitiveCount);
    bool Present(uint32_t backBufferId, uint32_t width, uint32_t height);
    void SetPresentInterval(uint32_t interval);
    void Finish();

    static bool SupportsCompressedFormats();

private:
    struct Object {
        enum class Kind { Texture, Renderbuffer, Buffer, Shader } kind = Kind::Texture;
        GLuint name = 0;
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t levels = 1;
        Format format = FMT_UNKNOWN;
        bool depth = false;
        uint32_t size = 0;
        bool storagePending = false;  // a texture whose levels are made at its first use (AllocateStorage)
        std::shared_ptr<const ShaderCode> code;
    };
    struct Stream {
        uint32_t id = 0;
        uint32_t offset = 0;
        uint32_t stride = 0;
    };

    GlRenderer(SDL_Window* window, void* context);
    Object* Find(uint32_t id);
    void Attach(GLenum attachment, TargetRef target);
    void AttachTo(GLenum framebuffer, GLenum attachment, Object& object, TargetRef target);
    void AllocateStorage(Object& object);
    bool ApplyFramebuffer();
    void ApplyState();
    void ApplySamplers();
    bool ApplyProgram(bool pretransformed);
    void ApplyFixedUniforms(GlProgram& program, bool pretransformed);
    void ApplyRegisterUniforms(GlProgram& program);
    void ApplyAttributes(const GlProgram& program);

    SDL_Window* m_window;
    void* m_context;
    GLuint m_drawFbo = 0;
    GLuint m_readFbo = 0;
    GLuint m_copyFbo = 0;
    std::array<GLuint, kSamplerCount> m_samplers{};
    std::unordered_map<uint32_t, Object> m_objects;
    std::unique_ptr<GlProgramCache> m_programs = std::make_unique<GlProgramCache>();
    GlBindings m_bindings;

    std::array<TargetRef, kMaxRenderTargets> m_targets{};
    std::array<uint32_t, kMaxRenderTargets> m_targetWidth{};
    std::array<uint32_t, kMaxRenderTargets> m_targetHeight{};
    TargetRef m_depth;
    bool m_framebufferDirty = true;
    Viewport m_viewport;
    Rect m_scissor;
    std::array<uint32_t, kRenderStateCount> m_renderStates{};
    bool m_stateDirty = true;
    std::array<std::array<uint32_t, kSamplerStateCount>, kSamplerCount> m_samplerStates{};
    std::array<std::array<uint32_t, kStageStateCount>, 8> m_stageStates{};
    std::array<uint32_t, kSamplerCount> m_textures{};
    std::array<Stream, kMaxStreams> m_streams{};
    uint32_t m_indexBuffer = 0;
    Format m_indexFormat = FMT_UNKNOWN;
    std::shared_ptr<const ElementList> m_elements;
    uint32_t m_vertexShader = 0;
    uint32_t m_pixelShader = 0;
    std::vector<float> m_vsFloat, m_psFloat;
    std::vector<int32_t> m_vsInt, m_psInt, m_vsBool, m_psBool;
    // Counts the changes of each shader's register files; a program uploads its registers again only
    // when the count moved since its last upload.
    uint64_t m_vsRegisterChanges = 1;
    uint64_t m_psRegisterChanges = 1;
    Matrix m_world, m_view, m_projection;
    std::vector<float> m_packFloat;
    std::vector<int32_t> m_packInt;
    // Presents skip the copy into a window that still shows the same picture (see Present).
    struct SPresented {
        uint64_t writes = ~uint64_t{0};
        uint32_t backBuffer = 0;
        int width = 0;
        int height = 0;
        bool operator==(const SPresented&) const = default;
    };
    bool m_windowKeepsPicture = false;
    uint64_t m_targetWrites = 0;  // clears, draws, copies, uploads and new or deleted objects so far
    SPresented m_presented;
};

}  // namespace platform::gfx
