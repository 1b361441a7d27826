#pragma once
#include <GL/gl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform::gfx {

struct ShaderCode;

// A linked GL program: a translated vertex program or the fixed-function one, with a translated pixel
// program or the fixed-function stage 0. It knows where each vertex input (by usage and index) and
// each register range is.
struct GlProgram {
    GLuint program = 0;
    bool fixedVertex = false;
    bool fixedPixel = false;

    struct Attribute {
        uint8_t usage = 0;
        uint8_t index = 0;
        GLint location = -1;
    };
    std::vector<Attribute> attributes;

    // Registers packed into one uniform array, in the order the translated program reads them.
    struct Packed {
        GLint location = -1;
        std::vector<std::pair<uint32_t, uint32_t>> ranges;  // first register, count
        uint32_t total = 0;
    };
    Packed vsFloat, vsInt, vsBool, psFloat, psInt, psBool;

    // Half a pixel in clip units, added to every position (both kinds of vertex program).
    GLint halfPixel = -1;

    // Fixed-function uniforms.
    GLint pretransformed = -1, screen = -1, wvp = -1, colourStage = -1, alphaStage = -1, hasTexture = -1;

    // What this program's uniforms were last set to (a program keeps its uniforms), so that a draw sets
    // only what changed. A fresh program has uploaded nothing.
    struct Uploaded {
        bool fixed = false;
        float halfPixel[2] = {};
        int pretransformed = 0;
        float screen[4] = {};
        float wvp[16] = {};
        int colourStage[3] = {};
        int alphaStage[3] = {};
        int hasTexture = 0;
        uint64_t vsRegisterChanges = 0;
        uint64_t psRegisterChanges = 0;
    } uploaded;

    ~GlProgram();
};

// Links and keeps programs by the pair of shaders they come from (0: fixed function).
class GlProgramCache {
public:
    GlProgramCache() = default;
    GlProgramCache(const GlProgramCache&) = delete;
    GlProgramCache& operator=(const GlProgramCache&) = delete;

    // Null when the program does not compile or link (the draw is then skipped). A program linked by
    // this call is left in use (its samplers are set on it); `linked` tells so.
    GlProgram* Get(uint32_t vertexId, const ShaderCode* vertex, uint32_t pixelId, const ShaderCode* pixel,
                   bool* linked = nullptr);
    // Drops the programs that use a shader that goes away.
    void Forget(uint32_t shaderId);

private:
    std::map<std::pair<uint32_t, uint32_t>, std::unique_ptr<GlProgram>> m_programs;
    std::map<std::pair<uint32_t, uint32_t>, bool> m_failed;
};

}  // namespace platform::gfx
