#pragma once
#include "editor/lists/CEditBushouSelect.h"

#include <cstdint>
#include <utility>
#include <vector>

// Check any number of generals (up to an optional maximum) and confirm with Decide; check-all checks every
// row, or with a maximum keeps the first checks and fills up in row order. Run modally it ends with
// Decide's id or, on Back, the cancel button's id.
// Generals are checked by their source index, never by face: generals sharing a face (or having none)
// are told apart.
class CEditBushouSelectMulti : public CEditBushouSelect {
public:
    CEditBushouSelectMulti(const SGeneralData* records, int32_t count, const SGameRecordTables* names,
                           bool registered, SListSortState& sortState, int32_t capacity);

    // The most rows that may be checked (-1: no maximum).
    void SetMaxChecks(int32_t maximum);
    // Generals (by source index) ticked once the rows are filled, as the list opens.
    void SetTickedOnOpen(std::vector<uint16_t> generals) { m_tickedOnOpen = std::move(generals); }
    // One flag per row: checked and with a general (as at the last change, also after the run).
    std::vector<uint8_t> GetCheckedFlags() const { return m_checkedFlags; }
    bool IsRowChecked(int32_t row) const {
        return row >= 0 && row < static_cast<int32_t>(m_checkedFlags.size()) && m_checkedFlags[static_cast<size_t>(row)] != 0;
    }
    bool IsIndexChecked(int32_t sourceIndex) const;
    void SetRowCheck(int32_t row, bool on);
    void SetIndexCheck(int32_t sourceIndex, bool on);
    // on: every row with a general (or, with a maximum, up to it); off: none.
    void CheckAllRows(bool on);
    bool AllChecked() const { return m_allChecked; }

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;

protected:
    void UpdateButtons() override;
    void OnRowsChanged() override { UpdateButtons(); }

private:
    const CEditBushouListCtrl& Rows() const { return const_cast<CEditBushouSelectMulti*>(this)->CEditBushouSelect::List(); }
    void ShowCheckAllState();

    int32_t m_maxChecks = -1;
    std::vector<uint16_t> m_tickedOnOpen;
    std::vector<uint8_t> m_checkedFlags;
    bool m_allChecked = false;
};
