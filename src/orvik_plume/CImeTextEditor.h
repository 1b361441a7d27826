#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orvik_plume {

class CPaneScrollBar;

// How an edit item filters text committed by the input method.
enum EEditFilter : int32_t {
    EDIT_FILTER_NONE = 0,     // no edit item: nothing filtered
    EDIT_FILTER_NAME = 1,     // two-byte characters and the allowed single bytes
    EDIT_FILTER_READING = 2,  // the allowed single bytes only (half-width kana readings)
    EDIT_FILTER_DIRECT = 3,   // digits only
    EDIT_FILTER_PROSE = 4,    // a multi-line text (a story): two-byte characters and every printable single byte
};

// The single bytes a name or reading may hold: digits, letters, line breaks, space, '#', '(', ')',
// 0xA2, 0xA3 and 0xA5-0xDF.
bool IsNameSingleByte(uint8_t byte);
// The single bytes prose may hold besides: every printable ASCII character (punctuation included), line
// breaks and the half-width katakana and marks 0xA1-0xDF.
bool IsProseSingleByte(uint8_t byte);

// A box on the screen (pixels).
struct SImeBox {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool visible = false;
};

// What the text input draws after a change: the text as wrapped, the caret, the highlights (each up to
// three boxes: the rest of its first line, the full lines between, the start of its last line) and the
// composition shown in place.
struct SImeDisplay {
    std::string wrappedText;
    float textOffset = 0.0f;  // -30 x first visible line
    SImeBox caret;
    SImeBox selection[3];
    SImeBox composition[3];
    SImeBox clause[3];
    std::string overlayText;  // the composition after as many spaces as the caret's column
    int32_t overlayX = 0, overlayY = 0;
    int32_t candidateX = 0, candidateY = 0;  // the clause being converted, or the caret
};

// The editing core of the text input: one Shift-JIS text of up to a maximum length in a box of 12-pixel
// columns, single-line or wrapped over lines 30 pixels apart, with a caret, a selection, typed bytes, keys
// and committed strings, and the composition of the input method drawn in place.
class CImeTextEditor {
public:
    static constexpr size_t kTextSize = 2048;
    static constexpr int32_t kLinePitch = 30;

    // x, y, width, height: the box on the screen.
    CImeTextEditor(int32_t x, int32_t y, int32_t width, int32_t height, int32_t maxLength, int32_t lines,
                   const char* initialText, EEditFilter filter);

    // Called with IDOK when Enter (single-line), Tab or a click outside ends the input.
    void SetEndHandler(std::function<void(int32_t)> end) { m_end = std::move(end); }
    void SetScrollBar(CPaneScrollBar* bar);
    // Whether a Shift key is held (the selection grows with caret moves).
    void SetShiftSource(std::function<bool()> shift) { m_shift = std::move(shift); }

    void OnChar(uint8_t byte);
    // True once after a typed single byte was refused by the field's character rule (not for the initial
    // text's), so that the input can make the refusal heard.
    bool TakeRefused() { return std::exchange(m_refused, false); }
    void OnKey(uint32_t virtualKey, const std::string& composition);
    // A result string; Tab passes the composition the same way.
    void Commit(const std::string& text);
    // A left press at screen (x, y): outside the box ends the input, inside moves the caret there.
    void OnLeftPress(int32_t x, int32_t y);
    // The display for the composition given (Shift-JIS, cursor and target clause in bytes).
    SImeDisplay Layout(const std::string& composition, uint32_t clauseStart, uint32_t clauseEnd) const;
    // The first visible line from the scroll bar (the owner moved it).
    void SyncFromScrollBar();
    // Inserts a two-byte character at the caret when the field takes names and there is room.
    void InsertExtendedCharacter(const char* text);

    // The text; multi-line breaks as line feeds. wrapped: with the line breaks of the wrap layout.
    std::string GetText(bool wrapped) const;
    const std::string& RawText() const { return m_text; }
    uint32_t GetCaret() const { return m_caret; }
    uint32_t GetAnchor() const { return m_anchor; }
    int32_t GetLineCount() const { return m_lineCount; }
    int32_t GetFirstVisibleLine() const { return m_firstLine; }
    int32_t GetVisibleLines() const { return (m_height + 6) / kLinePitch; }
    int32_t GetColumns() const { return m_width / 12; }
    // Pixels between two lines beyond the 24 of a line (6 in many lines, 0 in one).
    int32_t GetLineSpacing() const { return m_lineSpacing; }
    bool IsMultiLine() const { return m_multiLine; }
    int32_t GetMaxLength() const { return m_maxLength; }
    int32_t GetCompositionLimit() const { return m_compositionLimit; }

private:
    struct SPlace {
        int32_t line = 0;
        int32_t column = 0;
    };
    // Places of every caret position 0..text size (trail bytes get their character's place).
    std::vector<SPlace> Wrap(const std::string& text, int32_t* lineCount) const;
    void Relayout();
    void ScrollToCaret();
    bool HasSelection() const { return m_caret != m_anchor; }
    void DeleteSelection();
    uint32_t PreviousCharacter(uint32_t position) const;
    uint32_t NextCharacter(uint32_t position) const;
    void Insert(const std::string& bytes);
    void MoveCaret(uint32_t position);
    uint32_t PositionOnLine(const std::vector<SPlace>& places, int32_t line, int32_t column) const;
    std::string Filter(const std::string& text) const;
    bool AllowsSingleByte(uint8_t byte) const;
    void End();
    void Highlight(const std::vector<SPlace>& places, uint32_t from, uint32_t to, SImeBox (&boxes)[3]) const;

    std::string m_text;
    uint32_t m_caret = 0;
    uint32_t m_anchor = 0;
    int32_t m_x, m_y, m_width, m_height;
    int32_t m_maxLength;
    int32_t m_lines;
    bool m_multiLine;
    bool m_pendingLead = false;
    uint8_t m_lead = 0;
    int32_t m_textYOffset = 0;
    int32_t m_lineSpacing = 0;
    int32_t m_compositionLimit;
    int32_t m_lineCount = 1;
    int32_t m_firstLine = 0;
    EEditFilter m_filter;
    bool m_starting = true;
    bool m_refused = false;
    CPaneScrollBar* m_scrollBar = nullptr;
    std::function<void(int32_t)> m_end;
    std::function<bool()> m_shift;
};

}  // namespace orvik_plume
