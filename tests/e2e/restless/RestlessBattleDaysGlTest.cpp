// The restless user's count of battle days: he reads the day from the battle's header as it shows on the map,
// and counts each day he sees begin once, however many looks he spends in it.
#include "CRestlessUser.h"

#include "commands/battle/BattleViewFixture.h"

#include "app/screen/LayoutSlots.h"

#include <gtest/gtest.h>

namespace {

class RestlessBattleDays : public battle_view_test::BattleViewFixture {};

TEST_F(RestlessBattleDays, EachDayTheHeaderShowsIsCountedOnce) {
    ui.Screens().ShownPanes().Enable(true);
    CRestlessUser user(ui.Screens(), 65u, 300);
    // The battle's days as the header shows them at his looks: a day seen at several looks is one day.
    for (uint8_t day : {1, 1, 2, 2, 2, 3}) {
        field.b.day = day;
        screens.RefreshBoard(true);
        for (int frame = 0; frame < 3; ++frame)
            ui.Frame();
        // The header as the program published it for his thread.
        std::string shown;
        ASSERT_TRUE(ui.Screens().ShownPanes().GetPaneText(LAYOUT_BTLINFO, "ST_NITI1", &shown));
        ASSERT_EQ(shown, std::to_string(day));
        user.Look(ui.WindowId(), false);
    }
    EXPECT_EQ(user.BattlesEntered(), 1) << user.RecentActions();
    EXPECT_EQ(user.BattleTurns(), 3) << user.RecentActions();
}

}  // namespace
