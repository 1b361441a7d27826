/*
 * Carries out rendering commands with OpenGL while keeping Direct3D conventions: resources go by
 * numeric id, state by render state numbers, and images keep row 0 at the top. Setters mostly just
 * record values; GL sees them when DrawIndexed or Clear runs the Apply methods, which skip work
 * that the dirty flags, change counters or last uploaded values show to be done already. A draw
 * passes through framebuffer, fixed state, samplers and program in that order, and code that
 * disturbs GL state behind these caches must mark them stale. Methods that may change a picture
 * raise m_targetWrites, which lets Present leave out a needless copy. The GL context must be
 * current for the object's whole life.
 */
#include "platform/gfx/GlRenderer.h"

#include "platform/base/DebugOutput.h"
#include "platform/gfx/FormatInfo.h"
#include "platform/gfx/ShaderCode.h"

#include <GL/glext.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

namespace platform::gfx {
namespace {

// Unknown factors fall back to GL_ONE, so a bad value never reaches glBlendFunc as an invalid
// enum.
GLenum BlendFactor(uint32_t blend) {
    switch (blend) {
    case BLEND_ZERO: return GL_ZERO;
    case BLEND_ONE: return GL_ONE;
    case BLEND_SRCCOLOR: return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA: return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTALPHA: return GL_DST_ALPHA;
    case BLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case BLEND_DESTCOLOR: return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case BLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
    }
}

GLenum BlendEquation(uint32_t op) {
    switch (op) {
    case BLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case BLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case BLENDOP_MIN: return GL_MIN;
    case BLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

// The default covers both the always-pass comparison and values outside the enum, so an unset
// function lets every fragment through.
GLenum Compare(uint32_t cmp) {
    switch (cmp) {
    case CMP_NEVER: return GL_NEVER;
    case CMP_LESS: return GL_LESS;
    case CMP_EQUAL: return GL_EQUAL;
    case CMP_LESSEQUAL: return GL_LEQUAL;
    case CMP_GREATER: return GL_GREATER;
    case CMP_NOTEQUAL: return GL_NOTEQUAL;
    case CMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

// The SAT forms clamp and the plain forms wrap: with 8 stencil bits, 255 stays 255 under INCRSAT
// but becomes 0 under INCR.
GLenum StencilOperation(uint32_t op) {
    switch (op) {
    case STENCILOP_ZERO: return GL_ZERO;
    case STENCILOP_REPLACE: return GL_REPLACE;
    case STENCILOP_INCRSAT: return GL_INCR;
    case STENCILOP_DECRSAT: return GL_DECR;
    case STENCILOP_INVERT: return GL_INVERT;
    case STENCILOP_INCR: return GL_INCR_WRAP;
    case STENCILOP_DECR: return GL_DECR_WRAP;
    default: return GL_KEEP;
    }
}

// Unlisted modes, including zero, become GL_REPEAT.
GLenum Address(uint32_t address) {
    switch (address) {
    case TADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case TADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case TADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case TADDRESS_MIRRORONCE: return GL_MIRROR_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
    }
}

GLenum Primitive(PrimitiveType type) {
    switch (type) {
    case PT_POINTLIST: return GL_POINTS;
    case PT_LINELIST: return GL_LINES;
    case PT_LINESTRIP: return GL_LINE_STRIP;
    case PT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case PT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

// Turns a primitive count into the index count GL wants. Four triangles take 4 * 3 = 12 indices as
// a list but 4 + 2 = 6 as a strip or fan; a strip of four lines takes 5.
GLsizei IndexCount(PrimitiveType type, uint32_t primitives) {
    switch (type) {
    case PT_POINTLIST: return static_cast<GLsizei>(primitives);
    case PT_LINELIST: return static_cast<GLsizei>(primitives * 2);
    case PT_LINESTRIP: return static_cast<GLsizei>(primitives + 1);
    case PT_TRIANGLELIST: return static_cast<GLsizei>(primitives * 3);
    default: return static_cast<GLsizei>(primitives + 2);
    }
}

struct AttributeFormat {
    GLint size;
    GLenum type;
    GLboolean normalised;
};

// Maps an element type to its GL layout. The same byte 255 reaches the shader as 255.0 through
// UBYTE4 and as 1.0 through UBYTE4N. Unknown types are read as four floats.
AttributeFormat FormatOf(uint8_t type) {
    switch (type) {
    case DECLTYPE_FLOAT1: return {1, GL_FLOAT, GL_FALSE};
    case DECLTYPE_FLOAT2: return {2, GL_FLOAT, GL_FALSE};
    case DECLTYPE_FLOAT3: return {3, GL_FLOAT, GL_FALSE};
    case DECLTYPE_FLOAT4: return {4, GL_FLOAT, GL_FALSE};
    case DECLTYPE_D3DCOLOR: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE};  // 0xAARRGGBB word read as r, g, b, a
    case DECLTYPE_UBYTE4: return {4, GL_UNSIGNED_BYTE, GL_FALSE};
    case DECLTYPE_UBYTE4N: return {4, GL_UNSIGNED_BYTE, GL_TRUE};
    case DECLTYPE_SHORT2: return {2, GL_SHORT, GL_FALSE};
    case DECLTYPE_SHORT4: return {4, GL_SHORT, GL_FALSE};
    case DECLTYPE_SHORT2N: return {2, GL_SHORT, GL_TRUE};
    case DECLTYPE_SHORT4N: return {4, GL_SHORT, GL_TRUE};
    case DECLTYPE_USHORT2N: return {2, GL_UNSIGNED_SHORT, GL_TRUE};
    case DECLTYPE_USHORT4N: return {4, GL_UNSIGNED_SHORT, GL_TRUE};
    // GL accepts the packed 2_10_10_10 types only with size 4 (or GL_BGRA), so the two spare bits
    // arrive as a fourth component.
    case DECLTYPE_UDEC3: return {4, GL_UNSIGNED_INT_2_10_10_10_REV, GL_FALSE};
    case DECLTYPE_DEC3N: return {4, GL_INT_2_10_10_10_REV, GL_TRUE};
    case DECLTYPE_FLOAT16_2: return {2, GL_HALF_FLOAT, GL_FALSE};
    case DECLTYPE_FLOAT16_4: return {4, GL_HALF_FLOAT, GL_FALSE};
    default: return {4, GL_FLOAT, GL_FALSE};
    }
}

// Returns 0 for formats that are not block compressed; AllocateStorage and UploadTextureLevel use
// that as the test for which GL upload path to take.
GLenum CompressedFormat(Format format) {
    switch (format) {
    case FMT_DXT1: return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
    case FMT_DXT3: return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    case FMT_DXT5: return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    default: return 0;
    }
}

// Plain row-by-column product. With row vectors, as Direct3D uses, Multiply(a, b) applies a first
// and then b, so the order of the arguments matters.
Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

// Render and sampler states carry floats as raw 32-bit words: 0x3F800000 comes out as 1.0. Copying
// the bytes avoids the undefined behaviour of a pointer cast.
float AsFloat(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

}  // namespace

bool GlRenderer::SupportsCompressedFormats() { return SDL_GL_ExtensionSupported("GL_EXT_texture_compression_s3tc"); }

// Makes the context, checks that it can follow the Direct3D conventions and hands it to a new
// renderer, which then owns it. On failure it returns null and writes the reason to error, which
// must not be null; a context already made is deleted first.
std::unique_ptr<GlRenderer> GlRenderer::Create(SDL_Window* window, std::string* error) {
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        *error = std::string("no OpenGL context: ") + SDL_GetError();
        return nullptr;
    }
    // The version queries exist only from OpenGL 3.0 on. An older context leaves both numbers at
    // 0, and the extension check alone then decides.
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Clip control (upper-left origin, depth 0..1) and fractional viewports carry the Direct3D
    // conventions; both are core in OpenGL 4.5.
    const bool clipControl = major > 4 || (major == 4 && minor >= 5) || SDL_GL_ExtensionSupported("GL_ARB_clip_control");
    if (!clipControl) {
        *error = "OpenGL 4.5 or GL_ARB_clip_control is needed";
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(window, context));
    return renderer;
}

// Sets the GL state that stays fixed for the renderer's life and makes the shared framebuffers and
// samplers. The context must already be current, as it is right after SDL_GL_CreateContext.
GlRenderer::GlRenderer(SDL_Window* window, void* context) : m_window(window), m_context(context) {
    // With the upper-left origin, clip y = +1 lands on row 0, so pictures are stored top row
    // first. Viewports, scissor rectangles, copies and reads all rely on this and pass their y
    // values on without flipping.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glGenFramebuffers(1, &m_drawFbo);
    glGenFramebuffers(1, &m_readFbo);
    glGenFramebuffers(1, &m_copyFbo);
    glGenSamplers(static_cast<GLsizei>(m_samplers.size()), m_samplers.data());
    // Each unit keeps its own sampler object for good; the sampler states change the objects.
    static_assert(GlBindings::kUnits == kSamplerCount);
    for (uint32_t unit = 0; unit < kSamplerCount; ++unit) glBindSampler(unit, m_samplers[unit]);
    // Rows are tightly packed. With GL's default alignment of 4, a one-byte format 5 pixels wide
    // would be read as 8 bytes per row and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFrontFace(GL_CW);
    // Starts as double buffered, so a failed query leaves Present copying every time instead of
    // trusting the window to keep its picture.
    GLint doubleBuffered = GL_TRUE;
    glGetIntegerv(GL_DOUBLEBUFFER, &doubleBuffered);
    m_windowKeepsPicture = doubleBuffered == GL_FALSE;
    // The register files get their full size here and are never resized; SetShaderConstants checks
    // its writes against these sizes. Float and int registers take four values each, bool
    // registers one.
    m_vsFloat.assign(kVertexShaderFloatRegisters * 4, 0.0f);
    m_psFloat.assign(kPixelShaderFloatRegisters * 4, 0.0f);
    m_vsInt.assign(kIntRegisters * 4, 0);
    m_psInt.assign(kIntRegisters * 4, 0);
    m_vsBool.assign(kBoolRegisters, 0);
    m_psBool.assign(kBoolRegisters, 0);
}

// Deletes the GL objects while the context still exists, and the context last.
GlRenderer::~GlRenderer() {
    // As a member, the program cache would otherwise be destroyed after this body, when the
    // context it belongs to is already gone.
    m_programs.reset();
    for (auto& [id, object] : m_objects) {
        if (object.kind == Object::Kind::Texture) glDeleteTextures(1, &object.name);
        if (object.kind == Object::Kind::Renderbuffer) glDeleteRenderbuffers(1, &object.name);
        if (object.kind == Object::Kind::Buffer) glDeleteBuffers(1, &object.name);
    }
    glDeleteSamplers(static_cast<GLsizei>(m_samplers.size()), m_samplers.data());
    glDeleteFramebuffers(1, &m_drawFbo);
    glDeleteFramebuffers(1, &m_readFbo);
    glDeleteFramebuffers(1, &m_copyFbo);
    SDL_GL_MakeCurrent(m_window, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
}

// Looks up an object by id; null for id 0 and for ids that are not, or no longer, known. The
// pointer refers into m_objects and must not be used after DestroyObject has erased the entry.
GlRenderer::Object* GlRenderer::Find(uint32_t id) {
    if (id == 0) return nullptr;
    auto found = m_objects.find(id);
    return found == m_objects.end() ? nullptr : &found->second;
}

// Makes the GL name and its sampling parameters but no pixel storage, which AllocateStorage adds
// later. The id must be free, and spec.levels must be at least 1 because the top level is levels -
// 1.
void GlRenderer::CreateTexture(uint32_t id, const TextureSpec& spec) {
    Object object;
    object.kind = Object::Kind::Texture;
    object.width = spec.width;
    object.height = spec.height;
    object.levels = spec.levels;
    object.format = spec.format;
    glGenTextures(1, &object.name);
    m_bindings.BindTextureToChange(object.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // GL's default maximum level is 1000. Without this limit a texture with a short mip chain
    // would count as incomplete when sampled with a mipmap filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(spec.levels - 1));
    // The levels' storage is made when the texture is first written, drawn into, read or drawn with: a
    // software renderer clears every byte it allocates, and most render targets of the screens' slots are never
    // drawn into in a run that does not show their screens.
    object.storagePending = true;
    // The fourth byte of this format is not alpha, so sampling returns 1 whatever was stored
    // there.
    if (spec.format == FMT_X8R8G8B8) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    // Pixels are always sent as GL_BGRA, which for this format puts red and blue in each other's
    // channel; the swizzle swaps them back when sampling. It does not affect drawing into the
    // texture or reading it back.
    if (spec.format == FMT_A8B8G8R8) {
        const GLint swizzle[4] = {GL_BLUE, GL_GREEN, GL_RED, GL_ALPHA};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    // The single alpha byte lives in the red channel of a GL_R8 texture, so a stored 128 samples
    // as (0, 0, 0, 0.502).
    if (spec.format == FMT_A8) {
        const GLint swizzle[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    m_objects[id] = std::move(object);
}

// Gives a texture its levels on first real use. Repeated calls and objects of other kinds return
// at once, so callers may call it for whatever they are about to attach or bind.
void GlRenderer::AllocateStorage(Object& object) {
    if (object.kind != Object::Kind::Texture || !object.storagePending) return;
    object.storagePending = false;
    // Binding replaces a current texture binding, so this goes through m_bindings rather than
    // straight to GL, which would leave the tracked bindings out of date.
    m_bindings.BindTextureToChange(object.name);
    const GLenum compressed = CompressedFormat(object.format);
    for (uint32_t level = 0; level < object.levels; ++level) {
        const GLsizei w = static_cast<GLsizei>(LevelSize(object.width, level));
        const GLsizei h = static_cast<GLsizei>(LevelSize(object.height, level));
        if (compressed) {
            const FormatInfo info = FormatInfo::Of(object.format);
            // The byte count must be exactly what GL computes from the block size, or the call
            // fails. An 8x8 DXT1 level, for example, is 4 blocks of 8 bytes, 32 in all. The zeros
            // give the blocks defined contents.
            std::vector<uint8_t> zero(info.ImageBytes(static_cast<uint32_t>(w), static_cast<uint32_t>(h)), 0);
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), compressed, w, h, 0,
                                   static_cast<GLsizei>(zero.size()), zero.data());
        } else if (object.format == FMT_A8) {
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        } else {
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        }
    }
}

// Makes a renderbuffer for a colour or depth target, with its storage at once, unlike
// CreateTexture. The write counter goes up because the id may be one that Present has already
// shown with another surface behind it.
void GlRenderer::CreateSurface(uint32_t id, const SurfaceSpec& spec) {
    ++m_targetWrites;
    Object object;
    object.kind = Object::Kind::Renderbuffer;
    object.width = spec.width;
    object.height = spec.height;
    object.format = spec.format;
    object.depth = spec.kind == SurfaceSpec::Kind::DepthStencil;
    glGenRenderbuffers(1, &object.name);
    glBindRenderbuffer(GL_RENDERBUFFER, object.name);
    // Only D16 gets depth without stencil; every other depth format becomes 24-bit depth with
    // 8-bit stencil. ApplyFramebuffer makes the same distinction when it picks the attachment
    // point, so the two must stay in step.
    const GLenum internal = object.depth ? (spec.format == FMT_D16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH24_STENCIL8) : GL_RGBA8;
    glRenderbufferStorage(GL_RENDERBUFFER, internal, static_cast<GLsizei>(spec.width), static_cast<GLsizei>(spec.height));
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    m_objects[id] = std::move(object);
}

// Reserves the size with undefined contents. The copy-write target is used here and in
// UploadBuffer because it leaves the array and element buffer bindings that draws depend on alone.
void GlRenderer::CreateBuffer(uint32_t id, uint32_t size) {
    Object object;
    object.kind = Object::Kind::Buffer;
    object.size = size;
    glGenBuffers(1, &object.name);
    glBindBuffer(GL_COPY_WRITE_BUFFER, object.name);
    glBufferData(GL_COPY_WRITE_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    m_objects[id] = std::move(object);
}

// Keeps only the shared translated code. No GL object is made until ApplyProgram asks the cache
// for the pair of shaders in use.
void GlRenderer::CreateShader(uint32_t id, std::shared_ptr<const ShaderCode> code) {
    Object object;
    object.kind = Object::Kind::Shader;
    object.code = std::move(code);
    m_objects[id] = std::move(object);
}

// Deletes the GL object, then clears what still refers to it: tracked bindings, cached programs
// and target slots. Texture, stream and shader slots need no clearing, because they hold ids that
// are looked up again at each draw. An unknown id changes nothing but the counter.
void GlRenderer::DestroyObject(uint32_t id) {
    ++m_targetWrites;
    Object* object = Find(id);
    if (!object) return;
    switch (object->kind) {
    case Object::Kind::Texture:
        glDeleteTextures(1, &object->name);
        m_bindings.TextureDeleted(object->name);
        break;
    case Object::Kind::Renderbuffer: glDeleteRenderbuffers(1, &object->name); break;
    case Object::Kind::Buffer:
        glDeleteBuffers(1, &object->name);
        m_bindings.BufferDeleted(object->name);
        break;
    case Object::Kind::Shader:
        // The programs dropped may include the one in use, so the bindings must forget it too;
        // otherwise a new program that gets the same GL name could be taken for the current one.
        m_programs->Forget(id);
        m_bindings.ForgetProgram();
        break;
    }
    // The drawing framebuffer keeps its attachments between draws, so a slot that pointed at this
    // object must be emptied and attached again.
    for (TargetRef& target : m_targets)
        if (target.id == id) target = TargetRef{}, m_framebufferDirty = true;
    // Losing the depth buffer also turns off depth and stencil testing, which ApplyState decides,
    // hence the second flag.
    if (m_depth.id == id) m_depth = TargetRef{}, m_framebufferDirty = true, m_stateDirty = true;
    // Comes last because object points into this entry.
    m_objects.erase(id);
}

// Replaces one whole mip level. Wrong kinds, levels out of range and data that is too short are
// ignored; surplus bytes are not read.
void GlRenderer::UploadTextureLevel(uint32_t id, uint32_t level, const std::vector<uint8_t>& data) {
    ++m_targetWrites;
    Object* object = Find(id);
    if (!object || object->kind != Object::Kind::Texture || level >= object->levels) return;
    const uint32_t w = LevelSize(object->width, level), h = LevelSize(object->height, level);
    const FormatInfo info = FormatInfo::Of(object->format);
    if (data.size() < info.ImageBytes(w, h)) return;
    // The glTexSubImage2D family can only fill storage that exists, so this must come before the
    // upload.
    AllocateStorage(*object);
    m_bindings.BindTextureToChange(object->name);
    if (const GLenum compressed = CompressedFormat(object->format)) {
        glCompressedTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(w),
                                  static_cast<GLsizei>(h), compressed, static_cast<GLsizei>(info.ImageBytes(w, h)), data.data());
    } else if (object->format == FMT_A8) {
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h),
                        GL_RED, GL_UNSIGNED_BYTE, data.data());
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h),
                        GL_BGRA, GL_UNSIGNED_BYTE, data.data());
    }
}

// Writes a byte range into a buffer, ignoring a range that does not fit completely.
void GlRenderer::UploadBuffer(uint32_t id, uint32_t offset, const std::vector<uint8_t>& data, bool discard) {
    Object* object = Find(id);
    // Testing the offset first keeps size - offset from wrapping below zero. With size 100 and
    // offset 90, 10 bytes remain, so 20 bytes of data are refused.
    if (!object || object->kind != Object::Kind::Buffer || offset > object->size || data.size() > object->size - offset)
        return;
    glBindBuffer(GL_COPY_WRITE_BUFFER, object->name);
    // Draws already queued keep the old store, so the write need not wait for them. Everything in
    // the buffer becomes undefined, including bytes outside the range written next.
    if (discard) glBufferData(GL_COPY_WRITE_BUFFER, object->size, nullptr, GL_DYNAMIC_DRAW);  // a fresh store
    glBufferSubData(GL_COPY_WRITE_BUFFER, offset, static_cast<GLsizeiptr>(data.size()), data.data());
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

// Attaches a target to the framebuffer bound to GL_FRAMEBUFFER, or empties the attachment point
// when the id is 0 or unknown.
void GlRenderer::Attach(GLenum attachment, TargetRef target) {
    Object* object = Find(target.id);
    if (!object) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, 0, 0);
        return;
    }
    AttachTo(GL_FRAMEBUFFER, attachment, *object, target);
}

// Attaches one level of a texture, or a renderbuffer, for which the level is not used. The caller
// binds the framebuffer first; any object that is not a renderbuffer is taken to be a texture.
void GlRenderer::AttachTo(GLenum framebuffer, GLenum attachment, Object& object, TargetRef target) {
    // A texture without storage would make the framebuffer incomplete, so a render target gets its
    // levels here at the latest.
    AllocateStorage(object);
    if (object.kind == Object::Kind::Renderbuffer)
        glFramebufferRenderbuffer(framebuffer, attachment, GL_RENDERBUFFER, object.name);
    else
        glFramebufferTexture2D(framebuffer, attachment, GL_TEXTURE_2D, object.name, static_cast<GLint>(target.level));
}

// Copies a rectangle between colour targets, stretching it when the sizes differ. If either side
// is missing, is a depth surface or cannot form a complete framebuffer, nothing is copied.
void GlRenderer::CopyTarget(TargetRef source, const Rect& sourceRect, TargetRef destination, const Rect& destRect,
                            bool linear) {
    ++m_targetWrites;
    Object* from = Find(source.id);
    Object* to = Find(destination.id);
    auto colour = [](const Object* object) {
        return object && !object->depth &&
               (object->kind == Object::Kind::Renderbuffer || object->kind == Object::Kind::Texture);
    };
    if (!colour(from) || !colour(to)) return;
    // A framebuffer of its own for the destination leaves the drawing framebuffer's attachments as
    // they are; images keep row 0 first, so rectangles need no flipping.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readFbo);
    AttachTo(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, *from, source);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_copyFbo);
    AttachTo(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, *to, destination);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    const bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE &&
                          glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // Blits are cut by the scissor test, so a rectangle left over from a draw would crop the
        // copy.
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(sourceRect.left, sourceRect.top, sourceRect.right, sourceRect.bottom, destRect.left, destRect.top,
                          destRect.right, destRect.bottom, GL_COLOR_BUFFER_BIT, linear ? GL_LINEAR : GL_NEAREST);
        m_stateDirty = true;  // the scissor test is applied again by the next draw
    }
    // Deleting an object detaches it only from framebuffers bound at that moment. Leaving it
    // attached here would keep its storage alive after DestroyObject. Renderbuffer 0 empties the
    // point whichever kind was attached.
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo);
}

// Reads the top-left width x height pixels into out as blue, green, red, alpha bytes, top row
// first and without padding. Returns false for unknown or depth targets and incomplete
// framebuffers. The size must lie within the target, since GL leaves pixels outside it undefined.
bool GlRenderer::ReadPixels(TargetRef target, uint32_t width, uint32_t height, std::vector<uint8_t>* out) {
    Object* object = Find(target.id);
    if (!object || object->depth) return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readFbo);
    AttachTo(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, *object, target);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    const bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Every byte is read over, so a buffer of the right size is reused as it stands; a failed read
    // leaves it untouched.
    if (complete) {
        // Widening to size_t before multiplying avoids 32-bit overflow. A 640x480 read takes 640 *
        // 480 * 4 = 1228800 bytes.
        out->resize(size_t{width} * height * 4);
        glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA, GL_UNSIGNED_BYTE, out->data());
    }
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    // Only the read binding is left at 0; ApplyFramebuffer binds both again before the next draw
    // or clear.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return complete;
}

