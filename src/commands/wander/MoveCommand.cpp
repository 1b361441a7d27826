/*
 * Runs the move command, which sends generals, gold and rice from the current country to another.
 * OnMove first runs its checks, with AnyMoveTarget as one of them, then lets the wizard collect
 * the choice. A cancel at the wizard or at the question goes through EndMoveScreens and leaves the
 * game data alone. Only after both does it mark the chosen generals in the game's candidate list
 * and carry out the ride and the move.
 */
#include "commands/wander/MoveCommand.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/basic/BasicCommands.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandReport.h"
#include "commands/kit/Refusals.h"
#include "game/AttackStart.h"
#include "game/CRunningGame.h"
#include "game/CommandEffects.h"
#include "game/GameDataOps.h"
#include "game/StatusPanels.h"
#include "orvik_plume/DialogIds.h"

#include <algorithm>

namespace commands {

namespace {

constexpr uint32_t kNoMoveTargetLine = 635;
constexpr uint32_t kAllGeneralsLine = 1598;
constexpr int32_t kAllGeneralsPlacement = 3;

// Undoes the hiding of the main panels, so it belongs on the exits taken after OnMove has hidden
// them.
void EndMoveScreens(CScreenManager& screens, CRunningGame& game) {
    ShowMainCommandPanels(screens, true);
    screens.ShowLayout(LAYOUT_MAININFO_MOVE, false, false);
    if (const SCountryData* home = game.turn.currentCountry)
        screens.SelectRulerOnMap(game.IndexOf(home));
}

}  // namespace

bool AnyMoveTarget(CRunningGame& game) {
    const SCountryData* home = game.turn.currentCountry;
    if (home == nullptr)
        return false;
    // One suitable neighbour is enough; numbers that give no country are skipped.
    for (uint8_t number : home->neighbours) {
        const SCountryData* country = game.Country(number);
        if (country != nullptr && !IsCountryUnderAttack(country) &&
            (IsCountryUnowned(country) || HaveSameOwner(country, home)))
            return true;
    }
    return false;
}

void OnMove(SCommandContext& context, const SMoveCommandHooks& hooks) {
    CRunningGame& game = context.game;
    CScreenManager& screens = context.screens;
    SCountryData* home = game.turn.currentCountry;
    if (home == nullptr)
        return;
    // The checks come before any sound or panel change, so a refusal has no screens to restore.
    if (!RunChecks(game, {{[&] { return AnyGeneralAvailable(game); }, SRefusal::Coded(kRefuseNoAvailableGeneral)},
                          {[&] { return AnyMoveTarget(game); }, SRefusal::Message(kNoMoveTargetLine)}}))
        return;
    game.Presenter().PlaySe(kSeCommandOpen);
    HideMainCommandPanels(screens, true);
    SMoveWizardHooks wizardHooks = hooks.wizard;
    wizardHooks.screens = &screens;
    CMoveWizard wizard(game, wizardHooks);
    const int32_t result = wizard.DoModal();
    SCountryData* target = wizard.Target();
    const std::vector<uint16_t>& positions = wizard.Positions();
    if (result != orvik_plume::ID_WIZFINISH || target == nullptr || positions.empty()) {
        EndMoveScreens(screens, game);
        return;
    }
    SShipment shipment;
    // The clamp keeps the load within the country's stock and the cast within range: with 500 gold
    // at home, a request for 800 ships 500.
    shipment.gold = static_cast<uint16_t>(std::clamp<int32_t>(wizard.Gold(), 0, home->gold));
    // A negative stock counts as 0, because clamp needs an upper bound that is not below the lower
    // one.
    shipment.rice = std::clamp<int32_t>(wizard.Rice(), 0, std::max(home->rice, 0));
    const int n = CountGeneralsInList(home->governor);
    if (static_cast<int>(positions.size()) >= n) {
        const bool yes = hooks.ask ? hooks.ask(kAllGeneralsLine, kAllGeneralsPlacement)
                                   : AskYesNo(GetMessageText(kAllGeneralsLine), kAllGeneralsPlacement);
        if (!yes) {
            EndMoveScreens(screens, game);
            return;
        }
    }
    ShowMainCommandPanels(screens, true);
    screens.ShowLayout(LAYOUT_MAININFO_MOVE, false, false);
    const int count = std::clamp(n, 0, static_cast<int>(CANDIDATE_LIST_SIZE));
    // Old marks are cleared first, or generals from an earlier choice would count as chosen. With
    // five generals and positions 0 and 2 the marks become 1, 0, 1, 0, 0.
    std::fill(game.lists.candidateMarks, game.lists.candidateMarks + count, uint8_t{0});
    for (uint16_t position : positions)
        if (position < count)
            game.lists.candidateMarks[position] = 1;
    MarkGameModified(game);
    RideArmyHorse(game, home, target);
    MoveArmyToCountry(game, target, count, shipment);
    // The move may leave the country without an owner, and then its panels are not refreshed.
    if (!IsCountryUnowned(home))
        RefreshCountryPanels(game, home);
    screens.SelectRulerOnMap(game.IndexOf(home));
}

}  // namespace commands
