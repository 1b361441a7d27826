#include "commands/kit/Refusals.h"

#include "util/MessageTable.h"
#include "game/CRunningGame.h"
#include "game/CommandEffects.h"
#include "game/GameDataOps.h"
#include "game/RuleFormulas.h"
#include "game/StatusPanels.h"

namespace commands {

SRefusal FirstRefusal(std::initializer_list<SCheck> checks) {
    for (const SCheck& check : checks)
        if (!check.passes || !check.passes())
            return check.refusal;
    return {};
}

bool RulerGovernsCurrentCountry(CRunningGame& game) {
    const SCountryData* country = game.turn.currentCountry;
    const SInfluenceData* influence = game.turn.currentInfluence;
    return country != nullptr && influence != nullptr && influence->ruler != nullptr &&
           country->governor == influence->ruler;
}

bool AnyGeneralAvailable(CRunningGame& game) { return CountAvailableGenerals(game) > 0; }

bool FirstGeneralAvailable(CRunningGame& game) {
    const SCountryData* country = game.turn.currentCountry;
    return country != nullptr && IsGeneralAvailable(country->governor);
}

bool NextCountryExists(CRunningGame& game) {
    const SInfluenceData* influence = game.turn.currentInfluence;
    return influence != nullptr && influence->firstCountry != nullptr && influence->firstCountry->nextCountry != nullptr;
}

bool HasMerchant(CRunningGame& game) { return CurrentCountryHasMerchant(game); }

void ShowRefusal(CRunningGame& game, const SRefusal& refusal) {
    switch (refusal.kind) {
    case SRefusal::EKind::Coded: ShowNoticeById(game, refusal.id); break;
    case SRefusal::EKind::Message: ShowNotice(game, GetMessageText(refusal.id)); break;
    case SRefusal::EKind::None: break;
    }
}

bool RunChecks(CRunningGame& game, std::initializer_list<SCheck> checks) {
    const SRefusal refusal = FirstRefusal(checks);
    ShowRefusal(game, refusal);
    return !refusal.Refused();
}

}  // namespace commands