// Records the target; the attachment waits for ApplyFramebuffer, so several changes before a draw
// cost one update. The index must be below kMaxRenderTargets.
void GlRenderer::SetRenderTarget(uint32_t index, TargetRef target, uint32_t width, uint32_t height) {
    m_targets[index] = target;
    m_targetWidth[index] = width;
    m_targetHeight[index] = height;
    m_framebufferDirty = true;
}

// Marks the state dirty as well, because ApplyState enables depth and stencil testing only when a
// depth surface is set.
void GlRenderer::SetDepthStencil(TargetRef target) {
    m_depth = target;
    m_framebufferDirty = true;
    m_stateDirty = true;
}

void GlRenderer::SetViewport(const Viewport& viewport) {
    if (std::memcmp(&viewport, &m_viewport, sizeof(Viewport)) == 0) return;
    m_viewport = viewport;
    m_stateDirty = true;
}

void GlRenderer::SetScissorRect(const Rect& rect) {
    if (rect.left == m_scissor.left && rect.top == m_scissor.top && rect.right == m_scissor.right &&
        rect.bottom == m_scissor.bottom)
        return;
    m_scissor = rect;
    m_stateDirty = true;
}

// Drops unknown states and unchanged values. The second check matters for speed: any real change
// makes ApplyState send the whole block again.
void GlRenderer::SetRenderState(RenderState state, uint32_t value) {
    if (state >= kRenderStateCount || m_renderStates[state] == value) return;
    m_renderStates[state] = value;
    m_stateDirty = true;
}

