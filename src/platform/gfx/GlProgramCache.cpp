/*
 * Builds and keeps one linked GL program for each pair of vertex and pixel shader ids, with a
 * built-in fixed-function stage in place of a null shader. Get looks among the successes, then
 * among the failures, and otherwise compiles, links and records the attribute and uniform
 * locations a draw needs. The key is the ids alone, so Forget has to be called before an id is
 * used for other code. The work needs the thread whose GL context is current.
 */
#include "platform/gfx/GlProgramCache.h"

#include "platform/base/DebugOutput.h"
#include "platform/gfx/GfxConstants.h"
#include "platform/gfx/ShaderCode.h"

#include <GL/glext.h>
#include <mojoshader.h>

#include <string>

namespace platform::gfx {
namespace {

// The fixed-function vertex stage: pre-transformed positions (screen pixels, converted with the
// viewport) or positions through world x view x projection (row vectors, as the transforms are given).
const char* const kFixedVertex = R"(#version 120
attribute vec4 kv_position;
attribute vec4 kv_colour;
attribute vec4 kv_texcoord;
uniform int kv_pretransformed;
uniform vec4 kv_screen;
uniform mat4 kv_wvp;
uniform vec2 kv_halfPixel;
void main()
{
    if (kv_pretransformed != 0) {
        float w = kv_position.w != 0.0 ? 1.0 / kv_position.w : 1.0;
        vec2 ndc = kv_position.xy * kv_screen.xy + kv_screen.zw;
        gl_Position = vec4(ndc * w, kv_position.z * w, w);
    } else {
        gl_Position = vec4(kv_position.xyz, 1.0) * kv_wvp;
    }
    gl_Position.xy += kv_halfPixel * gl_Position.w;
    gl_FrontColor = kv_colour;
    gl_TexCoord[0] = kv_texcoord;
}
)";

// Translated vertex programs run inside a wrapper that moves the position by half a pixel (see
// GlRenderer), since they write gl_Position themselves.
std::string WrapVertexProgram(const char* glsl) {
    std::string source = glsl;
    const std::string entry = "void main()";
    const size_t at = source.find(entry);
    // Without that exact text the source goes on unwrapped and unshifted.
    if (at == std::string::npos) return source;
    source.replace(at, entry.size(), "void kv_program_main()");
    // The shift is multiplied by w because the perspective divide takes it out again: 0.001 at w =
    // 4 adds 0.004, which divides back to 0.001.
    source += "\nuniform vec2 kv_halfPixel;\nvoid main()\n{\n    kv_program_main();\n"
              "    gl_Position.xy += kv_halfPixel * gl_Position.w;\n}\n";
    return source;
}

// The fixed-function texture stage 0: operation and two arguments (texture or diffuse) for colour and
// for alpha. A disabled colour operation gives the diffuse colour and alpha.
const char* const kFixedPixel = R"(#version 120
uniform sampler2D kv_texture0;
uniform int kv_hasTexture;
uniform ivec3 kv_colourStage;
uniform ivec3 kv_alphaStage;
vec4 Arg(int which, vec4 diffuse, vec4 texel) { return which == 2 ? texel : diffuse; }
vec4 Combine(ivec3 stage, vec4 diffuse, vec4 texel)
{
    vec4 a = Arg(stage.y, diffuse, texel);
    vec4 b = Arg(stage.z, diffuse, texel);
    if (stage.x == 1) return diffuse;
    if (stage.x == 2) return a;
    if (stage.x == 3) return b;
    if (stage.x == 5) return clamp(a * b * 2.0, 0.0, 1.0);
    if (stage.x == 6) return clamp(a * b * 4.0, 0.0, 1.0);
    if (stage.x == 7) return clamp(a + b, 0.0, 1.0);
    return a * b;
}
void main()
{
    vec4 diffuse = gl_Color;
    vec4 texel = kv_hasTexture != 0 ? texture2D(kv_texture0, gl_TexCoord[0].xy) : vec4(1.0);
    if (kv_colourStage.x == 1) { gl_FragColor = diffuse; return; }
    vec3 colour = Combine(kv_colourStage, diffuse, texel).rgb;
    float alpha = Combine(kv_alphaStage, diffuse, texel).a;
    gl_FragColor = vec4(colour, alpha);
}
)";

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        OutputDebugString((std::string("shader compile failed: ") + log + "\n").c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

void PackUniforms(GLuint program, const MOJOSHADER_parseData* parse, const char* prefix, GlProgram& out, bool pixel) {
    // The order float, int, bool has to match both `suffix` and MojoShader's uniform type numbers,
    // since u.type indexes this array below.
    GlProgram::Packed* packs[3] = {pixel ? &out.psFloat : &out.vsFloat, pixel ? &out.psInt : &out.vsInt,
                                   pixel ? &out.psBool : &out.vsBool};
    const char* suffix[3] = {"_uniforms_vec4", "_uniforms_ivec4", "_uniforms_bool"};
    for (int kind = 0; kind < 3; ++kind)
        packs[kind]->location = glGetUniformLocation(program, (std::string(prefix) + suffix[kind]).c_str());
    for (int i = 0; i < parse->uniform_count; ++i) {
        const MOJOSHADER_uniform& u = parse->uniforms[i];
        // The type test also keeps packs[u.type] within its three entries.
        if (u.constant || u.type < MOJOSHADER_UNIFORM_FLOAT || u.type > MOJOSHADER_UNIFORM_BOOL || u.index < 0) continue;
        const uint32_t count = u.array_count > 0 ? static_cast<uint32_t>(u.array_count) : 1;
        GlProgram::Packed& pack = *packs[u.type];
        // The GLSL array holds just the listed registers, back to back in this order: ranges (0,
        // 4) and (10, 1) give a total of 5, with register 10 at element 4.
        pack.ranges.emplace_back(static_cast<uint32_t>(u.index), count);
        pack.total += count;
    }
    for (int i = 0; i < parse->sampler_count; ++i) {
        const GLint location = glGetUniformLocation(program, parse->samplers[i].name);
        // glUniform1i writes to the current program, so Get must have selected it before. A
        // location of -1 marks a sampler that is not active in the linked program.
        if (location >= 0) glUniform1i(location, parse->samplers[i].index);
    }
}

}  // namespace

