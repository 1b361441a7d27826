// The war command on the demo layouts, clicked as a user does: the state, the generals, the commander, the
// gold and the rice, then yes on the go-to-battle screen leaves the attack started and pending; the commander
// page is skipped by its rules; a no or a cancel changes nothing.
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/basic/BasicCommands.h"
#include "commands/info/DemoGame.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/war/WarCommand.h"
#include "game/AttackStart.h"
#include "game/GameDataOps.h"
#include "game/CRecordingPresenter.h"
#include "game/DemoMessages.h"
#include "game/ScopedMessageTable.h"
#include "orvik_plume/CUserException.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using commands::SWarCommandHooks;

// One scripted war: the rows clicked on the general page (by list row), the commander row (when the
// commander page shows), the keypad's gold and rice, and the answer on the go-to-battle screen.
struct SWarScript {
    std::vector<int> generalRows;
    int commanderRow = 0;
    int32_t gold = 100;
    int32_t rice = 200;
    bool answerYes = true;
};

struct SWarRun {
    bool commanderPageShown = false;
    bool goToBattleAsked = false;
    std::string question;
    int keypads = 0;
    int frames = 0;
    // The summary's state, owner, first general and target texts as the gold's keypad opened.
    std::vector<std::string> summary;
};

std::string RowPane(int row) {
    char name[32];
    std::snprintf(name, sizeof(name), "NLIST_ROW_%02d", row);
    return name;
}

// The text a pane shows, its mark-up read as the screen reads it. The summary is written to the screen
// manager directly, past the framework host that records the dialogs' own texts.
// onKeypad runs as each keypad opens (0 gold, 1 rice), the amount page behind it.
SWarRun RunScriptedWar(test_support::UiDriver& ui, CRunningGame& game, const SWarScript& script,
                       const std::function<void(int)>& onKeypad = nullptr) {
    SWarRun run;
    SWarCommandHooks hooks;
    hooks.wizard.runKeypad = [&](const std::string&, int32_t, int32_t, int32_t, int32_t, int32_t& value) {
        if (run.keypads == 0)
            for (const char* pane : {"TITLE_TXT_001", "CAPTION_TXT_06", "CAPTION_TXT_07", "CAPTION_TXT_01"})
                run.summary.push_back(ui.ShownPaneText(LAYOUT_MAININFO_BATTLE, pane));
        if (onKeypad)
            onKeypad(run.keypads);
        value = run.keypads++ == 0 ? script.gold : script.rice;
        return static_cast<int32_t>(orvik_plume::IDOK);
    };
    hooks.askGoToBattle = [&](const std::string& text) {
        run.goToBattleAsked = true;
        run.question = text;
        return script.answerYes;
    };
    // Each step waits for its page, lets it settle for some frames, then clicks.
    int step = 0;
    int seenAt = -1;
    auto ready = [&](int32_t slot, int frame) {
        if (!ui.IsLayoutVisible(slot))
            return false;
        if (seenAt < 0)
            seenAt = frame;
        if (frame - seenAt < 20)
            return false;
        seenAt = -1;
        return true;
    };
    ui.onFrame = [&](int frame) {
        if (++run.frames > 500)
            orvik_plume::ThrowUserException();
        if (step == 0 && ready(LAYOUT_MOVE_KUNI, frame)) {
            ui.ClickPane(LAYOUT_MOVE_KUNI, "NLIST_ROW_00");
            ++step;
        } else if (step == 1 && ready(LAYOUT_MOVE_BUSYOU_MUL, frame)) {
            for (int row : script.generalRows)
                ui.ClickPane(LAYOUT_MOVE_BUSYOU_MUL, RowPane(row).c_str());
            ui.ClickPane(LAYOUT_MOVE_BUSYOU_MUL, "BTN_WIZ_NEXT");
            ++step;
        } else if (step == 2 && !ui.InputPending() && ready(LAYOUT_MOVE_BUSYOU, frame)) {
            run.commanderPageShown = true;
            ui.ClickPane(LAYOUT_MOVE_BUSYOU, RowPane(script.commanderRow).c_str());
            ++step;
        }
    };
    commands::SCommandContext context{game, ui.Screens()};
    commands::OnWar(context, hooks);
    ui.onFrame = nullptr;
    return run;
}

