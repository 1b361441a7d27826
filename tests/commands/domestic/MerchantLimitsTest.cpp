// The merchant's trades: every keypad bound and every refusal of the four trades in one table, on the demo
// world's home country.
#include "commands/domestic/MerchantLimits.h"
#include "commands/info/DemoGame.h"
#include "game/GameDataOps.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using commands::EMerchantKind;
using commands::SRefusal;

// Tests the trade rules directly, without a user interface. Each row of the table changes the home
// country or its governor through its setup function and names the refusal and the keypad bound
// that must follow. The loop runs every row on a new demo game, asking MerchantRefusal for the
// code and the local Maximum for the bound of the same trade. Two further tests cover the refusals
// common to all trades and the rounding of a rice sale.
struct SMerchantCase {
    const char* name;
    EMerchantKind kind;
    std::function<void(SCountryData&, SGeneralData&)> setUp;
    uint32_t refusalCode;  // 0: the trade opens
    int32_t maximum;       // the keypad's bound when it opens
};

// One entry point lets the table treat the four trades alike. Only the arms bound depends on the
// general as well as the country.
int32_t Maximum(EMerchantKind kind, const SCountryData& country, const SGeneralData& general) {
    switch (kind) {
    case EMerchantKind::BuyArms: return commands::ArmsMaximum(country, general);
    case EMerchantKind::BuyHorses: return commands::HorseMaximum(country);
    case EMerchantKind::BuyRice: return commands::BuyRiceMaximum(country);
    case EMerchantKind::SellRice: return commands::SellRiceMaximum(country);
    }
    // No row expects a negative bound, so a kind the switch does not know would fail its case.
    return -1;
}

TEST(MerchantLimits, BoundsAndRefusalsOfEveryTrade) {
    // The bound is the smaller of what can be paid for and what there is room for. A purse of
    // 30,000 at price 255 could buy 7,650,000 rice, but 3,000,000 - 2,999,000 leaves room for
    // 1,000. In a sale the purse has the room: 30,000 - 29,990 is 10 gold, which at price 3 takes
    // 30 rice.
    const SMerchantCase cases[] = {
        {"arms: 9,950 armed takes one hundred", EMerchantKind::BuyArms,
         [](SCountryData&, SGeneralData& g) { g.armedSoldiers = 9950; }, 0, 1},
        {"arms: the purse bounds the hundreds", EMerchantKind::BuyArms,
         [](SCountryData& c, SGeneralData& g) { g.armedSoldiers = 0; c.gold = 30; }, 0, 30},
        {"arms: at least one even for a full unit", EMerchantKind::BuyArms,
         [](SCountryData&, SGeneralData& g) { g.armedSoldiers = 10000; }, 0, 1},
        {"arms: everybody fully armed", EMerchantKind::BuyArms,
         [](SCountryData& c, SGeneralData&) {
             // The refusal needs every unit to be full. The row before fills just the governor's,
             // and the trade still opens.
             for (SGeneralData* g = c.governor; g != nullptr; g = g->next)
                 g->armedSoldiers = 10000;
         },
         3024, 1},
        {"arms: no gold", EMerchantKind::BuyArms, [](SCountryData& c, SGeneralData&) { c.gold = 0; }, 3013, 1},
        {"horses: 250 gold and 98 horses", EMerchantKind::BuyHorses,
         [](SCountryData& c, SGeneralData&) { c.gold = 250; c.horses = 98; }, 0, 2},
        {"horses: the stable is full", EMerchantKind::BuyHorses, [](SCountryData& c, SGeneralData&) { c.horses = 100; },
         3021, 0},
        {"horses: gold below 100", EMerchantKind::BuyHorses,
         [](SCountryData& c, SGeneralData&) { c.gold = 99; c.horses = 0; }, 3013, 0},
        {"buy rice: gold times price", EMerchantKind::BuyRice,
         [](SCountryData& c, SGeneralData&) { c.gold = 1000; c.ricePrice = 3; c.rice = 0; }, 0, 3000},
        {"buy rice: the store's room", EMerchantKind::BuyRice,
         [](SCountryData& c, SGeneralData&) { c.gold = 30000; c.ricePrice = 255; c.rice = 2999000; }, 0, 1000},
        {"buy rice: the store is full", EMerchantKind::BuyRice,
         [](SCountryData& c, SGeneralData&) { c.rice = 3000000; }, 3020, 0},
        {"buy rice: 30 gold at price 3 buys less than 100", EMerchantKind::BuyRice,
         [](SCountryData& c, SGeneralData&) { c.gold = 30; c.ricePrice = 3; }, 3013, 90},
        {"sell rice: 29,990 gold at price 3", EMerchantKind::SellRice,
         [](SCountryData& c, SGeneralData&) { c.gold = 29990; c.ricePrice = 3; c.rice = 100000; }, 0, 30},
        {"sell rice: the store bounds it", EMerchantKind::SellRice,
         [](SCountryData& c, SGeneralData&) { c.gold = 0; c.ricePrice = 3; c.rice = 50; }, 0, 50},
        {"sell rice: a full purse", EMerchantKind::SellRice,
         [](SCountryData& c, SGeneralData&) { c.gold = 30000; c.rice = 100000; }, 3018, 0},
        {"sell rice: less rice than the price", EMerchantKind::SellRice,
         [](SCountryData& c, SGeneralData&) { c.ricePrice = 25; c.rice = 24; }, 3018, 24},
        {"sell rice: negative rice", EMerchantKind::SellRice, [](SCountryData& c, SGeneralData&) { c.rice = -5; },
         3018, 0},
        // A scenario's price of 0 would sell rice for nothing and divide by zero.
        {"sell rice: price 0", EMerchantKind::SellRice,
         [](SCountryData& c, SGeneralData&) { c.ricePrice = 0; c.rice = 1000; c.gold = 100; }, 3018, 0},
    };
    for (const SMerchantCase& c : cases) {
        auto game = infotest::MakeDemoGame();
        ASSERT_NE(game, nullptr);
        SCountryData& home = *game->Country(0);
        // The merchant is present before the setup runs, so his absence cannot hide the refusal
        // under test.
        home.trade |= COUNTRY_TRADE_MERCHANT_VISITS;
        SGeneralData& general = *home.governor;
        c.setUp(home, general);
        const SRefusal refusal = commands::MerchantRefusal(*game, c.kind);
        // Code 0 stands for an open trade; any other code must come back as a coded refusal with
        // that very id.
        if (c.refusalCode == 0) {
            EXPECT_FALSE(refusal.Refused()) << c.name;
        } else {
            EXPECT_EQ(refusal.kind, SRefusal::EKind::Coded) << c.name;
            EXPECT_EQ(refusal.id, c.refusalCode) << c.name;
        }
        // The bound is checked for refused trades too, since the two answers are separate: 30 gold
        // at price 3 gives a bound of 90 and is still refused.
        EXPECT_EQ(Maximum(c.kind, home, general), c.maximum) << c.name;
    }
}

