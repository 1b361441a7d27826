#pragma once
#include "game/IBattleStage.h"

// Until the battle rules are in place a battle is never decided: it stays carried over, and the country
// stays under attack. This keeps the turn machine's battle paths running without inventing outcomes.
class CUndecidedBattleStage : public IBattleStage {
public:
    void RunHexBattle(CRunningGame& game) override;
    void RunAutoBattle(CRunningGame& game) override;

    int hexBattles = 0;
    int autoBattles = 0;
};
