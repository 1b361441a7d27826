/*
 * Edits a Shift-JIS byte string with a caret and an anchor, both byte offsets that stay on
 * character boundaries; the selection is whatever lies between them. Wrap is the shared base: it
 * gives each offset a line and a column, and vertical moves, clicks, scrolling, highlights and the
 * wrapped text all read from it. A change to the text or the caret ends in Relayout, which
 * recounts the lines and scrolls to the caret. Layout changes nothing and computes what to draw,
 * with the composition laid into a copy of the text. A column is 12 pixels, and a two-byte
 * character takes two.
 */
#include "orvik_plume/CImeTextEditor.h"

#include "orvik_plume/CPaneScrollBar.h"
#include "orvik_plume/DialogIds.h"
#include "orvik_plume/ShiftJis.h"

#include <algorithm>
#include <cstring>

namespace orvik_plume {
namespace {

constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;
// These are the Windows virtual-key codes. windows.h defines the same names as macros, so
// including it in this file would break the declarations.
constexpr uint32_t VK_BACK = 0x08;
constexpr uint32_t VK_TAB = 0x09;
constexpr uint32_t VK_END = 0x23;
constexpr uint32_t VK_HOME = 0x24;
constexpr uint32_t VK_LEFT = 0x25;
constexpr uint32_t VK_UP = 0x26;
constexpr uint32_t VK_RIGHT = 0x27;
constexpr uint32_t VK_DOWN = 0x28;
constexpr uint32_t VK_DELETE = 0x2E;

bool IsLead(uint8_t byte) { return IsShiftJisLeadByte(byte); }

}  // namespace

// Of the half-width marks, 0xA1 and 0xA4 (full stop and comma) are left out here but accepted in
// prose, as is ASCII punctuation such as '-'.
bool IsNameSingleByte(uint8_t b) {
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == kLineFeed ||
           b == kCarriageReturn || b == ' ' || b == '#' || b == '(' || b == ')' || b == 0xA2 || b == 0xA3 ||
           (b >= 0xA5 && b <= 0xDF);
}

bool IsProseSingleByte(uint8_t b) {
    return (b >= 0x20 && b < 0x7F) || b == kLineFeed || b == kCarriageReturn || (b >= 0xA1 && b <= 0xDF);
}

CImeTextEditor::CImeTextEditor(int32_t x, int32_t y, int32_t width, int32_t height, int32_t maxLength, int32_t lines,
                               const char* initialText, EEditFilter filter)
    : m_x(x), m_y(y), m_width(width), m_height(height),
      // The text buffer holds 2,047 bytes and a two-byte character may end one past the maximum.
      m_maxLength(std::clamp<int32_t>(maxLength, 0, static_cast<int32_t>(kTextSize) - 2)), m_lines(lines),
      m_multiLine(lines > 1 && initialText != nullptr), m_filter(filter) {
    // A short field still lets the input method compose up to 20 bytes, enough to type a reading
    // before it is converted; Commit then cuts the result to the field's own maximum.
    m_compositionLimit = std::max(20, m_maxLength);
    if (m_multiLine) {
        // With the 24 pixels of a line this makes 30, which must stay equal to kLinePitch.
        m_lineSpacing = 6;
    } else if (height > 24) {
        m_textYOffset = (height - 24) / 2;
    }
    // The initial text goes through the typing rules, so the filter, the line break form and the
    // maximum length hold for it too. A null text gives an empty single-line field, whatever the
    // number of lines.
    if (initialText != nullptr)
        for (const char* c = initialText; *c != '\0'; ++c) OnChar(static_cast<uint8_t>(*c));
    m_starting = false;
    // A lead byte left without its second byte at the end of the initial text is dropped here, or
    // it would join the first byte typed.
    m_pendingLead = false;
    m_caret = 0;
    // The whole initial text starts out selected with the caret in front: with "ABC" the caret is
    // 0 and the anchor 3, and typing 'x' leaves just "x".
    m_anchor = static_cast<uint32_t>(m_text.size());
    Relayout();
}

void CImeTextEditor::SetScrollBar(CPaneScrollBar* bar) {
    m_scrollBar = bar;
    Relayout();
}

void CImeTextEditor::End() {
    // The initial text is only fed through the rules; it cannot end an input that has not started.
    if (!m_starting && m_end) m_end(IDOK);
}

// Walks from the start of the text because Shift-JIS cannot be read backwards: a second byte may
// have the value of a lead byte or of an ASCII letter. For the bytes 83 5C 41, position 3 gives 2
// and position 2 gives 0. Position 0 gives 0.
uint32_t CImeTextEditor::PreviousCharacter(uint32_t position) const {
    uint32_t at = 0, previous = 0;
    while (at < position) {
        previous = at;
        at = NextCharacter(at);
    }
    return previous;
}

uint32_t CImeTextEditor::NextCharacter(uint32_t position) const {
    if (position >= m_text.size()) return static_cast<uint32_t>(m_text.size());
    // A lead byte that ends the text counts as one byte, so the step never passes the end.
    const uint32_t step = IsLead(static_cast<uint8_t>(m_text[position])) && position + 1 < m_text.size() ? 2 : 1;
    return position + step;
}

void CImeTextEditor::DeleteSelection() {
    if (!HasSelection()) return;
    const uint32_t from = std::min(m_caret, m_anchor), to = std::max(m_caret, m_anchor);
    m_text.erase(from, to - from);
    m_caret = m_anchor = from;
}

// Neither removes the selected text nor checks the length; that is up to the caller. Afterwards
// nothing is selected and the caret stands behind the new bytes.
void CImeTextEditor::Insert(const std::string& bytes) {
    m_text.insert(m_caret, bytes);
    m_caret += static_cast<uint32_t>(bytes.size());
    m_anchor = m_caret;
}

void CImeTextEditor::OnChar(uint8_t byte) {
    // Control bytes pass by the filter and leave the selection alone, so Enter or Tab can end the
    // input without deleting the selected initial text.
    const bool control = byte < 0x20 || byte == 0x7F;
    // A single byte the field refuses leaves the text as it was: it does not replace the selection.
    const bool refused = !m_pendingLead && !IsLead(byte) && !control && !AllowsSingleByte(byte);
    if (refused) {
        m_refused = !m_starting;
        return;
    }
    if (!m_pendingLead && !IsLead(byte) && !control && HasSelection()) DeleteSelection();
    // Measured after the selection is gone, so a full field can still be typed over. One free byte
    // is enough even for a two-byte character: with a maximum of 10, a text of 9 bytes may become
    // 11.
    const bool room = static_cast<int32_t>(m_text.size()) < m_maxLength;
    if (byte == kCarriageReturn || byte == kLineFeed) {
        if (m_multiLine) {
            // Both kinds of line break are stored as a carriage return, the only one Wrap breaks
            // at; GetText turns it into a line feed.
            if (room) Insert(std::string(1, static_cast<char>(kCarriageReturn)));
        } else if (byte == kCarriageReturn) {
            End();
        }
    } else if (byte == '\t') {
        End();
    } else if (byte == 8) {
        // Backspace works as a key.
    } else if (room) {
        // This test must come before the lead byte test, since a second byte can itself look like
        // a lead byte: 83 83 is one character.
        if (m_pendingLead) {
            m_pendingLead = false;
            Insert(std::string{static_cast<char>(m_lead), static_cast<char>(byte)});
        } else if (IsLead(byte)) {
            m_pendingLead = true;
            m_lead = byte;
            // The text has not changed yet, so there is nothing to lay out until the second byte
            // arrives.
            return;
        } else if (!control) {
            Insert(std::string(1, static_cast<char>(byte)));
        }
    }
    Relayout();
}

void CImeTextEditor::MoveCaret(uint32_t position) {
    m_caret = std::min<uint32_t>(position, static_cast<uint32_t>(m_text.size()));
    // With Shift held the anchor stays where it is and the selection stretches to the new caret;
    // otherwise the selection collapses.
    if (!(m_shift && m_shift())) m_anchor = m_caret;
}

// Finds the last character on the line that starts at or left of the column. With two-byte
// characters at columns 0 and 2, column 3 finds the second one. Past the end of a line closed by a
// break, it finds the break itself, so the caret lands in front of it. A line without a match
// leaves the caret where it is.
uint32_t CImeTextEditor::PositionOnLine(const std::vector<SPlace>& places, int32_t line, int32_t column) const {
    uint32_t found = 0;
    bool any = false;
    for (uint32_t p = 0; p < places.size(); p = p < m_text.size() ? NextCharacter(p) : p + 1) {
        if (places[p].line == line && places[p].column <= column) {
            found = p;
            any = true;
        }
        if (places[p].line > line) break;
    }
    return any ? found : m_caret;
}

void CImeTextEditor::OnKey(uint32_t key, const std::string& composition) {
    int32_t lineCount = 0;
    switch (key) {
    case VK_BACK:
        // While a composition is open the key edits that, not the text.
        if (!composition.empty()) return;
        if (HasSelection()) {
            DeleteSelection();
        } else if (m_caret > 0) {
            const uint32_t from = PreviousCharacter(m_caret);
            m_text.erase(from, m_caret - from);
            m_caret = m_anchor = from;
        }
        break;
    case VK_TAB:
        // Without a composition there is nothing to commit, and the selected text stays.
        if (!composition.empty()) Commit(composition);
        End();
        return;
    case VK_END: MoveCaret(static_cast<uint32_t>(m_text.size())); break;
    case VK_HOME: MoveCaret(0); break;
    case VK_LEFT: MoveCaret(PreviousCharacter(m_caret)); break;
    case VK_RIGHT: MoveCaret(NextCharacter(m_caret)); break;
    case VK_UP:
    case VK_DOWN: {
        const std::vector<SPlace> places = Wrap(m_text, &lineCount);
        // The column is read from the caret on every move and not remembered: going from column 10
        // through a line only 4 columns long continues at column 4. On the first or last line the
        // caret stays.
        const SPlace here = places[m_caret];
        const int32_t line = here.line + (key == VK_UP ? -1 : 1);
        if (line >= 0 && line < lineCount) MoveCaret(PositionOnLine(places, line, here.column));
        break;
    }
    case VK_DELETE:
        if (!composition.empty()) return;
        if (HasSelection()) {
            DeleteSelection();
        } else if (m_caret < m_text.size()) {
            m_text.erase(m_caret, NextCharacter(m_caret) - m_caret);
            m_anchor = m_caret;
        }
        break;
    default: return;
    }
    Relayout();
}

bool CImeTextEditor::AllowsSingleByte(uint8_t byte) const {
    // Every filter but the prose one follows the name rule here. Filter handles EDIT_FILTER_NONE
    // and EDIT_FILTER_DIRECT itself, before it would ask.
    return m_filter == EDIT_FILTER_PROSE ? IsProseSingleByte(byte) : IsNameSingleByte(byte);
}

std::string CImeTextEditor::Filter(const std::string& text) const {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t byte = static_cast<uint8_t>(text[i]);
        // A two-byte character is kept or dropped as a whole. If its second byte were judged
        // alone, 83 41 would leave a stray 'A' in a reading.
        if (IsLead(byte) && i + 1 < text.size()) {
            if (m_filter == EDIT_FILTER_NAME || m_filter == EDIT_FILTER_NONE || m_filter == EDIT_FILTER_PROSE)
                out += text.substr(i, 2);
            ++i;
            continue;
        }
        switch (m_filter) {
        case EDIT_FILTER_NONE: out += static_cast<char>(byte); break;
        case EDIT_FILTER_DIRECT:
            if (byte >= '0' && byte <= '9') out += static_cast<char>(byte);
            break;
        default:
            if (AllowsSingleByte(byte)) out += static_cast<char>(byte);
            break;
        }
    }
    return out;
}

