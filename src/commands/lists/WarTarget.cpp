/*
 * Decides which countries an army may march on and how many generals may still join a battle
 * there. IsWarTarget settles ownership, neighbourhood and the battle-fought bit first, and asks
 * ReinforcementRoomFor only once a battle is under way.
 */
#include "commands/lists/WarTarget.h"

#include "game/CRunningGame.h"
#include "game/CommandEffects.h"
#include "game/GameDataOps.h"

#include <algorithm>

namespace commands {

int ReinforcementRoomFor(CRunningGame& game, const SCountryData* from, const SCountryData* target) {
    if (target == nullptr)
        return 0;
    if (!IsCountryUnderAttack(target))
        return 5;
    const SCarriedBattleData* record = game.CarriedBattle(game.IndexOf(target));
    // Without a carried battle the sides cannot be counted, so there is no room and IsWarTarget
    // refuses the country.
    if (record == nullptr)
        return 0;
    const bool defending = from != nullptr && from->owner == target->owner;
    const int limit = defending ? 10 : 5;
    const int side = defending ? BATTLE_SIDE_DEFENDER : BATTLE_SIDE_ATTACKER;
    const int coalition = defending ? 0 : 1;
    int present = CountGeneralsInList(record->sides[side].units);
    for (SGeneralData* slot : record->supplies.supportUnits[coalition])
        present += CountGeneralsInList(slot);
    // A defender with 7 generals present gets min(3, 5) = 3; with 2 present it gets min(8, 5) = 5.
    return present >= limit ? 0 : std::min(limit - present, 5);
}

bool IsWarTarget(CRunningGame& game, const SCountryData* from, const SCountryData* target) {
    if (from == nullptr || target == nullptr || target->owner == NO_INFLUENCE)
        return false;
    if (!IsNeighbourCountry(from, game.IndexOf(target)))
        return false;
    if (target->owner == from->owner)
        return IsCountryUnderAttack(target) && ReinforcementRoomFor(game, from, target) > 0;
    // Tested after the same-owner case, so this bit does not stop reinforcements to one's own
    // country.
    if ((target->trade & COUNTRY_TRADE_BATTLE_FOUGHT) != 0)
        return false;
    if (!IsCountryUnderAttack(target))
        return true;
    return target->attacker == from->owner && ReinforcementRoomFor(game, from, target) > 0;
}

}  // namespace commands
