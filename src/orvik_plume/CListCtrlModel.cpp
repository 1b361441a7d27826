/*
 * Holds the columns, entries, selection and scroll offset of a multi-column list and renders each
 * line as one space-padded string. SetMetrics supplies the character width that both BuildLine and
 * the header hit test in OnPress divide the line by, so it belongs before either. Presses change
 * selection through SetItemState, which keeps m_selectedCount in step with the kSelected bits.
 */
#include "orvik_plume/CListCtrlModel.h"

#include "orvik_plume/ShiftJis.h"

#include <algorithm>

namespace orvik_plume {

SListArrows ComputeListArrows(int32_t top, int32_t visibleRows, int32_t count) {
    SListArrows arrows;
    if (count <= visibleRows)
        return arrows;
    arrows.shown = true;
    arrows.upColour = top > 0 ? SListArrows::kUsable : SListArrows::kUnusable;
    // With 8 entries and 5 visible rows, top 0 gives a usable down arrow; at top 3 the sum 3 + 5
    // reaches 8 and it turns grey.
    arrows.downColour = top + visibleRows < count ? SListArrows::kUsable : SListArrows::kUnusable;
    return arrows;
}

void CListCtrlModel::SetMetrics(int32_t visibleRows, int32_t charWidth, int32_t colourCellPixels) {
    m_visibleRows = std::clamp(visibleRows, 1, 16);
    // At least 1, because this width is a divisor here and in BuildLine.
    m_charWidth = std::max(charWidth, 1);
    // Rounds up with room to spare: a 12 pixel cell at 8 pixels per character takes (12 + 8 + 1) /
    // 8 = 2 characters. A size of zero or less reserves nothing.
    m_colourCellChars = colourCellPixels > 0 ? (colourCellPixels + m_charWidth + 1) / m_charWidth : 0;
}

bool CListCtrlModel::AddColumn(const char* title, int32_t widthChars, int32_t align) {
    if (m_columnCount >= kMaxColumns)
        return false;
    SColumn& column = m_columns[m_columnCount++];
    CopyShiftJisText(column.title, kTextBytes, title);
    column.widthChars = std::max(widthChars, 0);
    column.align = align;
    return true;
}

int32_t CListCtrlModel::AddEntry(int32_t value, const char* const* cells, int32_t cellCount, int32_t colourIndex) {
    if (m_count >= kMaxEntries)
        return -1;
    SEntry& entry = m_entries[m_count];
    entry = SEntry();
    entry.value = value;
    entry.colourIndex = colourIndex;
    // Cells beyond kMaxColumns are dropped, and those not supplied stay empty from the reset
    // above.
    for (int32_t i = 0; i < std::min(cellCount, int32_t{kMaxColumns}); ++i)
        CopyShiftJisText(entry.cells[i], kTextBytes, cells[i]);
    return m_count++;
}

std::string CListCtrlModel::BuildHeaderLine(const MeasureFunc& measure) const {
    // All slots get a valid pointer, though BuildLine reads just the first m_columnCount.
    const char* titles[kMaxColumns];
    for (int32_t i = 0; i < kMaxColumns; ++i)
        titles[i] = m_columns[i].title;
    return BuildLine(titles, false, measure);
}

std::string CListCtrlModel::BuildEntryLine(int32_t entry, const MeasureFunc& measure) const {
    if (entry < 0 || entry >= m_count)
        return {};
    const char* cells[kMaxColumns];
    for (int32_t i = 0; i < kMaxColumns; ++i)
        cells[i] = m_entries[entry].cells[i];
    return BuildLine(cells, true, measure);
}

std::string CListCtrlModel::BuildLine(const char* const* texts, bool row, const MeasureFunc& measure) const {
    std::string line;
    for (int32_t i = 0; i < m_columnCount; ++i) {
        const SColumn& column = m_columns[i];
        const int32_t width = measure ? std::max(measure(texts[i]), 0) : 0;
        // The text width is rounded up to whole characters: 30 pixels at 8 per character count as
        // 4, leaving 6 to fill in a column of 10. Text wider than its column gets no padding and
        // is not trimmed, so it pushes later columns right.
        const int32_t fill = std::max(column.widthChars - (width + m_charWidth - 1) / m_charWidth, 0);
        int32_t before = 0;
        // Right alignment wins when both bits are set; with neither, all padding follows the text.
        if ((column.align & kAlignRight) != 0)
            before = fill;
        else if ((column.align & kAlignCentre) != 0)
            before = fill / 2;
        int32_t after = fill - before;
        // The first cell of a row starts after the colour cell, and its trailing padding shrinks
        // to make up for it: with 6 after and a 2 character cell, the split becomes 2 before and 4
        // after.
        if (row && i == 0) {
            before += m_colourCellChars;
            after = std::max(after - m_colourCellChars, 0);
        }
        line.append(static_cast<size_t>(before), ' ');
        line.append(texts[i]);
        line.append(static_cast<size_t>(after), ' ');
    }
    // The row panes take lines of at most 255 bytes; cut at a character boundary.
    line.resize(ShiftJisPrefixLength(line.data(), line.size(), kLineBytes - 1));
    return line;
}

void CListCtrlModel::SetItemState(int32_t entry, int32_t state, int32_t mask) {
    if (entry < 0 || entry >= m_count)
        return;
    SEntry& item = m_entries[entry];
    const int32_t old = item.state;
    // Takes the masked bits from state and keeps the rest of the old value.
    item.state = (state & mask) | (old & ~mask);
    // The count moves only when the selected bit really flips, so selecting an entry twice counts
    // once.
    if ((mask & kSelected) == 0 || ((old ^ item.state) & kSelected) == 0)
        return;
    if ((item.state & kSelected) != 0) {
        ++m_selectedCount;
        // Single selection clears the other entries directly, lowering the count for each.
        if (!m_multiple)
            for (int32_t i = 0; i < m_count; ++i)
                if (i != entry && (m_entries[i].state & kSelected) != 0) {
                    m_entries[i].state &= ~kSelected;
                    --m_selectedCount;
                }
    } else {
        --m_selectedCount;
    }
}

int32_t CListCtrlModel::GetItemState(int32_t entry) const {
    return (entry >= 0 && entry < m_count) ? m_entries[entry].state : 0;
}

uint32_t CListCtrlModel::GetRowTint(int32_t entry) const {
    return (GetItemState(entry) & kSelected) != 0 ? kSelectedTint : kRowTint;
}

CListCtrlModel::SResult CListCtrlModel::OnPress(int32_t visibleRow, bool onUp, bool onDown, int32_t headerX,
                                                uint64_t nowTicks, uint64_t ticksPerSecond) {
    SResult result;
    if (visibleRow >= 0 && visibleRow < std::min(m_count, m_visibleRows)) {
        const int32_t entry = m_top + visibleRow;
        result.entry = entry;
        // The tick checks come before the subtraction and division, as an unsigned difference
        // would wrap if the clock went back. At 1000 ticks per second, presses on one entry at
        // 5000 and 5250 are 0.25 s apart and make a double click.
        if (entry == m_lastClicked && ticksPerSecond > 0 && nowTicks >= m_lastClickTicks &&
            static_cast<double>(nowTicks - m_lastClickTicks) / static_cast<double>(ticksPerSecond) <=
                kDoubleClickSeconds) {
            // Forgetting the entry makes a third quick press count as a first one; the selection
            // stays as the first press left it.
            m_lastClicked = -1;
            result.event = EEvent::DoubleClick;
            return result;
        }
        // Multiple selection toggles the bit, while single selection sets it, so pressing a
        // selected entry again leaves it selected.
        const int32_t state = m_multiple ? (m_entries[entry].state ^ kSelected) : kSelected;
        SetItemState(entry, state, 255);
        m_lastClicked = entry;
        m_lastClickTicks = nowTicks;
        result.event = EEvent::SelChange;
        return result;
    }
    // A press anywhere but on a filled row breaks a pending double click.
    m_lastClicked = -1;
    if (m_count > m_visibleRows) {
        const int32_t before = m_top;
        if (onUp && m_top > 0)
            --m_top;
        else if (onDown && m_top + m_visibleRows < m_count)
            ++m_top;
        if (m_top != before) {
            result.event = EEvent::Scrolled;
            return result;
        }
    }
    if (headerX >= 0) {
        // Adds up right edges in pixels: columns of 10 and 5 characters at 8 pixels cover x 0 to
        // 79 and 80 to 119, so x 80 hits column 1 and x 120 hits none.
        int32_t right = 0;
        for (int32_t i = 0; i < m_columnCount; ++i) {
            right += m_columns[i].widthChars * m_charWidth;
            if (right > headerX) {
                result.event = EEvent::HeaderClick;
                result.column = i;
                return result;
            }
        }
    }
    return result;
}

}  // namespace orvik_plume