// Applies at once, unlike the render states, because each unit keeps its own sampler object and no
// draw has to bind it again.
void GlRenderer::SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value) {
    if (sampler >= kSamplerCount || state >= kSamplerStateCount) return;
    m_samplerStates[sampler][state] = value;
    const GLuint s = m_samplers[sampler];
    const auto& st = m_samplerStates[sampler];
    switch (state) {
    case SAMP_ADDRESSU: glSamplerParameteri(s, GL_TEXTURE_WRAP_S, static_cast<GLint>(Address(value))); break;
    case SAMP_ADDRESSV: glSamplerParameteri(s, GL_TEXTURE_WRAP_T, static_cast<GLint>(Address(value))); break;
    case SAMP_ADDRESSW: glSamplerParameteri(s, GL_TEXTURE_WRAP_R, static_cast<GLint>(Address(value))); break;
    case SAMP_BORDERCOLOR: {
        // The colour word is 0xAARRGGBB while GL wants red, green, blue, alpha: 0x80FF0000 becomes
        // (1, 0, 0, 0.502).
        const float colour[4] = {((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f, (value & 0xFF) / 255.0f,
                                 ((value >> 24) & 0xFF) / 255.0f};
        glSamplerParameterfv(s, GL_TEXTURE_BORDER_COLOR, colour);
        break;
    }
    case SAMP_MAGFILTER:
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, value == TEXF_POINT || value == TEXF_NONE ? GL_NEAREST : GL_LINEAR);
        break;
    case SAMP_MINFILTER:
    // GL folds both filters into one parameter, so a change to either recomputes it from the two
    // stored values; that is why the value is stored before the switch. A linear minification
    // filter with a point mip filter, for example, gives GL_LINEAR_MIPMAP_NEAREST, and with no mip
    // filter just GL_LINEAR.
    case SAMP_MIPFILTER: {
        const bool linear = st[SAMP_MINFILTER] >= TEXF_LINEAR;
        GLint filter = linear ? GL_LINEAR : GL_NEAREST;
        if (st[SAMP_MIPFILTER] == TEXF_POINT) filter = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        if (st[SAMP_MIPFILTER] >= TEXF_LINEAR) filter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, filter);
        break;
    }
    case SAMP_MIPMAPLODBIAS: glSamplerParameterf(s, GL_TEXTURE_LOD_BIAS, AsFloat(value)); break;
    // This state names the most detailed level that may be used, which is GL's lower limit on the
    // level of detail: a value of 2 keeps levels 0 and 1 from being sampled.
    case SAMP_MAXMIPLEVEL: glSamplerParameterf(s, GL_TEXTURE_MIN_LOD, static_cast<float>(value)); break;
    default: break;  // anisotropy and sRGB decoding are not used by the engine's textures
    }
}

