// The amount page in a wizard on the demo layouts: the keypad opens on the page's fifth frame, once, with
// the page's bounds, and its answer ends the wizard by the page's rule.
#include "app/screen/LayoutSlots.h"
#include "commands/info/DemoGame.h"
#include "commands/pickers/CAmountPage.h"
#include "orvik_plume/CPropertySheet.h"
#include "orvik_plume/CUserException.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using commands::CAmountPage;

TEST(AmountPageGl, KeypadOnTheFifthFrameAndItsAnswerEndsTheWizard) {
    struct SCase {
        const char* name;
        CAmountPage::EOkAction ok;
        int32_t keypadResult;
        int32_t keypadValue;
        int expected;
        int32_t amount;
    };
    const SCase cases[] = {
        {"finish when positive", CAmountPage::EOkAction::FinishWhenPositive, orvik_plume::IDOK, 7,
         orvik_plume::ID_WIZFINISH, 7},
        {"zero does not finish", CAmountPage::EOkAction::FinishWhenPositive, orvik_plume::IDOK, 0, -1, 0},
        {"finish with any value", CAmountPage::EOkAction::Finish, orvik_plume::IDOK, 0, orvik_plume::ID_WIZFINISH, 0},
        {"the keypad's cancel cancels the command", CAmountPage::EOkAction::Finish, orvik_plume::IDCANCEL, 5, -1, -1},
    };
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    for (const SCase& c : cases) {
        int opened = 0;
        int openedAt = -1;
        int32_t shownMaximum = -1;
        CAmountPage::SSpec spec;
        spec.messageLine = 1817;
        spec.maximum = 10000;
        spec.ok = c.ok;
        spec.limitMaximum = [](int32_t maximum) { return std::min(maximum, 7); };  // 7 rice at hand
        const int start = ui.Frames();
        spec.runKeypad = [&](const std::string&, int32_t, int32_t maximum, int32_t, int32_t, int32_t& value) {
            ++opened;
            openedAt = ui.Frames() - start;
            shownMaximum = maximum;
            value = c.keypadValue;
            return c.keypadResult;
        };
        CAmountPage page(spec);
        orvik_plume::CPropertySheet sheet(LAYOUT_MOVE_SHEET, 0);
        sheet.AddPage(&page);
        ui.onFrame = [&](int frame) {
            if (frame - start > 200)
                orvik_plume::ThrowUserException();
        };
        EXPECT_EQ(sheet.DoModal(), c.expected) << c.name;
        EXPECT_EQ(opened, 1) << c.name;
        EXPECT_EQ(shownMaximum, 7) << c.name;
        EXPECT_EQ(page.GetAmount(), c.amount) << c.name;
        // The page's fifth frame: the modal loop steps the dialog before it pumps, so four pumps lie before it.
        EXPECT_EQ(openedAt, 4) << c.name;
    }
}

}  // namespace