void CImeTextEditor::Commit(const std::string& text) {
    // Even an empty result removes the selection, which is why the Tab key does not call this
    // without a composition.
    DeleteSelection();
    if (!text.empty()) Insert(Filter(text));
    // The overflow is cut from the end of what was inserted.
    while (m_maxLength > 0 && static_cast<int32_t>(m_text.size()) > m_maxLength && m_caret > 0) {
        const uint32_t from = PreviousCharacter(m_caret);
        // Whole characters go, so no half character remains, and the text behind the caret
        // survives. With a maximum of 10, inserting two two-byte characters into 8 bytes makes 12,
        // and the second one is cut again.
        m_text.erase(from, m_caret - from);
        m_caret = from;
    }
    m_anchor = m_caret;
    Relayout();
}

void CImeTextEditor::InsertExtendedCharacter(const char* text) {
    if (text == nullptr || m_filter == EDIT_FILTER_READING || m_filter == EDIT_FILTER_DIRECT) return;
    // Two free bytes are needed here, stricter than for typing: with a maximum of 10, 8 bytes pass
    // and 9 do not. The selected text still counts, as it is removed only afterwards.
    if (static_cast<int32_t>(m_text.size()) + 1 >= m_maxLength) return;
    DeleteSelection();
    Insert(std::string(text, strnlen(text, 2)));
    Relayout();
}

