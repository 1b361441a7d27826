/*
 * Checks which column each ally of a carried battle is listed in, for combinations of allies
 * present and alliance flags. Sides 0 and 2 are the two main opponents and are set in each case;
 * sides 1 and 3 are their allies and may be missing.
 */
#include "commands/info/InfoBattleColumns.h"
#include "commands/lists/ListFixtureWorld.h"

#include <gtest/gtest.h>

using namespace commands;
using listtest::FixtureWorld;

namespace {

TEST(InfoBattleColumns, AlliesMoveToTheColumnOfTheCoalitionTheyFightFor) {
    FixtureWorld world;
    struct SCase {
        const char* name;
        bool side1;
        bool side3;
        uint8_t flags;
        std::vector<uint8_t> left;
        std::vector<uint8_t> right;
    };
    // Flag 0x02 sends side 1 to the right and 0x08 sends side 3 to the left. With both, 0x0A, they
    // swap: left {3}, right {1}. The vectors are compared in order, so side 1 must come before
    // side 3 in a shared column.
    const SCase cases[] = {
        {"each with its partner", true, true, 0x00, {1}, {3}},
        // Intent, a broken alliance and the turncoat intent of side 3 move nobody.
        {"flags that are no change of coalition", true, true, 0x01 | 0x04 | 0x10 | 0x20, {1}, {3}},
        {"only the attacker's ally", false, true, 0x00, {}, {3}},
        {"side 1 turned: both on the right", true, true, 0x02, {}, {1, 3}},
        {"side 1 turned, no side 3", true, false, 0x02, {}, {1}},
        {"side 3 turned: both on the left", true, true, 0x08, {1, 3}, {}},
        {"side 3 turned, no side 1", false, true, 0x08, {3}, {}},
        {"both turned: exchanged", true, true, 0x0A, {3}, {1}},
        {"no allies", false, false, 0x0A, {}, {}},
    };
    for (const SCase& c : cases) {
        SBattleSide sides[4] = {};
        sides[0].influence = world.game.Influence(0);
        sides[2].influence = world.game.Influence(1);
        // A null influence marks the side as absent.
        sides[1].influence = c.side1 ? world.game.Influence(2) : nullptr;
        sides[3].influence = c.side3 ? world.game.Influence(3) : nullptr;
        const SAllyColumns columns = ArrangeAllyColumns(sides, c.flags);
        EXPECT_EQ(columns.left, c.left) << c.name;
        EXPECT_EQ(columns.right, c.right) << c.name;
    }
}

}  // namespace
