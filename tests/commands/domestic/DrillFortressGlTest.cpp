// Drill and the fortress clicked through the command view on the demo world: the general's choice, the
// strategist's question, the fortress site on the battle map.
#include "app/battlemap/CBattleMapLayer.h"
#include "commands/advice/CAdviceWithYesNoDialog.h"
#include "commands/domestic/DomesticWorld.h"
#include "commands/military/CDlgBuildFortress.h"
#include "commands/military/MilitaryCommands.h"
#include "commands/pickers/CGeneralChoiceDialog.h"
#include "commands/view/CommandIds.h"
#include "data/SBattleFieldData.h"
#include "game/CommandEffects.h"
#include "game/GameDataOps.h"
#include "game/RuleFormulas.h"

#include <gtest/gtest.h>

namespace {

using commands::CDlgBuildFortress;
using commands::CGeneralChoiceDialog;
using domestictest::DomesticWorld;

// Each test builds a demo world, edits its home country or generals, registers the clicks and
// answers it expects to need, and only then calls Run with a command id. The steps wait for a
// window or a text to appear and then act on it, while local variables keep what was on screen for
// the checks made after Run. Results are read from three places: the records in the world, the
// notices and sound events of the presenter, and the visibility of layouts. The refusal table at
// the end sends broken preconditions through the same route and expects an unchanged country.
constexpr int32_t kChoiceSlot = CGeneralChoiceDialog::kSlot;
constexpr int32_t kPickerSlot = CDlgBuildFortress::kSlot;

// The values stand in the order of HomeGenerals, so two snapshots taken around a command can be
// compared index by index.
std::vector<uint8_t> Trainings(DomesticWorld& world) {
    std::vector<uint8_t> list;
    for (SGeneralData* g : world.HomeGenerals())
        list.push_back(g->training);
    return list;
}

TEST(DrillFortressGl, DrillWithoutAStrategistRaisesTrainingWithTheNoticeSound) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    world.NoStrategist();
    const std::vector<uint8_t> before = Trainings(world);
    bool trainingColumnsShown = false;
    std::string firstRow;
    // The panes are read inside the step, while the list is on screen; the checks follow once Run
    // has returned.
    world.WhenShown(kChoiceSlot, [&] {
        // The second column group (training) shows, the rows sorted by power: CaleAske (67) first.
        trainingColumnsShown = world.ui.IsPaneVisible(kChoiceSlot, "NLIST_HEAD_07");
        firstRow = world.ui.PaneText(kChoiceSlot, "NLIST_ROW_00_CELLS_0");
        world.ui.ClickPane(kChoiceSlot, "NLIST_ROW_00");
    });
    ASSERT_TRUE(world.Run(commands::ID_CMD_DRILL));
    EXPECT_TRUE(trainingColumnsShown);
    EXPECT_EQ(firstRow, "CaleAske");
    const std::vector<uint8_t> after = Trainings(world);
    bool rose = false;
    // No unit may lose training and at least one must gain. A unit that stays level is accepted.
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_GE(after[i], before[i]);
        rose |= after[i] > before[i];
    }
    EXPECT_TRUE(rose);
    // The clicked top row is the third general in the country's own order, because the list sorts
    // by power and HomeGenerals does not.
    EXPECT_TRUE(HasGeneralActed(world.HomeGenerals()[2]));
    EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(640));
    EXPECT_TRUE(world.presenter.Has("se:11"));
    // The same notice comes with se:9 after the strategist's yes, so its absence tells the two
    // paths apart.
    EXPECT_FALSE(world.presenter.Has("se:9"));
}

TEST(DrillFortressGl, DrillAfterTheStrategistsYesPlaysTheSuccessSound) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    world.ClickWhenShown(kChoiceSlot, "NLIST_ROW_00");
    world.Answer(true);
    ASSERT_TRUE(world.Run(commands::ID_CMD_DRILL));
    EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(640));
    EXPECT_TRUE(world.presenter.Has("se:9"));
}

// Whether the strategist's advice is still on screen when each notice shows.
class CAdviceWatchingPresenter : public CRecordingPresenter {
public:
    // The driver is held by reference and must outlive the presenter; the test using it declares
    // the world first for that reason.
    explicit CAdviceWatchingPresenter(test_support::UiDriver& ui) : m_ui(ui) {}
    // The base call keeps the normal recording. The advice slot is then sampled at the moment of
    // the notice, which a check after Run could not recover.
    void ShowNotice(const char* text) override {
        CRecordingPresenter::ShowNotice(text);
        adviceShownAtNotice.push_back(m_ui.IsLayoutVisible(commands::CAdviceWithYesNoDialog::kSlot));
    }
    // There is one entry for each notice, in order of appearance.
    std::vector<bool> adviceShownAtNotice;

private:
    test_support::UiDriver& m_ui;
};

