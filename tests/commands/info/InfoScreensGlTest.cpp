// The battle situation of a state under attack and the information map, opened from the command view on
// the demo world and read back as the player sees them.
#include "app/PresentedFrame.h"
#include "app/battlemap/CBattleMapLayer.h"
#include "commands/domestic/DomesticWorld.h"
#include "commands/info/CDlgInfoMap.h"
#include "commands/info/CInfoKousenDialog.h"
#include "commands/info/InfoBattleStage.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/services/CScreenRulesPresenter.h"
#include "commands/view/CommandIds.h"
#include "commands/wander/CWanderView.h"
#include "data/SBattleFieldData.h"
#include "data/SFaceBlock.h"
#include "game/GameDataOps.h"
#include "game/StatusPanels.h"
#include "sound/IGameSoundService.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using domestictest::DomesticWorld;

constexpr int32_t kKousenSlot = commands::CInfoKousenDialog::kSlot;
constexpr int32_t kMapSlot = commands::CDlgInfoMap::kSlot;

// Every face reads as one grey, so a face is known where it is drawn.
constexpr uint32_t kFaceGrey = 0x505050;
void GreyFaces(DomesticWorld& world) {
    world.ui.Screens().SetFacePictureReader([](uint16_t, uint8_t* pixels) {
        std::memset(pixels, 0x50, FACE_PIXEL_BYTES);
        return true;
    });
}

// The colour (0xRRGGBB) of the next presented frame at the centre of a pane.
uint32_t PaneCentreColour(DomesticWorld& world, int32_t slot, const char* pane) {
    int32_t x = 0;
    int32_t y = 0;
    if (!world.ui.PaneCentre(slot, pane, &x, &y))
        return 0xFFFFFFFF;
    return test_support::ReadPresentedPixel(world.ui.Screens(), x, y, [&] { world.ui.PumpMessages(); }) & 0xFFFFFF;
}

std::string Name(const SGeneralData* g) { return g != nullptr ? std::string(g->name) : std::string(); }

uint32_t ListSoldiers(const SGeneralData* g) {
    uint32_t sum = 0;
    for (; g != nullptr; g = g->next)
        sum += g->soldiers;
    return sum;
}

int ListCount(const SGeneralData* g) {
    int count = 0;
    for (; g != nullptr; g = g->next)
        ++count;
    return count;
}

