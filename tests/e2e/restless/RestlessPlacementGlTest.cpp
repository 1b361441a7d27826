// The restless user in a battle that waits for his army to take the field: the placement goes on only by clicks
// on free entry hexes of his country, which random clicks seldom find. He finds them by the numbered marks
// they carry, so the army takes the field within a few dozen looks, whatever else he does between.
#include "CRestlessUser.h"

#include "commands/battle/BattleViewFixture.h"

#include "app/screen/LayoutSlots.h"
#include "battle/Deployment.h"
#include "game/ScopedMessageTable.h"
#include "orvik_plume/CUserException.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <tuple>

namespace {

using kvtest::BattleWorld;

// The user's seed, and whether he is on his way out of the program (then too the army must take the field).
class RestlessPlacement : public battle_view_test::BattleViewFixture,
                          public testing::WithParamInterface<std::tuple<uint32_t, bool>> {
protected:
    // The home country's entry hexes: three of the map's 156, rows 3-5 of column 4, one for each of its units
    // (a random click finds the last of them about once in a thousand looks); the attacker's stay on the
    // western edge.
    void AddHomeEntries() {
        SBattleFieldData& battlefield = *field.w.game.BattleField(BattleWorld::HOME);
        for (int row = 3; row < 6; ++row)
            battlefield.placement[row * BATTLE_MAP_COLUMNS + 4] = BattleWorld::HOME + 1;
        field.b.map.Load(&battlefield);
        field.b.attackerEntryHex = field.b.map.FindLastEntryHex(field.w.game.IndexOf(field.w.enemy));
    }
};

TEST_P(RestlessPlacement, TheRestlessUserPlacesHisArmyOnMarkedEntryHexes) {
    kvtest::ScopedMessageTable messages({{401, "Place %s"}});
    AddHomeEntries();
    field.w.game.turn.humanFlags[field.w.game.IndexOf(field.w.defender)] = 1;
    SGeneralData* governor = field.w.Unit(BATTLE_SIDE_DEFENDER, field.w.defender, 3000);
    SGeneralData* second = field.w.Unit(BATTLE_SIDE_DEFENDER, field.w.defender, 2000);
    SGeneralData* third = field.w.Unit(BATTLE_SIDE_DEFENDER, field.w.defender, 1000);
    field.w.Unit(BATTLE_SIDE_ATTACKER, field.w.attacker, 3000);
    constexpr int kLooks = 120;
    // Named copies rather than a structured binding: Clang 14 does not let a lambda capture a binding.
    const auto seed = std::get<0>(GetParam());
    const auto leaving = std::get<1>(GetParam());
    CRestlessUser user(ui.Screens(), seed, kLooks);
    // The whole program's user reads the screen from its start: what shows is published from the battle's
    // first picture on.
    ui.Screens().ShownPanes().Enable(true);
    // His hands are on a thread of their own, as in the whole program's run: one look every 60 ms while the
    // battle pumps its frames; a placement still waiting after his last look is ended.
    std::atomic<bool> deploying{true};
    std::atomic<bool> looksDone{false};
    std::thread hands([&] {
        while (deploying.load() && user.Looks() < kLooks) {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            user.Look(ui.WindowId(), leaving);
        }
        looksDone.store(true);
    });
    ui.onFrame = [&](int) {
        if (looksDone.load())
            orvik_plume::ThrowUserException();
    };
    bool deployed = true;
    try {
        DeploySides(field.b);
    } catch (orvik_plume::CUserException*) {
        deployed = false;
    }
    deploying.store(false);
    hands.join();
    ui.onFrame = nullptr;
    ASSERT_TRUE(deployed) << "the placement still waited after " << user.Looks() << " looks (units on hexes "
                          << int{governor->hexPosition} << ", " << int{second->hexPosition} << ", "
                          << int{third->hexPosition} << "); seed " << seed
                          << "; last actions:\n" << user.RecentActions();
    const uint8_t home = field.w.game.IndexOf(field.w.home);
    for (const SGeneralData* unit : {governor, second, third}) {
        ASSERT_NE(unit->hexPosition, HEX_OFF_MAP) << "seed " << seed << "; last actions:\n" << user.RecentActions();
        EXPECT_TRUE(field.b.map.IsEntryHexOf(home, HexColumn(unit->hexPosition), HexRow(unit->hexPosition)));
    }
    EXPECT_EQ(screens.PlacingCountry(), HEX_OFF_MAP);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RestlessPlacement,
                         testing::Combine(testing::Values(20261216u, 65u, 7u), testing::Bool()));

}  // namespace
