#pragma once
#include "commands/saves/ISaveSlots.h"
#include "orvik_plume/CNListCtrl.h"

#include <cstdint>
#include <string>
#include <vector>

namespace commands {

// The list of the 100 game slots in the save and load dialogs: one row per slot, its data the slot index,
// its cells drawn from the manager's header of that slot. Columns by kind: slot number, comment, in-game
// date, ruler, save time.
class CSaveLoadListCtrl : public orvik_plume::CNListCtrl {
public:
    enum EColumn : uint32_t { COL_SLOT = 1, COL_COMMENT = 2, COL_DATE = 4, COL_RULER = 8, COL_TIME = 16 };
    static constexpr int32_t kSelectionColumn = 999;

    explicit CSaveLoadListCtrl(ISaveSlots& slots) : m_slots(slots) {}

    // Stores the kinds, deletes all rows and columns, inserts one column per kind.
    void SetColumns(const uint32_t* kinds, int32_t count);
    // Adds the row of a slot (0..99); false for a slot outside them or a full list. Rows stay in slot order.
    bool InsertRow(int32_t slot, bool selectable);
    // The dialogs' list: the five columns, single selection, one row per slot, selectable when every slot
    // may be chosen (saving) or only when the slot is used (loading).
    void FillSlots(bool everySlotSelectable);
    std::string GetCellText(int32_t slot, uint32_t kind) const;
    // A header click: a second click on the same column reverses the order, any other click sorts it in its
    // own direction.
    bool OnHeaderClick(int32_t column) override;
    void SortBy(uint32_t kind);
    // Three-way order of two slots by a column kind (0: the slot index, ascending); negative puts a first.
    int Compare(uint32_t a, uint32_t b, uint32_t kind) const;
    void Deselect();
    // Rewrites the selected row's cells from its header, then deselects it.
    void RefreshSelectedRow();
    // The header of the first selected row; null when none is selected.
    SSaveSlotHeader* GetSelectedHeader() const;
    bool IsReversed() const { return m_reversed; }
    // The slot index of each row in the list's order.
    std::vector<int32_t> RowSlots() const;

    // A slot counts as used when any of its texts is set.
    static bool IsUsed(const SSaveSlotHeader& header);

private:
    void WriteCells(int32_t row, int32_t slot);

    ISaveSlots& m_slots;
    std::vector<uint32_t> m_kinds;
    int32_t m_lastColumn = -1;
    uint32_t m_sortKind = 0;
    bool m_reversed = false;
};

// The save and load dialogs' 11 visible row texts ("NLIST_ROW_TXT_SAVE_000" to "_010" of the slot's layout)
// shrink a text that is too wide for its box instead of cutting it; a layout without them is left alone.
void FitSlotRowTexts(int32_t slot);

}  // namespace commands