std::vector<CImeTextEditor::SPlace> CImeTextEditor::Wrap(const std::string& text, int32_t* lineCount) const {
    std::vector<SPlace> places(text.size() + 1);
    // A box narrower than one column still gets one.
    const int32_t columns = std::max(1, GetColumns());
    int32_t line = 0, column = 0;
    // The start of the run of single-byte letters the current byte belongs to (a word of prose), or npos.
    size_t word = std::string::npos;
    for (size_t i = 0; i < text.size();) {
        const uint8_t byte = static_cast<uint8_t>(text[i]);
        if (m_multiLine && byte == kCarriageReturn) {
            // The break belongs to the end of its own line; the byte after it opens the next.
            places[i] = {line, column};
            ++line;
            column = 0;
            word = std::string::npos;
            ++i;
            continue;
        }
        const int32_t width = IsLead(byte) && i + 1 < text.size() ? 2 : 1;
        const bool letter = width == 1 && byte != ' ';
        if (!letter)
            word = std::string::npos;
        else if (word == std::string::npos)
            word = i;
        // The test for column 0 lets a character wider than the box stand on an empty line instead
        // of leaving that line blank.
        if (m_multiLine && column + width > columns && column > 0) {
            ++line;
            column = 0;
            // A word that began on the full line moves down whole, unless it fills the line from its start.
            if (letter && word < i && places[word].line == line - 1 && places[word].column > 0) {
                // In 10 columns, "hello world" overflows at the 'd': "worl", placed at columns 6
                // to 9, moves to columns 0 to 3 of the next line and the 'd' follows at 4. A word
                // holds only single bytes, so each takes one column.
                for (size_t k = word; k < i; ++k) places[k] = {line, column++};
            }
        }
        for (int32_t k = 0; k < width; ++k) places[i + static_cast<size_t>(k)] = {line, column};
        column += width;
        i += static_cast<size_t>(width);
    }
    // On a line filled exactly, this column equals the number of columns, one past the last;
    // Layout allows for a caret there.
    places[text.size()] = {line, column};
    *lineCount = line + 1;
    return places;
}