TEST(InfoScreensGl, AStateUnderAttackShowsItsBattleAndReturnsToTheBattleMenu) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    CRunningGame& game = *world.game;
    GreyFaces(world);
    // Halvane is attacked by Galdin's lord; Karnwy's lord came to help Halvane but has turned on it, so he
    // stands with Merrowin's lord, the attacker's ally, on the right.
    infotest::SStagedBattle staged;
    staged.state = 0;
    staged.attacker = 6;
    staged.defenderAlly = 9;
    staged.attackerAlly = 11;
    staged.allianceFlags = 0x02;
    infotest::StageCarriedBattle(game, staged);
    const SGeneralData* defender = game.Country(0)->governor;
    const SGeneralData* attacker = game.Country(6)->governor;
    const SGeneralData* ally1 = game.Country(9)->governor;
    const SGeneralData* ally3 = game.Country(11)->governor;
    // The strategist serves in the state: he is shown.
    ASSERT_EQ(FindCountryOfGeneral(game, game.Influence(0)->strategist), game.Country(0));

    std::map<std::string, std::string> shown;
    bool panelHidden = false;
    bool strategistIcon = false;
    bool leftAllyCaption = true;
    uint32_t face = 0;
    const char* panes[] = {"ST_STATENUM",      "ST_STATENAME",       "ST_TAISYUNAME",     "ST_KUNSYUNAME",
                           "ST_TRUST",         "ST_STRATEGISTNAME",  "INFO_NAME_TXT_L",   "INFO_NAME_TXT_R",
                           "BUSHOU_TXT_L",     "BUSHOU_TXT_R",       "HEISI_NUM_TXT_L",   "HEISI_NUM_TXT_R",
                           "BUSHOU_NUM_TXT_L", "BUSHOU_NUM_TXT_R",   "RICE_TXT_L",        "RICE_TXT_R",
                           "KIN_TXT_L",        "KIN_TXT_R",          "BUSHOU_02_TXT_L",   "HEISI_NUM_02_TXT_L",
                           "BUSHOU_02_TXT_R",  "HEISI_NUM_02_TXT_R", "BUSHOU_NUM_02_TXT_R", "BTN_RETURN_TXT"};
    // The ruler's states by number: Halvane, the first row, is selected when the list opens; Next chooses it.
    world.ClickWhenShown(LAYOUT_MOVE_KUNI_02, "BTN_WIZ_NEXT");
    world.WhenShown(kKousenSlot, [&] {
        for (const char* pane : panes)
            shown[pane] = world.ui.PaneText(kKousenSlot, pane);
        panelHidden = !world.ui.IsLayoutVisible(LAYOUT_MAININFO_CITY_02);
        strategistIcon = world.ui.IsPaneVisible(kKousenSlot, "ICON_STRATEGIST");
        leftAllyCaption = world.ui.IsPaneVisible(kKousenSlot, "LBL_HEISI_02_L");
        face = PaneCentreColour(world, kKousenSlot, "ICON_FACE");
        world.ui.ClickPane(kKousenSlot, "BTN_RETURN");
    });
    ASSERT_TRUE(world.Run(commands::ID_CMD_STATE_LIST, 900));

    const std::string ruler0 = Name(game.Influence(0)->ruler);
    EXPECT_EQ(shown["ST_STATENUM"], "1");
    EXPECT_EQ(shown["ST_STATENAME"], "Halvane");
    EXPECT_EQ(shown["ST_TAISYUNAME"], Name(defender));
    EXPECT_EQ(shown["ST_KUNSYUNAME"], ruler0);
    EXPECT_EQ(shown["ST_TRUST"], std::to_string(game.Influence(0)->trust));
    EXPECT_EQ(shown["ST_STRATEGISTNAME"], Name(game.Influence(0)->strategist));
    EXPECT_TRUE(strategistIcon);
    EXPECT_TRUE(test_support::ColourNear(face, kFaceGrey, 8)) << std::hex << face;
    EXPECT_EQ(shown["INFO_NAME_TXT_L"], DomesticWorld::Line(224, ruler0.c_str()));
    EXPECT_EQ(shown["INFO_NAME_TXT_R"], DomesticWorld::Line(224, Name(game.OwnerOf(game.Country(6))->ruler).c_str()));
    EXPECT_EQ(shown["BUSHOU_TXT_L"], Name(defender));
    EXPECT_EQ(shown["BUSHOU_TXT_R"], Name(attacker));
    EXPECT_EQ(shown["HEISI_NUM_TXT_L"], std::to_string(ListSoldiers(defender)));
    EXPECT_EQ(shown["HEISI_NUM_TXT_R"], std::to_string(ListSoldiers(attacker)));
    char units[16];
    std::snprintf(units, sizeof(units), "%3d/%3d", ListCount(defender), ListCount(game.Country(0)->governor));
    EXPECT_EQ(shown["BUSHOU_NUM_TXT_L"], units);
    EXPECT_EQ(shown["BUSHOU_NUM_TXT_R"], std::to_string(ListCount(attacker)));
    EXPECT_EQ(shown["RICE_TXT_L"], "30000");
    EXPECT_EQ(shown["RICE_TXT_R"], "15000");
    EXPECT_EQ(shown["KIN_TXT_L"], "1200");
    EXPECT_EQ(shown["KIN_TXT_R"], "800");
    // The turned ally left the defender's column empty and joined the attacker's ally: the reinforcements'
    // sums stand on the right.
    EXPECT_EQ(shown["BUSHOU_02_TXT_L"], "");
    EXPECT_EQ(shown["HEISI_NUM_02_TXT_L"], "");
    EXPECT_FALSE(leftAllyCaption);
    EXPECT_EQ(shown["BUSHOU_02_TXT_R"], DomesticWorld::Line(212));
    EXPECT_EQ(shown["HEISI_NUM_02_TXT_R"], std::to_string(ListSoldiers(ally1) + ListSoldiers(ally3)));
    EXPECT_EQ(shown["BUSHOU_NUM_02_TXT_R"], std::to_string(ListCount(ally1) + ListCount(ally3)));
    EXPECT_EQ(shown["BTN_RETURN_TXT"], DomesticWorld::Line(1765));
    EXPECT_TRUE(panelHidden);
    // Returned as a cancel, the battle menu of the information commands comes back.
    EXPECT_EQ(world.ui.sound.effects.back(), orvik_plume::kSeCancel);
    EXPECT_FALSE(world.ui.IsLayoutVisible(kKousenSlot));
    ASSERT_TRUE(world.view->Dispatcher().HasPendingSubMenu());
    EXPECT_EQ(world.view->Dispatcher().TakePendingSubMenu(), LAYOUT_MAINCOMMAND_NEW_KOUSEN);
    EXPECT_TRUE(IsCountryKnown(game, 0));
}

