#pragma once
#include "commands/saves/CSaveLoadListCtrl.h"
#include "orvik_plume/CDialog.h"

namespace commands {

// The load dialog: the 100 game slots, only the used ones selectable; choosing one loads it. A load that
// fails says so and the dialog stays for another choice; a sound one ends the dialog with OK.
class CLoadGameDialog : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 307;
    static constexpr int32_t kListId = 1615;
    static constexpr uint32_t kLoadFailedCode = 4;

    explicit CLoadGameDialog(ISaveSlots& slots);

    bool OnInitDialog() override;
    void OnDestroy() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnSelChange(int32_t id) override;
    void OnHeaderClick(int32_t id, int32_t column) override;
    void OnOK() override;
    void OnCommand(int32_t id) override;

    CSaveLoadListCtrl& List() { return m_list; }

private:
    ISaveSlots& m_slots;
    CSaveLoadListCtrl m_list;
    SSaveSlotHeader* m_selected = nullptr;
};

}  // namespace commands
