/*
 * Filters OpenGL binding calls: a setter compares the request with the remembered state, skips
 * what is already so, and otherwise issues the call and records it. The record is right only while
 * nothing else changes these bindings unnoticed, which is why deletions and program changes made
 * elsewhere have to be reported through TextureDeleted, BufferDeleted and ForgetProgram. Like the
 * GL calls themselves, the setters need the thread whose context is current.
 */
#include "platform/gfx/GlBindings.h"

#include <GL/glext.h>

namespace platform::gfx {

void GlBindings::SelectUnit(uint32_t unit) {
    if (m_activeUnit == unit) return;
    glActiveTexture(GL_TEXTURE0 + unit);
    m_activeUnit = unit;
}

void GlBindings::BindTexture(uint32_t unit, GLuint texture) {
    if (unit >= kUnits) return;
    // Tested before the unit is selected, so a repeated bind costs no GL call. On return the
    // active unit is therefore not necessarily `unit`.
    if (m_textures[unit] == texture) return;
    SelectUnit(unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    m_textures[unit] = texture;
}

void GlBindings::BindTextureToChange(GLuint texture) {
    // Texture calls act on the active unit's binding, whichever unit that is.
    if (m_textures[m_activeUnit] == texture) return;
    // Recorded under the active unit, so that a later draw notices the displaced texture: if unit
    // 2 held 5 and now holds 9, BindTexture(2, 5) binds again.
    glBindTexture(GL_TEXTURE_2D, texture);
    m_textures[m_activeUnit] = texture;
}

void GlBindings::UseProgram(GLuint program) {
    if (m_programKnown && m_program == program) return;
    glUseProgram(program);
    m_program = program;
    m_programKnown = true;
}

void GlBindings::BindArrayBuffer(GLuint buffer) {
    if (m_arrayBuffer == buffer) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    m_arrayBuffer = buffer;
}

void GlBindings::BindElementBuffer(GLuint buffer) {
    if (m_elementBuffer == buffer) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    m_elementBuffer = buffer;
}

void GlBindings::SetPointer(GLuint location, const Pointer& pointer) {
    if (location >= kAttributes) return;
    Attribute& attribute = m_attributes[location];
    if (!attribute.pointerKnown || !(attribute.pointer == pointer)) {
        // glVertexAttribPointer takes the buffer from GL_ARRAY_BUFFER at the moment of the call,
        // so the bind comes first. Later array buffer binds leave the attribute alone.
        BindArrayBuffer(pointer.buffer);
        glVertexAttribPointer(location, pointer.size, pointer.type, pointer.normalised, pointer.stride,
                              reinterpret_cast<const void*>(pointer.offset));
        attribute.pointer = pointer;
        attribute.pointerKnown = true;
    }
    if (!attribute.enabled) {
        glEnableVertexAttribArray(location);
        attribute.enabled = true;
    }
    // A draw that reads an array leaves the attribute's constant value undefined.
    attribute.constantKnown = false;
}

void GlBindings::SetConstant(GLuint location, const std::array<float, 4>& value) {
    if (location >= kAttributes) return;
    Attribute& attribute = m_attributes[location];
    // The constant is read only while the array is disabled. The pointer stays known, so returning
    // to the same buffer and layout needs just the enable.
    if (attribute.enabled) {
        glDisableVertexAttribArray(location);
        attribute.enabled = false;
    }
    if (!attribute.constantKnown || attribute.constant != value) {
        glVertexAttrib4f(location, value[0], value[1], value[2], value[3]);
        attribute.constant = value;
        attribute.constantKnown = true;
    }
}

void GlBindings::DisableUnused(uint32_t used) {
    for (uint32_t location = 0; location < kAttributes; ++location) {
        Attribute& attribute = m_attributes[location];
        // A `used` of 5 (binary 101) keeps locations 0 and 2. The 32 attributes match the 32 bits,
        // so the shift stays defined.
        if (!attribute.enabled || (used >> location) & 1u) continue;
        glDisableVertexAttribArray(location);
        attribute.enabled = false;
    }
}

void GlBindings::TextureDeleted(GLuint texture) {
    if (texture == 0) return;
    for (GLuint& bound : m_textures)
        if (bound == texture) bound = 0;
}

void GlBindings::BufferDeleted(GLuint buffer) {
    if (buffer == 0) return;
    if (m_arrayBuffer == buffer) m_arrayBuffer = 0;
    if (m_elementBuffer == buffer) m_elementBuffer = 0;
    // The attribute now reads no buffer; it is specified again by the next draw that uses it.
    for (Attribute& attribute : m_attributes)
        if (attribute.pointerKnown && attribute.pointer.buffer == buffer) attribute.pointerKnown = false;
}

void GlBindings::ForgetProgram() { m_programKnown = false; }

}  // namespace platform::gfx
