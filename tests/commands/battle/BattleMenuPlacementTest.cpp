// Where the battle's menus open beside the cursor hex: the command menu, its sub-menus and the withdrawal
// menu, near the edges of the map and of the screen.
#include "app/screen/LayoutSlots.h"
#include "commands/battle/BattleMenuPlacement.h"

#include <gtest/gtest.h>

namespace {

using commands::SMenuPoint;

TEST(BattleMenuPlacement, CommandMenuSitsBesideTheHexAndBottomAlignsOnTheLastRows) {
    struct SCase {
        int32_t column, row, x, y;
    };
    // A 64 x 190 menu.
    const SCase cases[] = {
        {0, 0, 144, 60},   {4, 3, 336, 204}, {1, 0, 192, 84},   {5, 7, 384, 420},
        {2, 8, 240, 470},  {3, 11, 288, 446}, {12, 2, 608, 156}, {12, 9, 608, 470},
    };
    for (const SCase& c : cases) {
        const SMenuPoint p = commands::PlaceHexMenu(c.column, c.row, 64, 190);
        EXPECT_EQ(p.x, c.x) << c.column << "," << c.row;
        EXPECT_EQ(p.y, c.y) << c.column << "," << c.row;
    }
}

TEST(BattleMenuPlacement, SubMenusOpenLevelWithTheirButtonAndFlipNearTheRightEdge) {
    struct SCase {
        int32_t slot, menuX, menuY, x, y;
    };
    const SCase cases[] = {
        {LAYOUT_BTLMENUSUB_01, 200, 100, 261, 123}, {LAYOUT_BTLMENUSUB_02, 200, 100, 261, 149},
        {LAYOUT_BTLMENUSUB_03, 200, 100, 261, 227}, {LAYOUT_BTLMENUSUB_04, 200, 100, 261, 279},
        // Past 733 on the right the sub-menu opens left of the menu.
        {LAYOUT_BTLMENUSUB_01, 560, 100, 443, 123},
        // The function menu would pass y 599: 106 instead of 156 below.
        {LAYOUT_BTLMENUSUB_04, 200, 430, 261, 559},
    };
    for (const SCase& c : cases) {
        const SMenuPoint p = commands::PlaceBattleSubMenu(c.slot, {c.menuX, c.menuY});
        EXPECT_EQ(p.x, c.x) << c.slot;
        EXPECT_EQ(p.y, c.y) << c.slot;
    }
    // A wider sub-menu flipped to the left still ends a pixel left of the menu.
    EXPECT_EQ(commands::PlaceBattleSubMenu(LAYOUT_BTLMENUSUB_04, {560, 100}, 136).x, 560 - 137);
    EXPECT_EQ(commands::PlaceBattleSubMenu(LAYOUT_BTLMENUSUB_04, {200, 100}, 136).x, 261);
    // Kept on the screen: past the right or bottom edge it flips to the other side of its anchor, and to
    // the bottom edge when flipping would leave the top.
    EXPECT_EQ(commands::KeepSubMenuOnScreen({1200, 100}, 116, 58).x, 1084);
    EXPECT_EQ(commands::KeepSubMenuOnScreen({100, 700}, 116, 58).y, 642);
    EXPECT_EQ(commands::KeepSubMenuOnScreen({100, 700}, 116, 710).y, 10);
    EXPECT_EQ(commands::KeepSubMenuOnScreen({100, 100}, 116, 58).y, 100);
}

TEST(BattleMenuPlacement, WithdrawalMenuRisesByHalfTheRowsItDoesNotNeed) {
    // Six rows: 214 pixels, placed right of the hex in columns 0-8, left of it from column 9.
    EXPECT_EQ(commands::PlaceRetreatMenu(2, 1, 220, 214, 0).x, 240);
    EXPECT_EQ(commands::PlaceRetreatMenu(9, 1, 220, 214, 0).x, 308);
    EXPECT_EQ(commands::PlaceRetreatMenu(2, 1, 220, 214, 0).y, 108);
    // One row: 170 pixels shorter, raised by 85.
    EXPECT_EQ(commands::PlaceRetreatMenu(2, 1, 220, 44, 170).y, 108 - 85);
    // Near the bottom it is bottom-aligned at 660, 636 in odd columns.
    EXPECT_EQ(commands::PlaceRetreatMenu(2, 10, 220, 214, 0).y, 660 - 214);
    EXPECT_EQ(commands::PlaceRetreatMenu(3, 10, 220, 214, 0).y, 636 - 214);
}

}  // namespace
