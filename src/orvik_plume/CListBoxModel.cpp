/*
 * Keeps the entries, selection and scroll offset of a text list in fixed storage. AddEntry fills
 * the array, and OnPress turns a press into a scroll step or a selection change through SetCurSel
 * or SetSel. Both setters adjust the flags and m_selectedCount together, so a new path must do the
 * same.
 */
#include "orvik_plume/CListBoxModel.h"

#include "orvik_plume/ShiftJis.h"

#include <algorithm>

namespace orvik_plume {

int32_t CListBoxModel::AddEntry(const char* text, int32_t value) {
    if (m_count >= kMaxEntries)
        return -1;
    SEntry& entry = m_entries[m_count];
    entry = SEntry();
    CopyShiftJisText(entry.text, kTextBytes, text);
    entry.value = value;
    return m_count++;
}

int32_t CListBoxModel::SetCurSel(int32_t entry) {
    if (m_multiple)
        return -1;
    // SetSel may already have cleared this flag, so it is tested before the count drops.
    if (m_curSel >= 0 && m_entries[m_curSel].selected) {
        m_entries[m_curSel].selected = false;
        --m_selectedCount;
    }
    // An entry out of range therefore leaves no current entry, and the call still returns 0.
    m_curSel = -1;
    if (entry >= 0 && entry < m_count) {
        m_entries[entry].selected = true;
        ++m_selectedCount;
        m_curSel = entry;
    }
    return 0;
}

void CListBoxModel::SetSel(int32_t entry, bool select) {
    if (entry < 0) {
        for (int32_t i = 0; i < m_count; ++i)
            m_entries[i].selected = false;
        m_curSel = -1;
        m_selectedCount = 0;
        return;
    }
    // An unchanged flag must not move the count.
    if (entry >= m_count || m_entries[entry].selected == select)
        return;
    m_entries[entry].selected = select;
    if (!select) {
        --m_selectedCount;
        return;
    }
    ++m_selectedCount;
    if (!m_multiple && m_selectedCount >= 2)
        for (int32_t i = 0; i < m_count; ++i)
            if (i != entry && m_entries[i].selected) {
                m_entries[i].selected = false;
                --m_selectedCount;
                break;
            }
}

CListBoxModel::EEvent CListBoxModel::OnPress(int32_t visibleRow, bool onUp, bool onDown) {
    if (m_count > m_visibleRows) {
        if (onUp && m_top > 0) {
            --m_top;
            return EEvent::Scrolled;
        }
        // With 10 entries and 4 visible rows, m_top stops at 6.
        if (onDown && m_top + m_visibleRows < m_count) {
            ++m_top;
            return EEvent::Scrolled;
        }
    }
    if (visibleRow < 0 || visibleRow >= std::min(m_count, m_visibleRows))
        return EEvent::None;
    const int32_t entry = m_top + visibleRow;
    if (m_multiple)
        SetSel(entry, !m_entries[entry].selected);
    else
        SetCurSel(entry);
    return EEvent::SelChange;
}

}  // namespace orvik_plume