TEST(InfoScreensGl, TheInformationMapDrawsTheStatesBattlefieldEntriesAndGovernor) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    CRunningGame& game = *world.game;
    GreyFaces(world);
    // Galdin was looked at last: the map shows it. Its own troops enter at column 12, row 0 and Brask's (its
    // neighbour 3) at column 0, row 5.
    RememberKnownCountry(game, 6);
    SBattleFieldData* field = game.BattleField(6);
    ASSERT_NE(field, nullptr);
    std::memset(field->terrain, 0, sizeof(field->terrain));
    std::memset(field->placement, 0, sizeof(field->placement));
    field->placement[0 * 13 + 12] = 7;
    field->placement[5 * 13 + 0] = 4;
    uint32_t face = 0;
    std::vector<std::pair<int, int>> marks;
    std::string name;
    std::vector<std::string> neighbours;
    bool mapShown = false;
    world.WhenShown(kMapSlot, [&] {
        mapShown = world.ui.IsLayoutVisible(LAYOUT_BTLMAP);
        name = world.ui.PaneText(kMapSlot, "INFO_KUNI_TXT");
        for (int i = 0; i < 6; ++i)
            neighbours.push_back(world.ui.PaneText(kMapSlot, ("INFO_KUNI_TXT_00" + std::to_string(i)).c_str()));
        const CBattleMapLayer& map = world.ui.Screens().GetBattleMap();
        for (int i = 0; i < map.GetNumberMarkerCount(); ++i)
            marks.emplace_back(map.GetNumberMarker(i).column, map.GetNumberMarker(i).row);
        const std::vector<uint32_t> frame =
            test_support::ReadPresentedFrame(world.ui.Screens(), [&] { world.ui.PumpMessages(); });
        ASSERT_EQ(frame.size(), 1280u * 720u);
        const auto at = [&](int32_t x, int32_t y) { return frame[static_cast<size_t>(y) * 1280 + x] & 0xFFFFFF; };
        int32_t x = 0;
        int32_t y = 0;
        world.ui.PaneCentre(kMapSlot, "FACE_STILL", &x, &y);
        face = at(x, y);
        world.ui.ClickPane(kMapSlot, "BTN_BACK");
    });
    ASSERT_TRUE(world.Run(commands::ID_CMD_INFO_MAP, 900));
    EXPECT_TRUE(mapShown);
    EXPECT_EQ(name, "Galdin");
    EXPECT_EQ(neighbours, (std::vector<std::string>{"Elsktor", "Karnwy", "Istrel", "Brask", "Corveth", "Farrowby"}));
    // The state's own entry hex and its neighbour's, numbered.
    EXPECT_EQ(marks, (std::vector<std::pair<int, int>>{{12, 0}, {0, 5}}));
    EXPECT_TRUE(test_support::ColourNear(face, kFaceGrey, 8)) << std::hex << face;
    // Back: the battle map and its marks are gone, the information menu comes back.
    EXPECT_FALSE(world.ui.IsLayoutVisible(LAYOUT_BTLMAP));
    EXPECT_EQ(world.ui.Screens().GetBattleMap().GetNumberMarkerCount(), 0);
    EXPECT_EQ(world.view->Dispatcher().TakePendingSubMenu(), LAYOUT_MAINCOMMAND_NEW_INFO);
}

TEST(InfoScreensGl, AGeneralsDetailsShowHisFace) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    GreyFaces(world);
    std::string listed;
    std::string detailed;
    uint32_t face = 0;
    world.WhenShown(LAYOUT_MOVE_BUSYOU_02, [&] {
        listed = world.ui.PaneText(LAYOUT_MOVE_BUSYOU_02, "NLIST_ROW_00_CELLS_0");
        world.ui.ClickPane(LAYOUT_MOVE_BUSYOU_02, "BTN_WIZ_NEXT");
    });
    world.WhenShown(LAYOUT_MOVE_INFO_BUSHOU, [&] {
        detailed = world.ui.PaneText(LAYOUT_MOVE_INFO_BUSHOU, "ST_GENERAL_NAME");
        face = PaneCentreColour(world, LAYOUT_MOVE_INFO_BUSHOU, "cmn_face_still");
        world.ui.ClickPane(LAYOUT_MOVE_INFO_BUSHOU, "BTN_WIZ_BACK");
    });
    world.ClickWhenShown(LAYOUT_MOVE_BUSYOU_02, "BTN_CANCEL");
    ASSERT_TRUE(world.Run(commands::ID_CMD_GENERAL_LIST, 900));
    EXPECT_FALSE(listed.empty());
    EXPECT_EQ(detailed, listed);
    EXPECT_TRUE(test_support::ColourNear(face, kFaceGrey, 8)) << std::hex << face;
}

}  // namespace

