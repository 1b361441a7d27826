#pragma once
#include "engine/scl/ILayoutTextServices.h"
#include "engine/scl/ITextConverter.h"
#include "engine/scl/TextStyle.h"

#include <array>
#include <cstdint>
#include <vector>

namespace plume::scl {

class CFontRenderCmdGenarateWithFormatting;

// The application's tag interpreter: called for ^HH (code 0xHH) with the text between the tildes that follow
// (empty when none); it changes the colour and switch state through the generator's push and pop operations.
using TextTagCallback = bool (*)(CFontRenderCmdGenarateWithFormatting* generator, uint8_t code,
                                 const char16_t* parameter);

// What a conversion measured.
struct S_TEXT_MEASURES {
    int32_t lineCount = 0;
    int32_t maxWidth = 0;
    int32_t totalHeight = 0;
    int32_t maxAdvances = 0;
};

// Turns one tagged text into font render commands: characters are placed on lines broken to the box (by the
// wrap mode), tags go to the callback, and the finished lines are aligned in the box. Lives on the stack of
// one conversion.
class CFontRenderCmdGenarateWithFormatting {
public:
    static constexpr uint32_t kLineCapacity = 1024;
    static constexpr uint32_t kMaxTagParameter = 256;

    CFontRenderCmdGenarateWithFormatting(const ILayoutFontMetrics& font, S_SCL_QUEUE<S_SCL_FONT_RENDER_CMD>* out);
    CFontRenderCmdGenarateWithFormatting(const CFontRenderCmdGenarateWithFormatting&) = delete;
    CFontRenderCmdGenarateWithFormatting& operator=(const CFontRenderCmdGenarateWithFormatting&) = delete;

    // Converts text laid out in a width x height box; each line's commands follow a set-pen command at its
    // aligned position. False (output partial) on a stray `~` or a bad tag parameter.
    bool Generate(const char16_t* text, const S_TEXT_FORMAT& format, int32_t width, int32_t height,
                  TextTagCallback callback, S_TEXT_MEASURES* measures);

    // Style changes for the tag callback (codes 4, 5, 8, 9 and 11).
    bool PushColor(uint32_t color) { return Emit({4, static_cast<int32_t>(color), 0}); }
    bool PopColor() { return Emit({5, 0, 0}); }
    bool PushSubColor(uint32_t color) { return Emit({8, static_cast<int32_t>(color), 0}); }
    bool PopSubColor() { return Emit({9, 0, 0}); }
    bool PushSubFlag(bool on) { return Emit({11, on ? 1 : 0, 0}); }

private:
    struct S_LINE_FORMAT {
        uint16_t count;
        int16_t width;
        uint16_t advances;
        uint16_t height;
        int32_t x;
        int32_t y;
    };

    bool Emit(const S_SCL_FONT_RENDER_CMD& command);
    int32_t MeasureLine() const;
    void PlaceChar(char16_t c);
    uint32_t CarriedTail(char16_t next) const;
    void PlaceWord();
    void BreakLine();
    void EndLine();
    void Layout();
    bool WriteOutput();

    const ILayoutFontMetrics& m_font;
    S_SCL_QUEUE<S_SCL_FONT_RENDER_CMD>* m_out;
    std::vector<S_SCL_FONT_RENDER_CMD> m_work;  // commands in the order made, line breaks included
    std::vector<S_LINE_FORMAT> m_lines;
    S_LINE_FORMAT m_line{};
    std::array<char16_t, kLineCapacity + 1> m_chars{};  // the current line, 0-terminated for measuring
    uint32_t m_charCount = 0;
    std::vector<char16_t> m_word;  // the pending word of wrap mode 1
    S_TEXT_FORMAT m_format{};
    int32_t m_boxWidth = 0;
    int32_t m_boxHeight = 0;
    uint16_t m_defaultLineHeight = 16;
    uint16_t m_lineHeight = 16;
};

}  // namespace plume::scl