TEST(DrillFortressGl, TheStrategistStaysBehindTheDrillsResultAndThenLeaves) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    CAdviceWatchingPresenter presenter(world.ui);
    // The watcher has to be installed before Run so that the drill's notice reaches it.
    world.game->SetPorts({.presenter = &presenter});
    world.ClickWhenShown(kChoiceSlot, "NLIST_ROW_00");
    world.Answer(true);
    ASSERT_TRUE(world.Run(commands::ID_CMD_DRILL));
    // Comparing the whole vector also proves that exactly one notice was shown, not just that the
    // strategist was visible at some notice.
    EXPECT_EQ(presenter.adviceShownAtNotice, std::vector<bool>{true});
    EXPECT_FALSE(world.ui.IsLayoutVisible(commands::CAdviceWithYesNoDialog::kSlot));
}

TEST(DrillFortressGl, ADrillThatRaisesNobodyStillSpendsTheGeneral) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    world.NoStrategist();
    for (SGeneralData* g : world.HomeGenerals())
        g->training = 100;
    world.ClickWhenShown(kChoiceSlot, "NLIST_ROW_00");
    ASSERT_TRUE(world.Run(commands::ID_CMD_DRILL));
    EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(641));
    EXPECT_TRUE(world.presenter.Has("se:10"));
    EXPECT_TRUE(world.game->modified);
    EXPECT_EQ(CountAvailableGenerals(*world.game), 3);
}

// The screen point of a hex of the picker's battle map.
void ClickHex(DomesticWorld& world, int32_t column, int32_t row) {
    // A failed ASSERT in a helper returns from the helper alone; the calling test goes on without
    // the click.
    SPaneRect map;
    ASSERT_TRUE(world.ui.Screens().GetPaneRect(kPickerSlot, "IMG_MAP", &map));
    // Odd columns sit 24 pixels lower than even ones, half of the 48 pixel row height.
    const int32_t top = (column & 1) != 0 ? 46 : 22;
    // The added 24 aims at the middle of the 48 pixel cell. Column 2, row 5 gives left + 22 + 96 +
    // 24 = left + 142 and top + 22 + 240 + 24 = top + 286.
    world.ui.ClickAt(map.left + 22 + column * 48 + 24, map.top + top + row * 48 + 24);
}

TEST(DrillFortressGl, TheFortressStandsOnTheChosenHexAndCostsItsGold) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    SCountryData& home = world.Home();
    // This is exactly the price of a fortress: the gold must end at 0, and the refusal table shows
    // that 4,999 is too little.
    home.gold = 5000;
    SBattleFieldData* field = world.game->BattleField(0);
    // Terrain is stored row by row with 13 columns, so the index is row * 13 + column: 43 for the
    // river and 67 for the site.
    constexpr int kRiver = 3 * 13 + 4;   // column 4, row 3
    constexpr int kSite = 5 * 13 + 2;    // column 2, row 5
    field->terrain[kRiver] = 3;
    // An entry hex of the neighbouring state 2 (number 1), numbered on the map while the picker shows.
    field->placement[4 * 13] = 2;
    std::string refusedText;
    bool stillOpen = false;
    int32_t markColumn = -1;
    int32_t markRow = -1;
    world.ClickWhenShown(kChoiceSlot, "NLIST_ROW_00");
    // A river hex is refused after the question and the picker stays open.
    world.WhenShown(kPickerSlot, [&] {
        // The placement index 4 * 13 is column 0, row 4, which is where the marker must stand. It
        // is read while the picker is up.
        markColumn = world.ui.Screens().GetBattleMap().GetNumberMarker(0).column;
        markRow = world.ui.Screens().GetBattleMap().GetNumberMarker(0).row;
        ClickHex(world, 4, 3);
    });
    // The answers follow the order of play: this yes belongs to the river hex, the later one to
    // the good site.
    world.Answer(true);
    // The picker is visible both before and after the refusal, so its slot cannot tell the two
    // moments apart. Waiting for the refusal text does.
    world.When([&] { return world.ui.PaneText(kPickerSlot, "MSG_BOX_TXT") == DomesticWorld::Line(1495); },
               [&] {
                   refusedText = world.ui.PaneText(kPickerSlot, "MSG_BOX_TXT");
                   stillOpen = world.ui.IsLayoutVisible(kPickerSlot);
                   ClickHex(world, 2, 5);
               });
    world.Answer(true);
    ASSERT_TRUE(world.Run(commands::ID_CMD_BUILD_FORTRESS, 900));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(markColumn, 0);
    EXPECT_EQ(markRow, 4);
    EXPECT_EQ(refusedText, DomesticWorld::Line(1495));
    EXPECT_EQ(field->terrain[kSite], CDlgBuildFortress::kFortTerrain);
    EXPECT_EQ(field->terrain[kRiver], 3);
    EXPECT_EQ(home.gold, 0);
    EXPECT_EQ(home.countryByte36, 1);
    EXPECT_TRUE(HasGeneralActed(home.governor));
    EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(632, 1));
    EXPECT_FALSE(world.ui.IsLayoutVisible(LAYOUT_BTLMAP));
    EXPECT_TRUE(world.ui.IsLayoutVisible(LAYOUT_MAINMAP));
}

