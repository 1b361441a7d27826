// The human's army takes the field by clicks on the battle view: only a free entry hex of his country takes
// a unit, the free entry hexes carry numbered marks and the rest of the map is dimmed while he places, and
// the marks and the dimming are gone when the deployment is over.
#include "BattleViewFixture.h"

#include "app/battlemap/CBattleMapLayer.h"
#include "battle/Deployment.h"
#include "game/GameDataOps.h"
#include "game/ScopedMessageTable.h"

namespace {

using kvtest::BattleWorld;

class DeploymentViewGl : public battle_view_test::BattleViewFixture {
protected:
    // The home country's entry hexes: columns 4-8 of rows 3-7; the attacker's stay on the western edge.
    void AddHomeEntries() {
        SBattleFieldData& battlefield = *field.w.game.BattleField(BattleWorld::HOME);
        for (int row = 3; row < 8; ++row)
            for (int column = 4; column < 9; ++column)
                battlefield.placement[row * BATTLE_MAP_COLUMNS + column] = BattleWorld::HOME + 1;
        field.b.map.Load(&battlefield);
        field.b.attackerEntryHex = field.b.map.FindLastEntryHex(field.w.game.IndexOf(field.w.enemy));
    }

    // What the view shows while the player is asked for a hex.
    struct SLook {
        uint8_t placing = HEX_OFF_MAP;
        uint8_t governorAt = HEX_OFF_MAP;
        int marks = 0;
        bool outsideDimmed = false;
        bool entryDimmed = true;
        bool takenHexMarked = true;
        int mouseHolds = 0;
    };
    SLook Look(const SGeneralData* governor) {
        const CBattleMapLayer& layer = ui.Screens().GetBattleMap();
        SLook look;
        look.placing = screens.PlacingCountry();
        look.mouseHolds = mouseHolds;
        look.governorAt = governor->hexPosition;
        look.marks = layer.GetNumberMarkerCount();
        look.outsideDimmed = layer.IsChipDimmed(1, 10);
        look.entryDimmed = layer.IsChipDimmed(8, 7);
        look.takenHexMarked = false;
        for (int i = 0; i < layer.GetNumberMarkerCount(); ++i)
            if (layer.GetNumberMarker(i).column == 4 && layer.GetNumberMarker(i).row == 3)
                look.takenHexMarked = true;
        return look;
    }
};

TEST_F(DeploymentViewGl, ThePlayerPlacesHisUnitsOnlyOnFreeEntryHexesOfHisCountry) {
    kvtest::ScopedMessageTable messages({{401, "Place %s"}});
    AddHomeEntries();
    field.w.game.turn.humanFlags[field.w.game.IndexOf(field.w.defender)] = 1;
    SGeneralData* governor = field.w.Unit(BATTLE_SIDE_DEFENDER, field.w.defender, 3000);
    SGeneralData* second = field.w.Unit(BATTLE_SIDE_DEFENDER, field.w.defender, 2000);
    SGeneralData* enemy = field.w.Unit(BATTLE_SIDE_ATTACKER, field.w.attacker, 3000);
    const uint8_t home = field.w.game.IndexOf(field.w.home);
    std::vector<SLook> looks;
    Script({{Waiting(), [&] { looks.push_back(Look(governor)); ClickHex(HexPosition(1, 10)); }},  // outside: refused
            {Waiting(), [&] { looks.push_back(Look(governor)); ClickHex(HexPosition(4, 3)); }},
            {Waiting(), [&] { looks.push_back(Look(governor)); ClickHex(HexPosition(4, 3)); }},   // taken: refused
            {Waiting(), [&] { looks.push_back(Look(governor)); ClickHex(HexPosition(8, 7)); }}});
    DeploySides(field.b);
    ui.onFrame = nullptr;

    ASSERT_EQ(looks.size(), 4u);
    EXPECT_EQ(governor->hexPosition, HexPosition(4, 3));
    EXPECT_EQ(second->hexPosition, HexPosition(8, 7));
    EXPECT_EQ(HexColumn(enemy->hexPosition), 0) << "the computer places the attacker on his own entry hexes";
    // The pointer stays on the map's hexes while he places, and is free again afterwards.
    EXPECT_EQ(heldAreas, (std::vector<std::array<int32_t, 4>>{{22, 22, 624, 600}}));
    EXPECT_EQ(mouseHolds, 0);
    for (const SLook& look : looks) {
        EXPECT_EQ(look.mouseHolds, 1);
        EXPECT_EQ(look.placing, home);
        EXPECT_TRUE(look.outsideDimmed);
        EXPECT_FALSE(look.entryDimmed);
    }
    // The click outside left the governor waiting; the marks stand on the free entry hexes of both countries
    // (25 at home, 3 for the attacker) and leave the hex the governor took.
    EXPECT_EQ(looks[1].governorAt, HEX_OFF_MAP);
    EXPECT_EQ(looks[0].marks, 28);
    EXPECT_TRUE(looks[0].takenHexMarked);
    EXPECT_EQ(looks[2].governorAt, HexPosition(4, 3));
    EXPECT_EQ(looks[2].marks, 27);
    EXPECT_FALSE(looks[2].takenHexMarked);
    // Deployed: no marks, nothing dimmed, no placement awaited.
    const CBattleMapLayer& layer = ui.Screens().GetBattleMap();
    EXPECT_EQ(layer.GetNumberMarkerCount(), 0);
    EXPECT_FALSE(layer.IsChipDimmed(1, 10));
    EXPECT_EQ(screens.PlacingCountry(), HEX_OFF_MAP);
}

TEST_F(DeploymentViewGl, AComputerPlayedDefenderIsPlacedWithoutMarksOrClicks) {
    AddHomeEntries();
    field.b.Side(BATTLE_SIDE_DEFENDER).computerControl = 1;
    SGeneralData* governor = field.w.Unit(BATTLE_SIDE_DEFENDER, field.w.defender, 3000);
    field.w.Unit(BATTLE_SIDE_ATTACKER, field.w.attacker, 3000);
    int asked = 0;
    Script({{Waiting(), [&] { ++asked; }}});
    DeploySides(field.b);
    ui.onFrame = nullptr;
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(governor->hexPosition, HexPosition(BattleWorld::CASTLE_COLUMN, BattleWorld::CASTLE_ROW));
    EXPECT_EQ(ui.Screens().GetBattleMap().GetNumberMarkerCount(), 0);
    EXPECT_FALSE(ui.Screens().GetBattleMap().IsChipDimmed(1, 10));
}

TEST_F(DeploymentViewGl, APlacementCutShortGivesThePointerBackWithTheView) {
    // The game leaving for the title unwinds past the placement's end: the view's switch-out frees the pointer.
    screens.BeginPlacement(field.b, HEX_OFF_MAP);
    EXPECT_EQ(mouseHolds, 1);
    view.OnActivateView(false);
    EXPECT_EQ(mouseHolds, 0);
    view.OnActivateView(true);
}

}  // namespace
