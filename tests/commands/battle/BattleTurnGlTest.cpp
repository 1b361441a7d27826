// A human unit's turn on the battle view, clicked as a user does: the command menu, a group's sub-menu and
// a click on the neighbouring hex. The move and the attack change the battle exactly as the same commands
// given headless do; the bribe's keypad offers no more gold than the coalition holds.
#include "BattleViewFixture.h"

#include "app/battlemap/CBattleMapLayer.h"
#include "battle/BattleCommands.h"
#include "commands/view/COrvikViewBase.h"

namespace {

using commands::CBattleScreens;
using commands::SMenuPoint;

class BattleTurnGl : public battle_view_test::BattleViewFixture {};

constexpr uint8_t kEast = 1;

// The map view coming back after the battle repaints the battle's country and its neighbours.
TEST_F(BattleTurnGl, TheBattlesCountryIsTheMapsPendingHighlightOnceTheBattleBegins) {
    commands::COrvikViewBase::ResetMapViewState();
    ASSERT_EQ(commands::COrvikViewBase::PendingHighlightCountry(), NO_COUNTRY);
    screens.OnBattleBegin(field.b);
    EXPECT_EQ(commands::COrvikViewBase::PendingHighlightCountry(), field.w.game.IndexOf(field.b.Setup().country));
}

TEST_F(BattleTurnGl, AMoveGivenByTheMenusStepsTheUnitToTheClickedHex) {
    SGeneralData* unit = field.Put(BATTLE_SIDE_DEFENDER, 3, 3);
    field.Put(BATTLE_SIDE_ATTACKER, 10, 10);
    unit->movePoints = 2;
    field.b.currentUnit = unit;
    const uint8_t target = kvtest::HexField::Neighbour(3, 3, kEast);
    Script({{Shown(LAYOUT_BTLMENUMAIN), [&] { ui.ClickPane(LAYOUT_BTLMENUMAIN, "BTN_MOVE"); }},
            {Shown(LAYOUT_BTLMENUSUB_01), [&] { ui.ClickPane(LAYOUT_BTLMENUSUB_01, "BTN_MOVE_NOMAL"); }},
            {Waiting(), [&] { ClickHex(target); }}});
    screens.OnUnitFrame(field.b, unit);
    ui.onFrame = nullptr;
    EXPECT_EQ(unit->hexPosition, target);
    EXPECT_NE(field.b.map.MarkerAt(HexColumn(target), HexRow(target)), 0);
    EXPECT_EQ(field.b.map.MarkerAt(3, 3), 0);
    // The map shows the unit's marker at its new hex.
    int32_t index = -1;
    ASSERT_NE(ui.Screens().GetBattleMap().GetUnitMarker(unit, &index), nullptr);
    const auto& record = ui.Screens().GetBattleMap().GetUnitMarkerRecord(index);
    EXPECT_EQ(record.column, HexColumn(target));
    EXPECT_EQ(record.row, HexRow(target));
}

TEST_F(BattleTurnGl, AnAttackGivenByTheMenusFightsAsTheSameCommandGivenHeadless) {
    SGeneralData* unit = field.Put(BATTLE_SIDE_DEFENDER, 3, 3, 3000, 70);
    const uint8_t at = kvtest::HexField::Neighbour(3, 3, kEast);
    SGeneralData* enemy = field.Put(BATTLE_SIDE_ATTACKER, HexColumn(at), HexRow(at), 2000, 40);
    unit->movePoints = 6;
    field.b.currentUnit = unit;

    // The same attack with scripted picks on a copy of the field and the same seed.
    kvtest::HexField headless{7};
    CHexBattleRules headlessRules;
    headless.b.rules = &headlessRules;
    SGeneralData* unit2 = headless.Put(BATTLE_SIDE_DEFENDER, 3, 3, 3000, 70);
    SGeneralData* enemy2 = headless.Put(BATTLE_SIDE_ATTACKER, HexColumn(at), HexRow(at), 2000, 40);
    unit2->movePoints = 6;
    headless.b.currentUnit = unit2;
    headless.player.directions = {kEast};
    RunBattleCommand(headless.b, unit2, CMD_BATTLE_ATTACK_NORMAL);

    Script({{Shown(LAYOUT_BTLMENUMAIN), [&] { ui.ClickPane(LAYOUT_BTLMENUMAIN, "BTN_ATTACK"); }},
            {Shown(LAYOUT_BTLMENUSUB_02), [&] { ui.ClickPane(LAYOUT_BTLMENUSUB_02, "BTN_ATTACK_NOMAL"); }},
            {Waiting(), [&] { ClickHex(at); }}});
    screens.OnUnitFrame(field.b, unit);
    ui.onFrame = nullptr;
    EXPECT_TRUE(field.b.acted);
    EXPECT_EQ(field.b.acted, headless.b.acted);
    EXPECT_LT(enemy->soldiers + unit->soldiers, 5000);
    EXPECT_EQ(enemy->soldiers, enemy2->soldiers);
    EXPECT_EQ(unit->soldiers, unit2->soldiers);
    EXPECT_EQ(enemy->hexPosition, enemy2->hexPosition);
}

TEST_F(BattleTurnGl, ARightClickWhileAHexIsAwaitedCancelsTheCommand) {
    SGeneralData* unit = field.Put(BATTLE_SIDE_DEFENDER, 3, 3);
    unit->movePoints = 6;
    field.b.currentUnit = unit;
    Script({{Shown(LAYOUT_BTLMENUMAIN), [&] { ui.ClickPane(LAYOUT_BTLMENUMAIN, "BTN_MOVE"); }},
            {Shown(LAYOUT_BTLMENUSUB_01), [&] { ui.ClickPane(LAYOUT_BTLMENUSUB_01, "BTN_MOVE_NOMAL"); }},
            {Waiting(), [&] { ui.RightClickAt(600, 600); }}});
    screens.OnUnitFrame(field.b, unit);
    ui.onFrame = nullptr;
    EXPECT_EQ(unit->hexPosition, HexPosition(3, 3));
    EXPECT_FALSE(field.b.acted);
}

TEST_F(BattleTurnGl, AClickOnAUnitSeenFromTheMenuOpensItsInformationAndPaysForAnEnemy) {
    SGeneralData* unit = field.Put(BATTLE_SIDE_DEFENDER, 3, 3);
    SGeneralData* enemy = field.Put(BATTLE_SIDE_ATTACKER, 8, 6);
    SGeneralData* hidden = field.Put(BATTLE_SIDE_ATTACKER, 10, 2);
    field.Terrain(10, 2, HEX_FOREST);
    unit->movePoints = 6;
    field.b.currentUnit = unit;
    field.b.Supplies().gold[0] = 25;
    bool infoMenuOverHidden = false;
    bool sidePanelsHidden = false;
    bool cursorOnEnemy = false;
    bool mainMenuUnderInfo = true;
    bool headerPanelAfterCard = true;
    // The enemy hidden in the forest gets no menu: the main menu stays alone. The visible enemy's
    // information menu leads to his card; the main menu is still there afterwards.
    Script({{Shown(LAYOUT_BTLMENUMAIN), [&] { ClickHex(hidden->hexPosition); }},
            {Shown(LAYOUT_BTLMENUMAIN),
             [&] {
                 infoMenuOverHidden = ui.IsLayoutVisible(LAYOUT_BTLMENUINFO);
                 ClickHex(enemy->hexPosition);
             }},
            {Shown(LAYOUT_BTLMENUINFO),
             [&] {
                 cursorOnEnemy = screens.CursorHex().x == 8 && screens.CursorHex().y == 6;
                 mainMenuUnderInfo = ui.IsLayoutVisible(LAYOUT_BTLMENUMAIN);
                 ui.ClickPane(LAYOUT_BTLMENUINFO, "BTN_INFODIRECT");
             }},
            {Shown(LAYOUT_BTLBUSHOUINFO),
             [&] {
                 sidePanelsHidden = !ui.IsLayoutVisible(LAYOUT_BTLINFO);
                 ui.ClickPane(LAYOUT_BTLBUSHOUINFO, "BTN_MODORU");
             }},
            {[&] { return !ui.IsLayoutVisible(LAYOUT_BTLBUSHOUINFO) && ui.IsLayoutVisible(LAYOUT_BTLMENUMAIN); },
             [&] {
                 headerPanelAfterCard = ui.IsLayoutVisible(LAYOUT_BTLINFO2);
                 ui.ClickPane(LAYOUT_BTLMENUMAIN, "BTN_NEXT");
             }}});
    screens.OnUnitFrame(field.b, unit);
    ui.onFrame = nullptr;
    EXPECT_EQ(done, 5u);
    EXPECT_FALSE(infoMenuOverHidden);
    EXPECT_TRUE(cursorOnEnemy);
    // One menu at a time: the main menu steps aside while the information menu is up.
    EXPECT_FALSE(mainMenuUnderInfo);
    EXPECT_TRUE(sidePanelsHidden);
    EXPECT_EQ(field.b.Supplies().gold[0], 15);
    EXPECT_TRUE(ui.IsLayoutVisible(LAYOUT_BTLINFO));
    // Back on the map, the side panel is the battle's own, not the card's header over it.
    EXPECT_FALSE(headerPanelAfterCard);
    // The card's turn ended by the next-unit command, the cursor back on the unit.
    EXPECT_TRUE(field.b.acted);
    EXPECT_EQ(screens.CursorHex().x, 3);
    EXPECT_EQ(screens.CursorHex().y, 3);
}

TEST_F(BattleTurnGl, AnInformationMenuOnAnOwnUnitIsFreeAndARightClickClosesIt) {
    SGeneralData* unit = field.Put(BATTLE_SIDE_DEFENDER, 3, 3);
    SGeneralData* own = field.Put(BATTLE_SIDE_DEFENDER, 5, 7);
    field.Put(BATTLE_SIDE_ATTACKER, 10, 10);
    unit->movePoints = 6;
    field.b.currentUnit = unit;
    field.b.Supplies().gold[0] = 5;
    Script({{Shown(LAYOUT_BTLMENUMAIN), [&] { ClickHex(own->hexPosition); }},
            {Shown(LAYOUT_BTLMENUINFO), [&] { ui.RightClickAt(1000, 700); }},
            {[&] { return !ui.IsLayoutVisible(LAYOUT_BTLMENUINFO); }, [&] { ClickHex(own->hexPosition); }},
            {Shown(LAYOUT_BTLMENUINFO), [&] { ui.ClickPane(LAYOUT_BTLMENUINFO, "BTN_INFODIRECT"); }},
            {Shown(LAYOUT_BTLBUSHOUINFO), [&] { ui.ClickPane(LAYOUT_BTLBUSHOUINFO, "BTN_MODORU"); }},
            {[&] { return !ui.IsLayoutVisible(LAYOUT_BTLBUSHOUINFO); },
             [&] { ui.ClickPane(LAYOUT_BTLMENUMAIN, "BTN_NEXT"); }}});
    screens.OnUnitFrame(field.b, unit);
    ui.onFrame = nullptr;
    EXPECT_EQ(done, 6u);
    EXPECT_EQ(field.b.Supplies().gold[0], 5);
}

TEST_F(BattleTurnGl, WhileATargetIsPickedTheCursorFollowsThePointerWithItsSound) {
    SGeneralData* unit = field.Put(BATTLE_SIDE_DEFENDER, 3, 3);
    field.Put(BATTLE_SIDE_ATTACKER, 10, 10);
    unit->movePoints = 6;
    field.b.currentUnit = unit;
    const SMenuPoint over = CBattleScreens::HexCentre(6, 8);
    std::vector<std::string> soundsWhilePicking;
    SMenuPoint followed{};
    Script({{Shown(LAYOUT_BTLMENUMAIN), [&] { ui.ClickPane(LAYOUT_BTLMENUMAIN, "BTN_ATTACK"); }},
            {Shown(LAYOUT_BTLMENUSUB_02), [&] { ui.ClickPane(LAYOUT_BTLMENUSUB_02, "BTN_ATTACK_NOMAL"); }},
            {Waiting(),
             [&] {
                 field.w.presenter.events.clear();
                 ui.MovePointer(over.x, over.y);
             }},
            {Waiting(),
             [&] {
                 followed = screens.CursorHex();
                 soundsWhilePicking = field.w.presenter.events;
                 ui.RightClickAt(over.x, over.y);
             }}});
    screens.OnUnitFrame(field.b, unit);
    ui.onFrame = nullptr;
    EXPECT_EQ(followed.x, 6);
    EXPECT_EQ(followed.y, 8);
    EXPECT_EQ(std::count(soundsWhilePicking.begin(), soundsWhilePicking.end(), std::string("se:2")), 1);
}

TEST_F(BattleTurnGl, TheBribeKeypadOffersNoMoreThanTheCoalitionHolds) {
    for (const uint16_t gold : {uint16_t{30}, uint16_t{500}}) {
        keypadMaximums.clear();
        field.b.Supplies().gold[0] = gold;
        SGeneralData* commander = field.b.Side(BATTLE_SIDE_DEFENDER).units;
        if (commander == nullptr)
            commander = field.Put(BATTLE_SIDE_DEFENDER, 3, 3);
        field.b.currentUnit = commander;
        SGeneralData* target = field.b.Side(BATTLE_SIDE_ATTACKER).units;
        if (target == nullptr) {
            field.Put(BATTLE_SIDE_ATTACKER, 10, 10);  // the attacker's commander
            target = field.Put(BATTLE_SIDE_ATTACKER, 8, 8);
        } else {
            target = target->next;
        }
        ASSERT_NE(target, nullptr);
        const uint8_t at = target->hexPosition;
        ASSERT_NE(at, HEX_OFF_MAP);
        Script({{Shown(LAYOUT_BTLGOFRONTLIST), [&] { ui.ClickPane(LAYOUT_BTLGOFRONTLIST, "NLIST_ROW_00"); }}});
        RunBattleCommand(field.b, commander, CMD_BATTLE_BETRAY);
        ui.onFrame = nullptr;
        ASSERT_EQ(keypadMaximums.size(), 1u) << gold;
        EXPECT_EQ(keypadMaximums[0], std::min<int32_t>(gold, 100));
        // The whole offer was paid: the stock never went below zero.
        EXPECT_EQ(field.b.Supplies().gold[0], gold - keypadMaximums[0]);
    }
}

// A fire set from the menus on a neighbouring hex is reported whatever its outcome, with the fire's sound:
// a hex that caught burns on the map (its fire pane shown as the frames go by) and one that did not stays
// unburnt. Each seed sets its fire on another neighbour; over six both outcomes come up.
TEST_F(BattleTurnGl, AFireSetFromTheMenusBurnsOnTheMapOrIsReportedAsFailed) {
    SGeneralData* unit = field.Put(BATTLE_SIDE_DEFENDER, 3, 3, 3000, 70);
    field.Put(BATTLE_SIDE_ATTACKER, 10, 10);
    unit->movePoints = 6;
    // A human ruler's army: his fires are reported to him (the words are the demo data's lines 402-406).
    field.w.game.turn.humanFlags[field.w.game.IndexOf(field.w.defender)] = 1;
    int burnt = 0;
    for (uint8_t direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        SCOPED_TRACE(static_cast<int>(direction));
        const uint8_t at = kvtest::HexField::Neighbour(3, 3, direction);
        field.w.game.SeedRulesRandom(direction + 1u);
        field.b.currentUnit = unit;
        field.b.acted = false;
        field.w.presenter.events.clear();
        Script({{Shown(LAYOUT_BTLMENUMAIN), [&] { ui.ClickPane(LAYOUT_BTLMENUMAIN, "BTN_ATTACK"); }},
                {Shown(LAYOUT_BTLMENUSUB_02), [&] { ui.ClickPane(LAYOUT_BTLMENUSUB_02, "BTN_ATTACK_FIRE"); }},
                {Waiting(), [&] { ClickHex(at); }}});
        screens.OnUnitFrame(field.b, unit);
        ui.onFrame = nullptr;
        for (int frame = 0; frame < 5; ++frame) {
            ui.Advance(30);
            pump.PumpFrame();
        }
        EXPECT_TRUE(field.b.acted);
        const bool burning = field.b.map.IsBurning(HexColumn(at), HexRow(at));
        burnt += burning ? 1 : 0;
        const plume::scl::CPaneBase* fire =
            ui.Screens().GetBattleMap().GetFirePane(HexColumn(at) + HexRow(at) * CBattleMapLayer::kColumns);
        EXPECT_EQ(fire != nullptr && fire->IsVisible(), burning) << "the fire pane of the hex";
        EXPECT_EQ(field.w.presenter.Count(burning ? "se:58" : "se:64"), 1u);
        std::vector<std::string> notices;
        for (const std::string& event : field.w.presenter.events)
            if (event.rfind("notice:", 0) == 0)
                notices.push_back(event);
        EXPECT_EQ(notices.size(), 1u) << "the fire's report";
    }
    EXPECT_GT(burnt, 0);
}

}  // namespace
