/*
 * Lays out tagged text in two stages. Generate walks the text once: characters gather in m_chars,
 * are measured and broken into lines, while glyph, style and break commands go to m_work in the
 * order made. After the last line has ended, Layout knows the total height and the widest line and
 * positions each line, and WriteOutput copies the commands to the output queue. BreakLine adds one
 * entry to m_lines and one break to m_work together, and WriteOutput depends on that pairing.
 * Neither list is emptied by Generate, so an object serves one conversion.
 */
#include "engine/scl/CFontRenderCmdGenarateWithFormatting.h"

#include "engine/scl/TextMeasure.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace plume::scl {
namespace {


bool IsUpperHex(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'); }
int HexValue(char16_t c) { return c <= u'9' ? c - u'0' : c - u'A' + 10; }

// Not-a-number, which is unequal to itself, gives 0. The upper bound is the largest float below
// 2^31: 2147483647 would round up to 2^31 as a float, and casting that to int32_t is undefined.
int32_t Truncate(float v) {
    if (!(v == v))
        return 0;
    return static_cast<int32_t>(std::clamp(v, -2147483648.0f, 2147483520.0f));
}

uint16_t ToU16(int32_t v) { return static_cast<uint16_t>(std::clamp(v, 0, 0xFFFF)); }

// Closing punctuation that a reader never expects at the start of a line.
bool NeverStartsALine(char16_t c) {
    return std::u16string_view(u"、。，．,.!?！？)）」』】〕〉》ー…").find(c) != std::u16string_view::npos;
}

bool IsLatinLetterOrDigit(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

}  // namespace

CFontRenderCmdGenarateWithFormatting::CFontRenderCmdGenarateWithFormatting(
    const ILayoutFontMetrics& font, S_SCL_QUEUE<S_SCL_FONT_RENDER_CMD>* out)
    : m_font(font), m_out(out) {
    m_work.reserve(200);
    m_lines.reserve(100);
}

// Style commands wait in m_work behind the glyphs placed so far, because line positions are not
// known until Layout.
bool CFontRenderCmdGenarateWithFormatting::Emit(const S_SCL_FONT_RENDER_CMD& command) {
    if (m_out == nullptr)
        return false;
    m_work.push_back(command);
    return true;
}

// Measures the whole line again from its start, so m_chars must be terminated at m_charCount
// before each call.
int32_t CFontRenderCmdGenarateWithFormatting::MeasureLine() const {
    return MeasureStringWidth(m_chars.data(), m_font, m_format.styleIndex, m_format.glyphWidth,
                              m_format.letterSpacing, -1) +
           m_line.advances;
}

void CFontRenderCmdGenarateWithFormatting::BreakLine() {
    EndLine();
    m_work.push_back({1, 0, 0});
    m_lineHeight = m_defaultLineHeight;
}

// The width is whatever the last placement stored. A line without characters keeps the 0 of a
// fresh S_LINE_FORMAT and still takes up its height.
void CFontRenderCmdGenarateWithFormatting::EndLine() {
    m_line.count = static_cast<uint16_t>(m_charCount);
    m_line.height = m_lineHeight;
    m_lines.push_back(m_line);
    m_line = S_LINE_FORMAT{};
    m_charCount = 0;
    m_chars[0] = 0;
}

// Adds the character first and measures afterwards; if the line is now too wide, the character is
// taken off, the line ended and the character placed again on the next one. The recursion ends
// because a line broken for width keeps at least one character.
void CFontRenderCmdGenarateWithFormatting::PlaceChar(char16_t c) {
    // A full line buffer ends the line whatever the wrap mode: a line never holds more than it can measure.
    if (m_charCount >= kLineCapacity)
        BreakLine();
    m_chars[m_charCount++] = c;
    m_chars[m_charCount] = 0;
    const int32_t width = MeasureLine();
    // A character wider than the box stays alone on its line instead of starting empty lines for ever.
    if (m_format.wrapMode != 2 && width > m_boxWidth && m_charCount > 1) {
        m_chars[--m_charCount] = 0;
        // Wrapping by characters, what the line's last characters belong to goes down with them.
        const uint32_t carried = m_format.wrapMode == 0 ? CarriedTail(c) : 0;
        const std::u16string tail(m_chars.begin() + (m_charCount - carried), m_chars.begin() + m_charCount);
        // CarriedTail has checked that the last commands are exactly these glyphs, so cutting the
        // same number here and from m_chars keeps the two in step.
        m_work.resize(m_work.size() - carried);
        m_charCount -= carried;
        m_chars[m_charCount] = 0;
        // The stored width still includes the tail, so the shortened line is measured again.
        m_line.width = static_cast<int16_t>(std::clamp(MeasureLine(), -32768, 32767));
        BreakLine();
        for (char16_t moved : tail)
            PlaceChar(moved);
        PlaceChar(c);
        return;
    }
    m_line.width = static_cast<int16_t>(std::clamp(width, -32768, 32767));
    m_work.push_back({0, c, 0});
}

uint32_t CFontRenderCmdGenarateWithFormatting::CarriedTail(char16_t next) const {
    // The characters at the line's end that go down with `next`: the one before a closing punctuation mark,
    // or a Latin name set straight after Japanese text (a word a reader takes whole). Only glyphs placed
    // after the line's last other command move, and one character at least stays on the line.
    uint32_t carried = 0;
    if (NeverStartsALine(next)) {
        carried = 1;
    } else if (IsLatinLetterOrDigit(next)) {
        // With 日本AB on the line and C next, B and A are counted and 本 before them is not ASCII, so
        // 2 go down. With X AB the character before A is a space, so none do.
        while (carried < m_charCount && IsLatinLetterOrDigit(m_chars[m_charCount - 1 - carried]))
            ++carried;
        if (carried == m_charCount || m_chars[m_charCount - 1 - carried] < 0x80)
            carried = 0;
    }
    // Carrying the whole line down would repeat the same break for ever.
    if (carried == 0 || carried >= m_charCount || carried > m_work.size())
        return 0;
    // A style command among them would be lost when PlaceChar shortens m_work.
    for (uint32_t i = 1; i <= carried; ++i)
        if (m_work[m_work.size() - i].code != 0)
            return 0;
    return carried;
}

// Tries the word on the current line by copying it into m_chars and measuring. Its glyph commands
// are added once its line is settled, so a failed try is undone by restoring m_charCount and the
// terminator.
void CFontRenderCmdGenarateWithFormatting::PlaceWord() {
    if (m_word.empty())
        return;
    const uint32_t start = m_charCount;
    if (start + m_word.size() <= kLineCapacity) {
        std::copy(m_word.begin(), m_word.end(), m_chars.begin() + start);
        m_charCount += static_cast<uint32_t>(m_word.size());
        m_chars[m_charCount] = 0;
        const int32_t width = MeasureLine();
        // A word too wide for an empty line stays on it: moving it down would only leave a blank line above.
        if (width <= m_boxWidth || start == 0) {
            m_line.width = static_cast<int16_t>(std::clamp(width, -32768, 32767));
            for (char16_t c : m_word)
                m_work.push_back({0, c, 0});
            m_word.clear();
            return;
        }
        m_charCount = start;
        m_chars[m_charCount] = 0;
    }
    // The new line takes the word without a width test, so one wider than the box sticks out.
    // Generate places a word once it reaches kLineCapacity characters, so the copy fits m_chars.
    BreakLine();
    std::copy(m_word.begin(), m_word.end(), m_chars.begin());
    m_charCount = static_cast<uint32_t>(m_word.size());
    m_chars[m_charCount] = 0;
    m_line.width = static_cast<int16_t>(std::clamp(MeasureLine(), -32768, 32767));
    for (char16_t c : m_word)
        m_work.push_back({0, c, 0});
    m_word.clear();
}

bool CFontRenderCmdGenarateWithFormatting::Generate(const char16_t* text, const S_TEXT_FORMAT& format,
                                                     int32_t width, int32_t height, TextTagCallback callback,
                                                     S_TEXT_MEASURES* measures) {
    m_format = format;
    m_boxWidth = width;
    m_boxHeight = height;
    m_defaultLineHeight = ToU16(GetLineHeight(m_font, format.styleIndex, format.glyphHeight, format.lineSpacing));
    m_lineHeight = m_defaultLineHeight;
    const bool words = format.wrapMode == 1;

    const char16_t* p = text != nullptr ? text : u"";
    while (*p != 0) {
        const char16_t c = *p;
        if (c == kLF || c == kCR) {
            if (words)
                PlaceWord();
            BreakLine();
            // Stepping 2 from a final CR would pass the terminator. The break after the loop then
            // adds an empty line, as it does after a final LF.
            if (c == kCR) {
                if (p[1] == 0)
                    break;
                p += 2;  // CR LF is one break; any character after a CR goes with it
            } else {
                ++p;
            }
            continue;
        }
        if (c == u' ') {
            if (words)
                PlaceWord();
            PlaceChar(c);
            ++p;
            continue;
        }
        if (c == u'^') {
            if (p[1] == 0 || p[2] == 0)
                break;
            const char16_t h1 = p[1];
            const char16_t h2 = p[2];
            p += 3;
            if (IsUpperHex(h1) && IsUpperHex(h2) && callback != nullptr) {
                std::array<char16_t, kMaxTagParameter + 1> parameter{};
                if (*p == u'~') {
                    ++p;
                    uint32_t n = 0;
                    while (*p != u'~') {
                        // The array has one element more than the limit and starts zeroed, so a
                        // parameter of 256 characters is still terminated.
                        if (*p == 0 || n >= kMaxTagParameter)
                            return false;
                        parameter[n++] = *p++;
                    }
                    ++p;
                }
                // The pending word must come before the commands the callback adds, or the new
                // style would apply to it too. A tag inside a word therefore splits it: ab^05cd
                // wraps as ab and cd.
                if (words)
                    PlaceWord();
                callback(this, static_cast<uint8_t>(HexValue(h1) * 16 + HexValue(h2)), parameter.data());
            }
            continue;
        }
        if (c == u'~')
            return false;
        if (words) {
            if (m_word.size() >= kLineCapacity)
                PlaceWord();
            m_word.push_back(c);
        } else {
            PlaceChar(c);
        }
        ++p;
    }
    if (words)
        PlaceWord();
    // Ends the last line as well, so even empty or null text makes one line.
    BreakLine();
    Layout();

    if (measures != nullptr) {
        *measures = S_TEXT_MEASURES{};
        measures->lineCount = static_cast<int32_t>(m_lines.size());
        for (const S_LINE_FORMAT& line : m_lines) {
            measures->maxWidth = std::max<int32_t>(measures->maxWidth, line.width);
            measures->totalHeight += line.height;
            measures->maxAdvances = std::max<int32_t>(measures->maxAdvances, line.advances);
        }
    }
    return WriteOutput();
}

// The low four bits of alignment place lines vertically, the rest horizontally. Spacing is added
// to the box height, so at the bottom the last line reaches that far below the box: with height
// 100, spacing 4 and three lines of 20, the first starts at (4 + 100 - 60) / 2 = 22 centred, or at
// 44 for the bottom.
void CFontRenderCmdGenarateWithFormatting::Layout() {
    int32_t total = 0;
    const S_LINE_FORMAT* widest = nullptr;
    for (const S_LINE_FORMAT& line : m_lines) {
        total += line.height;
        if (widest == nullptr || line.width > widest->width)
            widest = &line;
    }
    const int32_t vertical = m_format.alignment & 0x0F;
    const int32_t horizontal = m_format.alignment >> 4;
    int32_t y = 0;
    for (S_LINE_FORMAT& line : m_lines) {
        if (vertical == 1)
            line.y = (m_format.lineSpacing + m_boxHeight - total) / 2 + y;
        else if (vertical == 2)
            line.y = m_format.lineSpacing + m_boxHeight - total + y;
        else
            line.y = y;
        if (horizontal == 1)
            line.x = (m_boxWidth - line.width) / 2;
        else if (horizontal == 2)
            line.x = m_boxWidth - line.width;
        else
            line.x = 0;
        y += line.height;
    }
    if (m_format.blockAlignment == 0 || widest == nullptr)
        return;
    // The widest line (the first of equals) keeps its place and the others follow it. If it is 100
    // wide at x 50, a line of 60 goes to 50, 70 or 90 for modes 1, 2 and 3.
    const S_LINE_FORMAT w = *widest;
    for (S_LINE_FORMAT& line : m_lines) {
        if (&line == widest)
            continue;
        if (m_format.blockAlignment == 1)
            line.x = w.x;
        else if (m_format.blockAlignment == 2)
            line.x = (w.width - line.width) / 2 + w.x;
        else if (m_format.blockAlignment == 3)
            line.x = w.width + w.x - line.width;
    }
}

// Copies each line's commands up to its break, which is dropped: the set-pen command opening the
// next line takes its place. A failed push leaves the earlier commands in the queue.
bool CFontRenderCmdGenarateWithFormatting::WriteOutput() {
    if (!m_out->Reserve(200))
        return false;
    size_t next = 0;
    for (const S_LINE_FORMAT& line : m_lines) {
        if (!m_out->Push({3, Truncate(static_cast<float>(line.x) + m_format.originX),
                          Truncate(static_cast<float>(line.y) + m_format.originY)}))
            return false;
        for (; next < m_work.size() && m_work[next].code != 1; ++next)
            if (!m_out->Push(m_work[next]))
                return false;
        ++next;  // the line's break
    }
    return true;
}

}  // namespace plume::scl
