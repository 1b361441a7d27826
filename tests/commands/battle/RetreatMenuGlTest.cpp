// The withdrawal menu on the demo layout: one row per escape state with its number and name, the rows it
// does not need hidden and the background shortened; a state's button ends it with that state, and a right
// click cancels it only when it may be cancelled.
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/battle/BattleMenus.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/DialogIds.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

using commands::CDlgHexRetreat;

struct SRetreatRun {
    int result = 0;
    int32_t chosen = -1;
    int32_t backgroundHeight = 0;
    bool secondShown = true;
    std::string firstNumber;
};

SRetreatRun RunRetreat(test_support::UiDriver& ui, std::vector<CDlgHexRetreat::SEscape> escapes, bool cancellable,
                       const std::function<void(int)>& script) {
    SRetreatRun run;
    CDlgHexRetreat menu(ui.Screens(), std::move(escapes), cancellable, 2, 1);
    const int first = ui.Frames();
    ui.onFrame = [&](int total) {
        const int frame = total - first;
        if (frame == 10) {
            SPaneRect rect;
            if (ui.Screens().GetPaneRect(LAYOUT_SUBBATTLE_6, "BG_BUTTON", &rect))
                run.backgroundHeight = rect.bottom - rect.top;
            run.secondShown = ui.IsPaneVisible(LAYOUT_SUBBATTLE_6, "BTN_SUBCOMMAND_2");
            run.firstNumber = ui.PaneText(LAYOUT_SUBBATTLE_6, "BTN_SUBCOMMAND_NO_001");
        }
        script(frame);
        if (frame > 300)
            orvik_plume::ThrowUserException();
    };
    run.result = menu.DoModal();
    ui.onFrame = nullptr;
    run.chosen = menu.ChosenState();
    return run;
}

class RetreatMenuGl : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ui.Started()) << ui.Error(); }
    void RightClickMenu() {
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(ui.PaneCentre(LAYOUT_SUBBATTLE_6, "BG_BUTTON", &x, &y));
        ui.RightClickAt(x, y + 60);
    }
    test_support::UiDriver ui;
};

TEST_F(RetreatMenuGl, OneStateShowsOneShortenedRowAndItsButtonChoosesIt) {
    const SRetreatRun run = RunRetreat(ui, {{4, "Orlen"}}, false, [&](int frame) {
        if (frame == 20)
            ui.ClickPane(LAYOUT_SUBBATTLE_6, "BTN_SUBCOMMAND_1");
    });
    EXPECT_EQ(run.result, orvik_plume::IDOK);
    EXPECT_EQ(run.chosen, 4);
    EXPECT_EQ(run.backgroundHeight, 214 - 170);
    EXPECT_FALSE(run.secondShown);
    EXPECT_EQ(run.firstNumber, " 5");
}

TEST_F(RetreatMenuGl, ARightClickCancelsOnlyACancellableMenu) {
    // Not cancellable: the right click is ignored and the second state is chosen after it.
    const SRetreatRun kept = RunRetreat(ui, {{1, "Orlen"}, {3, "Vessar"}}, false, [&](int frame) {
        if (frame == 20)
            RightClickMenu();
        if (frame == 40)
            ui.ClickPane(LAYOUT_SUBBATTLE_6, "BTN_SUBCOMMAND_2");
    });
    EXPECT_EQ(kept.result, orvik_plume::IDOK);
    EXPECT_EQ(kept.chosen, 3);
    EXPECT_EQ(kept.backgroundHeight, 214 - 4 * 34);
    EXPECT_TRUE(kept.secondShown);

    const SRetreatRun cancelled = RunRetreat(ui, {{1, "Orlen"}, {3, "Vessar"}}, true, [&](int frame) {
        if (frame == 20)
            RightClickMenu();
    });
    EXPECT_EQ(cancelled.result, orvik_plume::IDCANCEL);
    EXPECT_EQ(cancelled.chosen, -1);
}

}  // namespace
