// The move command on the demo layouts, clicked as a user does: the country, the generals, the gold and rice
// (a scripted keypad), and when the whole country goes the question first; no keeps everything in place.
#include "app/screen/LayoutSlots.h"
#include "commands/basic/BasicCommands.h"
#include "commands/info/DemoGame.h"
#include "commands/wander/MoveCommand.h"
#include "game/CRecordingPresenter.h"
#include "game/CommandEffects.h"
#include "game/GameDataOps.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/DialogIds.h"
#include "UiSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using wandertest::CUiSteps;
using wandertest::SUiStep;

// Runs the move command over a table of three cases that differ in which generals are picked and
// how the question is answered. Each case builds its own game, since a move changes it, while the
// UI driver is shared. Clicks come from a step script and the amounts from a keypad hook, then the
// generals' countries and the stocks are compared with the values noted before the move.
constexpr int32_t kMoveQuestion = CCommonYesNoSafeDialog::kSlot;
// Country 2 of the demo world: two generals, its owner's country 1 beside it.
constexpr uint32_t kMoveHome = 2;

TEST(MoveCommandGl, TheGeneralsGoWithTheirGoldAndRiceAndTheWholeCountryIsAskedFirst) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    struct SCase {
        const char* name;
        std::vector<const char*> rows;
        const char* answer;  // the whole country's question, null when it must not be asked
        bool moved;
    };
    const SCase cases[] = {
        {"one of two goes without a question", {"NLIST_ROW_01"}, nullptr, true},
        {"both: no keeps them home", {"NLIST_ROW_00", "NLIST_ROW_01"}, "BTN_NO", false},
        {"both: yes empties the country", {"NLIST_ROW_00", "NLIST_ROW_01"}, "BTN_YES", true},
    };
    for (const SCase& c : cases) {
        // Declared before game so that it outlives the game that is given its address.
        CRecordingPresenter presenter;
        std::unique_ptr<CRunningGame> game = infotest::MakeDemoGame();
        ASSERT_NE(game, nullptr);
        game->SetPorts({.presenter = &presenter});
        SCountryData* home = game->Country(kMoveHome);
        game->turn.currentCountry = home;
        // Guards the two list rows the cases click and the governor's next pointer read below.
        ASSERT_EQ(CountGeneralsInList(home->governor), 2) << c.name;
        // Generals and stocks are noted now, because a completed move changes them and can leave
        // the country without an owner.
        SGeneralData* governor = home->governor;
        SGeneralData* second = governor->next;
        const uint16_t gold = home->gold;
        const int32_t rice = home->rice;

        std::vector<SUiStep> steps{{LAYOUT_MOVE_KUNI, "NLIST_ROW_00"}};
        for (const char* row : c.rows)
            steps.push_back({LAYOUT_MOVE_BUSYOU_MUL, row, true});
        steps.push_back({LAYOUT_MOVE_BUSYOU_MUL, "BTN_WIZ_NEXT"});
        bool asked = false;
        if (c.answer != nullptr)
            steps.push_back({kMoveQuestion, c.answer, false, [&] { asked = true; }});
        CUiSteps script(ui, steps);
        script.Install();
        int keypads = 0;
        commands::SMoveCommandHooks hooks;
        hooks.wizard.runKeypad = [&](const std::string&, int32_t, int32_t maximum, int32_t, int32_t, int32_t& value) {
            // The first keypad enters 100 for gold and the second 200 for rice, each cut down to
            // the maximum offered.
            value = std::min(keypads++ == 0 ? 100 : 200, maximum);
            return static_cast<int32_t>(orvik_plume::IDOK);
        };
        commands::SCommandContext context{*game, ui.Screens()};
        commands::OnMove(context, hooks);
        // The script dies with this iteration but the driver lives on into the next, so its
        // callback is cleared here.
        ui.onFrame = nullptr;
        EXPECT_TRUE(script.Finished()) << c.name;
        EXPECT_EQ(asked, c.answer != nullptr) << c.name;
        // Both amounts are entered even in the refused case, so the unchanged stocks checked below
        // show that a no discards them.
        EXPECT_EQ(keypads, 2) << c.name;
        // The second general is picked in every case, so his country tells where the move led, or
        // home if it was refused.
        SCountryData* target = game->Country(second->country);
        ASSERT_NE(target, nullptr) << c.name;
        if (!c.moved) {
            EXPECT_EQ(target, home) << c.name;
            EXPECT_EQ(governor->country, kMoveHome) << c.name;
            EXPECT_EQ(home->gold, gold) << c.name;
            EXPECT_EQ(home->rice, rice) << c.name;
            continue;
        }
        EXPECT_NE(target, home) << c.name;
        EXPECT_TRUE(IsNeighbourCountry(home, game->IndexOf(target))) << c.name;
        EXPECT_EQ(home->gold, gold - 100) << c.name;
        EXPECT_EQ(home->rice, rice - 200) << c.name;
        const bool whole = c.rows.size() == 2;
        // With one row the governor stays and the country keeps its owner; with two he leaves as
        // well and it becomes unowned.
        EXPECT_EQ(governor->country == kMoveHome, !whole) << c.name;
        EXPECT_EQ(IsCountryUnowned(home), whole) << c.name;
    }
}

}  // namespace