GlProgram::~GlProgram() {
    // Also runs when Forget erases an entry, so the GL context must be current there too.
    if (program) glDeleteProgram(program);
}

GlProgram* GlProgramCache::Get(uint32_t vertexId, const ShaderCode* vertex, uint32_t pixelId, const ShaderCode* pixel,
                               bool* linked) {
    if (linked) *linked = false;
    const auto key = std::make_pair(vertexId, pixelId);
    if (auto found = m_programs.find(key); found != m_programs.end()) return found->second.get();
    // A failed pair is remembered; otherwise each request for it would compile and log again.
    if (m_failed.count(key)) return nullptr;

    auto result = std::make_unique<GlProgram>();
    result->fixedVertex = vertex == nullptr;
    result->fixedPixel = pixel == nullptr;
    const std::string vertexSource = vertex ? WrapVertexProgram(vertex->Glsl()) : std::string(kFixedVertex);
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource.c_str());
    const GLuint ps = Compile(GL_FRAGMENT_SHADER, pixel ? pixel->Glsl() : kFixedPixel);
    GLuint program = 0;
    if (vs && ps) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, ps);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
            OutputDebugString((std::string("program link failed: ") + log + "\n").c_str());
            glDeleteProgram(program);
            program = 0;
        }
    }
    // An attached shader is only marked for deletion and lives as long as its program, so both can
    // be released here after success and failure alike.
    if (vs) glDeleteShader(vs);
    if (ps) glDeleteShader(ps);
    if (!program) {
        m_failed[key] = true;
        return nullptr;
    }
    result->program = program;
    // Selected for the glUniform1i calls below. This goes past GlBindings, and `linked` tells the
    // caller that the current program has changed.
    glUseProgram(program);
    if (linked) *linked = true;
    if (vertex) {
        const MOJOSHADER_parseData* parse = vertex->parse.get();
        for (int i = 0; i < parse->attribute_count; ++i) {
            const MOJOSHADER_attribute& a = parse->attributes[i];
            const GLint location = glGetAttribLocation(program, a.name);
            // A location of -1 means that the linked program does not read the attribute, so it
            // needs no vertex data.
            if (location >= 0)
                result->attributes.push_back({static_cast<uint8_t>(a.usage), static_cast<uint8_t>(a.index), location});
        }
        PackUniforms(program, parse, "vs", *result, false);
        result->halfPixel = glGetUniformLocation(program, "kv_halfPixel");
    } else {
        result->attributes.push_back({DECLUSAGE_POSITION, 0, glGetAttribLocation(program, "kv_position")});
        result->attributes.push_back({DECLUSAGE_COLOR, 0, glGetAttribLocation(program, "kv_colour")});
        result->attributes.push_back({DECLUSAGE_TEXCOORD, 0, glGetAttribLocation(program, "kv_texcoord")});
        // For pre-transformed positions kv_position.w holds 1/w: 0.5 gives w = 2, and the shader
        // multiplies by it so that the later divide restores the screen position.
        result->pretransformed = glGetUniformLocation(program, "kv_pretransformed");
        result->screen = glGetUniformLocation(program, "kv_screen");
        result->wvp = glGetUniformLocation(program, "kv_wvp");
        result->halfPixel = glGetUniformLocation(program, "kv_halfPixel");
    }
    if (pixel) {
        PackUniforms(program, pixel->parse.get(), "ps", *result, true);
    } else {
        result->colourStage = glGetUniformLocation(program, "kv_colourStage");
        result->alphaStage = glGetUniformLocation(program, "kv_alphaStage");
        result->hasTexture = glGetUniformLocation(program, "kv_hasTexture");
        glUniform1i(glGetUniformLocation(program, "kv_texture0"), 0);
    }
    // Taken before the move empties `result`. The object itself stays where it is, so the pointer
    // holds until Forget erases the pair.
    GlProgram* raw = result.get();
    m_programs[key] = std::move(result);
    return raw;
}

void GlProgramCache::Forget(uint32_t shaderId) {
    for (auto it = m_programs.begin(); it != m_programs.end();) {
        // Forgetting 7 drops the pairs (7, 3) and (2, 7) alike. The loop goes on from the iterator
        // erase returns, as the old one is no longer valid.
        if (it->first.first == shaderId || it->first.second == shaderId) it = m_programs.erase(it);
        else ++it;
    }
    // Failures go too, so that a new shader under the same id gets its own attempt.
    for (auto it = m_failed.begin(); it != m_failed.end();) {
        if (it->first.first == shaderId || it->first.second == shaderId) it = m_failed.erase(it);
        else ++it;
    }
}

}  // namespace platform::gfx
