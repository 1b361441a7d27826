/*
 * Lets the player pick a general and then enter the gold for him without leaving the dialog.
 * Choosing a row hides Cancel, changes the message and runs the keypad modally from inside the
 * selection handler. When the keypad returns the dialog ends as well, with OK for an amount of at
 * least 1 and as cancelled otherwise, so a choice cannot be revised.
 */
#include "commands/personnel/CRewardGoldDialog.h"

#include "util/MessageTable.h"
#include "commands/keypad/CDlgNumKeyboard.h"
#include "commands/personnel/PersonnelText.h"
#include "game/CRunningGame.h"
#include "orvik_plume/CDlgItemBase.h"

#include <algorithm>

namespace commands {

namespace {

constexpr int32_t kRewardKeypadPlace = 3;

SGeneralChoiceSpec RewardGoldSpec(CRunningGame& game) {
    SGeneralChoiceSpec spec;
    spec.messageLine = CRewardGoldDialog::kMessageLine;
    spec.country = game.turn.currentCountry;
    spec.filter = kServingWithoutRuler;
    spec.highlight = {kPersonnelColumnLoyalty};
    return spec;
}

}  // namespace

// A negative maximum is raised to 0 because it is later cast to unsigned for the keypad, where -1
// would become a huge limit.
CRewardGoldDialog::CRewardGoldDialog(CRunningGame& game, int32_t maximum)
    : CGeneralChoiceDialog(game, RewardGoldSpec(game)), m_maximum(std::max(maximum, 0)) {}

void CRewardGoldDialog::ShowCancel(bool show) {
    if (orvik_plume::CDlgItemBase* cancel = GetDlgItem(orvik_plume::IDCANCEL)) {
        cancel->ShowWindow(show, false);
        cancel->EnableWindow(show);
    }
}

bool CRewardGoldDialog::OnInitDialog() {
    if (!CGeneralChoiceDialog::OnInitDialog())
        return false;
    ShowCancel(true);
    return true;
}

void CRewardGoldDialog::OnSelChange(int32_t id) {
    if (id != kListId || List().GetSelectedGeneral() == nullptr)
        return;
    ShowCancel(false);
    SetPaneText("MSG_BOX_TXT", GetMessageText(kKeypadMessageLine));
    {
        CDlgNumKeyboard keypad(GetMessageText(kKeypadCaptionLine), 0, static_cast<uint32_t>(m_maximum),
                               static_cast<uint32_t>(m_maximum));
        // Beside the list, as the other general pages' amounts: the list and its caption stay in sight.
        keypad.PlaceAt(kRewardKeypadPlace);
        if (keypad.DoModal() == orvik_plume::IDOK)
            m_amount = static_cast<int32_t>(keypad.GetValue());
        else
            SetPaneText("MSG_BOX_TXT", GetMessageText(kMessageLine));
    }
    // m_amount starts at 0 and is written only on the keypad's OK, so a cancelled keypad and an
    // entered 0 both end here.
    if (m_amount < 1) {
        EndDialog(orvik_plume::IDCANCEL);
        return;
    }
    OnOK();
}

}  // namespace commands