// No dirty flag is needed: ApplyFixedUniforms compares the values with the program's last upload
// at every draw. Only stage 0 is read there.
void GlRenderer::SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) {
    if (stage < 8 && state < kStageStateCount) m_stageStates[stage][state] = value;
}

// Stores the id, not the GL name. ApplySamplers looks it up at each draw, so a destroyed texture
// reads as no texture.
void GlRenderer::SetTexture(uint32_t stage, uint32_t id) {
    if (stage < kSamplerCount) m_textures[stage] = id;
}

// The offset and stride are in bytes. They take effect in ApplyAttributes, which joins them with
// the vertex declaration.
void GlRenderer::SetStreamSource(uint32_t stream, uint32_t id, uint32_t offset, uint32_t stride) {
    if (stream < kMaxStreams) m_streams[stream] = Stream{id, offset, stride};
}

void GlRenderer::SetIndices(uint32_t id, Format format) {
    m_indexBuffer = id;
    m_indexFormat = format;
}

void GlRenderer::SetVertexDeclaration(std::shared_ptr<const ElementList> elements) { m_elements = std::move(elements); }
// Id 0, or one that is no longer known, selects the fixed-function vertex program in ApplyProgram;
// SetPixelShader works the same way.
void GlRenderer::SetVertexShader(uint32_t id) { m_vertexShader = id; }
void GlRenderer::SetPixelShader(uint32_t id) { m_pixelShader = id; }

