#pragma once
#include "commands/lists/CGeneralListCtrl.h"
#include "commands/pickers/CColumnTabs.h"
#include "orvik_plume/CDialog.h"

#include <span>
#include <string>

namespace commands {

// A choice the rules cannot go on without (a dead ruler's heir, a state's new governor): the given generals
// on the general-choice layout, the question above them. It cannot be cancelled: its buttons are hidden and
// a right click does nothing; only a chosen row ends it.
class CGeneralPromptDialog : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 288;
    static constexpr int32_t kSlot = 82;
    static constexpr int32_t kListId = 1286;

    CGeneralPromptDialog(CRunningGame& game, std::span<SGeneralData* const> generals, std::string question);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override {}
    void OnCommand(int32_t id) override;
    void OnSelChange(int32_t id) override;

    SGeneralData* GetChosen() const { return m_chosen; }

private:
    std::span<SGeneralData* const> m_generals;
    std::string m_question;
    SGeneralData* m_chosen = nullptr;
    CGeneralListCtrl m_list;
    CColumnTabs m_tabs{CColumnTabs::GeneralTabs()};
};

}  // namespace commands
