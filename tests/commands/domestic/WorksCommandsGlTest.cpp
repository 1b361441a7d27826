// Charity, development and flood control from the command view on the demo world, clicked as a user does:
// the general's row, the amount on the keypad, the strategist's question; the country pays and gains what
// the rules compute.
#include "commands/view/CommandIds.h"
#include "commands/domestic/DomesticWorld.h"
#include "game/CommandEffects.h"
#include "game/GameDataOps.h"
#include "game/RuleFormulas.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using domestictest::DomesticWorld;
using domestictest::kKeypadSlot;

// Every test sends a works command through the general's list and the keypad, and some go on to
// the strategist's question. The expected gain is taken from the rule functions before Run, on the
// same state the command starts from, so the tests check that the command applies the rules and do
// not repeat their formulas. Afterwards the stock spent, the raised value, the acting general and
// the notice must agree. The last test checks that empty stores stop the commands before the list
// opens.
constexpr int32_t kGeneralPageSlot = LAYOUT_MOVE_BUSYOU;

TEST(WorksCommandsGl, CharityGivesTheRiceAndRaisesLoyaltyByTheRulesGain) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    // Without a strategist no question follows the keypad, so the script needs no answer.
    world.NoStrategist();
    SCountryData& home = world.Home();
    // The list is sorted by charm: the governor (charm 70) heads it.
    SGeneralData* giver = home.governor;
    // The gain is computed before the command, which changes the rice and the loyalty. The check
    // that follows makes sure the case really raises something.
    const uint8_t gain = CalcCharityGain(*world.game, giver, 900);
    ASSERT_GT(gain, 0);
    const int32_t rice = home.rice;
    const uint8_t loyalty = home.peopleLoyalty;
    std::string keypadMaximum;
    bool sheetFilled = false;
    world.ClickWhenShown(kGeneralPageSlot, "NLIST_ROW_00");
    world.WhenShown(kKeypadSlot, [&] {
        keypadMaximum = world.ui.PaneText(kKeypadSlot, "BTN_MAX_TXT");
        // The amount page is a window with a body under its frame, not a frame around the map.
        SPaneRect body{};
        // The panel must be visible, fully opaque and 760 by 480. The height is compared without
        // its sign, so the check holds whichever way the vertical axis runs.
        sheetFilled = world.ui.IsLayoutVisible(LAYOUT_MOVE_SHEET) && world.ui.IsPaneVisible(LAYOUT_MOVE_SHEET, "PANEL") &&
                      world.ui.PaneAlpha(LAYOUT_MOVE_SHEET, "PANEL") == 255 &&
                      world.ui.Screens().GetPaneRect(LAYOUT_MOVE_SHEET, "PANEL", &body) &&
                      body.right - body.left == 760 && std::abs(body.bottom - body.top) == 480;
    });
    world.EnterOnKeypad("900");
    ASSERT_TRUE(world.Run(commands::ID_CMD_CHARITY));
    // A single gift is limited to 10,000 even if the store holds more.
    EXPECT_EQ(keypadMaximum, "10000");
    EXPECT_TRUE(sheetFilled);
    EXPECT_EQ(home.rice, rice - 900);
    // Loyalty stops at 100, so a gain larger than the remaining room is cut off.
    EXPECT_EQ(home.peopleLoyalty, std::min(loyalty + gain, 100));
    EXPECT_TRUE(HasGeneralActed(giver));
    EXPECT_TRUE(world.game->modified);
    EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(1564, static_cast<int32_t>(home.peopleLoyalty)));
    EXPECT_TRUE(world.presenter.Has("se:9"));
}

