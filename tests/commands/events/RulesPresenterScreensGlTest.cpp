// What the rules show on the program's screens, on the demo layouts: a disaster or riot message stays with
// its second text as caption until the rules close it, the other kinds close by themselves after the message
// time, and a new message first closes one still shown; the ending of a destroyed ruler is played through
// and its slot hidden afterwards; a found item shows on the spoils screen until the rules hide it.
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/info/DemoGame.h"
#include "commands/services/CScreenRulesPresenter.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/PaneRecords.h"
#include "commands/kit/CommandText.h"
#include "game/CHeadlessHumanTurn.h"
#include "game/CRunningGame.h"
#include "game/CountryTurn.h"
#include "game/IFramePump.h"
#include "game/StatusPanels.h"
#include "game/TurnMachine.h"
#include "game/ItemFound.h"
#include "orvik_plume/CUserException.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

namespace {

// The texture binding the spoils screen's item picture draws, null when it has none.
const plume::S_DX9_TEX_BINDING* ItemPictureBinding(CScreenManager& screens) {
    plume::scl::CPaneBase* pane = screens.FindPane(LAYOUT_SPOILS_NEW, "IMG_ITEM");
    const plume::scl::S_TEXTURE_LAYER* layer = pane != nullptr ? pane->GetTextureList(0, 0) : nullptr;
    const plume::S_DX9_TEX_BINDING* binding = nullptr;
    if (layer == nullptr || !pane->GetLayout()->FindTextureBinding(&binding, layer->currentSlot))
        return nullptr;
    return binding;
}

// The general's status panel that the commands show beside their questions: each figure lies on the
// screen, inside the panel, in the field the rules wrote it into.
TEST(RulesPresenterScreensGl, TheGeneralStatusPanelShowsEachFigureInsideThePanel) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    std::unique_ptr<CRunningGame> game = infotest::MakeDemoGame();
    ASSERT_NE(game, nullptr);
    CScreenRulesPresenter presenter(*game, ui.Screens(), ui.sound);
    SGeneralStatusPanel panel;
    std::snprintf(panel.caption, sizeof(panel.caption), "%s", "General");
    std::snprintf(panel.name, sizeof(panel.name), "%s", "BrennVale");
    std::snprintf(panel.age, sizeof(panel.age), "%s", "34");
    std::snprintf(panel.training, sizeof(panel.training), "%s", "71");
    presenter.ShowGeneralStatusPanel(panel);
    ui.Screens().ShowLayout(LAYOUT_INFO_BUSHOU, true, false);
    for (int frame = 0; frame < 5; ++frame)
        ui.Frame();
    SPaneRect box{};
    ASSERT_TRUE(ui.Screens().GetPaneRect(LAYOUT_INFO_BUSHOU, "PANEL", &box));
    for (const auto& [pane, text] : {std::pair<const char*, const char*>{"ST_CAPTION", "General"},
                                     {"ST_GENERAL_NAME", "BrennVale"}, {"ST_AGE", "34"}, {"ST_TRAINING", "71"}}) {
        SCOPED_TRACE(pane);
        EXPECT_EQ(ui.ShownPaneText(LAYOUT_INFO_BUSHOU, pane), text);
        SPaneRect rect{};
        ASSERT_TRUE(ui.Screens().GetPaneRect(LAYOUT_INFO_BUSHOU, pane, &rect));
        EXPECT_TRUE(rect.left >= box.left && rect.right <= box.right && rect.top >= box.top &&
                    rect.bottom <= box.bottom);
    }
    ui.Screens().ShowLayout(LAYOUT_INFO_BUSHOU, false, false);
}

