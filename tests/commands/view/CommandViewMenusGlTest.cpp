// The command view's menus on the demo layouts, polled frame by frame as the program's frame pump does and
// clicked as a user does.
#include "app/mainmap/CAnimationHorse.h"
#include "app/mainmap/CMainMapLayer.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/domestic/DomesticWorld.h"
#include "commands/view/CDlgMainSubCommand.h"
#include "commands/view/COrvikViewBase.h"
#include "commands/view/CommandIds.h"
#include "commands/view/MenuTables.h"
#include "e2e/RecordedDebugLines.h"
#include "game/CRunningGameSaveSide.h"
#include "game/FocusLists.h"
#include "game/GameDataOps.h"
#include "game/InfluencePalette.h"
#include "game/NewGameSetup.h"
#include "orvik_plume/CDlgItemButton.h"
#include "orvik_plume/SButtonSkin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using domestictest::DomesticWorld;

// The view's frames until `done` holds or the budget runs out; the view's own dialogs pump frames inside.
bool RunViewFrames(DomesticWorld& world, const std::function<bool()>& done, int budget = 900) {
    const int end = world.ui.Frames() + budget;
    while (!done() && world.ui.Frames() < end) {
        world.ui.Frame();
        world.view->OnFrame();
    }
    return done();
}

// The driver's host answers dialogs from its own lines only: give it the demo message file's lines, which the
// world has loaded, as the program's host does.
void ShowDemoMessages(DomesticWorld& world) {
    for (uint32_t line = 0; line < kMessageLineCount; ++line)
        world.ui.messages[static_cast<int32_t>(line)] = GetMessageText(line);
}

// The command view entered in the command phase; the screen manager shows the command menu only while the
// game's command phase says so, as the program's campaign tells it.
void EnterCommandPhase(DomesticWorld& world) {
    world.ui.Screens().SetShowRules({.isCommandMenuActive = [&world] { return world.game->commandPhase; },
                                     .isAllComputerGame = [&world] { return IsAllComputerGame(*world.game); }});
    world.game->commandPhase = 1;
    world.view->OnActivateView(true);
    world.view->OnAfterEnterView();
}

void LeaveCommandPhase(DomesticWorld& world) {
    world.view->OnActivateView(false);
    world.ui.Screens().SetShowRules({});
}

TEST(CommandViewMenusGl, ACancelledSubMenuRemembersTheCurrentCountryAsKnown) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    // The screen manager shows the command menu only while the game's command phase says so, as the
    // program's campaign tells it; without the rule the menu stays hidden and no click reaches it.
    world.ui.Screens().SetShowRules({.isCommandMenuActive = [&world] { return world.game->commandPhase; },
                                     .isAllComputerGame = [&world] { return IsAllComputerGame(*world.game); }});
    constexpr uint8_t kOther = 5;
    ClearKnownCountries(*world.game);
    RememberKnownCountry(*world.game, kOther);
    world.game->commandPhase = 1;
    world.view->OnActivateView(true);
    world.view->OnAfterEnterView();
    int shown = 0;
    bool cancelled = false;
    // Inside the sub-menu's own loop: once it has settled, the right button cancels it.
    world.ui.onFrame = [&](int) {
        if (cancelled || world.ui.InputPending() || !world.ui.IsLayoutVisible(LAYOUT_MAINCOMMAND_NEW_INFO))
            return;
        if (++shown < 20)
            return;
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(world.ui.PaneCentre(LAYOUT_MAINCOMMAND_NEW_INFO, "BTN_COMMANDER_LIST", &x, &y));
        world.ui.RightClickAt(x, y);
        cancelled = true;
    };
    bool clicked = false;
    const bool ended = RunViewFrames(world, [&] {
        if (!clicked && world.ui.IsPaneVisible(LAYOUT_MAINCOMMAND_NEW, "BTN_JOUHOU") && world.ui.Frames() > 30 &&
            !world.ui.InputPending()) {
            clicked = world.ui.ClickPane(LAYOUT_MAINCOMMAND_NEW, "BTN_JOUHOU");
        }
        return cancelled && !world.ui.InputPending() && !world.ui.IsLayoutVisible(LAYOUT_MAINCOMMAND_NEW_INFO);
    });
    world.ui.onFrame = nullptr;
    world.view->OnActivateView(false);
    world.ui.Screens().SetShowRules({});
    ASSERT_TRUE(ended);
    const uint8_t here = world.game->IndexOf(world.game->turn.currentCountry);
    const int known = CountKnownCountries(*world.game);
    ASSERT_GE(known, 1);
    EXPECT_EQ(world.game->turn.countryFocus[known - 1], here);
}