// The demo game with the turn at state 2, the first one bordering a rival (state 6), and a third general
// brought there from state 0.
std::unique_ptr<CRunningGame> MakeWarGame(CRecordingPresenter& presenter) {
    auto game = infotest::MakeDemoGame();
    if (game == nullptr)
        return nullptr;
    game->SetPorts({.presenter = &presenter});
    SCountryData* home = game->Country(2);
    SGeneralData* third = game->Country(0)->governor->next->next;
    DetachGeneralFromCountry(*game, game->Country(0), third);
    AttachGeneralToCountry(*game, home, third);
    game->turn.currentCountry = home;
    return game;
}

class WarCommandGl : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui.Started()) << ui.Error();
        ui.messages[651] = "no war target";
        ui.messages[1796] = "go to battle?";
        ui.messages[2578] = "reinforce?";
        game = MakeWarGame(presenter);
        ASSERT_NE(game, nullptr);
        home = game->turn.currentCountry;
    }

    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    CRecordingPresenter presenter;
    std::unique_ptr<CRunningGame> game;
    SCountryData* home = nullptr;
};

TEST_F(WarCommandGl, YesMarchesTheChosenArmyWithItsCommanderGoldAndRice) {
    SGeneralData* second = home->governor->next;
    SGeneralData* third = second != nullptr ? second->next : nullptr;
    ASSERT_NE(third, nullptr);
    const int32_t gold = home->gold;
    const int32_t rice = home->rice;
    const uint32_t soldiers = second->soldiers + third->soldiers;
    // Rows 1 and 2 are the second and third serving generals; the commander page lists them in that order
    // and its second row makes the third general the commander.
    const SWarRun run = RunScriptedWar(ui, *game, {.generalRows = {1, 2}, .commanderRow = 1});
    EXPECT_TRUE(run.commanderPageShown);
    EXPECT_TRUE(run.goToBattleAsked);
    EXPECT_EQ(run.question, GetMessageText(1796));
    EXPECT_EQ(run.keypads, 2);
    ASSERT_NE(game->battle.country, nullptr);
    EXPECT_EQ(game->battle.country, game->Country(6));
    EXPECT_NE(game->turn.turnFlags & TURN_FLAG_BATTLE_PENDING, 0);
    EXPECT_EQ(home->gold, gold - 100);
    EXPECT_EQ(home->rice, rice - 200);
    // The marchers left the state's serving list; the governor stays.
    EXPECT_EQ(home->governor->next == second || home->governor->next == third, false);
    // The marching list, in candidate order, with the chosen commander.
    EXPECT_EQ(game->lists.candidateMarks[0], 0);
    EXPECT_EQ(game->lists.candidateMarks[1], 1);
    EXPECT_EQ(game->lists.candidateMarks[2], 1);
    EXPECT_EQ(AttackSoldiers(*game), soldiers);
}

TEST_F(WarCommandGl, NamesReachTheSummaryAsPlainText) {
    // Names written by a scenario's author may hold the bytes that start a pane's mark-up.
    std::strcpy(home->name, "Ho^me");
    std::strcpy(game->Country(6)->name, "Ta\\rget");
    SInfluenceData* owner = game->OwnerOf(game->Country(6));
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(owner->ruler, nullptr);
    std::strcpy(owner->ruler->name, "Ru\x1bler");
    std::strcpy(home->governor->next->name, "Gen^^eral");
    const SWarRun run = RunScriptedWar(ui, *game, {.generalRows = {1}, .answerYes = false});
    ASSERT_EQ(run.summary.size(), 4u);
    EXPECT_EQ(run.summary[0], "Ho me");
    EXPECT_EQ(run.summary[1], " 7 Ta rget");
    EXPECT_EQ(run.summary[2], "Ru ler");
    EXPECT_EQ(run.summary[3], "Gen  eral");
}

