/*
 * Checks the helpers behind the information commands on the fixture world, without opening a
 * screen: the state chosen by default, the neighbour lines of the information map, and the menu
 * that follows a command's result.
 */
#include "app/screen/LayoutSlots.h"
#include "commands/info/CDlgInfoMap.h"
#include "commands/info/InfoCommands.h"
#include "commands/lists/ListFixtureWorld.h"
#include "commands/view/CommandIds.h"

#include <gtest/gtest.h>

using namespace commands;
using listtest::FixtureWorld;

namespace {

TEST(InfoCommands, TheDefaultStateIsTheLastOneLookedAt) {
    FixtureWorld world;
    // With no state remembered yet, the default falls back to country 0.
    EXPECT_EQ(DefaultInfoCountry(world.game), world.country(0));
    RememberKnownCountry(world.game, 3);
    RememberKnownCountry(world.game, 5);
    EXPECT_EQ(DefaultInfoCountry(world.game), world.country(5));
}

TEST(InfoCommands, NeighbourLinesWithoutGaps) {
    FixtureWorld world;
    SCountryData* c = world.country(0);
    // Empty and invalid slots are dropped and the rest close up in slot order. The number shown is
    // the country index plus one, padded to two characters: indices 1, 2 and 3 give " 2", " 3" and
    // " 4".
    const uint8_t slots[6] = {NO_COUNTRY, 1, NO_COUNTRY, 2, 3, 200};  // 200: no such country
    std::copy(std::begin(slots), std::end(slots), c->neighbours);
    const auto lines = CDlgInfoMap::NeighbourLines(world.game, c);
    // Stops the test here on a wrong count, since lines[2] would otherwise be read past the end.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].first, " 2");
    EXPECT_EQ(lines[0].second, "C1");
    EXPECT_EQ(lines[2].first, " 4");
    EXPECT_EQ(lines[2].second, "C3");
}

TEST(InfoCommands, ResultsReopenTheirSubMenus) {
    struct SCase {
        int32_t id;
        int32_t result;
        bool other;
        int32_t slot;
    };
    // A cancel gives 173 whatever the command or flag. The flag picks the menu when the general
    // list goes back or the other-states command has shown a battle, but a finished state list
    // returns to the information menu even with it set.
    const SCase cases[] = {
        {ID_CMD_INFO_MAP, kWizardBack, false, LAYOUT_MAINCOMMAND_NEW_INFO},
        {ID_CMD_INFO_MAP, kResultCancel, false, 173},
        {ID_CMD_GENERAL_LIST, kWizardBack, false, LAYOUT_MAINCOMMAND_NEW_INFO},
        {ID_CMD_GENERAL_LIST, kWizardBack, true, LAYOUT_MAINCOMMAND_NEW_OTHER},
        {ID_CMD_GENERAL_LIST, kResultCancel, true, 173},
        {ID_CMD_STATE_LIST, kInfoBattleShown, false, LAYOUT_MAINCOMMAND_NEW_KOUSEN},
        {ID_CMD_STATE_LIST, kWizardFinish, true, LAYOUT_MAINCOMMAND_NEW_INFO},
        {ID_CMD_OTHER_STATES, kInfoBattleShown, true, LAYOUT_MAINCOMMAND_NEW_KOUSEN_OTHER},
        {ID_CMD_OTHER_STATES, kInfoBattleShown, false, LAYOUT_MAINCOMMAND_NEW_KOUSEN},
        {ID_CMD_OTHER_STATES, kWizardFinish, true, LAYOUT_MAINCOMMAND_NEW_OTHER},
        {ID_CMD_OTHER_STATES, kWizardBack, false, LAYOUT_MAINCOMMAND_NEW_INFO},
        {ID_CMD_OTHER_STATES, kResultCancel, false, 173},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(InfoResultSubMenu(c.id, c.result, c.other), c.slot) << c.id << " " << c.result << " " << c.other;
}

}  // namespace
