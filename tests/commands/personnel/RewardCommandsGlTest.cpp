// The rewards from the command view on the demo world: the recipient's row, the gold on the keypad inside
// the dialog, the strategist's question; the governor acts and the gift is spent whatever the outcome.
#include "commands/view/CommandIds.h"
#include "game/CommandEffects.h"
#include "game/GameDataOps.h"
#include "commands/personnel/PersonnelWorld.h"

#include <gtest/gtest.h>

namespace {

using domestictest::DomesticWorld;
using domestictest::kKeypadSlot;
using personneltest::ClickRowWhenShown;
using personneltest::kGeneralSlot;
using personneltest::NameOf;
using personneltest::RowShowing;

// Walks the home country's generals and returns the first with that name, or null when none has
// it. The tests use the pointer at once, so the names they pass must be in the demo data.
SGeneralData* HomeGeneral(DomesticWorld& world, const char* name) {
    for (SGeneralData* g : world.HomeGenerals())
        if (NameOf(*g) == name)
            return g;
    return nullptr;
}

TEST(RewardCommandsGl, GoldRaisesLoyaltyAndSpendsTheGoldAndTheGovernor) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    // With no strategist the command asks no question, so no answer is queued in this test.
    world.NoStrategist();
    SCountryData& home = world.Home();
    home.gold = 500;
    SGeneralData* doran = HomeGeneral(world, "DoranSall");
    // Worked out before the run, from the state the command will start with. The 80 must stay
    // equal to the amount entered on the keypad below.
    const uint8_t gain = CalcRewardLoyaltyGain(*world.game, doran, 80);
    // With a gain of 0 the loyalty check at the end would hold even if nothing had been raised.
    ASSERT_GT(gain, 0);
    const uint8_t loyalty = doran->loyalty;
    std::string maximum;
    std::string initial;
    // Both flags start at the value that fails their check, so a step that is not run is noticed.
    bool rulerListed = true;
    bool captionClear = false;
    // Waits for another general's row before looking for the ruler's: in a list not yet filled,
    // his absence would prove nothing.
    world.When([&] { return RowShowing(world, kGeneralSlot, "DoranSall") >= 0; },
               [&] { rulerListed = RowShowing(world, kGeneralSlot, "AldricOst") >= 0; });
    ClickRowWhenShown(world, kGeneralSlot, "DoranSall");
    // Queued before the amount is entered, so that COUNT_TXT still shows the number the keypad
    // opened with.
    world.WhenShown(kKeypadSlot, [&] {
        maximum = world.ui.PaneText(kKeypadSlot, "BTN_MAX_TXT");
        initial = world.ui.PaneText(kKeypadSlot, "COUNT_TXT");
        captionClear = world.CaptionClearOfKeypad(kGeneralSlot);
    });
    world.EnterOnKeypad("80");
    // The steps above are only queued; they play while the command's dialogs are open in this
    // call, and what they stored is checked afterwards.
    ASSERT_TRUE(world.Run(commands::ID_CMD_REWARD_GOLD));
    EXPECT_FALSE(rulerListed);
    EXPECT_EQ(maximum, "100");
    EXPECT_EQ(initial, "100");
    EXPECT_TRUE(captionClear) << "the keypad covers the caption, or the caption overflows its box";
    EXPECT_EQ(home.gold, 420);
    // The uint8_t operands are added as int, so the sum cannot wrap before the cap: 90 and 15 give
    // 105, which becomes 100.
    EXPECT_EQ(doran->loyalty, std::min(loyalty + gain, 100));
    EXPECT_TRUE(HasGeneralActed(home.governor));
    EXPECT_FALSE(HasGeneralActed(doran));
    // The notice carries the loyalty after the reward, so the expected line is built from the
    // general's present value and not from the one saved above.
    EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(1556, static_cast<const char*>("DoranSall"),
                                                      static_cast<int32_t>(doran->loyalty)));
    EXPECT_TRUE(world.presenter.Has("se:9"));
}

TEST(RewardCommandsGl, GoldEdges) {
    struct SCase {
        const char* name;
        uint16_t gold;
        uint8_t loyalty;
        const char* amount;  // null: the keypad's cancel
        const char* keypadMaximum;
        uint16_t goldAfter;
        bool acted;
        // The notice expected, which also picks the extra checks in the loop: 1557 compares the
        // failure notice and its sound, 0 demands an untouched game, and 1556 adds nothing to the
        // common checks.
        uint32_t line;
    };
    const SCase cases[] = {
        // With 60 gold the keypad offers 0 to 60.
        {"sixty gold", 60, 50, "60", "60", 0, true, 1556},
        // Entering 0 cancels: nothing spent, nobody acts.
        {"zero entered", 500, 50, "0", "100", 500, false, 0},
        {"keypad cancelled", 500, 50, nullptr, "100", 500, false, 0},
        // Loyalty 100 gains nothing: the gold is spent and the failure shows.
        {"loyalty at 100", 500, 100, "50", "100", 450, true, 1557},
    };
    for (const SCase& c : cases) {
        // A new world for every case, so spent gold and the governor's acted mark do not carry
        // over.
        DomesticWorld world;
        ASSERT_TRUE(world.Ready()) << world.ui.Error();
        world.NoStrategist();
        world.Home().gold = c.gold;
        SGeneralData* doran = HomeGeneral(world, "DoranSall");
        doran->loyalty = c.loyalty;
        std::string maximum;
        ClickRowWhenShown(world, kGeneralSlot, "DoranSall");
        world.WhenShown(kKeypadSlot, [&] { maximum = world.ui.PaneText(kKeypadSlot, "BTN_MAX_TXT"); });
        if (c.amount != nullptr)
            world.EnterOnKeypad(c.amount);
        else
            world.ClickWhenShown(kKeypadSlot, "BTN_CANCEL");
        ASSERT_TRUE(world.Run(commands::ID_CMD_REWARD_GOLD)) << c.name;
        EXPECT_EQ(maximum, c.keypadMaximum) << c.name;
        EXPECT_EQ(world.Home().gold, c.goldAfter) << c.name;
        EXPECT_EQ(HasGeneralActed(world.Home().governor), c.acted) << c.name;
        if (c.line == 1557) {
            EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(1557, static_cast<const char*>("DoranSall"))) << c.name;
            EXPECT_TRUE(world.presenter.Has("se:10")) << c.name;
        }
        if (c.line == 0) {
            EXPECT_FALSE(world.game->modified) << c.name;
            // Leaving the keypad ends the whole command; the list of generals must not stay open.
            EXPECT_FALSE(world.ui.IsLayoutVisible(kGeneralSlot)) << c.name;
        }
    }
}

