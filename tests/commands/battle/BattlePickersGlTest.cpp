// The battle's general lists, clicked as a user does: the general bribed, the general looked at, the
// duellist, the reinforcements from the castle and the defenders who take the field with the governor.
// Each click on a row reaches the battle rules with that row's general.
#include "BattleViewFixture.h"

#include "battle/BattleCommands.h"
#include "battle/HexBattleFlow.h"
#include "battle/PreBattleDuel.h"
#include "commands/battle/BattleHeaderPanel.h"
#include "data/SFaceBlock.h"
#include "game/FocusLists.h"
#include "game/GameDataOps.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kSingle = LAYOUT_BTLGOFRONTLIST;
constexpr int32_t kMultiple = LAYOUT_BTLGOFRONTLIST_MUL;

class BattlePickersGl : public battle_view_test::BattleViewFixture {
protected:
    void ClickRow(int32_t slot, int row) { ui.ClickPane(slot, Row(row).c_str()); }
    bool OnSide(uint8_t side, const SGeneralData* general) {
        return IsGeneralInList(field.b.Side(side).units, general);
    }
    bool InCountry(const SCountryData* country, const SGeneralData* general) {
        return IsGeneralInList(country->governor, general);
    }
    static void Name(SGeneralData* g, const char* name) { std::snprintf(g->name, sizeof(g->name), "%s", name); }
    void MakeDefenderHuman() { field.w.game.turn.humanFlags[field.w.game.IndexOf(field.w.defender)] = 1; }
    // Entry hexes of the battle state on the first row, for reinforcements.
    void OpenHomeEntries() {
        for (uint8_t column = 6; column < 10; ++column)
            field.b.map.placement[HexIndex(column, 0)] = static_cast<uint8_t>(kvtest::BattleWorld::HOME + 1);
    }
};

TEST_F(BattlePickersGl, TheBetrayalListHandsTheClickedGeneralAndTheOfferToTheRules) {
    SGeneralData* commander = field.Put(BATTLE_SIDE_DEFENDER, 3, 3);
    field.b.currentUnit = commander;
    field.b.Supplies().gold[0] = 60;
    SGeneralData* loyal = field.Put(BATTLE_SIDE_ATTACKER, 10, 10);
    SGeneralData* sleeper = field.Put(BATTLE_SIDE_ATTACKER, 8, 8);
    // The second enemy secretly serves the defender: the bribe wins him whatever the roll.
    sleeper->flags |= GENERAL_FLAG_SLEEPER;
    sleeper->sleeperFor = field.w.game.IndexOf(field.w.defender);
    cancelKeypad = true;
    bool shownAfterCancel = false;
    Script({{Shown(kSingle), [&] { ClickRow(kSingle, 0); }},
            // The keypad was cancelled: the list stays for another choice.
            {[&] { return keypadMaximums.size() == 1; },
             [&] {
                 shownAfterCancel = ui.IsLayoutVisible(kSingle);
                 ClickRow(kSingle, 1);
             }}});
    RunBattleCommand(field.b, commander, CMD_BATTLE_BETRAY);
    EXPECT_TRUE(shownAfterCancel);
    ASSERT_EQ(keypadMaximums.size(), 2u);
    EXPECT_EQ(keypadMaximums[1], 60);
    EXPECT_EQ(field.b.Supplies().gold[0], 0);  // the offer, paid in full
    EXPECT_EQ(sleeper->influence, field.w.game.IndexOf(field.w.defender));
    EXPECT_FALSE(OnSide(BATTLE_SIDE_ATTACKER, sleeper));
    EXPECT_TRUE(OnSide(BATTLE_SIDE_ATTACKER, loyal));
    EXPECT_FALSE(ui.IsLayoutVisible(kSingle));
    EXPECT_TRUE(ui.IsLayoutVisible(LAYOUT_BTLINFO));
    EXPECT_FALSE(ui.IsLayoutVisible(LAYOUT_BTLINFO2));
}