// What a text pane holds on the screen itself ("<none>" when the slot has no such text pane).
TEST(RulesPresenterScreensGl, StayingKindsWaitForTheRulesToCloseThemAndTheOthersCloseOnTheirTime) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    std::unique_ptr<CRunningGame> game = infotest::MakeDemoGame();
    ASSERT_NE(game, nullptr);
    // The message time is counted in whole seconds.
    constexpr uint32_t kWaitMs = 2000;
    CScreenFrameworkHost::SGameQueries queries;
    queries.messageWaitMs = [] { return kWaitMs; };
    ui.Host().SetGameQueries(queries);
    CScreenRulesPresenter presenter(*game, ui.Screens(), ui.sound);

    struct SCase {
        const char* name;
        int kind;
        bool stays;
    };
    const SCase cases[] = {
        {"a riot (kind 3) stays", 3, true},
        {"a flood (kind 1) stays", 1, true},
        {"a new ruler (kind 8) closes on its time", 8, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string shownText;
        int shownAt = -1;
        int frames = 0;
        ui.onFrame = [&](int) {
            ++frames;
            if (shownAt < 0 && ui.IsLayoutVisible(LAYOUT_EVENT_NEW)) {
                shownAt = frames;
                shownText = ui.PaneText(LAYOUT_EVENT_NEW, "ST_MESSAGE");
            }
            if (frames > 400)
                orvik_plume::ThrowUserException();
        };
        presenter.ShowEventDialog(c.kind, 18, "The people rise.", "Order must be restored.");
        EXPECT_EQ(shownText, "The people rise.");
        // 2 s at 16 ms a frame.
        EXPECT_GE(frames, shownAt + static_cast<int>(kWaitMs / 16) - 5);
        EXPECT_EQ(ui.IsLayoutVisible(LAYOUT_EVENT_NEW), c.stays);
        if (c.stays) {
            EXPECT_EQ(ui.PaneText(LAYOUT_EVENT_NEW, "ST_MESSAGE"), "Order must be restored.");
            EXPECT_FALSE(ui.IsLayoutVisible(LAYOUT_MAINCOMMAND_NEW)) << "the command panels give way";
            // The rules go on while it stays: frames pass and it is still there.
            for (int i = 0; i < 20; ++i)
                ui.Frame();
            EXPECT_TRUE(ui.IsLayoutVisible(LAYOUT_EVENT_NEW));
        }
        presenter.CloseEventDialog();
        ui.onFrame = nullptr;
        EXPECT_FALSE(ui.IsLayoutVisible(LAYOUT_EVENT_NEW));
    }

    // A message shown while a staying one is up replaces it.
    ui.onFrame = [&](int frame) {
        if (frame > 2000)
            orvik_plume::ThrowUserException();
    };
    presenter.ShowEventDialog(3, 18, "First.", "First caption.");
    ASSERT_TRUE(ui.IsLayoutVisible(LAYOUT_EVENT_NEW));
    presenter.ShowEventDialog(4, 14, "Second.", "Second caption.");
    EXPECT_TRUE(ui.IsLayoutVisible(LAYOUT_EVENT_NEW));
    EXPECT_EQ(ui.PaneText(LAYOUT_EVENT_NEW, "ST_MESSAGE"), "Second caption.");
    presenter.CloseEventDialog();
    EXPECT_FALSE(ui.IsLayoutVisible(LAYOUT_EVENT_NEW));
    ui.onFrame = nullptr;
}

TEST(RulesPresenterScreensGl, TheEndingOfADestroyedRulerPlaysWithHisNameAndLeavesItsSlotHidden) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui(500);  // half a second a frame: the ending's waits pass in a few frames
    ASSERT_TRUE(ui.Started()) << ui.Error();
    std::unique_ptr<CRunningGame> game = infotest::MakeDemoGame();
    ASSERT_NE(game, nullptr);
    CScreenRulesPresenter presenter(*game, ui.Screens(), ui.sound);
    const SInfluenceData saved = *game->Influence(0);
    ASSERT_NE(saved.ruler, nullptr);
    bool shown = false;
    std::string speaker;
    int frames = 0;
    ui.onFrame = [&](int) {
        if (++frames > 600)
            orvik_plume::ThrowUserException();
        if (!ui.IsLayoutVisible(LAYOUT_ENDING))
            return;
        shown = true;
        if (ui.IsPaneVisible(LAYOUT_ENDING, "TXT_BUSHOU_NAME"))
            speaker = ui.PaneText(LAYOUT_ENDING, "TXT_BUSHOU_NAME");
        // The player clicks on through the windows.
        if (frames % 4 == 0 && !ui.InputPending())
            ui.ClickAt(640, 360);
    };
    presenter.ShowEnding(EEndingKind::Destroyed, 0, &saved, 215);
    ui.onFrame = nullptr;
    EXPECT_TRUE(shown);
    EXPECT_EQ(speaker, saved.ruler->name);
    EXPECT_FALSE(ui.IsLayoutVisible(LAYOUT_ENDING));
    EXPECT_LT(frames, 600);
}

