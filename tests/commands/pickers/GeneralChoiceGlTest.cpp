// The single-step general choice on the demo layout, clicked as a user does: the clicked row's general comes
// back, and each way of cancelling ends the dialog as its kind says.
#include "app/screen/LayoutSlots.h"
#include "commands/info/DemoGame.h"
#include "commands/pickers/CGeneralChoiceDialog.h"
#include "orvik_plume/CUserException.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using commands::CGeneralChoiceDialog;
using commands::ECancelKind;
using commands::SGeneralChoiceSpec;

constexpr int32_t kSlot = CGeneralChoiceDialog::kSlot;

// The common starting point of the tests. It leaves the way of cancelling at its default, which
// EachCancelKind replaces case by case.
SGeneralChoiceSpec HomeGenerals(CRunningGame& game) {
    SGeneralChoiceSpec spec;
    spec.messageLine = 1816;
    spec.country = game.Country(0);
    spec.filter = 0x01;
    return spec;
}

TEST(GeneralChoiceGl, TheClickedRowsGeneralComesBack) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    auto game = infotest::MakeDemoGame();
    ASSERT_NE(game, nullptr);
    CGeneralChoiceDialog dialog(*game, HomeGenerals(*game));
    std::string clickedName;
    // Called for the frames that DoModal pumps, so the clicks happen while it blocks; waiting for
    // frame 20 gives the dialog time to appear.
    ui.onFrame = [&](int frame) {
        if (frame == 20) {
            // Read before the click, because the click closes the dialog. Rows count from 0, so
            // ROW_01 is the second general.
            clickedName = ui.PaneText(kSlot, "NLIST_ROW_01_CELLS_0");
            ui.ClickPane(kSlot, "NLIST_ROW_01");
        }
        // Ends the modal loop by exception when no click has closed the dialog, so a failure
        // cannot hang the test.
        if (frame > 200)
            orvik_plume::ThrowUserException();
    };
    EXPECT_EQ(dialog.DoModal(), orvik_plume::IDOK);
    ASSERT_NE(dialog.GetChosen(), nullptr);
    EXPECT_EQ(std::string(dialog.GetChosen()->name), clickedName);
    // The second general serving in the ruler's home country.
    EXPECT_EQ(dialog.GetChosen(), game->Country(0)->governor->next);
}

TEST(GeneralChoiceGl, TabsShowTheSecondColumnGroup) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    auto game = infotest::MakeDemoGame();
    ASSERT_NE(game, nullptr);
    CGeneralChoiceDialog dialog(*game, HomeGenerals(*game));
    bool firstGroupShown = false;
    bool secondGroupHidden = false;
    bool secondGroupShown = false;
    ui.onFrame = [&](int frame) {
        if (frame == 20) {
            firstGroupShown = ui.IsPaneVisible(kSlot, "NLIST_HEAD_01");
            secondGroupHidden = !ui.IsPaneVisible(kSlot, "NLIST_HEAD_06");
            ui.ClickPane(kSlot, "TAB_01");
        }
        // Ten frames on, the tab click has taken effect; the groups must replace each other, so
        // the first one's heading has to be gone.
        if (frame == 30) {
            secondGroupShown = ui.IsPaneVisible(kSlot, "NLIST_HEAD_06") && !ui.IsPaneVisible(kSlot, "NLIST_HEAD_01");
            ui.ClickPane(kSlot, "BTN_CANCEL");
        }
        if (frame > 200)
            orvik_plume::ThrowUserException();
    };
    EXPECT_EQ(dialog.DoModal(), orvik_plume::IDCANCEL);
    EXPECT_TRUE(firstGroupShown);
    EXPECT_TRUE(secondGroupHidden);
    EXPECT_TRUE(secondGroupShown);
    // The tab can still be read after the dialog has closed; tabs count from 0.
    EXPECT_EQ(dialog.GetTab(), 1);
}

TEST(GeneralChoiceGl, EachCancelKind) {
    struct SCase {
        const char* name;
        ECancelKind kind;
        bool rightClick;
        int answersNoFirst;  // ConfirmWithMask: how many questions are answered no before the yes
        int expected;
        bool wentBack;
        bool chosen;
    };
    const SCase cases[] = {
        {"plain cancel button", ECancelKind::Plain, false, 0, orvik_plume::IDCANCEL, false, false},
        {"plain right click", ECancelKind::Plain, true, 0, orvik_plume::IDCANCEL, false, false},
        {"back flag", ECancelKind::BackFlag, false, 0, orvik_plume::IDCANCEL, true, false},
        {"confirmed after one no", ECancelKind::ConfirmWithMask, false, 1, orvik_plume::IDCANCEL, false, false},
        {"cannot be cancelled: a row ends it", ECancelKind::None, false, 0, orvik_plume::IDOK, false, true},
    };
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    auto game = infotest::MakeDemoGame();
    ASSERT_NE(game, nullptr);
    for (const SCase& c : cases) {
        SGeneralChoiceSpec spec = HomeGenerals(*game);
        spec.cancel = c.kind;
        int questions = 0;
        // The counter is compared before it is raised: with answersNoFirst 1 the first question
        // gives 0 >= 1, a no, and the second 1 >= 1, a yes, which makes two questions.
        spec.confirmCancel = [&] { return questions++ >= c.answersNoFirst; };
        CGeneralChoiceDialog dialog(*game, spec);
        // The driver is shared by all cases and its frame count runs on, so each case measures
        // from its own start.
        const int start = ui.Frames();
        ui.onFrame = [&](int frame) {
            const int at = frame - start;
            // The confirming kind needs a second click at 30, as the first was answered no. For
            // None the click at 20 must do nothing, and the row clicked at 30 ends the dialog.
            if (at == 20 || (c.kind == ECancelKind::ConfirmWithMask && at == 30)) {
                if (c.rightClick)
                    ui.RightClickAt(640, 360);
                else
                    ui.ClickPane(kSlot, "BTN_CANCEL");
            }
            if (c.kind == ECancelKind::None && at == 30)
                ui.ClickPane(kSlot, "NLIST_ROW_00");
            if (at > 200)
                orvik_plume::ThrowUserException();
        };
        EXPECT_EQ(dialog.DoModal(), c.expected) << c.name;
        // The back flag kind also returns IDCANCEL, so WentBack is what tells it from a plain
        // cancel.
        EXPECT_EQ(dialog.WentBack(), c.wentBack) << c.name;
        EXPECT_EQ(dialog.GetChosen() != nullptr, c.chosen) << c.name;
        if (c.kind == ECancelKind::ConfirmWithMask) {
            EXPECT_EQ(questions, 2) << c.name;
        }
    }
}

}  // namespace
