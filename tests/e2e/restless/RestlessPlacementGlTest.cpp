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

namespace {

using kvtest::BattleWorld;

class RestlessPlacement : public battle_view_test::BattleViewFixture, public testing::WithParamInterface<uint32_t> {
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
    CRestlessUser user(ui.Screens(), GetParam(), kLooks);
    // The whole program's user reads the screen from its start: what shows is published from the battle's
    // first picture on.
    ui.Screens().ShownPanes().Enable(true);
    // One look every few frames, once the input of the last one was taken; a placement still waiting after
    // his last look is ended.
    ui.onFrame = [&](int frame) {
        if (frame > 3000)
            orvik_plume::ThrowUserException();
        if (frame % 4 != 0 || ui.InputPending())
            return;
        if (user.Looks() >= kLooks)
            orvik_plume::ThrowUserException();
        user.Look(ui.WindowId(), false);
    };
    bool deployed = true;
    try {
        DeploySides(field.b);
    } catch (orvik_plume::CUserException*) {
        deployed = false;
    }
    ui.onFrame = nullptr;
    ASSERT_TRUE(deployed) << "the placement still waited after " << user.Looks() << " looks; seed " << GetParam()
                          << "; last actions:\n" << user.RecentActions();
    const uint8_t home = field.w.game.IndexOf(field.w.home);
    for (const SGeneralData* unit : {governor, second, third}) {
        ASSERT_NE(unit->hexPosition, HEX_OFF_MAP) << "seed " << GetParam() << "; last actions:\n" << user.RecentActions();
        EXPECT_TRUE(field.b.map.IsEntryHexOf(home, HexColumn(unit->hexPosition), HexRow(unit->hexPosition)));
    }
    EXPECT_EQ(screens.PlacingCountry(), HEX_OFF_MAP);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RestlessPlacement, testing::Values(20261216u, 65u, 7u));

}  // namespace
