#pragma once
#include <GL/gl.h>

#include <array>
#include <cstdint>

namespace platform::gfx {

// What the GL context has bound: texture units, the program, the array and element buffers and each
// vertex attribute, so that a draw issues only the calls that change something. Every binding the
// renderer makes goes through here.
//
// GL unbinds a deleted texture or buffer wherever the context holds it and may hand its name out
// again for the next object, so the renderer reports each deletion: a binding of the old name is
// then forgotten rather than taken for a binding of the new object.
class GlBindings {
public:
    static constexpr uint32_t kUnits = 16;
    static constexpr uint32_t kAttributes = 32;

    struct Pointer {
        GLuint buffer = 0;
        GLint size = 0;
        GLenum type = 0;
        GLboolean normalised = GL_FALSE;
        GLsizei stride = 0;
        uintptr_t offset = 0;
        bool operator==(const Pointer&) const = default;
    };

    // Binds `texture` to GL_TEXTURE_2D of `unit` for drawing.
    void BindTexture(uint32_t unit, GLuint texture);
    // Binds `texture` to GL_TEXTURE_2D of the active unit, for calls that create or fill it.
    void BindTextureToChange(GLuint texture);
    void UseProgram(GLuint program);
    void BindArrayBuffer(GLuint buffer);
    void BindElementBuffer(GLuint buffer);
    // An attribute read from a buffer: specified and enabled.
    void SetPointer(GLuint location, const Pointer& pointer);
    // An attribute with no buffer: disabled, reading the constant value.
    void SetConstant(GLuint location, const std::array<float, 4>& value);
    // Disables the enabled attributes outside `used` (bit per location).
    void DisableUnused(uint32_t used);

    void TextureDeleted(GLuint texture);
    void BufferDeleted(GLuint buffer);
    // A program may have been deleted: the next draw selects its program again.
    void ForgetProgram();

private:
    struct Attribute {
        bool enabled = false;
        bool pointerKnown = false;
        bool constantKnown = false;
        Pointer pointer;
        std::array<float, 4> constant{};
    };

    void SelectUnit(uint32_t unit);

    std::array<GLuint, kUnits> m_textures{};
    uint32_t m_activeUnit = 0;
    // 0 is a real program (none), so an unknown one is told apart by its own flag.
    GLuint m_program = 0;
    bool m_programKnown = false;
    GLuint m_arrayBuffer = 0;
    GLuint m_elementBuffer = 0;
    std::array<Attribute, kAttributes> m_attributes{};
};

}  // namespace platform::gfx
