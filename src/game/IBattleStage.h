#pragma once

class CRunningGame;

// The battles, which the campaign starts and whose outcome it settles. They live in the battle layer above
// the campaign rules, so the campaign reaches them through this interface.
class IBattleStage {
public:
    virtual ~IBattleStage() = default;

    // Fights the battle of game.battle.country on the hex map and leaves its outcome in game.battle
    // (255 when it is carried over).
    virtual void RunHexBattle(CRunningGame& game) = 0;
    // The same without the map.
    virtual void RunAutoBattle(CRunningGame& game) = 0;
};
