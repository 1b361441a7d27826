#pragma once
#include "battle/CHeadlessBattlePlayer.h"
#include "battle/CHexBattleRules.h"
#include "battle/CHexBattle.h"
#include "battle/IBattlePlayer.h"
#include "battle/IHexBattleRules.h"
#include "game/IBattleStage.h"

#include <memory>

// The battles of a running game: hex battles through the flow with the given rules and player, and battles
// without the map. Holds the current battle, whose map layers stay from one battle to the next (a country
// without a battlefield keeps the previous terrain). Null rules keep the hex battle rules, a null player
// the headless player.
class CBattleStage : public IBattleStage {
public:
    explicit CBattleStage(IHexBattleRules* rules = nullptr, IBattlePlayer* player = nullptr);

    void RunHexBattle(CRunningGame& game) override;
    void RunAutoBattle(CRunningGame& game) override;

    // The human's decisions from the next battle on (null: the headless player).
    void SetPlayer(IBattlePlayer* player) { m_player = player != nullptr ? player : &m_headlessPlayer; }

    // The battle last fought in the game (created on first use).
    CHexBattle& Battle(CRunningGame& game);

private:
    CHexBattleRules m_hexRules;
    CHeadlessBattlePlayer m_headlessPlayer;
    IHexBattleRules* m_rules;
    IBattlePlayer* m_player;
    std::unique_ptr<CHexBattle> m_battle;
};
