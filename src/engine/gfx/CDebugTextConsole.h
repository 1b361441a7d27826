#pragma once
#include <cstdint>

namespace plume {

class CDX9GraphicsDevice;
class CDX9TexContext;

// A text console for diagnostics: draws ASCII from a font texture of 16 x 16 cells (code c in column
// c & 15, row c >> 4) as 2-D quads. The calls return the console so that they can be chained.
class CDebugTextConsole {
public:
    CDebugTextConsole() = default;

    void Reset();
    void Init(CDX9GraphicsDevice* device, int32_t x, int32_t y, int32_t columns, int32_t textureWidth,
              int32_t textureHeight, int32_t cellWidth, int32_t cellHeight, CDX9TexContext* context, uint32_t slot);
    void Locate(int32_t x, int32_t y, int32_t columns, int32_t lineHeight);
    CDebugTextConsole& SetColour(uint32_t colour);
    CDebugTextConsole& PutChar(char c);
    CDebugTextConsole& Print(const char* text);
    CDebugTextConsole& Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    CDebugTextConsole& PrintLine(const char* text);

    int32_t GetColumn() const { return m_column; }
    int32_t GetLine() const { return m_line; }

private:
    void NewLine() {
        m_column = 0;
        ++m_line;
    }

    int32_t m_column = 0;
    int32_t m_line = 0;
    int32_t m_columns = 0;  // wrap limit
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_charWidth = 0;
    int32_t m_lineHeight = 0;
    float m_cellU = 0.0f;
    float m_cellV = 0.0f;
    uint32_t m_colour = 0xFFFFFFFF;
    uint32_t m_colour7F = 0xFFFFFFFF;
    CDX9TexContext* m_context = nullptr;
    uint32_t m_slot = 0;
    CDX9GraphicsDevice* m_device = nullptr;
    uint8_t m_firstPrintable = 0x20;
    uint8_t m_lastPrintable = 0x7F;
};

}  // namespace plume
