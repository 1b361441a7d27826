#pragma once
#include "commands/pickers/CGeneralChoiceDialog.h"
#include "commands/pickers/CRulerChoiceDialog.h"

#include <span>
#include <vector>

namespace commands {

// Cancelling a help request is asked over the black mask: true when the player confirms.
bool ConfirmHelpCancel();

// The ally a human defender asks for help (layout KUNSYU): the allies the rules offer (allied with the
// defender, able to receive an envoy, with a country able to help). The rows are those allies rather than a
// filter on the current influence, which is the attacker while his attack starts. Cancel asks first.
class CArmyHelpKingDialog : public CRulerChoiceDialog {
public:
    CArmyHelpKingDialog(CRunningGame& game, std::span<SInfluenceData* const> allies);
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnCommand(int32_t id) override;

private:
    std::vector<SInfluenceData*> m_allies;
};

// The envoy who rides to the ally: the attacked country's idle serving generals other than its governor.
class CArmyHelpGeneralDialog : public CGeneralChoiceDialog {
public:
    CArmyHelpGeneralDialog(CRunningGame& game, const SCountryData* country);
};

// The human defender's choices as the rules ask them: the ally among the offered ones and the envoy among
// the offered generals; null cancels the request.
SInfluenceData* ChooseArmyHelpAlly(CRunningGame& game, std::span<SInfluenceData* const> allies);
SGeneralData* ChooseArmyHelpEnvoy(CRunningGame& game, std::span<SGeneralData* const> generals);

}  // namespace commands