TEST_F(WarCommandGl, TheCommanderPageIsSkippedForTheGovernorOrALoneGeneral) {
    struct SCase {
        const char* name;
        std::vector<int> rows;
        bool pageShown;
    };
    const SCase cases[] = {
        {"the governor marches: he leads", {0, 1}, false},
        {"a lone general leads", {2}, false},
        {"two generals: the player chooses", {1, 2}, true},
    };
    for (const SCase& c : cases) {
        game = MakeWarGame(presenter);
        ASSERT_NE(game, nullptr);
        home = game->turn.currentCountry;
        const SWarRun run = RunScriptedWar(ui, *game, {.generalRows = c.rows, .commanderRow = 1, .answerYes = false});
        EXPECT_EQ(run.commanderPageShown, c.pageShown) << c.name;
        EXPECT_TRUE(run.goToBattleAsked) << c.name;
    }
}

TEST_F(WarCommandGl, NoOnTheGoToBattleScreenChangesNothing) {
    const int32_t gold = home->gold;
    const int32_t rice = home->rice;
    const int serving = CountGeneralsInList(home->governor);
    const SWarRun run = RunScriptedWar(ui, *game, {.generalRows = {1}, .answerYes = false});
    EXPECT_TRUE(run.goToBattleAsked);
    EXPECT_EQ(game->turn.turnFlags & TURN_FLAG_BATTLE_PENDING, 0);
    EXPECT_EQ(home->gold, gold);
    EXPECT_EQ(home->rice, rice);
    EXPECT_EQ(CountGeneralsInList(home->governor), serving);
}

TEST_F(WarCommandGl, NoWarTargetRefusesWithItsMessage) {
    for (uint8_t n : home->neighbours)
        if (SCountryData* c = game->Country(n))
            c->trade |= COUNTRY_TRADE_BATTLE_FOUGHT;
    bool wizardOpened = false;
    ui.onFrame = [&](int frame) {
        wizardOpened = wizardOpened || ui.IsLayoutVisible(LAYOUT_MOVE_KUNI);
        if (frame > 400)
            orvik_plume::ThrowUserException();
    };
    commands::SCommandContext context{*game, ui.Screens()};
    commands::OnWar(context, {});
    EXPECT_FALSE(wizardOpened);
    ASSERT_FALSE(presenter.events.empty());
    EXPECT_NE(presenter.events.back().find(GetMessageText(651)), std::string::npos) << presenter.events.back();
}

}  // namespace

namespace {

// The state list holds one war target, first chosen by the list's filling and then cleared: a click on it
// still goes on to the general page (a refilled list forgets the row it kept from being picked again).
TEST_F(WarCommandGl, TheOnlyWarTargetCanBeChosen) {
    bool generalPageShown = false;
    ui.onFrame = [&](int frame) {
        if (frame == 40)
            ui.ClickPane(LAYOUT_MOVE_KUNI, "NLIST_ROW_00");
        if (frame > 40 && ui.IsLayoutVisible(LAYOUT_MOVE_BUSYOU_MUL)) {
            generalPageShown = true;
            ui.ClickPane(LAYOUT_MOVE_BUSYOU_MUL, "BTN_CANCEL");
        }
        if (frame > 200)
            orvik_plume::ThrowUserException();
    };
    commands::SCommandContext context{*game, ui.Screens()};
    commands::OnWar(context, {});
    EXPECT_TRUE(generalPageShown);
    EXPECT_EQ(game->turn.turnFlags & TURN_FLAG_BATTLE_PENDING, 0);
}

}  // namespace

