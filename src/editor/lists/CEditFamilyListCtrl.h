#pragma once
#include "editor/lists/GeneralListRules.h"
#include "orvik_plume/CNListCtrl.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CFamilyTable;

// The families of a family table as list rows: the name of each family's first member and its member
// count. A header click sorts by that column, the same header again turning the order round; the direction
// is shared by every family list (the sort state's reversed flag), the last clicked header is the list's
// own and starts on the name column.
class CEditFamilyListCtrl : public orvik_plume::CNListCtrl {
public:
    static constexpr int32_t kNameKind = 1;
    static constexpr int32_t kMembersKind = 2;
    static constexpr int32_t kMarkKey = 0x7FFFFFFF;

    CEditFamilyListCtrl(const CFamilyTable& table, SListSortState& sort) : m_table(table), m_sort(sort) {}

    std::function<void()> onSelChange;
    bool OnSelChange() override {
        if (onSelChange)
            onSelChange();
        return true;
    }
    bool OnHeaderClick(int32_t column) override;

    // A row for every family whose first member has a name, in slot order (not sorted).
    bool Fill();
    bool AddRow(int32_t slot);
    void DeleteRows();
    void RefreshRow(int32_t row);
    // The family slot and the first member (work-table index) of a row; -1 out of range.
    int32_t GetRowSlot(int32_t row) const;
    int32_t GetRowFirst(int32_t row) const;
    // A cell of a family whose first member is `first`: its name or its member count.
    std::string FormatCell(int32_t slot, int32_t first, int32_t kind) const;

    // Negative when row a comes first under the key (1 name, 2 member count, kMarkKey marked rows first).
    int CompareRows(uint32_t a, uint32_t b, int32_t key) const;

private:
    struct SFamilyRow {
        int32_t slot;
        int32_t first;
    };
    static int Compare(uint32_t a, uint32_t b, intptr_t context);
    bool IsMarked(uint32_t data) const;

    const CFamilyTable& m_table;
    SListSortState& m_sort;
    int32_t m_lastClicked = 0;
    int32_t m_sortKey = kNameKind;
    std::vector<SFamilyRow> m_rows;
};