namespace {

// The ruler's detail page says he serves no one and that his post is ruler; a general's lord with the
// longest demo ruler's name fits his field on one line.
TEST(InfoScreensGl, ARulersDetailsNameHisPostAndALordsNameFitsItsField) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    const SGeneralData* ruler = world.Home().governor;
    ASSERT_NE(ruler, nullptr);
    ASSERT_EQ(GetGeneralStatus(*world.game, ruler), GENERAL_POST_RULER);
    std::string lord = "-", post = "-";
    int32_t width = 0, height = 0, oneLine = 0;
    world.WhenShown(LAYOUT_MOVE_BUSYOU_02, [&] { world.ui.ClickPane(LAYOUT_MOVE_BUSYOU_02, "BTN_WIZ_NEXT"); });
    world.WhenShown(LAYOUT_MOVE_INFO_BUSHOU, [&] {
        lord = world.ui.PaneText(LAYOUT_MOVE_INFO_BUSHOU, "ST_MONARCH_NAME");
        post = world.ui.PaneText(LAYOUT_MOVE_INFO_BUSHOU, "ST_GENERAL_STATUS");
        char longest[64];
        commands::FormatLine(longest, sizeof(longest), 216, "DunstanPas");
        world.ui.Screens().MeasureTextByName(LAYOUT_MOVE_INFO_BUSHOU, "ST_MONARCH_NAME", longest, &width, &height);
        world.ui.Screens().MeasureTextByName(LAYOUT_MOVE_INFO_BUSHOU, "ST_MONARCH_NAME", "A", &width, &oneLine);
        world.ui.ClickPane(LAYOUT_MOVE_INFO_BUSHOU, "BTN_WIZ_BACK");
    });
    world.ClickWhenShown(LAYOUT_MOVE_BUSYOU_02, "BTN_CANCEL");
    ASSERT_TRUE(world.Run(commands::ID_CMD_GENERAL_LIST, 900));
    EXPECT_EQ(lord, GetMessageText(1763)) << "a ruler serves no lord";
    EXPECT_EQ(post, GetMessageText(27)) << "his post is ruler";
    EXPECT_GT(oneLine, 0);
    EXPECT_EQ(height, oneLine) << "the lord's name is broken over lines";
}

}  // namespace

namespace {

// A face box with no one to show (a state without a governor, the panels cleared between turns, an empty
// land beside a wanderer) draws the empty face tile, not a black box; a state with a governor shows his face.
TEST(InfoScreensGl, AFaceBoxWithNoOneToShowDrawsTheEmptyFaceTile) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    GreyFaces(world);
    CScreenManager& screens = world.ui.Screens();
    sonel::CUnavailableGameSoundService sound;
    CScreenRulesPresenter presenter(*world.game, screens, sound);
    commands::CWanderView wander(*world.game, screens, {});
    const auto statePanel = [&](bool governor) {
        SCountryStatusPanel panel;
        panel.defaultFace = !governor;
        panel.faceGeneral = world.game->IndexOf(world.Home().governor);
        presenter.ShowCountryStatusPanel(panel);
    };
    struct SCase {
        const char* what;
        int32_t slot;
        std::function<void()> show;
        bool face;
    };
    const std::vector<SCase> cases = {
        {"a governor, full panel", LAYOUT_MAININFO_CITY_01, [&] { statePanel(true); }, true},
        {"no governor, full panel", LAYOUT_MAININFO_CITY_01, [&] { statePanel(false); }, false},
        {"no governor, compact panel", LAYOUT_MAININFO_CITY_02, [&] { statePanel(false); }, false},
        {"cleared", LAYOUT_MAININFO_CITY_01, [&] { world.view->ClearInfoPanels(); }, false},
        {"the wander panels cleared", LAYOUT_WANDER_CITY_INFO, [&] { wander.ClearInfoPanels(); }, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        screens.ShowLayout(c.slot, true, false);
        c.show();
        screens.Redraw();
        for (int i = 0; i < 10; ++i)
            world.ui.Frame();
        const std::vector<uint32_t> frame = test_support::ReadPresentedFrame(screens, [&] { world.ui.PumpMessages(); });
        ASSERT_EQ(frame.size(), 1280u * 720u);
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(world.ui.PaneCentre(c.slot, "ICON_FACE", &x, &y));
        const uint32_t seen = frame[static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)] & 0xFFFFFF;
        EXPECT_EQ(test_support::ColourNear(seen, kFaceGrey, 8), c.face) << std::hex << seen;
        EXPECT_FALSE(test_support::ColourNear(seen, 0x000000, 24)) << "a black face box: " << std::hex << seen;
        screens.ShowLayout(c.slot, false, false);
    }
}

}  // namespace
