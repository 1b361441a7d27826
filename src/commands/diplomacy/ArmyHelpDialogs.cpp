/*
 * Runs the two modal choices behind a request for help: the ally who is asked and the envoy who
 * rides to him. Each Choose function builds its dialog, runs it and checks the result against the
 * span its caller supplied, so a cancel and a pick outside that span both come back as null. Both
 * dialogs send their cancel through ConfirmHelpCancel, so the player is asked the same question in
 * either one.
 */
#include "commands/diplomacy/ArmyHelpDialogs.h"

#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/lists/ListColumns.h"
#include "commands/lists/ListColumns.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "orvik_plume/IFrameworkHost.h"

#include <algorithm>

namespace commands {

namespace {

constexpr uint32_t kAskAllyLine = 1899;
constexpr uint32_t kCancelHelpLine = 164;
constexpr int32_t kCancelHelpPlacement = 27;

}  // namespace

bool ConfirmHelpCancel() {
    orvik_plume::IFrameworkHost& host = orvik_plume::GetFrameworkHost();
    // The mask goes up before the question and comes down once the answer is stored, so both
    // answers leave it hidden.
    host.ShowLayout(LAYOUT_BLACK_MASK, true, false);
    const bool yes = AskYesNo(GetMessageText(kCancelHelpLine), kCancelHelpPlacement);
    host.ShowLayout(LAYOUT_BLACK_MASK, false, false);
    return yes;
}

CArmyHelpKingDialog::CArmyHelpKingDialog(CRunningGame& game, std::span<SInfluenceData* const> allies)
    : CRulerChoiceDialog(game, kAskAllyLine, KFILTER_WITH_CURRENT), m_allies(allies.begin(), allies.end()) {}

bool CArmyHelpKingDialog::OnInitDialog() {
    if (!CRulerChoiceDialog::OnInitDialog())
        return false;
    // The base class has filled the rows by now. Those whose influence is not in m_allies are
    // erased from the model, and Rewrite has to follow so that the list shows the shortened rows.
    auto& rows = List().Model().Rows();
    std::erase_if(rows, [this](const CKingListModel::SRow& row) {
        return std::find(m_allies.begin(), m_allies.end(), row.influence) == m_allies.end();
    });
    List().Rewrite();
    return true;
}

void CArmyHelpKingDialog::OnCancel() {
    if (ConfirmHelpCancel())
        CRulerChoiceDialog::OnCancel();
}

// IDCANCEL is caught here so that the cancel button reaches the override that asks first.
void CArmyHelpKingDialog::OnCommand(int32_t id) {
    if (id == orvik_plume::IDCANCEL) {
        OnCancel();
        return;
    }
    CRulerChoiceDialog::OnCommand(id);
}

CArmyHelpGeneralDialog::CArmyHelpGeneralDialog(CRunningGame& game, const SCountryData* country)
    : CGeneralChoiceDialog(game, [country] {
          SGeneralChoiceSpec spec;
          spec.messageLine = 1808;
          spec.country = country;
          spec.filter = 0x49;
          spec.highlight = {GCOL_CHARM};
          spec.cancel = ECancelKind::ConfirmWithMask;
          spec.confirmCancel = ConfirmHelpCancel;
          return spec;
      }()) {}

SInfluenceData* ChooseArmyHelpAlly(CRunningGame& game, std::span<SInfluenceData* const> allies) {
    CArmyHelpKingDialog dialog(game, allies);
    if (dialog.DoModal() != orvik_plume::IDOK)
        return nullptr;
    SInfluenceData* chosen = dialog.GetChosen();
    // Only an ally the rules offered is taken.
    return std::find(allies.begin(), allies.end(), chosen) != allies.end() ? chosen : nullptr;
}

SGeneralData* ChooseArmyHelpEnvoy(CRunningGame& game, std::span<SGeneralData* const> generals) {
    // The country is taken from the first general alone, so the span is expected to hold generals
    // of a single country.
    const SCountryData* country = nullptr;
    if (!generals.empty() && generals.front() != nullptr)
        country = FindCountryOfGeneral(game, generals.front());
    if (country == nullptr)
        return nullptr;
    CArmyHelpGeneralDialog dialog(game, country);
    if (dialog.DoModal() != orvik_plume::IDOK)
        return nullptr;
    SGeneralData* chosen = dialog.GetChosen();
    // The dialog lists generals by country and filter, not from the span, so the pick is checked
    // against the offered ones.
    return std::find(generals.begin(), generals.end(), chosen) != generals.end() ? chosen : nullptr;
}

}  // namespace commands