void CImeTextEditor::Relayout() {
    Wrap(m_text, &m_lineCount);
    ScrollToCaret();
}

void CImeTextEditor::ScrollToCaret() {
    if (!m_multiLine) {
        m_firstLine = 0;
        return;
    }
    int32_t lineCount = 0;
    const std::vector<SPlace> places = Wrap(m_text, &lineCount);
    const int32_t caretLine = places[m_caret].line;
    const int32_t visible = GetVisibleLines();
    if (caretLine >= m_firstLine + visible) m_firstLine = caretLine - visible + 1;
    if (caretLine < m_firstLine) m_firstLine = caretLine;
    // After a deletion the view moves back up rather than show empty lines below the text: 5
    // lines, 4 visible and a first line of 3 give 1.
    if (lineCount < visible + m_firstLine) m_firstLine = std::max(0, lineCount - visible);
    if (m_scrollBar != nullptr) {
        m_scrollBar->SetCount(static_cast<uint32_t>(lineCount));
        m_scrollBar->SetPos(static_cast<uint32_t>(m_firstLine));
    }
}

void CImeTextEditor::SyncFromScrollBar() {
    // There is no Relayout here, because that would scroll straight back to the caret and undo the
    // player's move.
    if (m_scrollBar != nullptr) m_firstLine = static_cast<int32_t>(m_scrollBar->GetPos());
}

