// The panels in the band under the map and the message line beside them, on the demo layouts: each panel of
// the command view and of the wander view ends left of the message line's box, so that no panel covers the
// start of a message (the wander view shows both its panels and the line at once).
#include "app/program/CMainFrame.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

TEST(WanderPanelsGl, EveryPanelUnderTheMapEndsLeftOfTheMessageLine) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    CScreenManager& screens = ui.Screens();
    PlaceMessageWindow(screens, "TEXT_COMMON", "A wandering ruler's turn", false);
    screens.ShowLayout(CMainFrame::kMessageSlot, true, false);
    struct SCase {
        int32_t slot;
        const char* pane;
    };
    const SCase cases[] = {
        {LAYOUT_MAININFO_CITY_01, "PANEL"},
        {LAYOUT_WANDER_BUSHOU_INFO, "PANEL"},
        {LAYOUT_WANDER_CITY_INFO, "PANEL"},
    };
    for (const SCase& c : cases)
        screens.ShowLayout(c.slot, true, false);
    for (int i = 0; i < 3; ++i)
        ui.Frame();
    SPaneRect line{};
    ASSERT_TRUE(screens.GetPaneRect(CMainFrame::kMessageSlot, "ICON_BG_LINE", &line));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.slot);
        SPaneRect panel{};
        ASSERT_TRUE(screens.GetPaneRect(c.slot, c.pane, &panel));
        EXPECT_GT(panel.right, panel.left);
        EXPECT_LE(panel.right, line.left) << "the panel covers the start of the message line";
        // Every text of the panel stays inside the panel.
        for (const char* text : {"BG_STATUS_TXT", "BG_KUN_NAME_TXT", "BG_TAISHU_NAME_TXT", "BG_KUNI_TXT", "STATUS_TXT",
                                 "NAME_TXT", "BG_BUSHOU_TXT"}) {
            SPaneRect rect{};
            if (!screens.GetPaneRect(c.slot, text, &rect))
                continue;
            EXPECT_LE(rect.right, panel.right) << text;
            EXPECT_GE(rect.left, panel.left) << text;
        }
    }
}

}  // namespace
