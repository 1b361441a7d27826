#pragma once
// A border battle of the demo world, set up the same way for every battle benchmark.

#include "battle/BattleSides.h"
#include "battle/HexGeometry.h"
#include "data/CScenarioImage.h"
#include "game/GameDataOps.h"
#include "game/GameImages.h"
#include "tools/lib/DemoWorld.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bench_support {

// A fresh game on the demo scenario with the battle set: the first owned country that borders a country of
// another ruler is attacked from there by up to `attackers` of its generals (each with at least 1,000
// soldiers), both sides well stocked, no wind. False when the world has no such pair.
inline bool PrepareDemoBattle(CRunningGame& game, const kvtools::DemoWorld& world, const CScenarioImage& image,
                              uint32_t seed, size_t attackers) {
    if (UnpackIntoRunningGame(image, game, true) != EImageFault::None)
        return false;
    std::memcpy(game.BattleFields(), world.battleFields.data(), COUNTRY_COUNT * sizeof(SBattleFieldData));
    game.SeedRulesRandom(seed);
    game.running = true;
    for (uint8_t n = 0; n < COUNTRY_COUNT; ++n) {
        SCountryData* home = game.Country(n);
        if (home->owner == NO_INFLUENCE || home->governor == nullptr)
            continue;
        for (uint8_t m : home->neighbours) {
            SCountryData* enemy = game.Country(m);
            if (enemy == nullptr || enemy->owner == NO_INFLUENCE || enemy->owner == home->owner || enemy->governor == nullptr)
                continue;
            SBattleSetup& battle = game.battle;
            battle = SBattleSetup{};
            battle.country = home;
            home->attacker = enemy->owner;
            battle.sides[BATTLE_SIDE_DEFENDER] = {game.Influence(home->owner), home, nullptr, nullptr, 1};
            battle.sides[BATTLE_SIDE_ATTACKER] = {game.Influence(enemy->owner), enemy, nullptr, nullptr, 1};
            std::vector<SGeneralData*> going;
            for (SGeneralData* g = enemy->governor; g != nullptr && going.size() < attackers; g = g->next)
                going.push_back(g);
            for (SGeneralData* g : going) {
                DetachGeneralFromCountry(game, enemy, g);
                g->next = nullptr;
                g->hexPosition = HEX_OFF_MAP;
                g->soldiers = std::max<uint16_t>(g->soldiers, 1000);
                AppendToSideList(game, battle.sides[BATTLE_SIDE_ATTACKER], g);
            }
            battle.supplies.gold[0] = battle.supplies.gold[1] = 500;
            battle.supplies.rice[0] = battle.supplies.rice[1] = 60000;
            battle.supplies.wind = HEX_CALM;
            return true;
        }
    }
    return false;
}

}  // namespace bench_support
