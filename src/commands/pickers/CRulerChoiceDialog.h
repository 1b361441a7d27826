#pragma once
#include "commands/lists/CKingListCtrl.h"
#include "orvik_plume/CDialog.h"

namespace commands {

// The single-step ruler choice (layout KUNSYU): the rulers of the list's flags; choosing a row ends the
// dialog with IDOK and the ruler's influence.
class CRulerChoiceDialog : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 299;
    static constexpr int32_t kListId = 1458;

    CRulerChoiceDialog(CRunningGame& game, uint32_t messageLine, uint32_t flags);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnOK() override;
    void OnSelChange(int32_t id) override;

    SInfluenceData* GetChosen() const { return m_chosen; }
    CKingListCtrl& List() { return m_list; }

private:
    CRunningGame& m_game;
    uint32_t m_messageLine;
    uint32_t m_flags;
    CKingListCtrl m_list;
    SInfluenceData* m_chosen = nullptr;
};

}  // namespace commands