TEST(WorksCommandsGl, CharityEdges) {
    struct SCase {
        const char* name;
        int32_t rice;
        uint8_t loyalty;
        const char* amount;
        const char* keypadMaximum;
        int32_t spent;
        uint8_t loyaltyAfter;
        uint32_t reportLine;
        const char* sound;
    };
    const SCase cases[] = {
        // The keypad offers no more than the store holds.
        {"seven rice", 7, 40, "7", "7", 7, 40, 0, nullptr},
        // Loyalty 100: the rice is spent, the charity fails.
        {"loyalty at 100", 5000, 100, "300", "5000", 300, 100, 1565, "se:10"},
        // Loyalty 98 ends at 100, whatever the gain above 2.
        {"capped at 100", 40000, 98, "9000", "10000", 9000, 100, 1564, "se:9"},
    };
    for (const SCase& c : cases) {
        DomesticWorld world;
        ASSERT_TRUE(world.Ready()) << world.ui.Error();
        world.NoStrategist();
        SCountryData& home = world.Home();
        home.rice = c.rice;
        home.peopleLoyalty = c.loyalty;
        // The gain is used just by the case without a report line; the others state their final
        // loyalty outright.
        const uint8_t gain = CalcCharityGain(*world.game, home.governor, c.spent);
        std::string keypadMaximum;
        world.ClickWhenShown(kGeneralPageSlot, "NLIST_ROW_00");
        world.WhenShown(kKeypadSlot, [&] { keypadMaximum = world.ui.PaneText(kKeypadSlot, "BTN_MAX_TXT"); });
        world.EnterOnKeypad(c.amount);
        ASSERT_TRUE(world.Run(commands::ID_CMD_CHARITY)) << c.name;
        EXPECT_EQ(keypadMaximum, c.keypadMaximum) << c.name;
        EXPECT_EQ(home.rice, c.rice - c.spent) << c.name;
        // This branch leaves the loop body early, so the null sound of its case does not reach
        // Has.
        if (c.reportLine == 0) {
            EXPECT_EQ(home.peopleLoyalty, std::min<int>(c.loyalty + gain, 100)) << c.name;
            continue;
        }
        EXPECT_EQ(home.peopleLoyalty, c.loyaltyAfter) << c.name;
        // The success line carries the new loyalty as its argument, the failure line has none.
        const std::string report = c.reportLine == 1564 ? DomesticWorld::Line(1564, static_cast<int32_t>(c.loyaltyAfter))
                                                        : DomesticWorld::Line(1565);
        EXPECT_EQ(world.LastNotice(), report) << c.name;
        EXPECT_TRUE(world.presenter.Has(c.sound)) << c.name;
    }
}

TEST(WorksCommandsGl, NoToTheStrategistSpendsNothingAndLeavesTheGeneralFree) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    // The answer below needs a question, and a question needs a strategist who advises; without
    // this check the test could not prove what a no does.
    ASSERT_NE(GetAdvisingStrategist(*world.game), nullptr);
    SCountryData& home = world.Home();
    const int32_t rice = home.rice;
    const uint8_t loyalty = home.peopleLoyalty;
    world.ClickWhenShown(kGeneralPageSlot, "NLIST_ROW_00");
    world.EnterOnKeypad("500");
    world.Answer(false);
    ASSERT_TRUE(world.Run(commands::ID_CMD_CHARITY));
    EXPECT_EQ(home.rice, rice);
    EXPECT_EQ(home.peopleLoyalty, loyalty);
    // No general at all may be used up, not just the one who was picked.
    for (SGeneralData* g : world.HomeGenerals())
        EXPECT_FALSE(HasGeneralActed(g));
    EXPECT_FALSE(world.game->modified);
}

TEST(WorksCommandsGl, YesToTheStrategistAppliesTheCharity) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    SCountryData& home = world.Home();
    const int32_t rice = home.rice;
    world.ClickWhenShown(kGeneralPageSlot, "NLIST_ROW_00");
    world.EnterOnKeypad("500");
    world.Answer(true);
    ASSERT_TRUE(world.Run(commands::ID_CMD_CHARITY));
    EXPECT_EQ(home.rice, rice - 500);
    EXPECT_TRUE(HasGeneralActed(home.governor));
    // The general who acted is offered by no list this turn.
    EXPECT_EQ(CountAvailableGenerals(*world.game), 3);
}

