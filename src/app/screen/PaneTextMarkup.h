#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

// The message file's text mark-up and the colour codes of pane texts.

// One row of the colour-code table: colour words 0xAABBGGRR (red in the low byte); 0 means none.
struct SMarkupColour {
    uint32_t text;
    uint32_t outline;
    uint32_t shadow;
};

inline constexpr int32_t kMarkupColourCount = 99;
inline constexpr int32_t kLastPaneColourCode = 30;
// Texts work in buffers of this many bytes (the last one for the terminator).
inline constexpr size_t kPaneTextBufferSize = 1024;

// The row of a colour code; codes outside 0-98 give a row of zeros.
const SMarkupColour& GetMarkupColourRow(int32_t code);

// The backslash escapes "\33", "\1" and "\n" of the message file as the bytes 0x1B, 0x01 and 0x0A, each kind
// over the whole text in that order. The byte after a Shift-JIS lead byte is never taken for a backslash.
std::string ConvertTextEscapes(std::string_view text);

// The escapes, then every colour code 0x1B "C" d1 d2 (two digits) or 0x1B "C" d 0x01 (one digit) as the
// layout system's tag "^01~n~". At most kPaneTextBufferSize - 1 bytes, cut at a character boundary.
std::string ConvertTextMarkup(std::string_view text);

// Whether a text carries colour mark-up ("\33C", 0x1B "C", "^01~" or "^02").
bool HasTextMarkup(std::string_view text);

// The text as measured: the escapes converted, then every colour code (0x1B "C" and its two bytes), every
// "^01~n~" tag and every "^02" removed.
std::string StripTextMarkup(std::string_view text);

// Shift-JIS text as UTF-16 (at most kPaneTextBufferSize characters); a byte sequence the code page does not
// hold, such as a lead byte cut off at the end, becomes U+FFFD.
std::u16string PaneTextToUtf16(std::string_view text);
// UTF-16 back to Shift-JIS; a character the code page lacks becomes "?".
std::string PaneTextFromUtf16(std::u16string_view text);

// Lines a text fills in a box of boxWidth pixels: each segment between line feeds wraps into
// ceil(width / boxWidth) lines; empty segments add none. measure gives a segment's width in pixels.
int32_t CountMeasuredLines(std::string_view text, int32_t boxWidth,
                           const std::function<int32_t(std::string_view)>& measure);

// Lines a text fills when every character advances like one glyph (width w, spacing s): a line ends at a
// line feed, or before a character when boxWidth < s x g + w x (g + 1) with g characters on the line.
int32_t CountTextLines(std::string_view text, int32_t boxWidth, int32_t glyphWidth, int32_t glyphSpacing);

// The layout system's tag handling for pane texts, over a text formatter with PushColor, PopColor,
// PushSubColor, PopSubColor and PushSubFlag. Code 0: "RRGGBB" in hex pushes that colour; code 1: "^01~n~"
// pushes the colour, outline and shadow switch of colour code n (a code without a text colour ends the
// current colour instead); code 2: "^02" ends the current colour. False for a tag it cannot read, a push or
// pop the formatter refuses, and any other code.
template <class Formatter>
bool ApplyTextTag(Formatter& formatter, uint8_t code, const char16_t* parameter);

namespace pane_text_detail {
// The tag's parameter as ASCII (other characters as "?"), at most 255 characters.
std::string TagParameter(const char16_t* parameter);
}  // namespace pane_text_detail

template <class Formatter>
bool ApplyTextTag(Formatter& formatter, uint8_t code, const char16_t* parameter) {
    const std::string text = pane_text_detail::TagParameter(parameter);
    if (code == 0) {
        unsigned red = 0, green = 0, blue = 0;
        if (std::sscanf(text.c_str(), "%02X%02X%02X", &red, &green, &blue) != 3)
            return false;
        return formatter.PushColor(0xFF000000u + blue * 0x10000u + green * 0x100u + red);
    }
    if (code == 1) {
        int value = 0;
        if (std::sscanf(text.c_str(), "%d", &value) != 1)
            return false;
        const SMarkupColour& row = GetMarkupColourRow(value & 0xFF);
        if (row.text != 0) {
            return formatter.PushColor(row.text) && formatter.PushSubColor(row.outline) &&
                   formatter.PushSubFlag(row.shadow != 0);
        }
        code = 2;
    }
    if (code == 2) {
        const bool colour = formatter.PopColor();
        const bool subColour = formatter.PopSubColor();
        return colour && subColour;
    }
    return false;
}