// The misc menus (saves, settings) hold a rider on the map where he is while they are open; the other
// sub-menus leave him riding. The view's mirror of the menu's enabled state follows each poll and is cleared
// when the view is activated, and the forced show brings the menu up while the command phase is off.
TEST(CommandViewMenusGl, TheMiscMenusHoldARidingHorseAndTheMenuMirrorFollowsThePoll) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    CAnimationHorse& horse = *GetAnimationHorse();
    const struct {
        int32_t slot;
        bool held;
    } menus[] = {{LAYOUT_MAINCOMMAND_NEW_MISC, true},
                 {LAYOUT_MAINCOMMAND_NEW_WANDER_MISC, true},
                 {LAYOUT_MAINCOMMAND_NEW_INFO, false},
                 {LAYOUT_MAINCOMMAND_NEW_MILITARY, false}};
    for (const auto& menu : menus) {
        horse.SetDuration(60000, 8);
        ASSERT_TRUE(horse.Start());
        commands::CDlgMainSubCommand subMenu(menu.slot, {});
        EXPECT_EQ(horse.IsRunning(), !menu.held) << menu.slot;
    }
    horse.Reset();

    world.ui.Screens().SetShowRules({.isCommandMenuActive = [&world] { return world.game->commandPhase; },
                                     .isAllComputerGame = [&world] { return IsAllComputerGame(*world.game); }});
    world.game->commandPhase = true;
    world.view->OnActivateView(true);
    EXPECT_FALSE(world.view->MenuEnabled());
    world.ui.Frame();
    world.view->OnFrame();
    EXPECT_TRUE(world.view->MenuEnabled());
    EXPECT_TRUE(world.ui.IsLayoutVisible(LAYOUT_MAINCOMMAND_NEW));
    world.game->commandPhase = false;
    world.ui.Frame();
    world.view->OnFrame();
    EXPECT_FALSE(world.view->MenuEnabled());
    EXPECT_FALSE(world.ui.IsLayoutVisible(LAYOUT_MAINCOMMAND_NEW));
    world.view->Menu().ForceShowMenu();
    world.ui.Frame();
    EXPECT_TRUE(world.ui.IsLayoutVisible(LAYOUT_MAINCOMMAND_NEW));
    world.game->commandPhase = true;
    world.view->OnFrame();
    EXPECT_TRUE(world.view->MenuEnabled());
    world.view->OnActivateView(false);
    world.view->OnActivateView(true);
    EXPECT_FALSE(world.view->MenuEnabled());
    world.view->OnActivateView(false);
    world.ui.Screens().SetShowRules({});
}

// Opens the sub-menu, lets `settled` read it once it has settled, then closes it with the right button;
// `prepare` sets the menu up before it opens.
void OpenAndCancelSubMenu(DomesticWorld& world, int32_t slot, const std::function<void()>& settled = {},
                          const std::function<void(commands::CDlgMainSubCommand&)>& prepare = {}) {
    int shown = 0;
    world.ui.onFrame = [&](int) {
        if (!world.ui.IsLayoutVisible(slot) || world.ui.InputPending() || ++shown != 10)
            return;
        if (settled)
            settled();
        world.ui.RightClickAt(4, 4);
    };
    {
        commands::CDlgMainSubCommand menu(slot, nullptr);
        if (prepare)
            prepare(menu);
        EXPECT_EQ(menu.DoModal(), 2);
    }
    world.ui.onFrame = nullptr;
}

TEST(CommandViewMenusGl, EverySubMenuButtonShowsItsCaption) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    ShowDemoMessages(world);
    for (int32_t slot = LAYOUT_MAINCOMMAND_NEW_PERSONNAL; slot <= LAYOUT_MAINCOMMAND_NEW_MERCHANT; ++slot) {
        SCOPED_TRACE(slot);
        const auto buttons = commands::SubMenuButtons(slot);
        ASSERT_FALSE(buttons.empty());
        std::vector<std::string> captions;
        OpenAndCancelSubMenu(world, slot, [&] {
            for (const commands::SMenuButton& button : buttons)
                captions.push_back(world.ui.PaneText(slot, button.textPane));
        });
        ASSERT_EQ(captions.size(), buttons.size());
        for (size_t i = 0; i < buttons.size(); ++i)
            EXPECT_NE(captions[i], "") << buttons[i].textPane;
    }
}