// Copies constants into the register file of one shader stage. The counter goes up even if the
// write is refused, which costs at most one needless upload per program.
void GlRenderer::SetShaderConstants(bool pixel, IRenderBackend::ConstantKind kind, uint32_t start,
                                    const std::vector<uint32_t>& words) {
    ++(pixel ? m_psRegisterChanges : m_vsRegisterChanges);
    if (kind == IRenderBackend::ConstantKind::Float) {
        std::vector<float>& file = pixel ? m_psFloat : m_vsFloat;
        // The start counts registers of four floats and the words are raw float bits: start 10
        // with 8 words fills floats 40 to 47, registers 10 and 11. A write that would run past the
        // end is dropped whole.
        if (size_t{start} * 4 + words.size() <= file.size()) std::memcpy(&file[size_t{start} * 4], words.data(), words.size() * 4);
    } else if (kind == IRenderBackend::ConstantKind::Int) {
        std::vector<int32_t>& file = pixel ? m_psInt : m_vsInt;
        if (size_t{start} * 4 + words.size() <= file.size()) std::memcpy(&file[size_t{start} * 4], words.data(), words.size() * 4);
    } else {
        std::vector<int32_t>& file = pixel ? m_psBool : m_vsBool;
        // Unlike the other kinds, bools are cut at the end of the file, and any non-zero word is
        // stored as 1.
        for (size_t i = 0; i < words.size() && start + i < file.size(); ++i) file[start + i] = words[i] ? 1 : 0;
    }
}

// Keeps the three matrices that ApplyFixedUniforms multiplies together and ignores every other
// transform.
void GlRenderer::SetTransform(TransformState state, const Matrix& matrix) {
    if (state == TS_WORLD) m_world = matrix;
    if (state == TS_VIEW) m_view = matrix;
    if (state == TS_PROJECTION) m_projection = matrix;
}