void CImeTextEditor::OnLeftPress(int32_t x, int32_t y) {
    if (x < m_x || y < m_y || x >= m_x + m_width || y >= m_y + m_height) {
        End();
        return;
    }
    int32_t lineCount = 0;
    const std::vector<SPlace> places = Wrap(m_text, &lineCount);
    int32_t line = 0;
    // A press below the last line counts as one on the last line.
    if (m_multiLine) line = std::min(lineCount - 1, (y - m_y) / kLinePitch + m_firstLine);
    // Adding half a column picks the nearest gap between columns: 17 pixels into the box gives
    // column 1, 18 gives column 2.
    const int32_t column = (x - m_x + 6) / 12;
    m_caret = m_anchor = PositionOnLine(places, line, column);
    Relayout();
}

std::string CImeTextEditor::GetText(bool wrapped) const {
    std::string out;
    if (!wrapped) {
        out = m_text;
        if (m_multiLine) std::replace(out.begin(), out.end(), static_cast<char>(kCarriageReturn), static_cast<char>(kLineFeed));
        return out;
    }
    int32_t lineCount = 0;
    const std::vector<SPlace> places = Wrap(m_text, &lineCount);
    int32_t line = 0;
    for (size_t i = 0; i < m_text.size(); ++i) {
        if (m_multiLine && m_text[i] == static_cast<char>(kCarriageReturn)) {
            out += static_cast<char>(kLineFeed);
            // Counts the break as already written, so the first character of the next line does
            // not add a second line feed.
            line = places[i].line + 1;
            continue;
        }
        // Both bytes of a character share one place, so a line feed added for wrapping cannot
        // split it.
        if (places[i].line > line) {
            out += static_cast<char>(kLineFeed);
            line = places[i].line;
        }
        out += m_text[i];
    }
    return out;
}

void CImeTextEditor::Highlight(const std::vector<SPlace>& places, uint32_t from, uint32_t to, SImeBox (&boxes)[3]) const {
    // The range excludes its end, and boxes that are not needed stay invisible.
    for (SImeBox& box : boxes) box = {};
    if (from >= to) return;
    // In a multi-line field the height includes the spacing, so highlights on neighbouring lines
    // meet without a gap.
    const int32_t pitch = 24 + m_lineSpacing;
    const SPlace a = places[from], b = places[to];
    auto lineY = [&](int32_t line) { return m_y + m_textYOffset + (line - m_firstLine) * kLinePitch; };
    auto clip = [&](SImeBox box) {
        const int32_t top = std::max(box.y, m_y), bottom = std::min(box.y + box.height, m_y + m_height);
        const int32_t left = std::max(box.x, m_x), right = std::min(box.x + box.width, m_x + m_width);
        // Whatever is scrolled out of the box or has no width, such as a last part that ends at
        // column 0, becomes invisible.
        box.visible = bottom > top && right > left;
        if (box.visible) box = {left, top, right - left, bottom - top, true};
        return box;
    };
    if (a.line == b.line) {
        boxes[0] = clip({m_x + a.column * 12, lineY(a.line), (b.column - a.column) * 12, pitch, true});
        return;
    }
    boxes[0] = clip({m_x + a.column * 12, lineY(a.line), m_width - a.column * 12, pitch, true});
    if (b.line - a.line > 1) boxes[1] = clip({m_x, lineY(a.line + 1), m_width, (b.line - a.line - 1) * kLinePitch, true});
    boxes[2] = clip({m_x, lineY(b.line), b.column * 12, pitch, true});
}