TEST(DrillFortressGl, NoToTheSiteLetsThePlayerPickAgainAndCancelChangesNothing) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    SCountryData& home = world.Home();
    // The purse covers the price of 5,000, so unchanged gold can come only from the player's
    // choices and not from a lack of money.
    home.gold = 6000;
    // The copy spans all 156 hexes, 12 rows of 13, so a change on any hex would show.
    const std::vector<uint8_t> terrain(world.game->BattleField(0)->terrain, world.game->BattleField(0)->terrain + 156);
    world.ClickWhenShown(kChoiceSlot, "NLIST_ROW_00");
    world.WhenShown(kPickerSlot, [&] { ClickHex(world, 6, 6); });
    world.Answer(false);
    // Both the prompt and the button are awaited, so that the click on Cancel cannot come before
    // the button is there.
    world.When([&] { return world.ui.PaneText(kPickerSlot, "MSG_BOX_TXT") == DomesticWorld::Line(1933) &&
                            world.ui.IsPaneVisible(kPickerSlot, "BTN_CANCEL"); },
               [&] { world.ui.ClickPane(kPickerSlot, "BTN_CANCEL"); });
    ASSERT_TRUE(world.Run(commands::ID_CMD_BUILD_FORTRESS, 900));
    EXPECT_EQ(home.gold, 6000);
    EXPECT_EQ(home.countryByte36, 0);
    EXPECT_EQ(std::vector<uint8_t>(world.game->BattleField(0)->terrain, world.game->BattleField(0)->terrain + 156),
              terrain);
    EXPECT_FALSE(HasGeneralActed(home.governor));
}

TEST(DrillFortressGl, FortressRefusals) {
    struct SCase {
        const char* name;
        std::function<void(DomesticWorld&)> setUp;
        uint32_t line;
    };
    // 4,999 gold is one short of the price, and 156 fortresses equal the number of hexes on the
    // field. The last two rows have plenty of gold, so their refusal must have another cause.
    const SCase cases[] = {
        {"4,999 gold", [](DomesticWorld& w) { w.Home().gold = 4999; }, 631},
        {"every hex taken", [](DomesticWorld& w) { w.Home().gold = 9000; w.Home().countryByte36 = 156; }, 630},
        // No battlefield to draw the fortress on or store it in: refused before anything is charged.
        {"no battlefield", [](DomesticWorld& w) { w.Home().gold = 9000; w.game->BattleField(0)->country = 255; }, 630},
    };
    for (const SCase& c : cases) {
        // A fresh world for each case keeps one setup from leaking into the next.
        DomesticWorld world;
        ASSERT_TRUE(world.Ready()) << world.ui.Error();
        c.setUp(world);
        // The snapshots are taken after the setup, so the later comparison sees just what the
        // command did.
        const uint16_t gold = world.Home().gold;
        const uint8_t forts = world.Home().countryByte36;
        // A refused command still counts as a completed run; the refusal itself shows in the
        // notice and in the list that is not open.
        EXPECT_TRUE(world.Run(commands::ID_CMD_BUILD_FORTRESS, 200)) << c.name;
        EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(c.line)) << c.name;
        EXPECT_EQ(world.Home().gold, gold) << c.name;
        EXPECT_EQ(world.Home().countryByte36, forts) << c.name;
        EXPECT_FALSE(world.ui.IsLayoutVisible(kChoiceSlot)) << c.name;
    }
}

}  // namespace
