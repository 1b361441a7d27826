// The ending screen as a modal dialog on the real screen stack, driven by the headless UI driver with clicks
// through SDL's event queue, on the test clock (half a second a frame). The lost endings play to their end;
// the won ending, whose scene scrolls by frames (some 700 of them), is followed through its narration click
// into its messages here, and to its finale on a fake clock in DlgDisplayEndingTest.
#include "app/CEndingDialog.h"
#include "app/LayoutSlots.h"
#include "data/SGeneralData.h"
#include "orvik_plume/CUserException.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(EndingDialogGlTest, LostEndingsPlayToTheirEndAndTheWonEndingPassesItsNarration) {
    test_support::UiDriver ui(500);
    ASSERT_TRUE(ui.Started()) << ui.Error();
    SGeneralData generals[3] = {};
    const char* names[3] = {"Ruler", "Aide", "Guard"};
    for (int i = 0; i < 3; ++i) {
        generals[i].faceId = static_cast<uint16_t>(10 + i);
        generals[i].influence = 2;
        std::strncpy(generals[i].name, names[i], sizeof generals[i].name - 1);
    }
    SEndingRuler ruler;
    ruler.ruler = &generals[0];
    ruler.generals = {&generals[0], &generals[1], &generals[2]};

    const struct {
        int32_t kind;
        bool clickToEnd;  // a click at step 18 ends it at once
    } cases[] = {{CDlgDisplayEnding::DESTROYED, true}, {CDlgDisplayEnding::YEAR_LIMIT, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<int32_t> bgm;
        CEndingDialog dialog([&bgm](int32_t entry) { bgm.push_back(entry); });
        bool waitedForClick = false;
        int stepFrames = 0;
        bool finaleSeen = false;
        int lastStageFrame = -1;
        ui.onFrame = [&](int frame) {
            if (frame > 2000) {
                ADD_FAILURE() << "the ending did not end";
                orvik_plume::ThrowUserException();
            }
            const CDlgDisplayEnding& ending = dialog.Ending();
            const int32_t step = ending.GetCurrentStep();
            // A right click does not cancel the ending; the left click passes the message.
            if (step == 15 && !waitedForClick && ui.IsPaneVisible(LAYOUT_ENDING, "MASSAGE_END_MRK") &&
                ++stepFrames == 1)
                ui.RightClickAt(640, 360);
            if (step == 15 && stepFrames == 4) {
                waitedForClick = true;
                ui.ClickAt(640, 360);
            }
            const bool last = step == 18;
            if (last && lastStageFrame < 0) {
                lastStageFrame = frame;
                finaleSeen = true;
                EXPECT_TRUE(ui.IsLayoutVisible(LAYOUT_ENDING));
                EXPECT_TRUE(ui.IsPaneVisible(LAYOUT_ENDING, "NARATION_WIN"));
                EXPECT_FALSE(ui.IsPaneVisible(LAYOUT_ENDING, "MASSAGE_WIN"));
                if (c.clickToEnd)
                    ui.ClickAt(640, 360);
            }
            // The 40-second wait runs two seconds a frame.
            if (last && !c.clickToEnd)
                ui.Advance(1500);
        };
        EXPECT_EQ(dialog.Run(c.kind, ruler, 1600), orvik_plume::IDOK);
        EXPECT_TRUE(waitedForClick);
        EXPECT_TRUE(finaleSeen);
        EXPECT_TRUE(dialog.Ending().IsDone());
        EXPECT_EQ(bgm, std::vector<int32_t>{1});
        EXPECT_FALSE(ui.IsLayoutVisible(LAYOUT_ENDING));
        // Ended by a click within a few frames, or 40 seconds (20 frames) after step 18 began.
        const int framesInLastStage = ui.Frames() - lastStageFrame;
        if (c.clickToEnd)
            EXPECT_LT(framesInLastStage, 6);
        else
            EXPECT_GE(framesInLastStage, 19);
        EXPECT_LE(framesInLastStage, 21);
        ui.onFrame = nullptr;
        // The last click's release passes before the next ending starts.
        while (ui.InputPending())
            ui.Frame();
        ui.Frame();
    }

    // The won ending waits at its narration until the click, then its messages follow; the test leaves it
    // there by unwinding the dialog.
    CEndingDialog won;
    int waitingFrames = 0;
    bool clicked = false;
    ui.onFrame = [&](int) {
        const CDlgDisplayEnding& ending = won.Ending();
        if (ending.GetCurrentStep() == 3 && ui.IsPaneVisible(LAYOUT_ENDING, "NARATION_END_MRK") &&
            ++waitingFrames == 4) {
            EXPECT_EQ(ui.PaneAlpha(LAYOUT_ENDING, "NARATION_WIN"), 255);
            clicked = true;
            ui.ClickAt(640, 360);
        }
        if (ending.GetCurrentStep() >= 5) {
            EXPECT_TRUE(ui.IsPaneVisible(LAYOUT_ENDING, "MASSAGE_WIN"));
            EXPECT_FALSE(ui.IsPaneVisible(LAYOUT_ENDING, "NARATION_WIN"));
            EXPECT_TRUE(ending.IsSceneMoving());
            orvik_plume::ThrowUserException();
        }
        if (ui.Frames() > 4000) {
            ADD_FAILURE() << "the won ending did not reach its messages";
            orvik_plume::ThrowUserException();
        }
    };
    try {
        won.Run(CDlgDisplayEnding::WON, ruler, 1600);
    } catch (orvik_plume::CUserException*) {
    }
    ui.onFrame = nullptr;
    EXPECT_TRUE(clicked);
    EXPECT_GE(waitingFrames, 4);
    EXPECT_GE(won.Ending().GetCurrentStep(), 5);
}

}  // namespace
