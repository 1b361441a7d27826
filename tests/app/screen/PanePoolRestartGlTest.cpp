// The text input's sprites borrow spare panes of the text entry's slot from one pool of the process. When a
// screen stack goes away its layouts go with it: a stack started again (the tests do it in one process) must
// lend its own panes, never the freed ones.
#include "app/screen/CScreenManager.h"
#include "app/screen/CScreenPaneScreen.h"
#include "orvik_plume/IPaneScreen.h"
#include "orvik_plume/PanePool.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

TEST(PanePoolRestartGlTest, AScreenStackStartedAgainLendsItsOwnPanes) {
    for (int run = 0; run < 2; ++run) {
        test_support::UiDriver ui;
        ASSERT_TRUE(ui.Started()) << ui.Error();
        CScreenPaneScreen paneScreen(ui.Screens());
        orvik_plume::SetPaneScreen(&paneScreen);
        EXPECT_FALSE(orvik_plume::GetPanePool().setUp) << "run " << run << ": nothing is lent before the entry";
        orvik_plume::InitPanePool();
        plume::scl::CPaneBase* box = orvik_plume::TakeBoxPane();
        EXPECT_NE(box, nullptr) << "run " << run;
        EXPECT_EQ(box, ui.Screens().FindPane(orvik_plume::kSpriteSlot, "BG_0000")) << "run " << run;
        orvik_plume::ReleaseBoxPane(box);
        orvik_plume::SetPaneScreen(nullptr);
    }
}

}  // namespace
