// The merchant's trades clicked through the command view on the demo world.
#include "commands/domestic/DomesticWorld.h"
#include "commands/view/CommandIds.h"
#include "game/GameDataOps.h"

#include <gtest/gtest.h>

namespace {

using domestictest::DomesticWorld;
using domestictest::kKeypadSlot;

// Each test opens a world where the merchant is present, sets the purse and the stores, and
// registers the general's row and the keypad entry before Run issues the trade. The checks then
// follow the exchange from the keypad's bound to the country's gold, goods and notice, and to the
// generals who have acted. Prices are picked so that rounding and caps show in the numbers.
constexpr int32_t kMerchantGeneralSlot = LAYOUT_MOVE_BUSYOU;

// The merchant's visit is set during construction, so a test can run a trade at once. The home
// country is touched only if the world is ready; otherwise the test's own ASSERT reports the
// error. The flag is added with OR, which keeps the other trade bits.
struct SMerchantWorld : DomesticWorld {
    SMerchantWorld() {
        if (Ready())
            Home().trade |= COUNTRY_TRADE_MERCHANT_VISITS;
    }
};

TEST(MerchantCommandsGl, BuyingHorsesTakesTheKeypadsBoundAndReportsTheStable) {
    SMerchantWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    SCountryData& home = world.Home();
    // Both limits give 2: 250 gold pays for two horses at 100 each, and the stable has room for
    // 100 - 98. The purchase leaves 250 - 200 = 50 gold.
    home.gold = 250;
    home.horses = 98;
    std::string maximum;
    world.ClickWhenShown(kMerchantGeneralSlot, "NLIST_ROW_00");
    world.WhenShown(kKeypadSlot, [&] { maximum = world.ui.PaneText(kKeypadSlot, "BTN_MAX_TXT"); });
    world.EnterOnKeypad("2");
    ASSERT_TRUE(world.Run(commands::ID_CMD_BUY_HORSE));
    EXPECT_EQ(maximum, "2");
    EXPECT_EQ(home.horses, 100);
    EXPECT_EQ(home.gold, 50);
    EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(1571, 100));
    EXPECT_TRUE(world.presenter.Has("se:11"));
}

TEST(MerchantCommandsGl, SellingAndBuyingRiceAtTheCountrysPrice) {
    SMerchantWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    SCountryData& home = world.Home();
    home.gold = 29990;
    home.ricePrice = 3;
    home.rice = 1000;
    world.ClickWhenShown(kMerchantGeneralSlot, "NLIST_ROW_00");
    world.EnterOnKeypad("5");
    ASSERT_TRUE(world.Run(commands::ID_CMD_SELL_RICE));
    // 5 rice at 3 a gold: 1 gold, all 5 rice gone.
    EXPECT_EQ(home.gold, 29991);
    EXPECT_EQ(home.rice, 995);
    EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(1568, 29991, 995));

    // The second trade runs in the same world, on the 995 rice left by the sale. The purse of 100
    // at price 3 allows up to 300 rice, so 250 can be entered; 100 - 84 leaves 16 gold.
    home.gold = 100;
    world.ClickWhenShown(kMerchantGeneralSlot, "NLIST_ROW_00");
    world.EnterOnKeypad("250");
    ASSERT_TRUE(world.Run(commands::ID_CMD_BUY_RICE));
    // 250 rice at 3 a gold cost 84 gold (rounded up).
    EXPECT_EQ(home.rice, 1245);
    EXPECT_EQ(home.gold, 16);
    // The sale and the purchase each use up one general, hence two in total.
    int acted = 0;
    for (SGeneralData* g : world.HomeGenerals())
        acted += HasGeneralActed(g) ? 1 : 0;
    EXPECT_EQ(acted, 2);
}

TEST(MerchantCommandsGl, ArmsOneGeneralAfterAnotherUntilCancel) {
    SMerchantWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    SCountryData& home = world.Home();
    std::vector<SGeneralData*> generals = world.HomeGenerals();
    // The first general has no room and the second lacks 50 men. Arms are sold by the hundred for
    // one gold, so the second still pays for a whole hundred and is capped at 10,000.
    generals[0]->armedSoldiers = 10000;
    generals[1]->armedSoldiers = 9950;
    const uint16_t gold = home.gold;
    // The list opens on the second column group in list order: the fully armed governor first.
    world.ClickWhenShown(kMerchantGeneralSlot, "NLIST_ROW_00");
    // The wizard opens again: the second general, whose keypad starts at its bound of one hundred.
    std::string start;
    world.ClickWhenShown(kMerchantGeneralSlot, "NLIST_ROW_01");
    world.WhenShown(kKeypadSlot, [&] {
        start = world.ui.PaneText(kKeypadSlot, "COUNT_TXT");
        world.ui.ClickPane(kKeypadSlot, "BTN_OK");
    });
    // The arms wizard returns to the list after each general, so the script needs this Cancel to
    // end the command.
    world.ClickWhenShown(kMerchantGeneralSlot, "BTN_CANCEL");
    ASSERT_TRUE(world.Run(commands::ID_CMD_BUY_ARMS));
    EXPECT_EQ(start, "1");
    EXPECT_FALSE(HasGeneralActed(generals[0]));
    EXPECT_TRUE(HasGeneralActed(generals[1]));
    EXPECT_EQ(generals[1]->armedSoldiers, 10000);
    EXPECT_EQ(home.gold, gold - 1);
    // Later steps may add events after the notice about the full unit, so the whole record is
    // searched instead of the last notice.
    bool fullyArmedShown = false;
    for (const std::string& e : world.presenter.events)
        fullyArmedShown |= e == "notice:" + DomesticWorld::Line(243, "AldricOst");
    EXPECT_TRUE(fullyArmedShown);
}

}  // namespace
