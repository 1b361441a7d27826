#pragma once
#include "editor/lists/CEditFamilyListCtrl.h"
#include "orvik_plume/CDialog.h"

#include <cstdint>

class CFamilyTable;
struct SGeneralData;

// The family list over a family table. Mode 0 (single pick): a click on a family sets the result to its
// row; run modally (DoModal, the general editor's family picker) the click ends the run with the list's id
// and GetPickedFamily gives the family (the work-table index of its first member). Mode 1 (marks): rows are
// marked by a click; the view answers All (result 503) with ToggleAllMarks, and DeleteMarkedFamilies takes
// the marked families apart. The family view keeps it open and steps it once a frame (StepModeless).
// Commands come back as results: 500 cancel, 501 decide, 502 reset, 503 new (mode 0) or all (mode 1).
class CDlgEditFamilyList : public orvik_plume::CDialog {
public:
    static constexpr int32_t kListId = 0x10000000;
    static constexpr int32_t kResultCancel = 500;
    static constexpr int32_t kResultDecide = 501;
    static constexpr int32_t kResultReset = 502;
    static constexpr int32_t kResultCreateOrAll = 503;
    static constexpr int32_t kNoFamily = 0xFFFF;

    // table: the family table it shows and edits; scenario: the scenario's generals (999) a reload takes;
    // sort: the sort direction shared by the family lists; marks: mode 1; selectUse: mode 0 as a picker.
    CDlgEditFamilyList(CFamilyTable& table, const SGeneralData* scenario, SListSortState& sort, bool marks,
                       bool selectUse);

    // The table loaded from the scenario, then the modal run; returns kResultCancel or kListId.
    int DoModal() override;
    bool Open();
    void Close();
    int32_t StepModeless(bool enable);

    // The table loaded again from the scenario (Reload) or its families rebuilt (Refill), rows filled again.
    void Reload();
    void Refill();
    void Reset();
    void ClearAllLabel();
    void ToggleAllMarks();
    void DeleteMarkedFamilies();
    // The first member's work-table index of the selected row's family (kNoFamily none).
    int32_t GetSelectedHeadIndex() const;
    int32_t GetPickedFamily() const { return m_picked; }
    int32_t GetResult() const { return m_result; }
    bool AllMarked() const { return m_allMarked; }
    CEditFamilyListCtrl& List() { return m_list; }

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    void OnCancel() override;
    void OnFrame(SMouseSnapshot* mouse) override;

private:
    void OnRowsChanged();
    void UpdateButtons();
    void EnableItems();
    void ShowAllState();
    void PlaceCancelButton();
    int32_t MarkedRows() const { return m_list.GetSelectedCount(); }
    void EnableItem(int32_t id, bool enable);

    CFamilyTable& m_table;
    const SGeneralData* m_scenario;
    CEditFamilyListCtrl m_list;
    int32_t m_result = -1;
    bool m_enabled = false;
    int32_t m_picked = -1;
    bool m_marks;
    bool m_allMarked = false;
    bool m_selectUse;
};
