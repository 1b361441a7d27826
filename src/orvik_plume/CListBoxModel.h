#pragma once
#include "orvik_plume/CListCtrlModel.h"

#include <cstdint>

namespace orvik_plume {

// The single-column text list with single or multiple selection. Entries are added with AddEntry; the
// value of an entry is an influence number that picks its colour cell.
class CListBoxModel {
public:
    static constexpr int kMaxEntries = 128;
    static constexpr int kTextBytes = 64;

    struct SEntry {
        char text[kTextBytes] = {};
        int32_t value = 0;
        bool selected = false;
    };

    void SetVisibleRows(int32_t rows) { m_visibleRows = rows < 1 ? 1 : (rows > 16 ? 16 : rows); }
    void SetMultipleSelection(bool multiple) { m_multiple = multiple; }
    int32_t AddEntry(const char* text, int32_t value);

    // Single selection only (else -1): the current entry is deselected and entry (when >= 0) selected.
    int32_t SetCurSel(int32_t entry);
    // entry < 0 deselects everything.
    void SetSel(int32_t entry, bool select);

    // A left press on an arrow or a visible row (or -1); true when the selection changed.
    enum class EEvent { None, Scrolled, SelChange };
    EEvent OnPress(int32_t visibleRow, bool onUp, bool onDown);

    bool IsSelected(int32_t entry) const { return entry >= 0 && entry < m_count && m_entries[entry].selected; }
    uint32_t GetRowTint(int32_t entry) const {
        return IsSelected(entry) ? CListCtrlModel::kSelectedTint : CListCtrlModel::kRowTint;
    }
    const char* GetText(int32_t entry) const { return (entry >= 0 && entry < m_count) ? m_entries[entry].text : ""; }
    int32_t GetValue(int32_t entry) const { return (entry >= 0 && entry < m_count) ? m_entries[entry].value : 0; }
    SListArrows GetArrows() const { return ComputeListArrows(m_top, m_visibleRows, m_count); }
    int32_t GetCount() const { return m_count; }
    int32_t GetTop() const { return m_top; }
    int32_t GetSelectedCount() const { return m_selectedCount; }
    int32_t GetCurSel() const { return m_curSel; }

private:
    SEntry m_entries[kMaxEntries];
    int32_t m_count = 0;
    int32_t m_top = 0;
    int32_t m_visibleRows = 1;
    int32_t m_selectedCount = 0;
    int32_t m_curSel = -1;
    bool m_multiple = false;
};

}  // namespace orvik_plume