TEST_F(BattlePickersGl, TheInformationListShowsTheClickedUnitsCardAndChargesForAnEnemyOnce) {
    SGeneralData* viewer = field.Put(BATTLE_SIDE_DEFENDER, 3, 3);
    SGeneralData* ally = field.Put(BATTLE_SIDE_DEFENDER, 3, 5);
    field.Terrain(4, 3, HEX_FOREST);
    field.Put(BATTLE_SIDE_ATTACKER, 4, 3);  // hidden in the forest beside the viewer
    SGeneralData* enemy = field.Put(BATTLE_SIDE_ATTACKER, 8, 8);
    field.b.currentUnit = viewer;
    field.b.Supplies().gold[0] = 25;
    Name(viewer, "Arvel");
    Name(ally, "Brisk");
    Name(enemy, "Corvan");
    std::vector<std::string> rows;
    std::string enemyCellBefore;
    std::string enemyCellAfter;
    int cards = 0;
    bool headerShown = false;
    Script({{Shown(LAYOUT_BTLMENUMAIN), [&] { ui.ClickPane(LAYOUT_BTLMENUMAIN, "BTN_INFO"); }},
            {Shown(kSingle),
             [&] {
                 for (int row = 0; row < 4; ++row)
                     rows.push_back(Cell(kSingle, row, 0));
                 enemyCellBefore = Cell(kSingle, 2, 1);
                 headerShown = ui.IsLayoutVisible(LAYOUT_BTLINFO2) && !ui.IsLayoutVisible(LAYOUT_BTLINFO);
                 ClickRow(kSingle, 2);
             }},
            {Shown(LAYOUT_BTLBUSHOUINFO),
             [&] {
                 ++cards;
                 ui.ClickPane(LAYOUT_BTLBUSHOUINFO, "BTN_MODORU");
             }},
            {[&] { return !ui.IsLayoutVisible(LAYOUT_BTLBUSHOUINFO) && ui.IsLayoutVisible(kSingle); },
             [&] {
                 enemyCellAfter = Cell(kSingle, 2, 1);
                 ClickRow(kSingle, 2);
             }},
            {Shown(LAYOUT_BTLBUSHOUINFO),
             [&] {
                 ++cards;
                 ui.ClickPane(LAYOUT_BTLBUSHOUINFO, "BTN_MODORU");
             }},
            {[&] { return !ui.IsLayoutVisible(LAYOUT_BTLBUSHOUINFO) && ui.IsLayoutVisible(kSingle); },
             [&] { ui.ClickPane(kSingle, "BTN_CANCEL"); }}});
    screens.OnUnitFrame(field.b, viewer);
    EXPECT_EQ(done, 6u);
    EXPECT_EQ(cards, 2);
    // Paid once; the general is known from then on and his row shows his figures.
    EXPECT_EQ(field.b.Supplies().gold[0], 15);
    EXPECT_TRUE(IsGeneralKnown(field.w.game, enemy));
    EXPECT_NE(enemyCellBefore.find("---"), std::string::npos) << enemyCellBefore;
    EXPECT_EQ(enemyCellAfter.find("---"), std::string::npos) << enemyCellAfter;
    // Every side's units in side order, the hidden enemy left out; the viewer's side in its own colour.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_NE(rows[0].find(viewer->name), std::string::npos);
    EXPECT_NE(rows[1].find(ally->name), std::string::npos);
    EXPECT_NE(rows[2].find(enemy->name), std::string::npos);
    EXPECT_TRUE(rows[3].empty()) << rows[3];
    EXPECT_EQ(rows[0].rfind("\033C26", 0), 0u) << rows[0];
    EXPECT_EQ(rows[1].rfind("\033C26", 0), 0u) << rows[1];
    EXPECT_EQ(rows[2].rfind("\033C27", 0), 0u) << rows[2];
    // The header panel stood in for the side panels while the list was open, and went with it.
    EXPECT_TRUE(headerShown);
    EXPECT_TRUE(ui.IsLayoutVisible(LAYOUT_BTLINFO));
    EXPECT_FALSE(ui.IsLayoutVisible(LAYOUT_BTLINFO2));
}