// The first opening leaves its state textures on the button panes; the second still finds each button's
// skin from the layout's own panes and reports nothing.
TEST(CommandViewMenusGl, ASubMenuOpenedAgainFindsEveryButtonsSkin) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    ShowDemoMessages(world);
    const int32_t slot = LAYOUT_MAINCOMMAND_NEW_INFO;
    program_user::CRecordedDebugLines printed;
    OpenAndCancelSubMenu(world, slot);
    ASSERT_EQ(printed.Containing("unregistered"), std::vector<std::string>{});
    OpenAndCancelSubMenu(world, slot);
    EXPECT_EQ(printed.Containing("unregistered"), std::vector<std::string>{});
}

// A pane's own texture, which decides a button's skin row, stays the one its layout gave it whatever a
// dialog showed on it since: a textured picture and a text pane, whose texture layer shows no texture.
TEST(CommandViewMenusGl, APanesOwnTextureIsTheOneItsLayoutGaveIt) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    struct SCase {
        int32_t slot;
        const char* pane;
        uint32_t shown;
    };
    const SCase cases[] = {
        {LAYOUT_BTLINFO, "IMG_WEATHER", CScreenManager::WeatherIconTexture(1)},
        {LAYOUT_MAINCOMMAND_NEW_INFO, "BTN_CHIZU_TXT", orvik_plume::GetButtonSkin(0).textures[0]},
    };
    auto ownTexture = [&](int32_t slot, const std::string& pane) {
        std::vector<orvik_plume::SPaneInfo> panes;
        EXPECT_TRUE(world.ui.Host().GetPanes(slot, panes));
        for (const orvik_plume::SPaneInfo& info : panes)
            if (info.name == pane)
                return info.ownTexture;
        ADD_FAILURE() << "no pane " << pane;
        return orvik_plume::kNoOwnTexture;
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pane);
        const uint32_t given = ownTexture(c.slot, c.pane);
        world.ui.Host().SetPaneTextureById(c.slot, c.pane, c.shown, false);
        EXPECT_EQ(ownTexture(c.slot, c.pane), given);
    }
    EXPECT_NE(ownTexture(LAYOUT_BTLINFO, "IMG_WEATHER"), orvik_plume::kNoOwnTexture);
    EXPECT_EQ(ownTexture(LAYOUT_MAINCOMMAND_NEW_INFO, "BTN_CHIZU_TXT"), orvik_plume::kNoOwnTexture);
}

// Without human rulers the view gives the save button the fast mode's caption and tip.
TEST(CommandViewMenusGl, AButtonsCaptionAndTipCanBeGivenOtherLines) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    ShowDemoMessages(world);
    const int32_t slot = LAYOUT_MAINCOMMAND_NEW_MISC;
    std::string caption;
    std::string loadCaption;
    OpenAndCancelSubMenu(
            world, slot,
            [&] {
                caption = world.ui.PaneText(slot, "BTN_SAVE_TXT");
                loadCaption = world.ui.PaneText(slot, "BTN_LOAD_TXT");
            },
            [](commands::CDlgMainSubCommand& menu) { menu.SetButtonLines(commands::ID_CMD_SAVE, 2582, 2996); });
    EXPECT_EQ(caption, GetMessageText(2582));
    EXPECT_EQ(loadCaption, GetMessageText(1729));
}