SImeDisplay CImeTextEditor::Layout(const std::string& compositionIn, uint32_t clauseStart, uint32_t clauseEnd) const {
    SImeDisplay display;
    display.wrappedText = GetText(true);
    display.textOffset = -static_cast<float>(kLinePitch * m_firstLine);
    // The composition, cut to whole characters within the limit, is kept only with a clause to convert.
    std::string composition = compositionIn.substr(
        0, ShiftJisPrefixLength(compositionIn.data(), compositionIn.size(), static_cast<size_t>(m_compositionLimit)));
    // The clause must end within the shortened composition, since its offsets index the combined
    // places below.
    clauseEnd = std::min<uint32_t>(clauseEnd, static_cast<uint32_t>(composition.size()));
    if (clauseEnd <= clauseStart) composition.clear();

    int32_t lineCount = 0;
    const std::vector<SPlace> places = Wrap(m_text, &lineCount);
    const uint32_t selectionStart = std::min(m_caret, m_anchor);
    Highlight(places, selectionStart, std::max(m_caret, m_anchor), display.selection);

    const SPlace caret = places[m_caret];
    const int32_t caretX = caret.column * 12;
    const int32_t caretY = m_multiLine ? caret.line * kLinePitch : m_textYOffset;
    const int32_t screenCaretY = m_y + caretY - kLinePitch * m_firstLine;
    display.candidateX = m_x + caretX;
    display.candidateY = screenCaretY;
    if (!composition.empty()) {
        // The composition is laid out at the start of the selection in a copy. The stored text,
        // the selected part included, stays untouched until a result is committed.
        const std::string combined = m_text.substr(0, selectionStart) + composition + m_text.substr(selectionStart);
        int32_t combinedLines = 0;
        const std::vector<SPlace> combinedPlaces = Wrap(combined, &combinedLines);
        const uint32_t size = static_cast<uint32_t>(composition.size());
        Highlight(combinedPlaces, selectionStart, selectionStart + size, display.composition);
        Highlight(combinedPlaces, selectionStart + clauseStart, selectionStart + clauseEnd, display.clause);
        const SPlace clause = combinedPlaces[selectionStart + clauseStart];
        display.candidateX = m_x + clause.column * 12;
        display.candidateY = m_y + m_textYOffset + (clause.line - m_firstLine) * kLinePitch;
        const SPlace start = places[selectionStart];
        // The spaces, one per column, let the overlay sprite start at the box's left edge while
        // the composition still begins at its own column, 60 pixels in for column 5.
        display.overlayText = std::string(static_cast<size_t>(start.column), ' ') + composition;
        display.overlayX = m_x;
        display.overlayY = m_y + m_textYOffset + (start.line - m_firstLine) * kLinePitch;
    } else {
        display.caret = {m_x + caretX, screenCaretY, 2, 24, false};
        // The extra pixel keeps the caret visible at the end of a full line: in a box 240 wide it
        // then stands at offset 240.
        display.caret.visible = display.caret.x >= m_x && display.caret.x < m_x + m_width + 1 &&
                                display.caret.y >= m_y && display.caret.y < m_y + m_height;
    }
    return display;
}

}  // namespace orvik_plume