// One item after another on the spoils screen: each shows its own name, reading, message, value and picture,
// the plus mark only for the kinds that add to a general, and no picture at all for one the item pack does
// not hold (not the picture of the item before); hiding takes the whole screen away.
TEST(RulesPresenterScreensGl, AFoundItemShowsOnTheSpoilsScreenUntilTheRulesHideIt) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    std::unique_ptr<CRunningGame> game = infotest::MakeDemoGame();
    ASSERT_NE(game, nullptr);
    CScreenRulesPresenter presenter(*game, ui.Screens(), ui.sound);
    ASSERT_FALSE(ui.IsLayoutVisible(LAYOUT_SPOILS_NEW));

    struct SCase {
        uint16_t picture;  // the demo item pack holds pictures 0-9
        const char* name;
        const char* value;
        bool plus;
        bool pictureShown;
    };
    const SCase cases[] = {
        {1, "OwlLens", "+8", true, true},
        {5, "WarDrum", "-", false, true},
        {10, "SilkFan", "+4", true, false},
        {6, "IronBow", "+5", true, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SFoundItemScreen screen;
        screen.picture = c.picture;
        screen.name.Assign(c.name);
        screen.reading.Format("reading of %s", c.name);
        screen.message.Format("what %s does", c.name);
        screen.value.Assign(c.value);
        screen.plusShown = c.plus;
        presenter.ShowFoundItemScreen(screen);

        ASSERT_TRUE(ui.IsLayoutVisible(LAYOUT_SPOILS_NEW));
        EXPECT_EQ(ui.ShownPaneText(LAYOUT_SPOILS_NEW, "ST_ITEMNAME"), c.name);
        EXPECT_EQ(ui.ShownPaneText(LAYOUT_SPOILS_NEW, "ST_ITEMRUBY"), screen.reading.c_str());
        EXPECT_EQ(ui.ShownPaneText(LAYOUT_SPOILS_NEW, "ST_MESSAGE"), screen.message.c_str());
        EXPECT_EQ(ui.ShownPaneText(LAYOUT_SPOILS_NEW, "ST_VALUE"), c.value);
        EXPECT_EQ(ui.IsPaneVisible(LAYOUT_SPOILS_NEW, "MRK_PLUS"), c.plus);
        EXPECT_EQ(ui.IsPaneVisible(LAYOUT_SPOILS_NEW, "IMG_ITEM"), c.pictureShown);
        if (c.pictureShown) {
            // The item pack's pictures are made once: setting the item's picture again binds the same one.
            const plume::S_DX9_TEX_BINDING* shown = ItemPictureBinding(ui.Screens());
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->width, 120);
            ASSERT_TRUE(ui.Screens().SetPaneItemImage(LAYOUT_SPOILS_NEW, "IMG_ITEM", c.picture));
            EXPECT_EQ(ItemPictureBinding(ui.Screens()), shown);
        }
        for (int i = 0; i < 3; ++i)
            ui.Frame();
        EXPECT_TRUE(ui.IsLayoutVisible(LAYOUT_SPOILS_NEW)) << "it stays while the item is given";
        presenter.HideFoundItemScreen();
        EXPECT_FALSE(ui.IsLayoutVisible(LAYOUT_SPOILS_NEW));
    }
}

// The frames the rules wait on are the driver's frames.
class CDriverPump : public IFramePump {
public:
    explicit CDriverPump(test_support::UiDriver& ui) : m_ui(ui) {}
    void PumpFrame() override { m_ui.Frame(); }
    void WaitMilliseconds(uint32_t ms) override {
        m_ui.Advance(ms);
        m_ui.Frame();
    }

private:
    test_support::UiDriver& m_ui;
};

TEST(RulesPresenterScreensGl, AHumanTurnStartsWithItsCountrysNameOverItsFigures) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    std::unique_ptr<CRunningGame> game = infotest::MakeDemoGame();
    ASSERT_NE(game, nullptr);
    CScreenRulesPresenter presenter(*game, ui.Screens(), ui.sound);
    CDriverPump pump(ui);
    CHeadlessHumanTurn human;
    std::string name;
    std::string number;
    human.commandFrame = [&](CRunningGame& g) {
        name = ui.ShownPaneText(LAYOUT_MAININFO_CITY_01, "ST_STATENAME");
        number = ui.ShownPaneText(LAYOUT_MAININFO_CITY_01, "ST_STATENUM");
        EndCountryTurn(g, g.turn.currentCountry);
    };
    SRulesPorts ports;
    ports.presenter = &presenter;
    ports.pump = &pump;
    ports.humanTurn = &human;
    game->SetPorts(ports);
    // The panels still name a state of the turn before.
    ShowCountryCaption(*game, game->Country(5));
    SCountryData* home = game->Country(0);
    game->turn.currentCountry = home;
    game->turn.currentInfluence = game->Influence(home->owner);
    game->turn.currentRuler = game->turn.currentInfluence->ruler;
    RunHumanCountryTurn(*game);
    char expected[32] = {};
    commands::CopyNameAsPlainText(expected, sizeof(expected), home->name, sizeof(home->name));
    EXPECT_EQ(name, expected);
    EXPECT_EQ(number, "1");
}

}  // namespace