// Coming back to the map view after a battle: the stale figures of the panels are emptied before the
// current country's are shown, and the battle country and its neighbours get their owners' colours back
// at once; the request is used up. Figures of a country already shown stay until the refresh.
TEST(CommandViewMenusGl, ActivationClearsThePanelsAndRepaintsThePendingCountryWithItsNeighbours) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    CScreenManager& screens = world.ui.Screens();
    CMainMapLayer& map = screens.GetMainMap();
    const uint8_t battle = world.game->IndexOf(&world.Home());
    const SCountryData& home = world.Home();
    auto ownerColour = [&](const SCountryData& country) {
        const int32_t index = InfluencePaletteIndex(*world.game, country.owner);
        return static_cast<uint8_t>(index < 0 ? 255 : index);
    };
    std::vector<uint8_t> painted{battle};
    for (uint8_t neighbour : home.neighbours)
        if (neighbour < COUNTRY_COUNT)
            painted.push_back(neighbour);
    ASSERT_GT(painted.size(), 1u);
    uint8_t far = NO_COUNTRY;
    for (uint8_t c = 0; c < COUNTRY_COUNT && far == NO_COUNTRY; ++c)
        if (std::find(painted.begin(), painted.end(), c) == painted.end() && ownerColour(*world.game->Country(c)) != 255)
            far = c;
    ASSERT_NE(far, NO_COUNTRY);
    const struct {
        int32_t slot;
        const char* pane;
    } stale[] = {{LAYOUT_MAININFO_CITY_01, "ST_RICE"},       {LAYOUT_MAININFO_CITY_01, "ST_STATENAME"},
                 {LAYOUT_MAININFO_CITY_01, "ST_KUNSYUNAME"}, {LAYOUT_MAININFO_CITY_02, "ST_TAISYUNAME"},
                 {LAYOUT_MAININFO_CITY_02, "ST_STATENUM"},   {LAYOUT_MAININFOHIDUKE_NEW, "TEXT_NUM_YEAR"}};
    // Figures shown before a battle (the world's presenter records them: the test writes them itself).
    world.view->OnActivateView(true);
    world.view->OnAfterEnterView();
    for (const auto& pane : stale) {
        screens.SetPaneText(pane.slot, pane.pane, "8734");
        ASSERT_EQ(world.ui.ShownPaneText(pane.slot, pane.pane), "8734") << pane.pane;
    }
    world.view->OnActivateView(false);
    for (int32_t state = 0; state < CMainMapLayer::kStateCount; ++state)
        screens.SetStateRulerColour(1, state, 255);

    // The country's panels were shown: the return keeps them until the refresh, and nothing is repainted.
    world.view->OnActivateView(true);
    EXPECT_EQ(world.ui.ShownPaneText(LAYOUT_MAININFO_CITY_01, "ST_STATENAME"), "8734");
    EXPECT_EQ(map.GetStateOwner(battle), 255);
    world.view->OnActivateView(false);

    // A new game's first entry, or a return after the battle over the home country.
    commands::COrvikViewBase::ResetMapViewState();
    commands::COrvikViewBase::SetPendingHighlightCountry(battle);
    world.view->OnActivateView(true);
    for (const auto& pane : stale)
        EXPECT_EQ(world.ui.ShownPaneText(pane.slot, pane.pane), "") << pane.pane;
    for (uint8_t c : painted)
        EXPECT_EQ(map.GetStateOwner(c), ownerColour(*world.game->Country(c))) << "country " << int{c};
    EXPECT_EQ(map.GetStateOwner(far), 255);
    EXPECT_EQ(commands::COrvikViewBase::PendingHighlightCountry(), NO_COUNTRY);
    world.view->OnActivateView(false);
}

// The personnel menu stays on screen, dimmed, under its appoint menu, and closes with it.
TEST(CommandViewMenusGl, ThePersonnelMenuStaysShownUnderItsSecondLevel) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    ASSERT_EQ(world.Home().governor, world.game->turn.currentInfluence->ruler);
    EnterCommandPhase(world);
    int firstShown = 0;
    int secondShown = 0;
    bool appointClicked = false;
    bool underneath = false;
    bool cancelled = false;
    world.ui.onFrame = [&](int) {
        if (cancelled || world.ui.InputPending())
            return;
        if (!appointClicked && world.ui.IsLayoutVisible(LAYOUT_MAINCOMMAND_NEW_PERSONNAL) && ++firstShown > 20) {
            appointClicked = world.ui.ClickPane(LAYOUT_MAINCOMMAND_NEW_PERSONNAL, "BTN_APPOINT");
            return;
        }
        if (world.ui.IsLayoutVisible(LAYOUT_MAINCOMMAND_NEW_APPOINT) && ++secondShown > 20) {
            underneath = world.ui.IsLayoutVisible(LAYOUT_MAINCOMMAND_NEW_PERSONNAL);
            world.ui.RightClickAt(4, 4);
            cancelled = true;
        }
    };
    bool clicked = false;
    const bool ended = RunViewFrames(world, [&] {
        if (!clicked && world.ui.IsPaneVisible(LAYOUT_MAINCOMMAND_NEW, "BTN_JINJI") && world.ui.Frames() > 30 &&
            !world.ui.InputPending())
            clicked = world.ui.ClickPane(LAYOUT_MAINCOMMAND_NEW, "BTN_JINJI");
        return cancelled && !world.ui.InputPending() && !world.ui.IsLayoutVisible(LAYOUT_MAINCOMMAND_NEW_APPOINT);
    });
    world.ui.onFrame = nullptr;
    const bool firstLeftOpen = world.ui.IsLayoutVisible(LAYOUT_MAINCOMMAND_NEW_PERSONNAL);
    LeaveCommandPhase(world);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(underneath);
    EXPECT_FALSE(firstLeftOpen);
    EXPECT_EQ(orvik_plume::GetOpenModalCount(), 0);
}