namespace {

// A click whose press and release the program reads in one pump (a quick click over a slow pass of the
// wizard's loop), after which the render thread draws frames on before the wizard reads the mouse again:
// the press showed in one frame's mouse only, which the wizard never read.
void QuickClick(test_support::UiDriver& ui, int32_t slot, const char* pane) {
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(ui.PaneCentre(slot, pane, &x, &y)) << pane;
    ui.PushQuickClick(x, y);
    ui.PumpMessages();
    ui.WaitForRenderedFrames(3);
}

// Quick clicks take on every page of the war wizard, two list rows clicked two frames apart among them: the
// state, both generals, Next, then the commander.
TEST_F(WarCommandGl, QuickClicksOverSlowFramesTake) {
    SGeneralData* second = home->governor->next;
    SGeneralData* third = second != nullptr ? second->next : nullptr;
    ASSERT_NE(third, nullptr);
    SWarCommandHooks hooks;
    int keypads = 0;
    hooks.wizard.runKeypad = [&](const std::string&, int32_t, int32_t, int32_t, int32_t, int32_t& value) {
        value = keypads++ == 0 ? 10 : 20;
        return static_cast<int32_t>(orvik_plume::IDOK);
    };
    bool asked = false;
    hooks.askGoToBattle = [&](const std::string&) { return asked = true; };
    // Each page is left to settle, then clicked: one frame's script a click, as (page, pane, frames after).
    struct SClick {
        int32_t slot;
        const char* pane;
        int after;
    };
    const SClick clicks[] = {{LAYOUT_MOVE_KUNI, "NLIST_ROW_00", 20},
                             {LAYOUT_MOVE_BUSYOU_MUL, "NLIST_ROW_01", 20},
                             {LAYOUT_MOVE_BUSYOU_MUL, "NLIST_ROW_02", 2},
                             {LAYOUT_MOVE_BUSYOU_MUL, "BTN_WIZ_NEXT", 2},
                             {LAYOUT_MOVE_BUSYOU, "NLIST_ROW_01", 20}};
    size_t next = 0;
    int last = 0;
    int seenAt = -1;
    ui.onFrame = [&](int frame) {
        if (frame > 400)
            orvik_plume::ThrowUserException();
        if (next >= std::size(clicks) || !ui.IsLayoutVisible(clicks[next].slot)) {
            seenAt = -1;
            return;
        }
        if (seenAt < 0)
            seenAt = frame;
        const bool samePage = next > 0 && clicks[next].slot == clicks[next - 1].slot;
        if (frame - (samePage ? last : seenAt) < clicks[next].after)
            return;
        QuickClick(ui, clicks[next].slot, clicks[next].pane);
        last = frame;
        ++next;
    };
    commands::SCommandContext context{*game, ui.Screens()};
    try {
        commands::OnWar(context, hooks);
    } catch (orvik_plume::CUserException*) {
        ADD_FAILURE() << "the wizard was still open after 400 frames";
    }
    ui.onFrame = nullptr;
    EXPECT_EQ(next, std::size(clicks)) << "the clicks made";
    EXPECT_TRUE(asked);
    EXPECT_EQ(keypads, 2);
    EXPECT_NE(game->turn.turnFlags & TURN_FLAG_BATTLE_PENDING, 0);
    EXPECT_EQ(game->lists.candidateMarks[1], 1);
    EXPECT_EQ(game->lists.candidateMarks[2], 1);
}

}  // namespace

namespace {

// The rice page's caption with the suggested rice of a large army stays inside its box, its last 。 too.
TEST(WarRiceCaptionGl, TheSuggestedRiceFitsTheCaptionBox) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    kvtest::ScopedMessageTable table(kvtest::ReadDemoMessagesShiftJis());
    ASSERT_TRUE(table.Loaded());
    char caption[256];
    commands::FormatLine(caption, sizeof(caption), 1795, 13980);
    ui.Screens().ShowLayout(LAYOUT_MOVE_MSG_LINE, true, false);
    int32_t width = 0, height = 0, oneLine = 0;
    ui.Screens().MeasureTextByName(LAYOUT_MOVE_MSG_LINE, "MSG_BOX_TXT", caption, &width, &height);
    ui.Screens().MeasureTextByName(LAYOUT_MOVE_MSG_LINE, "MSG_BOX_TXT", "A", &width, &oneLine);
    SPaneRect box{};
    ASSERT_TRUE(ui.Screens().GetPaneRect(LAYOUT_MOVE_MSG_LINE, "MSG_BOX_TXT", &box));
    ui.Screens().ShowLayout(LAYOUT_MOVE_MSG_LINE, false, false);
    EXPECT_GT(oneLine, 0);
    EXPECT_NE(std::string(caption).find("13980"), std::string::npos);
    EXPECT_LE(height, std::abs(box.bottom - box.top)) << "the caption runs out of its box: " << height << " of "
                                                      << oneLine << " a line, width " << width;
}

}  // namespace