TEST(RewardCommandsGl, AHorseAfterTheStrategistsYes) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    SCountryData& home = world.Home();
    home.horses = 5;
    SGeneralData* doran = HomeGeneral(world, "DoranSall");
    const uint8_t gain = CalcRewardLoyaltyGain(*world.game, doran, 0);
    const uint8_t loyalty = doran->loyalty;
    ClickRowWhenShown(world, kGeneralSlot, "DoranSall");
    // The strategist is left in office here, so his question comes after the row click and needs
    // its answer queued in that order.
    world.Answer(true);
    ASSERT_TRUE(world.Run(commands::ID_CMD_REWARD_HORSE));
    EXPECT_EQ(home.horses, 4);
    EXPECT_EQ(doran->loyalty, std::min(loyalty + gain, 100));
    EXPECT_TRUE(HasGeneralActed(home.governor));
}

TEST(RewardCommandsGl, NoToTheStrategistKeepsTheHorse) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    world.Home().horses = 5;
    SGeneralData* doran = HomeGeneral(world, "DoranSall");
    const uint8_t loyalty = doran->loyalty;
    ClickRowWhenShown(world, kGeneralSlot, "DoranSall");
    world.Answer(false);
    ASSERT_TRUE(world.Run(commands::ID_CMD_REWARD_HORSE));
    EXPECT_EQ(world.Home().horses, 5);
    EXPECT_EQ(doran->loyalty, loyalty);
    EXPECT_FALSE(HasGeneralActed(world.Home().governor));
    EXPECT_FALSE(world.game->modified);
}

// The strategist (BernDun) teaches only a general at least two points of intellect below him.
TEST(RewardCommandsGl, TheBookTeachesOnlyBelowTheStrategist) {
    struct SCase {
        uint8_t intellect;
        uint8_t after;
        uint32_t line;
    };
    // Against 70, an intellect of 69 is only one point below and stays 69, while 68 is two below
    // and rises to 69.
    for (const SCase& c : {SCase{69, 69, 1559}, SCase{68, 69, 1558}}) {
        DomesticWorld world;
        ASSERT_TRUE(world.Ready()) << world.ui.Error();
        SGeneralData* strategist = world.game->turn.currentInfluence->strategist;
        ASSERT_NE(strategist, nullptr);
        strategist->intellect = 70;
        SGeneralData* cale = HomeGeneral(world, "CaleAske");
        cale->intellect = c.intellect;
        ClickRowWhenShown(world, kGeneralSlot, "CaleAske");
        // Yes in both cases: whether the book teaches shows only after the question, and the
        // governor's turn is spent even when it does not.
        world.Answer(true);
        ASSERT_TRUE(world.Run(commands::ID_CMD_REWARD_BOOK)) << int{c.intellect};
        EXPECT_EQ(cale->intellect, c.after) << int{c.intellect};
        EXPECT_TRUE(HasGeneralActed(world.Home().governor)) << int{c.intellect};
        const std::string expected = c.line == 1558 ? DomesticWorld::Line(1558, static_cast<const char*>("CaleAske"))
                                                    : DomesticWorld::Line(1559);
        EXPECT_EQ(world.LastNotice(), expected) << int{c.intellect};
    }
}

TEST(RewardCommandsGl, Refusals) {
    struct SCase {
        const char* name;
        int32_t command;
        std::function<void(DomesticWorld&)> setUp;
        uint32_t line;
    };
    // Each setup takes away one thing the command needs. Cutting the list after the governor
    // leaves no one else at home to reward.
    const SCase cases[] = {
        {"the governor acted", commands::ID_CMD_REWARD_GOLD,
         [](DomesticWorld& w) { MarkGeneralActed(w.Home().governor); }, 1561},
        {"nobody but the ruler", commands::ID_CMD_REWARD_HORSE,
         [](DomesticWorld& w) { w.Home().governor->next = nullptr; }, 1554},
        {"no strategist here", commands::ID_CMD_REWARD_BOOK, [](DomesticWorld& w) { w.NoStrategist(); }, 1801},
        {"no gold", commands::ID_CMD_REWARD_GOLD, [](DomesticWorld& w) { w.Home().gold = 0; }, 1555},
        {"no horse", commands::ID_CMD_REWARD_HORSE, [](DomesticWorld& w) { w.Home().horses = 0; }, 1555},
    };
    for (const SCase& c : cases) {
        DomesticWorld world;
        ASSERT_TRUE(world.Ready()) << world.ui.Error();
        c.setUp(world);
        // A refusal still counts as a completed run, so the outcome is read from the notice.
        EXPECT_TRUE(world.Run(c.command, 200)) << c.name;
        EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(c.line)) << c.name;
        EXPECT_FALSE(world.ui.IsLayoutVisible(kGeneralSlot)) << c.name;
        EXPECT_FALSE(world.game->modified) << c.name;
    }
}

}  // namespace