TEST_F(BattlePickersGl, TheDuellistClickedInTheListIsTheOneWhoChallenges) {
    MakeDefenderHuman();
    // Powers that make the computer refuse only the strongest challenger: it answers with a general stronger
    // than the challenger by 20 (at most 74), and its best has 60.
    SGeneralData* commander = field.Put(BATTLE_SIDE_DEFENDER, 3, 3);
    SGeneralData* weak = field.Put(BATTLE_SIDE_DEFENDER, 3, 5);
    SGeneralData* strong = field.Put(BATTLE_SIDE_DEFENDER, 3, 7);
    commander->power = 20;
    weak->power = 25;
    strong->power = 60;
    SGeneralData* enemyCommander = field.Put(BATTLE_SIDE_ATTACKER, 9, 3);
    SGeneralData* enemy = field.Put(BATTLE_SIDE_ATTACKER, 9, 5);
    enemyCommander->power = 40;
    enemy->power = 60;
    for (SGeneralData* g : {commander, weak, strong, enemyCommander, enemy})
        g->ambition = 0;  // no volunteers
    Script({{Shown(kSingle), [&] { ClickRow(kSingle, 2); }}});
    OfferPreBattleDuel(field.b);
    EXPECT_EQ(done, 1u);
    // The challenge question, then the confirmation of the general clicked.
    EXPECT_EQ(questions.size(), 2u);
    // The computer refused the strong challenger (it would have answered the commander or the weak one):
    // its army pays for it.
    EXPECT_LT(enemy->soldiers, 2000);
    EXPECT_LT(enemyCommander->soldiers, 2000);
    EXPECT_EQ(strong->soldiers, 2000);
    EXPECT_FALSE(ui.IsLayoutVisible(LAYOUT_BTLONEVSONE));
}

TEST_F(BattlePickersGl, TheReinforcementsTickedInTheListTakeTheField) {
    OpenHomeEntries();
    SCountryData* home = field.w.home;
    SGeneralData* first = field.w.Serving(field.w.defender, home, 1500);
    SGeneralData* second = field.w.Serving(field.w.defender, home, 1500);
    SGeneralData* third = field.w.Serving(field.w.defender, home, 1500);
    SGeneralData* unit = field.Put(BATTLE_SIDE_DEFENDER, 3, 3);
    field.b.currentUnit = unit;
    std::string count;
    Script({{Shown(kMultiple), [&] { ClickRow(kMultiple, 1); }},
            {Shown(kMultiple), [&] { ClickRow(kMultiple, 3); }},
            {Shown(kMultiple),
             [&] {
                 count = ui.PaneText(kMultiple, "LBL_LIST_NUM");
                 ui.ClickPane(kMultiple, "BTN_WIZ_NEXT");
             }},
            {Placing(), [&] { ClickFreeEntry(); }},
            {Placing(), [&] { ClickFreeEntry(); }}});
    RunBattleCommand(field.b, unit, CMD_BATTLE_GO_FRONT);
    EXPECT_EQ(done, 5u);
    // The governor heads the state's list (row 0); the rows ticked were the first and the third general.
    EXPECT_EQ(count, "2/4");
    for (SGeneralData* g : {first, third}) {
        EXPECT_TRUE(OnSide(BATTLE_SIDE_DEFENDER, g));
        EXPECT_FALSE(InCountry(home, g));
        EXPECT_NE(g->hexPosition, HEX_OFF_MAP);
    }
    EXPECT_TRUE(InCountry(home, second));
    EXPECT_FALSE(OnSide(BATTLE_SIDE_DEFENDER, second));
}