// Binds the drawing framebuffer and, after a target change, rebuilds its attachments and list of
// draw buffers.
bool GlRenderer::ApplyFramebuffer() {
    // Bound even when nothing is dirty, because ReadPixels leaves another read framebuffer behind.
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo);
    if (!m_framebufferDirty) return true;
    GLenum buffers[kMaxRenderTargets];
    GLsizei count = 0;
    for (uint32_t i = 0; i < kMaxRenderTargets; ++i) {
        Attach(GL_COLOR_ATTACHMENT0 + i, m_targets[i]);
        buffers[i] = Find(m_targets[i].id) ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
        // The count reaches up to the highest slot in use, with gaps set to GL_NONE. Targets in
        // slots 0 and 2 give a count of 3 and the list attachment 0, none, attachment 2, so shader
        // output 2 still reaches target 2.
        if (buffers[i] != GL_NONE) count = static_cast<GLsizei>(i + 1);
    }
    Object* depth = Find(m_depth.id);
    const bool stencil = depth && depth->format != FMT_D16;
    if (depth && stencil) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth->name);
    } else {
        // Emptying the combined point first removes the stencil half of an earlier depth-stencil
        // surface, which would otherwise stay attached beside a D16 one or after depth is unset.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->name);
    }
    // With no colour target, one GL_NONE entry is passed, which turns colour output off for
    // depth-only drawing.
    glDrawBuffers(count > 0 ? count : 1, buffers);
    m_framebufferDirty = false;
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Sends the whole block of fixed state whenever any part is dirty. Code that changes this state
// directly, as Clear, CopyTarget and Present do, only has to set m_stateDirty to have it restored.
void GlRenderer::ApplyState() {
    if (!m_stateDirty) return;
    m_stateDirty = false;
    const auto& rs = m_renderStates;
    glViewport(static_cast<GLint>(m_viewport.x), static_cast<GLint>(m_viewport.y), static_cast<GLsizei>(m_viewport.width),
               static_cast<GLsizei>(m_viewport.height));
    glDepthRange(m_viewport.minZ, m_viewport.maxZ);
    if (rs[RS_SCISSORTESTENABLE]) {
        glEnable(GL_SCISSOR_TEST);
        // A reversed rectangle becomes an empty one, since glScissor rejects negative sizes.
        glScissor(m_scissor.left, m_scissor.top, std::max(0, m_scissor.right - m_scissor.left),
                  std::max(0, m_scissor.bottom - m_scissor.top));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    // Without a depth surface, depth and stencil work is switched off whatever the render states
    // say.
    const bool hasDepth = Find(m_depth.id) != nullptr;
    if (hasDepth && rs[RS_ZENABLE]) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(Compare(rs[RS_ZFUNC]));
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(hasDepth && rs[RS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    if (hasDepth && rs[RS_STENCILENABLE]) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(Compare(rs[RS_STENCILFUNC]), static_cast<GLint>(rs[RS_STENCILREF]), rs[RS_STENCILMASK]);
        glStencilOp(StencilOperation(rs[RS_STENCILFAIL]), StencilOperation(rs[RS_STENCILZFAIL]),
                    StencilOperation(rs[RS_STENCILPASS]));
        glStencilMask(rs[RS_STENCILWRITEMASK]);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
    if (rs[RS_ALPHABLENDENABLE]) {
        glEnable(GL_BLEND);
        if (rs[RS_SEPARATEALPHABLENDENABLE]) {
            glBlendFuncSeparate(BlendFactor(rs[RS_SRCBLEND]), BlendFactor(rs[RS_DESTBLEND]),
                                BlendFactor(rs[RS_SRCBLENDALPHA]), BlendFactor(rs[RS_DESTBLENDALPHA]));
            glBlendEquationSeparate(BlendEquation(rs[RS_BLENDOP]), BlendEquation(rs[RS_BLENDOPALPHA]));
        } else {
            glBlendFunc(BlendFactor(rs[RS_SRCBLEND]), BlendFactor(rs[RS_DESTBLEND]));
            glBlendEquation(BlendEquation(rs[RS_BLENDOP]));
        }
    } else {
        glDisable(GL_BLEND);
    }
    // GL has this test only in compatibility contexts. The reference is a byte, so 128 compares as
    // 128 / 255 = 0.502.
    if (rs[RS_ALPHATESTENABLE]) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(Compare(rs[RS_ALPHAFUNC]), static_cast<float>(rs[RS_ALPHAREF] & 0xFF) / 255.0f);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    const RenderState writeStates[kMaxRenderTargets] = {RS_COLORWRITEENABLE, RS_COLORWRITEENABLE1, RS_COLORWRITEENABLE2,
                                                        RS_COLORWRITEENABLE3};
    for (uint32_t i = 0; i < kMaxRenderTargets; ++i) {
        // Bits 1, 2, 4 and 8 enable red, green, blue and alpha, each target having its own mask: 7
        // writes colour and leaves alpha as it is.
        const uint32_t mask = rs[writeStates[i]];
        glColorMaski(i, (mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
    }
    // Front faces are clockwise on screen, as Direct3D draws them.
    if (rs[RS_CULLMODE] == CULL_CW || rs[RS_CULLMODE] == CULL_CCW) {
        glEnable(GL_CULL_FACE);
        // The state names the winding to throw away. Clockwise is the front, so removing
        // counter-clockwise triangles means removing back faces.
        glCullFace(rs[RS_CULLMODE] == CULL_CCW ? GL_BACK : GL_FRONT);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glPolygonMode(GL_FRONT_AND_BACK, rs[RS_FILLMODE] == FILL_POINT ? GL_POINT : rs[RS_FILLMODE] == FILL_WIREFRAME ? GL_LINE : GL_FILL);
    const float slope = AsFloat(rs[RS_SLOPESCALEDEPTHBIAS]), bias = AsFloat(rs[RS_DEPTHBIAS]);
    if (slope != 0.0f || bias != 0.0f) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // GL counts the constant offset in smallest depth steps, while the render state gives it
        // as a fraction of the depth range. The factor is 2^24, the number of steps in a 24-bit
        // buffer, so a bias of 0.0001 becomes about 1678 steps.
        glPolygonOffset(slope, bias * 16777216.0f);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

// Fills the chosen buffers inside the current viewport. The colour is 0xAARRGGBB and goes to all
// colour targets attached.
void GlRenderer::Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil) {
    ++m_targetWrites;
    if (!ApplyFramebuffer()) return;
    // Goes first so that pending state is settled before the overrides below. Run after them, it
    // would put the scissor and masks back before the clear.
    ApplyState();
    // The clear covers the viewport, cut to the scissor rectangle while scissoring, and ignores the
    // write masks.
    int32_t left = static_cast<int32_t>(m_viewport.x), top = static_cast<int32_t>(m_viewport.y);
    int32_t right = left + static_cast<int32_t>(m_viewport.width), bottom = top + static_cast<int32_t>(m_viewport.height);
    // Takes the overlap of both rectangles. A 640x480 viewport at the origin with a scissor of
    // (100, 50) to (300, 200) clears 200x150 pixels at (100, 50).
    if (m_renderStates[RS_SCISSORTESTENABLE]) {
        left = std::max(left, m_scissor.left);
        top = std::max(top, m_scissor.top);
        right = std::min(right, m_scissor.right);
        bottom = std::min(bottom, m_scissor.bottom);
    }
    // Nothing has been overridden yet at this point, so an empty area can return without marking
    // the state dirty.
    if (right <= left || bottom <= top) return;
    // glClear ignores the viewport but obeys the scissor test, so the scissor stands in for both.
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, top, right - left, bottom - top);
    GLbitfield mask = 0;
    if (flags & CLEAR_TARGET) {
        // glClear also obeys the write masks, so each buffer being cleared has its mask opened
        // first.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, (colour & 0xFF) / 255.0f,
                     ((colour >> 24) & 0xFF) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & CLEAR_ZBUFFER) {
        glDepthMask(GL_TRUE);
        glClearDepth(z);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & CLEAR_STENCIL) {
        glStencilMask(0xFFFFFFFF);
        glClearStencil(static_cast<GLint>(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
    m_stateDirty = true;  // masks and scissor were changed for the clear
}

// Picks the program for the current pair of shaders, makes it current and brings its uniforms and
// vertex inputs up to date. Returns false if there is no usable program, and the draw is skipped.
bool GlRenderer::ApplyProgram(bool pretransformed) {
    Object* vs = Find(m_vertexShader);
    Object* ps = Find(m_pixelShader);
    bool linked = false;
    GlProgram* program = m_programs->Get(vs ? m_vertexShader : 0, vs ? vs->code.get() : nullptr, ps ? m_pixelShader : 0,
                                         ps ? ps->code.get() : nullptr, &linked);
    // A newly linked program was made current by the cache itself, so the bindings no longer know
    // which one is in use and UseProgram must not rely on its record.
    if (linked) m_bindings.ForgetProgram();
    if (!program) return false;
    // Has to precede the uniform updates, because glUniform calls write to the program in use.
    m_bindings.UseProgram(program->program);
    ApplyFixedUniforms(*program, pretransformed);
    ApplyRegisterUniforms(*program);
    ApplyAttributes(*program);
    return true;
}

// Updates the half-pixel shift and the inputs of the fixed-function stages, sending only values
// that differ from the program's own record. Each program has its own record because GL keeps
// uniforms per program.
void GlRenderer::ApplyFixedUniforms(GlProgram& program, bool pretransformed) {
    GlProgram::Uploaded& last = program.uploaded;
    const bool first = !last.fixed;
    last.fixed = true;
    // Positions move right and down by half a pixel, which puts pixel centres on integer coordinates
    // as in Direct3D 9 while clipping stays at the viewport's pixel edges.
    const float halfPixel[2] = {1.0f / static_cast<float>(m_viewport.width), -1.0f / static_cast<float>(m_viewport.height)};
    if (first || std::memcmp(halfPixel, last.halfPixel, sizeof(halfPixel)) != 0) {
        glUniform2f(program.halfPixel, halfPixel[0], halfPixel[1]);
        std::memcpy(last.halfPixel, halfPixel, sizeof(halfPixel));
    }
    if (program.fixedVertex) {
        const int flag = pretransformed ? 1 : 0;
        if (first || flag != last.pretransformed) {
            glUniform1i(program.pretransformed, flag);
            last.pretransformed = flag;
        }
        const float w = static_cast<float>(m_viewport.width), h = static_cast<float>(m_viewport.height);
        const float x = static_cast<float>(m_viewport.x), y = static_cast<float>(m_viewport.y);
        // A scale and an offset that take window pixels to clip space, for vertices that are
        // already transformed. With a 640x480 viewport at the origin, pixel x 320 gives 320 * 2 /
        // 640 - 1 = 0 and pixel y 0 gives +1, the top edge.
        const float screen[4] = {2.0f / w, -2.0f / h, -1.0f - 2.0f * x / w, 1.0f + 2.0f * y / h};
        if (first || std::memcmp(screen, last.screen, sizeof(screen)) != 0) {
            glUniform4f(program.screen, screen[0], screen[1], screen[2], screen[3]);
            std::memcpy(last.screen, screen, sizeof(screen));
        }
        const Matrix wvp = Multiply(Multiply(m_world, m_view), m_projection);
        if (first || std::memcmp(&wvp.m[0][0], last.wvp, sizeof(last.wvp)) != 0) {
            // The matrix is stored row by row and GL expects columns, so GL_TRUE has it transposed
            // on upload.
            glUniformMatrix4fv(program.wvp, 1, GL_TRUE, &wvp.m[0][0]);
            std::memcpy(last.wvp, &wvp.m[0][0], sizeof(last.wvp));
        }
    }
    if (program.fixedPixel) {
        const auto& st = m_stageStates[0];
        // Only the low four bits of an argument are passed on, so an argument of 0x12 reaches the
        // program as 2.
        const int colour[3] = {static_cast<int>(st[TSS_COLOROP]), static_cast<int>(st[TSS_COLORARG1] & 0xF),
                               static_cast<int>(st[TSS_COLORARG2] & 0xF)};
        const int alpha[3] = {static_cast<int>(st[TSS_ALPHAOP]), static_cast<int>(st[TSS_ALPHAARG1] & 0xF),
                              static_cast<int>(st[TSS_ALPHAARG2] & 0xF)};
        const int hasTexture = Find(m_textures[0]) ? 1 : 0;
        if (first || std::memcmp(colour, last.colourStage, sizeof(colour)) != 0) {
            glUniform3i(program.colourStage, colour[0], colour[1], colour[2]);
            std::memcpy(last.colourStage, colour, sizeof(colour));
        }
        if (first || std::memcmp(alpha, last.alphaStage, sizeof(alpha)) != 0) {
            glUniform3i(program.alphaStage, alpha[0], alpha[1], alpha[2]);
            std::memcpy(last.alphaStage, alpha, sizeof(alpha));
        }
        if (first || hasTexture != last.hasTexture) {
            glUniform1i(program.hasTexture, hasTexture);
            last.hasTexture = hasTexture;
        }
    }
}

// Gathers the registers a translated program reads into one tight array per kind. Ranges (0, 4)
// and (10, 2) give a total of 6: elements 0 to 3 hold registers 0 to 3, and elements 4 and 5 hold
// registers 10 and 11. The total must equal the sum of the range counts, because it sizes the
// scratch array.
void GlRenderer::ApplyRegisterUniforms(GlProgram& program) {
    auto uploadFloat = [this](const GlProgram::Packed& pack, const std::vector<float>& file) {
        if (pack.location < 0 || pack.total == 0) return;
        m_packFloat.resize(size_t{pack.total} * 4);
        size_t at = 0;
        for (const auto& [first, count] : pack.ranges) {
            for (uint32_t r = 0; r < count; ++r, at += 4) {
                const size_t source = size_t{first + r} * 4;
                // Registers past the end of the file read as zero, so a range that reaches too far
                // stays within the file.
                for (int c = 0; c < 4; ++c) m_packFloat[at + c] = source + c < file.size() ? file[source + c] : 0.0f;
            }
        }
        glUniform4fv(pack.location, static_cast<GLsizei>(pack.total), m_packFloat.data());
    };
    // The width is the number of values per register: 4 for int registers, 1 for bools, which also
    // decides the GL call.
    auto uploadInt = [this](const GlProgram::Packed& pack, const std::vector<int32_t>& file, int width) {
        if (pack.location < 0 || pack.total == 0) return;
        m_packInt.resize(size_t{pack.total} * width);
        size_t at = 0;
        for (const auto& [first, count] : pack.ranges) {
            for (uint32_t r = 0; r < count; ++r, at += width) {
                const size_t source = size_t{first + r} * width;
                for (int c = 0; c < width; ++c) m_packInt[at + c] = source + c < file.size() ? file[source + c] : 0;
            }
        }
        if (width == 4) glUniform4iv(pack.location, static_cast<GLsizei>(pack.total), m_packInt.data());
        else glUniform1iv(pack.location, static_cast<GLsizei>(pack.total), m_packInt.data());
    };
    GlProgram::Uploaded& last = program.uploaded;
    // Each program remembers the counter value of its last upload. A program used again after
    // others still notices constants changed in the meantime, which one shared dirty flag would
    // miss.
    if (!program.fixedVertex && last.vsRegisterChanges != m_vsRegisterChanges) {
        uploadFloat(program.vsFloat, m_vsFloat);
        uploadInt(program.vsInt, m_vsInt, 4);
        uploadInt(program.vsBool, m_vsBool, 1);
        last.vsRegisterChanges = m_vsRegisterChanges;
    }
    if (!program.fixedPixel && last.psRegisterChanges != m_psRegisterChanges) {
        uploadFloat(program.psFloat, m_psFloat);
        uploadInt(program.psInt, m_psInt, 4);
        uploadInt(program.psBool, m_psBool, 1);
        last.psRegisterChanges = m_psRegisterChanges;
    }
}

// Connects each input of the program to the vertex stream that supplies it, matching by usage and
// index. The vertex declaration must be set; DrawIndexed checks that beforehand.
void GlRenderer::ApplyAttributes(const GlProgram& program) {
    uint32_t used = 0;
    for (const GlProgram::Attribute& attribute : program.attributes) {
        // Inputs without a location are skipped. The upper limit also bounds the shift that builds
        // the used mask.
        if (attribute.location < 0 || attribute.location >= static_cast<GLint>(GlBindings::kAttributes)) continue;
        const VertexElement* match = nullptr;
        for (const VertexElement& element : *m_elements) {
            uint8_t usage = element.usage;
            // The fixed-function program has one position input for both kinds of vertex; its
            // pretransformed uniform tells them apart. A translated program gets no such
            // substitution.
            if (program.fixedVertex && usage == DECLUSAGE_POSITIONT) usage = DECLUSAGE_POSITION;
            if (usage == attribute.usage && element.usageIndex == attribute.index) {
                match = &element;
                break;
            }
        }
        const GLuint location = static_cast<GLuint>(attribute.location);
        // Marked before the stream is looked up, so inputs fed by a constant count as used too.
        // Locations 0 and 3 give the mask 1 + 8 = 9.
        used |= 1u << location;
        Object* buffer = match && match->stream < kMaxStreams ? Find(m_streams[match->stream].id) : nullptr;
        if (!buffer || buffer->kind != Object::Kind::Buffer) {
            // Missing inputs read as Direct3D's defaults: white for colours, (0, 0, 0, 1) otherwise.
            if (attribute.usage == DECLUSAGE_COLOR) m_bindings.SetConstant(location, {1.0f, 1.0f, 1.0f, 1.0f});
            else m_bindings.SetConstant(location, {0.0f, 0.0f, 0.0f, 1.0f});
            continue;
        }
        const Stream& stream = m_streams[match->stream];
        const AttributeFormat format = FormatOf(match->type);
        // The address is a byte offset into the buffer: a stream offset of 256 plus an element
        // offset of 12 gives 268.
        m_bindings.SetPointer(location, {buffer->name, format.size, format.type, format.normalised,
                                         static_cast<GLsizei>(stream.stride), uintptr_t{stream.offset} + match->offset});
    }
    m_bindings.DisableUnused(used);
}

// Binds the texture of every stage, or 0 where the id is unset, destroyed or not a texture.
void GlRenderer::ApplySamplers() {
    for (uint32_t stage = 0; stage < kSamplerCount; ++stage) {
        Object* texture = Find(m_textures[stage]);
        // A texture that was never written still needs its levels, or GL would treat it as
        // incomplete.
        if (texture) AllocateStorage(*texture);
        m_bindings.BindTexture(stage, texture && texture->kind == Object::Kind::Texture ? texture->name : 0);
    }
}

// Brings GL up to date and draws. The two unnamed parameters are not needed. The draw is skipped
// when the index buffer, the declaration, the framebuffer or the program is not usable.
void GlRenderer::DrawIndexed(PrimitiveType type, int32_t baseVertex, uint32_t, uint32_t, uint32_t startIndex,
                             uint32_t primitiveCount) {
    // Counted before the checks, so even a skipped draw makes the next Present copy again; that
    // costs time but cannot leave an old picture on show.
    ++m_targetWrites;
    Object* indices = Find(m_indexBuffer);
    if (!indices || indices->kind != Object::Kind::Buffer || !m_elements) return;
    if (!ApplyFramebuffer()) return;
    ApplyState();
    bool pretransformed = false;
    // One pretransformed position element makes the whole draw skip the matrices when the
    // fixed-function vertex program is used.
    for (const VertexElement& element : *m_elements)
        if (element.usage == DECLUSAGE_POSITIONT) pretransformed = true;
    // Follows ApplyFramebuffer, which may give a render target its storage and bind that texture
    // while doing so.
    ApplySamplers();
    if (!ApplyProgram(pretransformed)) return;
    // Also scales the start position, since GL wants a byte offset: start index 6 is byte 12 with
    // 16-bit indices and byte 24 with 32-bit ones.
    const uint32_t indexSize = m_indexFormat == FMT_INDEX32 ? 4 : 2;
    m_bindings.BindElementBuffer(indices->name);
    glDrawElementsBaseVertex(Primitive(type), IndexCount(type, primitiveCount),
                             indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex) * indexSize), baseVertex);
}

// Copies the back buffer to the window, stretched to the window's size, and swaps. The back buffer
// must be a renderbuffer; an unknown id returns false without swapping.
bool GlRenderer::Present(uint32_t backBufferId, uint32_t width, uint32_t height) {
    Object* back = Find(backBufferId);
    if (!back) return false;
    int windowWidth = 0, windowHeight = 0;
    SDL_GL_GetDrawableSize(m_window, &windowWidth, &windowHeight);
    // A window with one buffer (offscreen) keeps what the last present copied into it: when nothing was
    // drawn anywhere since, that is this back buffer as it stands, and the copy would only cost time.
    const SPresented presenting{m_targetWrites, backBufferId, windowWidth, windowHeight};
    if (m_windowKeepsPicture && m_presented == presenting) {
        SDL_GL_SwapWindow(m_window);
        return true;
    }
    m_presented = presenting;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readFbo);
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, back->name);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    // The scissor rectangle belongs to the drawing target and would crop the copy to the window.
    glDisable(GL_SCISSOR_TEST);
    // The back buffer keeps row 0 first; the window shows its row 0 at the bottom: copy upside down.
    glBlitFramebuffer(0, 0, static_cast<GLint>(width), static_cast<GLint>(height), 0, windowHeight, windowWidth, 0,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo);
    // The scissor test was switched off behind ApplyState's back, so the next draw or clear has to
    // apply the state again.
    m_stateDirty = true;
    SDL_GL_SwapWindow(m_window);
    return true;
}

// Every interval other than immediate waits for one refresh, so longer intervals are treated as
// one.
void GlRenderer::SetPresentInterval(uint32_t interval) {
    // Where the window cannot wait for the display (offscreen), presents simply do not wait.
    SDL_GL_SetSwapInterval(interval == PRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
}

void GlRenderer::Finish() { glFinish(); }

}  // namespace platform::gfx
