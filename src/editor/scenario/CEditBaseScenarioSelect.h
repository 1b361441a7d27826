#pragma once
#include "editor/kit/CEmbeddedDialog.h"
#include "editor/scenario/CEditSelectScenarioListCtrl.h"

// A scenario picker (slot 150 EDIT_SELECT_BASESCENARIO_LIST): with two tabs it offers the built-in
// scenarios and the user's editable ones as bases of a new scenario; without tabs, the user scenarios that
// may be edited. Selecting a row chooses it.
class CEditBaseScenarioSelect : public CEmbeddedDialog {
public:
    static constexpr int32_t kListId = 0x10000000;
    static constexpr int32_t kCancelId = 0x10000001;
    static constexpr int32_t kTab0Id = 0x10000002;
    static constexpr int32_t kTab1Id = 0x10000003;

    explicit CEditBaseScenarioSelect(bool twoTabs);

    void SetList(std::vector<SScenarioListEntry>* entries, uint64_t currentUser);
    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    void Reset();
    // One step: the hovered entry follows the focused row.
    int32_t Step();

    const SScenarioListEntry* GetChosenEntry() const { return m_chosen; }
    const SScenarioListEntry* GetHoveredEntry() const { return m_hovered; }
    bool IsCancelled() const { return m_cancelled; }
    int32_t GetTab() const { return m_tab; }
    CEditSelectScenarioListCtrl& List() { return m_list; }

protected:
    void ApplyEnables(bool) override {}

private:
    void ShowTab();

    CEditSelectScenarioListCtrl m_list;
    std::vector<SScenarioListEntry>* m_entries = nullptr;
    int32_t m_tab = 2;
    const SScenarioListEntry* m_chosen = nullptr;
    const SScenarioListEntry* m_hovered = nullptr;
    bool m_cancelled = false;
    bool m_twoTabs;
};
