/*
 * Keeps one battle object per running game and hands it to the hex or the mapless flow, doing
 * nothing while no country is being fought over.
 */
#include "battle/CBattleStage.h"

#include "battle/AutoBattle.h"
#include "battle/HexBattleFlow.h"

CBattleStage::CBattleStage(IHexBattleRules* rules, IBattlePlayer* player)
    : m_rules(rules != nullptr ? rules : &m_hexRules), m_player(player != nullptr ? player : &m_headlessPlayer) {}

CHexBattle& CBattleStage::Battle(CRunningGame& game) {
    if (m_battle == nullptr || &m_battle->game != &game)
        m_battle = std::make_unique<CHexBattle>(game);
    // Set on each call, so a player changed through SetPlayer also reaches a battle object that
    // already exists.
    m_battle->rules = m_rules;
    m_battle->player = m_player;
    return *m_battle;
}

void CBattleStage::RunHexBattle(CRunningGame& game) {
    if (game.battle.country == nullptr)
        return;
    ::RunHexBattle(Battle(game));
}

void CBattleStage::RunAutoBattle(CRunningGame& game) {
    if (game.battle.country == nullptr)
        return;
    ::RunAutoBattle(Battle(game));
}