TEST_F(BattlePickersGl, ACastleWithNineUnitsSendsOneReinforcement) {
    OpenHomeEntries();
    SCountryData* home = field.w.home;
    SGeneralData* first = field.w.Serving(field.w.defender, home, 1500);
    SGeneralData* second = field.w.Serving(field.w.defender, home, 1500);
    SGeneralData* unit = field.Put(BATTLE_SIDE_DEFENDER, 3, 3);
    for (uint8_t row = 4; row < 12; ++row)
        field.Put(BATTLE_SIDE_DEFENDER, 1, row);
    field.b.currentUnit = unit;
    std::string count;
    Script({{Shown(kMultiple), [&] { ClickRow(kMultiple, 1); }},
            {Shown(kMultiple), [&] { ClickRow(kMultiple, 2); }},
            {Shown(kMultiple),
             [&] {
                 count = ui.PaneText(kMultiple, "LBL_LIST_NUM");
                 ui.ClickPane(kMultiple, "BTN_WIZ_NEXT");
             }},
            {Placing(), [&] { ClickFreeEntry(); }}});
    RunBattleCommand(field.b, unit, CMD_BATTLE_GO_FRONT);
    EXPECT_EQ(done, 4u);
    EXPECT_EQ(count, "1/3");
    EXPECT_TRUE(OnSide(BATTLE_SIDE_DEFENDER, first));
    EXPECT_FALSE(OnSide(BATTLE_SIDE_DEFENDER, second));
}

TEST_F(BattlePickersGl, TheDefendersTickedBeforeTheBattleGoWithTheGovernor) {
    MakeDefenderHuman();
    SCountryData* home = field.w.home;
    SGeneralData* governor = home->governor;
    ASSERT_NE(governor, nullptr);
    SGeneralData* idle = field.w.Serving(field.w.defender, home, 1500);
    SGeneralData* busy = field.w.Serving(field.w.defender, home, 1500);
    SGeneralData* chosen = field.w.Serving(field.w.defender, home, 1500);
    busy->busy = 1;
    ASSERT_EQ(field.b.Side(BATTLE_SIDE_DEFENDER).units, nullptr);
    bool cancelShown = true;
    Script({{Shown(LAYOUT_BUSYOU_02_MUL),
             [&] {
                 cancelShown = ui.IsPaneVisible(LAYOUT_BUSYOU_02_MUL, "BTN_CANCEL");
                 ClickRow(LAYOUT_BUSYOU_02_MUL, 1);  // the busy general: never ticked
             }},
            {Shown(LAYOUT_BUSYOU_02_MUL), [&] { ClickRow(LAYOUT_BUSYOU_02_MUL, 2); }},
            {Shown(LAYOUT_BUSYOU_02_MUL), [&] { ui.ClickPane(LAYOUT_BUSYOU_02_MUL, "BTN_WIZ_NEXT"); }}});
    ChooseDefenders(field.b);
    EXPECT_EQ(done, 3u);
    EXPECT_FALSE(cancelShown);
    EXPECT_EQ(field.b.Side(BATTLE_SIDE_DEFENDER).units, governor);
    EXPECT_TRUE(OnSide(BATTLE_SIDE_DEFENDER, chosen));
    EXPECT_FALSE(OnSide(BATTLE_SIDE_DEFENDER, busy));
    EXPECT_FALSE(OnSide(BATTLE_SIDE_DEFENDER, idle));
    EXPECT_TRUE(InCountry(home, idle));
}

TEST_F(BattlePickersGl, TheHeaderShowsBothCommandersFaces) {
    SGeneralData* defender = field.Put(BATTLE_SIDE_DEFENDER, 3, 3);
    SGeneralData* attacker = field.Put(BATTLE_SIDE_ATTACKER, 10, 10);
    defender->faceId = 3;
    attacker->faceId = 4;
    std::vector<uint16_t> read;
    ui.Screens().SetFacePictureReader([&](uint16_t face, uint8_t* pixels) {
        read.push_back(face);
        std::fill(pixels, pixels + FACE_PIXEL_BYTES, uint8_t{0x80});
        return true;
    });
    commands::FillBattleHeaderPanel(field.b, ui.Screens());
    ui.Screens().SetFacePictureReader(nullptr);
    EXPECT_EQ(read, (std::vector<uint16_t>{3, 4}));
    EXPECT_NE(ui.Screens().GetCachedFace(field.w.game.IndexOf(defender)), nullptr);
    EXPECT_NE(ui.Screens().GetCachedFace(field.w.game.IndexOf(attacker)), nullptr);
}

}  // namespace
