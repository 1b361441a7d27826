#pragma once
#include "editor/lists/CBushouFacePreview.h"
#include "editor/lists/CEditBushouListCtrl.h"
#include "orvik_plume/CDialog.h"

#include <cstdint>
#include <functional>

class CEditWorkingData;
class CFamilyTable;
class CScreenManager;

// Pick one general of the editor's working copy, without a "new" row, in one of five modes: 1 heir
// candidates, 2 strategist candidates, 3 rulers, 4 the serving generals of an influence who govern no
// country, 5 family members; any other mode lists every general with a name. One general can be left out.
// Run modally (DoModal) a click ends the run with the list's id; Back ends it cancelled.
// Three tabs choose the columns of the list's cells; the tab is remembered in the shared sort state.
// The face of the general under the pointer shows beside his row.
class CEditBushouSelectNoNew : public orvik_plume::CDialog {
public:
    static constexpr int32_t kListId = 0x10000001;
    static constexpr int32_t kCancelId = 0x10000002;
    static constexpr uint16_t kNone = 0xFFFF;

    // working: the working copy the rows come from; scenario: the scenario copy's generals each row also
    // carries (may be null); startYearBase: for the ages of modes 1 and 2; sort: the shared sort and tabs.
    CEditBushouSelectNoNew(CEditWorkingData& working, const SGeneralData* scenario, uint16_t startYearBase,
                           SListSortState& sort);

    // The mode, the first row shown and the general left out (an index, or -1).
    void Setup(int32_t mode, int32_t topRow, int32_t leftOut);
    void SetInfluenceFilter(int32_t influence) { m_influence = influence; }
    // The family table mode 10's texts ask for a family without its head (may be null).
    void SetFamilyTable(const CFamilyTable* families) { m_families = families; }
    // The title and explanation of modes 5-10 instead of the mode's own.
    void SetModeTexts(int32_t mode);
    // Where the face beside the row under the pointer is made (the program's screens unless told; null: none).
    void SetFaceScreens(CScreenManager* screens) { m_face.SetScreens(screens); }
    void Reload(int32_t kind, int32_t filter);

    bool Open();
    int32_t StepModeless(bool show);
    void Close();

    uint16_t GetPickedValue() const { return m_picked; }
    const SGeneralData* GetPickedRecord() const { return m_pickedRecord; }
    const SWorkingGeneral* GetPickedWorking() const { return m_pickedWorking; }
    bool IsCancelled() const { return m_cancelled; }
    int32_t GetTopRow() const { return m_list.IsBound() ? m_list.GetTopIndex() : m_topRow; }
    int32_t GetTabId() const { return m_tab; }
    CEditBushouListCtrl& List() { return m_list; }

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    void OnCancel() override;
    void OnRButtonUp(uint32_t flags, orvik_plume::SPoint point) override;
    void OnFrame(SMouseSnapshot* mouse) override;
    void OnListItemHover(int32_t id, int32_t position) override;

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
    void OnRowSelected();
    void SwitchTab(int32_t tabId);
    void ShowModeTexts();
    int32_t KindOfMode() const;

    CEditWorkingData& m_working;
    SListSortState& m_sort;
    CList m_list;
    CBushouFacePreview m_face;
    const CFamilyTable* m_families = nullptr;
    int32_t m_mode = 1;
    int32_t m_textMode = -1;
    int32_t m_topRow = 0;
    int32_t m_leftOut = -1;
    int32_t m_influence = -1;
    int32_t m_tab = -1;
    uint16_t m_picked = kNone;
    const SGeneralData* m_pickedRecord = nullptr;
    const SWorkingGeneral* m_pickedWorking = nullptr;
    int32_t m_lastCommand = -1;
    bool m_cancelled = false;
    bool m_shown = false;
};
