/*
 * Counts each hex or automatic battle handed to it and leaves the running game's outcome and
 * winner both undecided.
 */
#include "game/CUndecidedBattleStage.h"

#include "game/CRunningGame.h"

void CUndecidedBattleStage::RunHexBattle(CRunningGame& game) {
    ++hexBattles;
    game.battle.outcome = BATTLE_UNDECIDED;
    game.battle.winner = BATTLE_UNDECIDED;
}

void CUndecidedBattleStage::RunAutoBattle(CRunningGame& game) {
    ++autoBattles;
    game.battle.outcome = BATTLE_UNDECIDED;
    game.battle.winner = BATTLE_UNDECIDED;
}
