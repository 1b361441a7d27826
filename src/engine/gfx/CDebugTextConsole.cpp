/*
 * Turns characters into textured quads at a column and line cursor. Init sets the device, font and
 * cell size, and Locate moves the text area; both put the cursor back at the start. Printf formats
 * into Print, which binds the font texture and passes each character to PutChar for drawing. Lines
 * only ever move down: there is no scrolling or clipping here.
 */
#include "engine/gfx/CDebugTextConsole.h"

#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9TexContext.h"

#include <cstdarg>
#include <cstdio>

namespace plume {

void CDebugTextConsole::Reset() {
    m_column = m_line = m_columns = 0;
    m_x = m_y = 0;
    m_charWidth = m_lineHeight = 0;
    m_cellU = m_cellV = 0.0f;
    m_colour = 0xFFFFFFFF;
    m_colour7F = 0xFFFFFFFF;
    m_context = nullptr;
    m_slot = 0;
    m_device = nullptr;
    m_firstPrintable = 0x20;
    m_lastPrintable = 0x7F;
}

void CDebugTextConsole::Init(CDX9GraphicsDevice* device, int32_t x, int32_t y, int32_t columns, int32_t textureWidth,
                             int32_t textureHeight, int32_t cellWidth, int32_t cellHeight, CDX9TexContext* context,
                             uint32_t slot) {
    m_device = device;
    m_x = x;
    m_y = y;
    m_columns = columns;
    m_charWidth = cellWidth;
    m_lineHeight = cellHeight;
    // A cell's share of the texture: 8 pixels of 128 give 0.0625. A texture size of zero or less
    // gives 0 instead of a division by zero.
    m_cellU = textureWidth > 0 ? static_cast<float>(cellWidth) / static_cast<float>(textureWidth) : 0.0f;
    m_cellV = textureHeight > 0 ? static_cast<float>(cellHeight) / static_cast<float>(textureHeight) : 0.0f;
    m_context = context;
    m_slot = slot;
    m_column = 0;
    m_line = 0;
}

void CDebugTextConsole::Locate(int32_t x, int32_t y, int32_t columns, int32_t lineHeight) {
    m_x = x;
    m_y = y;
    m_columns = columns;
    m_lineHeight = lineHeight;
    // Characters become half as wide as they are high. The texture cell fractions stay as Init set
    // them, so the glyphs are scaled to the new size.
    m_charWidth = lineHeight / 2;
    m_column = 0;
    m_line = 0;
}

CDebugTextConsole& CDebugTextConsole::SetColour(uint32_t colour) {
    m_colour = colour;
    return *this;
}

CDebugTextConsole& CDebugTextConsole::PutChar(char c) {
    if (c == '\n') {
        NewLine();
        return *this;
    }
    // Wraps before drawing, not after the last column is filled, so a newline straight after a
    // full line moves down one line and not two.
    if (m_column >= m_columns)
        NewLine();
    // Unsigned, so that codes from 0x80 up do not turn negative and index the font wrongly.
    const auto code = static_cast<uint8_t>(c);
    if (code >= m_firstPrintable && code <= m_lastPrintable && m_device != nullptr) {
        const int32_t left = m_x + m_charWidth * m_column;
        const int32_t top = m_y + m_lineHeight * m_line;
        const int32_t rect[4] = {left, top, left + m_charWidth, top + m_lineHeight};
        // 'A' is 0x41, so column 1 and row 4: with cell fractions of 0.0625 the quad starts at u
        // 0.0625, v 0.25.
        const float u = static_cast<float>(code & 15) * m_cellU;
        const float v = static_cast<float>(code >> 4) * m_cellV;
        const float uv[4] = {u, v, u + m_cellU, v + m_cellV};
        m_device->DrawQuad2DInt(rect, uv, code == 0x7F ? m_colour7F : m_colour, m_device->GetViewportMinDepth());
    }
    // A code outside the printable range draws nothing but still takes up a column.
    ++m_column;
    return *this;
}

CDebugTextConsole& CDebugTextConsole::Print(const char* text) {
    if (text == nullptr)
        return *this;
    // Bound once per string; PutChar itself binds nothing, so a direct caller must have the font
    // on stage 0 already.
    if (m_context != nullptr && m_device != nullptr)
        m_device->SetTexture(0, m_context->GetSlot(m_slot));
    for (const char* p = text; *p != '\0'; ++p)
        PutChar(*p);
    return *this;
}

CDebugTextConsole& CDebugTextConsole::Printf(const char* format, ...) {
    // Longer output is cut to 1023 characters and the terminating null.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (written < 0)
        return *this;
    return Print(buffer);
}

CDebugTextConsole& CDebugTextConsole::PrintLine(const char* text) {
    Print(text);
    NewLine();
    return *this;
}

}  // namespace plume
