#pragma once
#include "editor/kit/CEmbeddedDialog.h"
#include "editor/scenario/CEditSelectScenarioListCtrl.h"

#include <functional>
#include <string>

// The list of user scenarios to delete (slot 154 EDIT_SCENARIO_LIST_CHKBOX): rows ticked, then Decide
// asks once and deletes the ticked files. A file that could not be deleted keeps its row, and the user is
// told. The list has a row for every user scenario listed.
class CDlgEditScenarioDeleteList : public CEmbeddedDialog {
public:
    static constexpr int32_t kListId = 0x10000000;
    static constexpr int32_t kDecideId = 0x10000001;
    static constexpr int32_t kCancelId = 0x10000002;

    // Deletes one file; false when it stays.
    using Deleter = std::function<bool(const SScenarioListEntry&)>;
    using Asker = std::function<bool(const std::string&)>;
    using Teller = std::function<void()>;

    CDlgEditScenarioDeleteList();

    void SetList(std::vector<SScenarioListEntry>* entries, uint64_t currentUser);
    void SetActions(Deleter deleter, Asker asker, Teller failed) {
        m_deleter = std::move(deleter);
        m_asker = std::move(asker);
        m_failed = std::move(failed);
    }
    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    void Reset();
    int32_t Step();
    // Asks, then deletes the ticked scenarios; the number deleted.
    int32_t DeleteSelected();
    void UpdateDecideButton();

    const SScenarioListEntry* GetHoveredEntry() const { return m_hovered; }
    bool IsCancelled() const { return m_cancelled; }
    CEditSelectScenarioListCtrl& List() { return m_list; }

protected:
    void ApplyEnables(bool) override {}

private:
    CEditSelectScenarioListCtrl m_list;
    std::vector<SScenarioListEntry>* m_entries = nullptr;
    const SScenarioListEntry* m_hovered = nullptr;
    bool m_cancelled = false;
    Deleter m_deleter;
    Asker m_asker;
    Teller m_failed;
};
