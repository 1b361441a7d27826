/*
 * Converts message text between its escape form, the layout system's tags and plain measurable
 * text, and counts the lines a text fills. The conversions run in stages: backslash escapes become
 * control bytes first, and the colour codes built from those bytes are then turned into tags or
 * removed. Text is Shift-JIS, so the loops step over two-byte characters whole; a trailing byte
 * can have the same value as a backslash or a letter.
 */
#include "app/screen/PaneTextMarkup.h"

#include "orvik_plume/ShiftJis.h"
#include "platform/files/ShiftJisText.h"
#include "platform/files/TextConvert.h"

#include <algorithm>
#include <iterator>

namespace {

// The colour code is the index into this table, so the order of the rows matters.
constexpr SMarkupColour kColours[] = {
    {0xffe6e6e6, 0xff000000, 0},          {0xffe6e6e6, 0, 0},          {0xff000000, 0, 0},
    {0xff920a09, 0, 0},                   {0xff23395d, 0, 0},          {0xff2523ae, 0, 0},
    {0xfffd9f6c, 0xff3d0600, 0},          {0xff4b4bf9, 0xff00003d, 0}, {0xffe6e6e6, 0, 0xff000000},
    {0xfff94be2, 0xff3d002e, 0},          {0xff56c359, 0xff003d03, 0}, {0xffe0df6a, 0xff3d0600, 0},
    {0xff50dfe1, 0xff0d273d, 0},          {0xffa7c1da, 0, 0xff000000}, {0xfff0b085, 0, 0},
    {0xff51d6f8, 0, 0},                   {0xff051c3d, 0, 0},          {0xffffd3b9, 0, 0},
    {0xffc8f1b8, 0, 0},                   {0xff9facec, 0, 0},          {0xff781c0a, 0, 0},
    {0xff00540e, 0, 0},                   {0xff0d0f74, 0, 0},          {0xff949494, 0, 0},
    {0xff571d00, 0, 0xffa8bcc6},          {0xffdb9edc, 0xff3d003c, 0}, {0xffb49dff, 0, 0},
    {0xfff8a872, 0, 0},                   {0xff65c268, 0, 0},          {0xff949494, 0, 0},
    {0xff949494, 0, 0},
};
// GetMarkupColourRow checks codes against kLastPaneColourCode only, so the table must have exactly
// that many rows plus one.
static_assert(std::size(kColours) == kLastPaneColourCode + 1);

constexpr SMarkupColour kNoColour = {0, 0, 0};

bool IsLead(char c) { return orvik_plume::IsShiftJisLeadByte(static_cast<uint8_t>(c)); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Replaces every backslash escape `from` (a backslash and one or two characters) with `to`, stepping over
// two-byte characters whole.
std::string ReplaceEscape(std::string_view text, std::string_view from, char to) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // i is at the start of a character here, so a match is a real backslash. In the bytes 0x83
        // 0x5C followed by "n", the 0x5C is passed over with its lead byte and no line feed is
        // made.
        if (text.substr(i, from.size()) == from) {
            out += to;
            i += from.size();
        } else if (IsLead(text[i]) && i + 1 < text.size()) {
            out.append(text.substr(i, 2));
            i += 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Length of a "^01~digits~" tag at the start of text, 0 when there is none.
size_t ColourTagLength(std::string_view text) {
    if (text.substr(0, 4) != "^01~")
        return 0;
    size_t i = 4;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    // At least one digit and the closing "~" are required: "^01~12~" gives 7, while "^01~~" and an
    // unclosed tag give 0.
    return i > 4 && i < text.size() && text[i] == '~' ? i + 1 : 0;
}

}  // namespace

// The result refers to static storage, so callers may keep the reference.
const SMarkupColour& GetMarkupColourRow(int32_t code) {
    return code >= 0 && code <= kLastPaneColourCode ? kColours[code] : kNoColour;
}

std::string ConvertTextEscapes(std::string_view text) {
    // Together the first two passes make a one-digit colour code readable: "\33C5\1" becomes 0x1B,
    // "C", "5", 0x01, the form ConvertTextMarkup looks for.
    std::string out = ReplaceEscape(text, "\\33", '\x1B');
    out = ReplaceEscape(out, "\\1", '\x01');
    return ReplaceEscape(out, "\\n", '\n');
}

std::string ConvertTextMarkup(std::string_view text) {
    const std::string escaped = ConvertTextEscapes(text);
    std::string out;
    out.reserve(escaped.size() + 16);
    const std::string_view s = escaped;
    for (size_t i = 0; i < s.size();) {
        // A code is four bytes long, so one cut off by the end of the text is not matched and is
        // copied through as it stands.
        if (s[i] == '\x1B' && i + 3 < s.size() && s[i + 1] == 'C' && IsDigit(s[i + 2])) {
            if (IsDigit(s[i + 3])) {
                // The digits go through a number, which drops a leading zero: "05" becomes
                // "^01~5~".
                out += "^01~" + std::to_string((s[i + 2] - '0') * 10 + (s[i + 3] - '0')) + "~";
                i += 4;
                continue;
            }
            // The 0x01 byte marks the end of a one-digit code and is consumed with it.
            if (s[i + 3] == '\x01') {
                out += "^01~" + std::to_string(s[i + 2] - '0') + "~";
                i += 4;
                continue;
            }
        }
        const size_t length = IsLead(s[i]) && i + 1 < s.size() ? 2 : 1;
        out.append(s.substr(i, length));
        i += length;
    }
    // The limit is applied after conversion because tags can be longer than the codes they
    // replace: a two-digit code of 4 bytes may become a tag of 7.
    out.resize(orvik_plume::ShiftJisPrefixLength(out.data(), out.size(), kPaneTextBufferSize - 1));
    return out;
}

bool HasTextMarkup(std::string_view text) {
    // The literal is split because "C" is a hex digit and would otherwise be read as part of the
    // \x escape.
    return text.find("\\33C") != std::string_view::npos || text.find("\x1B" "C") != std::string_view::npos ||
           text.find("^01~") != std::string_view::npos || text.find("^02") != std::string_view::npos;
}

std::string StripTextMarkup(std::string_view text) {
    const std::string escaped = ConvertTextEscapes(text);
    const std::string_view s = escaped;
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        // Unlike ConvertTextMarkup, this does not look at the two bytes after "C": they go
        // whatever they are, and the minimum stops at the end of a short text.
        if (s[i] == '\x1B' && i + 1 < s.size() && s[i + 1] == 'C') {
            i += std::min<size_t>(4, s.size() - i);
        } else if (s.substr(i, 3) == "^01") {
            // A well-formed tag goes whole (one digit gives a tag of 6 bytes); anything else as 7 bytes.
            const size_t tag = ColourTagLength(s.substr(i));
            i += tag != 0 ? tag : std::min<size_t>(7, s.size() - i);
        } else if (s.substr(i, 3) == "^02") {
            i += 3;
        } else {
            const size_t length = IsLead(s[i]) && i + 1 < s.size() ? 2 : 1;
            out.append(s.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::u16string PaneTextToUtf16(std::string_view text) {
    std::u16string out;
    // A failed conversion gives an empty text, not a partly converted one.
    if (!platform::Utf8ToUtf16(platform::ShiftJisToUtf8(text), &out))
        out.clear();
    if (out.size() > kPaneTextBufferSize)
        out.resize(kPaneTextBufferSize);
    return out;
}

std::string PaneTextFromUtf16(std::u16string_view text) {
    std::string utf8;
    if (!platform::Utf16ToUtf8(text, &utf8))
        return std::string();
    return platform::Utf8ToShiftJis(utf8);
}

int32_t CountMeasuredLines(std::string_view text, int32_t boxWidth,
                           const std::function<int32_t(std::string_view)>& measure) {
    int32_t lines = 0;
    const auto addSegment = [&](std::string_view segment) {
        if (segment.empty())
            return;
        // The width is rounded up to whole lines: 250 pixels in a box of 100 give (250 + 99) / 100
        // = 3.
        const int32_t width = measure(segment);
        // A box of no width still shows a non-empty segment on one line.
        if (boxWidth <= 0)
            lines += 1;
        else if (width > 0)
            lines += (width + boxWidth - 1) / boxWidth;
    };
    size_t start = 0;
    for (size_t i = 0; i < text.size();) {
        if (IsLead(text[i]) && i + 1 < text.size()) {
            i += 2;
        } else if (text[i] == '\n') {
            addSegment(text.substr(start, i - start));
            start = ++i;
        } else {
            ++i;
        }
    }
    // The last segment has no line feed to close it, so it is added here; after a final line feed
    // it is empty and adds nothing.
    addSegment(text.substr(start));
    return lines;
}

int32_t CountTextLines(std::string_view text, int32_t boxWidth, int32_t glyphWidth, int32_t glyphSpacing) {
    int32_t lines = 0;
    // Kept in 64 bits so that the width products below cannot overflow on long texts.
    int64_t onLine = 0;
    for (size_t i = 0; i < text.size();) {
        const bool lead = IsLead(text[i]) && i + 1 < text.size();
        // A line feed counts its line even when the line is empty, which CountMeasuredLines does
        // not do.
        if (!lead && text[i] == '\n') {
            ++lines;
            onLine = 0;
            ++i;
            continue;
        }
        // Tests whether one more character still fits. With a box of 100, glyphs of 20 and spacing
        // of 2, the fourth needs 6 + 80 = 86 and fits, the fifth needs 8 + 100 = 108 and wraps, so
        // ten characters fill 3 lines.
        if (boxWidth < int64_t{glyphSpacing} * onLine + int64_t{glyphWidth} * (onLine + 1)) {
            ++lines;
            onLine = 0;
        }
        ++onLine;
        i += lead ? 2 : 1;
    }
    // Counts the line still open at the end; a text ending in a line feed has none.
    return onLine > 0 ? lines + 1 : lines;
}

namespace pane_text_detail {

std::string TagParameter(const char16_t* parameter) {
    std::string out;
    // A null parameter gives an empty string, which ApplyTextTag then fails to parse for codes 0
    // and 1.
    for (const char16_t* p = parameter; p != nullptr && *p != 0 && out.size() < 255; ++p)
        out += *p < 0x80 ? static_cast<char>(*p) : '?';
    return out;
}

}  // namespace pane_text_detail