TEST(WorksCommandsGl, DevelopAndFloodControlSpendGoldForTheRulesGain) {
    struct SCase {
        const char* name;
        int32_t id;
        uint16_t gold;
        uint8_t value;  // land value or flood control before
        const char* keypadStart;
        uint32_t successLine;
    };
    const SCase cases[] = {
        {"develop with 40 gold starts at 40", commands::ID_CMD_DEVELOP, 40, 35, "40", 1550},
        {"develop with 500 gold starts at 100", commands::ID_CMD_DEVELOP, 500, 35, "100", 1550},
        {"develop at land value 100 fails and pays", commands::ID_CMD_DEVELOP, 500, 100, "100", 1550},
        {"flood control with 500 gold", commands::ID_CMD_FLOOD_CONTROL, 500, 30, "100", 1552},
        {"flood control at 97 ends at 100", commands::ID_CMD_FLOOD_CONTROL, 500, 97, "100", 1552},
    };
    for (const SCase& c : cases) {
        DomesticWorld world;
        ASSERT_TRUE(world.Ready()) << world.ui.Error();
        world.NoStrategist();
        SCountryData& home = world.Home();
        home.gold = c.gold;
        // A reference to the field that the command raises lets the same checks serve development
        // and flood control.
        uint8_t& value = c.id == commands::ID_CMD_DEVELOP ? home.landValue : home.floodControl;
        value = c.value;
        // The keypad is bounded by the purse and by 100: 40 gold allows 40, and 500 allows 100.
        const uint32_t spend = std::min<uint32_t>(c.gold, 100);
        std::string start;
        // Sorted by intellect: BernDun (67) heads the list.
        SGeneralData* worker = home.governor->next;
        // The rule is asked about the general in the first row with the amount the keypad will
        // start at, the same inputs the scripted clicks give the command.
        const uint8_t gain = c.id == commands::ID_CMD_DEVELOP ? CalcDevelopGain(*world.game, worker, spend)
                                                              : CalcFloodControlGain(*world.game, worker, spend);
        world.ClickWhenShown(kGeneralPageSlot, "NLIST_ROW_00");
        world.WhenShown(kKeypadSlot, [&] {
            start = world.ui.PaneText(kKeypadSlot, "COUNT_TXT");
            // The keypad starts at its maximum: OK takes it.
            world.ui.ClickPane(kKeypadSlot, "BTN_OK");
        });
        ASSERT_TRUE(world.Run(c.id)) << c.name;
        EXPECT_EQ(start, c.keypadStart) << c.name;
        // The gold is charged whether or not the work succeeds: at land value 100 the purse still
        // falls from 500 to 400.
        EXPECT_EQ(home.gold, c.gold - spend) << c.name;
        EXPECT_TRUE(HasGeneralActed(worker)) << c.name;
        EXPECT_EQ(value, std::min<int>(c.value + gain, 100)) << c.name;
        // The computed gain decides which report to expect, because a gain of 0 is reported as a
        // failure with its own line and sound.
        if (gain == 0) {
            EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(1551)) << c.name;
            EXPECT_TRUE(world.presenter.Has("se:10")) << c.name;
        } else {
            EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(c.successLine, static_cast<int32_t>(value))) << c.name;
        }
        // This makes sure that the case at 100 really goes through the failure branch above.
        if (c.value == 100) {
            EXPECT_EQ(gain, 0) << c.name;
        }
    }
}

TEST(WorksCommandsGl, RefusalsBeforeTheWizardOpens) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    world.Home().rice = 0;
    world.Home().gold = 0;
    // Both commands run in one world, so the record must hold their two notices in this order.
    ASSERT_TRUE(world.Run(commands::ID_CMD_CHARITY));
    ASSERT_TRUE(world.Run(commands::ID_CMD_DEVELOP));
    EXPECT_FALSE(world.ui.IsLayoutVisible(kGeneralPageSlot));
    const std::vector<std::string> expected{"notice:" + DomesticWorld::Line(1563), "notice:" + DomesticWorld::Line(1553)};
    std::vector<std::string> notices;
    // The presenter also records other events such as sounds. rfind with position 0 matches just
    // at the start of the string, so it works as a prefix test.
    for (const std::string& e : world.presenter.events)
        if (e.rfind("notice:", 0) == 0)
            notices.push_back(e);
    // Comparing the full list catches an extra or repeated notice as well as a wrong one.
    EXPECT_EQ(notices, expected);
}

}  // namespace