TEST(MerchantLimits, CommonRefusalsComeFirst) {
    auto game = infotest::MakeDemoGame();
    ASSERT_NE(game, nullptr);
    SCountryData& home = *game->Country(0);
    for (EMerchantKind kind : {EMerchantKind::BuyArms, EMerchantKind::BuyHorses, EMerchantKind::BuyRice,
                               EMerchantKind::SellRice}) {
        // With no trade bits set, the missing merchant must be reported whichever trade is asked
        // for.
        home.trade = 0;
        EXPECT_EQ(commands::MerchantRefusal(*game, kind).id, commands::kRefuseNoMerchant);
        // A merchant who stays opens the trades as one who visits does, so the next refusal can
        // come only from the generals.
        home.trade = COUNTRY_TRADE_MERCHANT_STAYS;
        // Every general in the list is marked, because a single free one would be enough to trade.
        for (SGeneralData* g = home.governor; g != nullptr; g = g->next)
            g->flags |= GENERAL_FLAG_ACTED;
        EXPECT_EQ(commands::MerchantRefusal(*game, kind).id, commands::kRefuseNoAvailableGeneral);
        // The marks are cleared again so that the next kind meets the missing merchant with its
        // generals free. The complement is an int, hence the cast back to the width of the flags.
        for (SGeneralData* g = home.governor; g != nullptr; g = g->next)
            g->flags &= static_cast<uint8_t>(~GENERAL_FLAG_ACTED);
    }
}

TEST(MerchantLimits, RiceSaleGoldIsAnIntegerDivisionAndZeroAtPriceZero) {
    // 5 / 3 is cut down to 1, and the 2 rice left over bring nothing.
    EXPECT_EQ(commands::RiceSaleGold(5, 3), 1u);
    EXPECT_EQ(commands::RiceSaleGold(30, 3), 10u);
    // Price 0 must return 0 instead of dividing, and negative rice must not wrap round to a huge
    // unsigned amount.
    EXPECT_EQ(commands::RiceSaleGold(1000, 0), 0u);
    EXPECT_EQ(commands::RiceSaleGold(-4, 3), 0u);
}

}  // namespace
