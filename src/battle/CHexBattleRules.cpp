/*
 * Connects the IHexBattleRules interface to the free functions that carry out the battle rules,
 * each given the same battle. Only the fire check after an action has conditions of its own.
 */
#include "battle/CHexBattleRules.h"

#include "battle/BattleDays.h"
#include "battle/BattleSides.h"
#include "battle/ComputerSideTurn.h"
#include "battle/Deployment.h"
#include "battle/HexAttacks.h"
#include "battle/PreBattleDuel.h"

void CHexBattleRules::OfferDuel(CHexBattle& battle) { OfferPreBattleDuel(battle); }

// The leading :: picks the free function; without it the method would call itself without end.
void CHexBattleRules::KeepEndedAlliesAway(CHexBattle& battle) { ::KeepEndedAlliesAway(battle); }

void CHexBattleRules::Deploy(CHexBattle& battle) { DeploySides(battle); }

void CHexBattleRules::StartDay(CHexBattle& battle) { StartBattleDay(battle); }

void CHexBattleRules::EndDay(CHexBattle& battle) { EndBattleDay(battle); }

bool CHexBattleRules::RunComputerSideTurn(CHexBattle& battle, uint8_t side) { return ::RunComputerSideTurn(battle, side); }

void CHexBattleRules::CheckFireAfterAction(CHexBattle& battle, SGeneralData* unit) {
    if (unit == nullptr || unit->hexPosition == HEX_OFF_MAP ||
        !battle.map.IsBurning(HexColumn(unit->hexPosition), HexRow(unit->hexPosition)))
        return;
    // Stocks burn only with the first unit of the attacker's main side.
    if (unit == battle.Side(BATTLE_SIDE_ATTACKER).units)
        BurnStocks(battle, 1);
    SufferFireDamage(battle, unit, FIRE_RATE_LARGE);
}
