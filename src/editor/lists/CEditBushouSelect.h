#pragma once
#include "editor/lists/CBushouFacePreview.h"
#include "editor/lists/CEditBushouListCtrl.h"
#include "orvik_plume/CDialog.h"

#include <cstdint>
#include <functional>
#include <vector>

class CScreenManager;
struct SGeneralData;
struct SGameRecordTables;

// Pick one general from a list of the record table, or ask for a new one. Run modally it ends with the
// list's id when a general was picked, with the New button's id when a new one is asked for and with the
// cancel button's id on Back. Five tabs show groups of the 29 columns (a scenario list the first three, a
// registered list the last two); the tab is remembered in the shared sort state.
// A view that keeps the list on screen opens it with Open and steps it once a frame (StepModeless).
// The face of the general under the pointer shows beside his row.
class CEditBushouSelect : public orvik_plume::CDialog {
public:
    static constexpr int32_t kListId = 0x10000001;
    static constexpr int32_t kCancelId = 0x10000007;
    static constexpr int32_t kMakeNewId = 0x10000008;
    static constexpr int32_t kDecideId = 0x10000009;
    static constexpr int32_t kCheckAllId = 0x1000000A;
    static constexpr uint16_t kNone = 0xFFFF;

    // records: the list record table (count entries) the rows point into; names: where the influence,
    // country and family columns find their names; sortState: the sort and tabs shared by the general
    // lists; capacity: the most rows (their buffers come from the game heap: 999 for a scenario list);
    // checkBoxes: the layout with check boxes, Decide and check-all (no New button); layoutSlot: another
    // layout with the same panes or fewer (the list without New, LAYOUT_EDIT_BUSHOU_LIST_NO_NEW), -1 for the
    // one checkBoxes chooses.
    CEditBushouSelect(const SGeneralData* records, int32_t count, const SGameRecordTables* names, bool registered,
                      bool allowNew, SListSortState& sortState, int32_t capacity, bool checkBoxes = false,
                      int32_t layoutSlot = -1);

    // The list kind and its filter, for the next opening (Reload refills an open list).
    void SetListKind(int32_t kind, int32_t filter = -1) {
        m_kind = kind;
        m_filter = filter;
    }
    void SetSecondFilter(int32_t value) { m_list.SetSecondFilter(value); }
    // The title kind (its texts and count) and the first row shown; on an open list the texts change now.
    void SetTitle(int32_t kind, int32_t topRow = 0);
    void SetTitleKind(int32_t kind) { SetTitle(kind, m_topRow); }
    void SetExplain(int32_t message);
    // False: a pick the author cannot leave (the family head pick): no back button, and a right click or
    // Escape does nothing. Set before the list opens.
    void SetWayBack(bool offered) { m_wayBack = offered; }
    // Where the face beside the row under the pointer is made (the program's screens unless told; null: none).
    void SetFaceScreens(CScreenManager* screens) { m_face.SetScreens(screens); }
    // A caller's row for list kind 9 (on an open list).
    bool AddRecordRow(const SGeneralData* record, int32_t id);
    // Empties the list and fills it again with that kind and filter, keeping the dialog's own list kind.
    void Reload(int32_t kind, int32_t filter);

    // For a view that keeps the list open: Open shows it; StepModeless runs one input step and returns the
    // last pressed item's id (-1 none); Close hides it.
    bool Open();
    int32_t StepModeless(bool show);
    void Close();

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnFrame(SMouseSnapshot* mouse) override;
    void OnCommand(int32_t id) override;
    void OnCancel() override;
    void OnItemMouseEnter(int32_t id) override;
    void OnItemMouseLeave(int32_t id) override;
    void OnListItemHover(int32_t id, int32_t position) override;

    // The picked row id (the source index in the index kinds), kNone when none; its record or null.
    uint16_t GetPickedIndex() const { return m_pickedIndex; }
    const SGeneralData* GetPickedRecord() const { return m_pickedRecord; }
    bool NewRequested() const { return m_newRequested; }
    bool IsNewRequested() const { return m_newRequested; }
    bool Cancelled() const { return m_cancelled; }
    bool IsCancelled() const { return m_cancelled; }
    int32_t GetLastCommand() const { return m_lastCommand; }
    int32_t GetTopRow() const { return m_list.IsBound() ? m_list.GetTopIndex() : m_topRow; }
    int32_t GetRowCount() const { return m_list.GetItemCount(); }
    const SGeneralData* GetRowRecord(int32_t row) const { return m_list.GetRowRecord(row); }
    // From position start on (in/out) among the selected (checked) rows in row order, the next one's source
    // index; kNone at the end. Also after the run has ended.
    uint16_t GetNextSelectedIndex(int32_t& start) const;
    int32_t GetTabId() const { return m_tab; }
    CEditBushouListCtrl& List() { return m_list; }

protected:
    // Enables Decide and keeps the selected rows for reading after the run.
    virtual void UpdateButtons();
    // The rows' selection changed (a click).
    virtual void OnRowsChanged();
    bool IsCheckLayout() const { return m_checkBoxes; }
    int32_t SelectedCount() const { return m_list.GetSelectedCount(); }
    bool EnableItem(int32_t id, bool enable);

private:
    class CList : public CEditBushouListCtrl {
    public:
        using CEditBushouListCtrl::CEditBushouListCtrl;
        std::function<void()> onSelChange;
        bool OnSelChange() override {
            if (onSelChange)
                onSelChange();
            return true;
        }
    };
    void Fill(int32_t kind, int32_t filter);
    void SwitchTab(int32_t tabId);
    void ShowTitleTexts();
    void UpdateCount();
    void PlaceCancelButton();
    bool NewAllowedNow() const;
    int32_t DefaultExplain() const { return m_registered ? 2239 : 2337; }

    const SGeneralData* m_records;
    int32_t m_count;
    int32_t m_capacity;
    bool m_registered;
    bool m_allowNew;
    bool m_checkBoxes;
    bool m_wayBack = true;
    SListSortState& m_sort;
    int32_t m_kind = BUSHOU_LIST_RECORDS;
    int32_t m_filter = -1;
    int32_t m_titleKind = -1;
    int32_t m_topRow = 0;
    int32_t m_tab = -1;
    CList m_list;
    CBushouFacePreview m_face;
    uint16_t m_pickedIndex = kNone;
    const SGeneralData* m_pickedRecord = nullptr;
    int32_t m_lastCommand = -1;
    bool m_newRequested = false;
    bool m_cancelled = false;
    // The source indices of the selected rows in row order, kept for callers that read them after the run.
    std::vector<int32_t> m_selectedSources;
};