// Recruiting from the personnel menu: once the player says yes to the chosen general, the way menu opens
// with the personnel menu shown under it, as under the menu's other second levels; both close at the end.
TEST(CommandViewMenusGl, TheRecruitWayMenuShowsOverThePersonnelMenu) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    ASSERT_EQ(world.Home().governor, world.game->turn.currentInfluence->ruler);
    EnterCommandPhase(world);
    bool wayMenuShown = false;
    bool personnelUnderWays = false;
    world.When([&world] { return world.ui.IsPaneVisible(LAYOUT_MAINCOMMAND_NEW, "BTN_JINJI"); },
               [&world] { world.ui.ClickPane(LAYOUT_MAINCOMMAND_NEW, "BTN_JINJI"); });
    world.ClickWhenShown(LAYOUT_MAINCOMMAND_NEW_PERSONNAL, "BTN_APPOINTMENT");
    world.ClickWhenShown(LAYOUT_KUNI_02, "NLIST_ROW_00");
    world.ClickWhenShown(LAYOUT_BUSYOU_02, "NLIST_ROW_00");
    world.Answer(true);
    world.WhenShown(LAYOUT_MAINCOMMAND_NEW_APPOINTMENT, [&] {
        wayMenuShown = true;
        personnelUnderWays = world.ui.IsLayoutVisible(LAYOUT_MAINCOMMAND_NEW_PERSONNAL);
        world.ui.RightClickAt(4, 4);
    });
    const bool allSteps = world.RunScript([&] {
        RunViewFrames(world, [&] {
            return wayMenuShown && !world.ui.InputPending() &&
                   !world.ui.IsLayoutVisible(LAYOUT_MAINCOMMAND_NEW_APPOINTMENT) &&
                   !world.ui.IsLayoutVisible(LAYOUT_MAINCOMMAND_NEW_PERSONNAL);
        }, 1500);
    }, 1500);
    const bool personnelLeftOpen = world.ui.IsLayoutVisible(LAYOUT_MAINCOMMAND_NEW_PERSONNAL);
    // The map marked the country looked into while choosing; back on the menu it marks the player's own again.
    const int32_t selectedAfter = world.ui.Screens().GetMainMap().GetSelectedRuler();
    LeaveCommandPhase(world);
    ASSERT_TRUE(allSteps);
    EXPECT_TRUE(personnelUnderWays);
    EXPECT_FALSE(personnelLeftOpen);
    EXPECT_EQ(selectedAfter, world.game->IndexOf(world.game->turn.currentCountry));
    EXPECT_EQ(orvik_plume::GetOpenModalCount(), 0);
}

// A game begun or loaded after another in the same program: the map view's first activation shows none of
// the last game's panel figures.
TEST(CommandViewMenusGl, ANewOrLoadedGameStartsWithTheMapViewStateReset) {
    const struct {
        const char* name;
        std::function<void(CRunningGame&)> begin;
    } games[] = {{"new game", [](CRunningGame& game) { ConfirmNewGame(game, {0}); }},
                 {"loaded game", [](CRunningGame& game) {
                      CRunningGameSaveSide side(game);
                      auto data = std::make_unique<SGameSaveData>();
                      side.PackGame(*data);
                      ASSERT_TRUE(side.TakeGame(*data));
                  }}};
    for (const auto& next : games) {
        DomesticWorld world;
        ASSERT_TRUE(world.Ready()) << world.ui.Error();
        CScreenManager& screens = world.ui.Screens();
        // The last game: its country's panels shown.
        world.view->OnActivateView(true);
        world.view->OnAfterEnterView();
        world.view->OnActivateView(false);
        screens.SetPaneText(LAYOUT_MAININFO_CITY_01, "ST_RICE", "8734");
        screens.SetPaneText(LAYOUT_MAININFO_CITY_01, "ST_STATENAME", "8734");

        next.begin(*world.game);
        world.view->OnActivateView(true);
        EXPECT_EQ(world.ui.ShownPaneText(LAYOUT_MAININFO_CITY_01, "ST_RICE"), "") << next.name;
        EXPECT_EQ(world.ui.ShownPaneText(LAYOUT_MAININFO_CITY_01, "ST_STATENAME"), "") << next.name;
        world.view->OnActivateView(false);
    }
}

}  // namespace
