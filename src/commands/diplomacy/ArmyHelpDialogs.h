#pragma once
#include "commands/pickers/CGeneralChoiceDialog.h"
#include "commands/pickers/CRulerChoiceDialog.h"

#include <span>

namespace commands {

// Cancelling a help request is asked over the black mask: true when the player confirms.
bool ConfirmHelpCancel();

// The ally a human defender asks for help (layout KUNSYU): allied rulers who can receive an envoy and have
// a country able to help. Cancel asks first.
class CArmyHelpKingDialog : public CRulerChoiceDialog {
public:
    static constexpr uint32_t kFlags = 0x50;

    explicit CArmyHelpKingDialog(CRunningGame& game);
    void OnCancel() override;
    void OnCommand(int32_t id) override;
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
