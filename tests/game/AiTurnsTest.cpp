/*
 * Tests what a computer ruler does with his month, both as lord of a country and as a wanderer
 * without one. The entries of a country turn are first tried singly, with rows that each upset one
 * condition, and then RunAiCountryTurn is run as a whole. The second fixture builds on the first
 * and hands the current turn to a wandering party next to our country. Many tests call SetUp again
 * inside their loops to get the same campaign back before the next case.
 */
#include "ListConsistency.h"
#include "SyntheticCampaign.h"

#include "game/AiTurns.h"
#include "game/CRecordingPresenter.h"
#include "game/EnvoyMission.h"
#include "game/GameDataOps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace kvtest;

// Influence 0 (computer) rules country 0 with its ruler and two officers; the country is the current one.
class AiTurnsTest : public ::testing::Test {
protected:
    // Also called in the middle of tests. It assigns ruler, a, b and ours anew, so copies of these
    // pointers must not be carried from one case to the next.
    void SetUp() override {
        InitEmptyCampaign(game);
        game.SetPorts({.presenter = &presenter});
        ruler = NewGeneral(game, 0);
        ours = NewInfluence(game, 0, ruler, Here());
        a = AddServing(game, 1, ours, Here());
        b = AddServing(game, 2, ours, Here());
        game.options.level = 1;
        game.turn.currentInfluence = ours;
        game.turn.currentRuler = ruler;
        game.turn.currentCountry = Here();
        SCountryData* c = Here();
        // Gold and rice are plentiful and no merchant is present, so a row in the tests below has
        // to change just the condition it is about.
        c->gold = 5000;
        c->rice = 200000;
        c->population = 10000;
        c->landValue = 50;
        c->floodControl = 50;
        c->peopleLoyalty = 60;
        c->ricePrice = 50;
        c->horses = 0;
        game.SeedRulesRandom(3);
        turn.next = a;
        AdvanceAiActor(game, turn);
    }
    SCountryData* Here() { return game.Country(0); }

    CRunningGame game;
    CRecordingPresenter presenter;
    SInfluenceData* ours = nullptr;
    SGeneralData* ruler = nullptr;
    SGeneralData* a = nullptr;
    SGeneralData* b = nullptr;
    SAiTurn turn;
};

TEST_F(AiTurnsTest, PoolIsHandedOutSixtyPercentFirstThenTenPointsMore) {
    struct Case {
        uint32_t hundreds;
        std::vector<uint16_t> soldiers;
    };
    // Pools are in hundreds and go down the list in the order ruler, a, b. For 100 the shares are
    // 60, then 70 % of 40 = 28, then the last 12. For 1 both 60 % and 70 % round down to 0, so b
    // gets the single hundred.
    const Case cases[] = {
        {100, {6000, 2800, 1200}},        // 60 of 100, 70 % of 40, the last 12
        {1000, {10000, 10000, 10000}},    // never more than 10,000 to one general; the rest is lost
        {1, {0, 0, 100}},                 // shares below one hundred pass the pool on
    };
    for (const Case& k : cases) {
        // There is no reset between cases: the pool replaces what a general held, as the last case
        // shows by taking the ruler from 10,000 to 0.
        HandOutTroopPool(Here(), k.hundreds, 40);
        EXPECT_EQ((std::vector<uint16_t>{ruler->soldiers, a->soldiers, b->soldiers}), k.soldiers) << k.hundreds;
        EXPECT_EQ(b->training, 40);
    }
}

TEST_F(AiTurnsTest, ReorganisationPoolsEverySoldierPlusOneHundredEach) {
    ruler->soldiers = 1000;
    a->soldiers = 0;
    b->soldiers = 2000;
    turn.poolFilled = true;  // as after a conscription of nothing
    AiReorganizeTroops(game, turn);
    // 1000 + 0 + 2000 soldiers plus 100 for each of the three generals. The sum is compared, so
    // the test does not depend on how they are shared out.
    EXPECT_EQ(ruler->soldiers + a->soldiers + b->soldiers, 3300);
    EXPECT_EQ(CheckListConsistency(game), "");
    EXPECT_EQ(Here()->governor, ruler);
}

// Each entry's conditions: the country set up as the row says, then whether the entry acted.
TEST_F(AiTurnsTest, EntryConditions) {
    using Entry = bool (*)(CRunningGame&, SAiTurn&);
    struct Case {
        const char* name;
        Entry entry;
        std::function<void(SCountryData*)> setUp;
        // Picks the number that the entry would change. The verdict rests on this number, and the
        // entry's return value is ignored.
        std::function<uint32_t(SCountryData*)> measure;
        bool acts;
    };
    auto merchant = [](SCountryData* c) { c->trade |= COUNTRY_TRADE_MERCHANT_VISITS; };
    auto gold = [](SCountryData* c) { return uint32_t{c->gold}; };
    auto horses = [](SCountryData* c) { return uint32_t{c->horses}; };
    // Weapons go to the generals and not into a store of the country, so all three are added up.
    auto armed = [this](SCountryData*) { return uint32_t{a->armedSoldiers} + b->armedSoldiers + ruler->armedSoldiers; };
    auto loyalty = [](SCountryData* c) { return uint32_t{c->peopleLoyalty}; };
    auto land = [](SCountryData* c) { return uint32_t{c->landValue}; };
    auto flood = [](SCountryData* c) { return uint32_t{c->floodControl}; };
    auto nothing = [](SCountryData*) {};
    // Every general starts with 1000 soldiers. In the third row that makes 5000 + 1000 + 1000 =
    // 7000 against 20,000 / 5 = 4000, so no rice is sold, while the first row has 3000 against
    // 40,000.
    const Case cases[] = {
        {"sell rice with a merchant", AiSellRice, merchant, gold, true},
        {"sell rice without a merchant", AiSellRice, nothing, gold, false},
        {"sell rice with soldiers beyond rice / 5", AiSellRice,
         [&](SCountryData* c) { merchant(c); c->rice = 20000; a->soldiers = 5000; }, gold, false},
        {"weapons with a merchant", AiBuyWeapons, merchant, armed, true},
        {"weapons without a merchant", AiBuyWeapons, nothing, armed, false},
        {"weapons with unhappy people", AiBuyWeapons, [&](SCountryData* c) { merchant(c); c->peopleLoyalty = 49; },
         armed, false},
        {"weapons under 400 gold", AiBuyWeapons, [&](SCountryData* c) { merchant(c); c->gold = 399; }, armed, false},
        {"horses without a merchant", AiBuyHorses, [](SCountryData* c) { c->landValue = 90; }, horses, false},
        {"horses on poor land", AiBuyHorses, merchant, horses, false},
        {"charity with rice to spare", AiGiveCharity, nothing, loyalty, true},
        {"charity with loyal people", AiGiveCharity, [](SCountryData* c) { c->peopleLoyalty = 100; }, loyalty, false},
        {"charity short of rice", AiGiveCharity, [](SCountryData* c) { c->rice = 150 * 20; }, loyalty, false},
        {"develop land worth more than the gold", AiDevelopLand, [](SCountryData* c) { c->gold = 50; }, land, false},
        {"develop fully developed land", AiDevelopLand, [](SCountryData* c) { c->landValue = 100; }, land, false},
        {"flood control at its best", AiFloodControl, [](SCountryData* c) { c->floodControl = 100; }, flood, false},
    };
    for (const Case& k : cases) {
        SetUp();
        // Must come after SetUp, which replaces the generals, and before the row's own setUp, or
        // the 5000 soldiers of one row would be overwritten. With nobody armed there is room for a
        // purchase of weapons.
        for (SGeneralData* g : {ruler, a, b}) {
            g->soldiers = 1000;
            g->armedSoldiers = 0;
        }
        k.setUp(Here());
        const uint32_t before = k.measure(Here());
        k.entry(game, turn);
        EXPECT_EQ(k.measure(Here()) != before, k.acts) << k.name;
    }
}

TEST_F(AiTurnsTest, HorsesNeedTheFailedRollAndGoodLand) {
    // The purchase is refused by a roll of horses / 3 + 60: over many tries some buy and some do not.
    int bought = 0;
    for (int i = 0; i < 40; ++i) {
        SetUp();
        // A different seed for each try; with the same one all forty would end alike.
        game.SeedRulesRandom(100 + i);
        Here()->trade |= COUNTRY_TRADE_MERCHANT_VISITS;
        Here()->landValue = 90;
        AiBuyHorses(game, turn);
        if (Here()->horses > 0) {
            ++bought;
            // A horse costs 100 gold, so the 10 horses leave 4000.
            EXPECT_EQ(Here()->gold, 5000 - 100 * Here()->horses);
            EXPECT_EQ(Here()->horses, 10);  // sqrt(5000 / 50)
        }
    }
    // Both limits are needed: no purchase at all would mean that the conditions never hold, and
    // forty that the roll has no effect.
    EXPECT_GT(bought, 0);
    EXPECT_LT(bought, 40);
}

TEST_F(AiTurnsTest, TurnEndsWithTheCountryDoneAndTheListsWhole) {
    for (bool alone : {false, true}) {
        SetUp();
        if (alone) {
            for (SGeneralData* g : {a, b}) {
                // Taken out of the country's list first, so that no buried general stays linked in
                // it.
                DetachGeneralFromCountry(game, Here(), g);
                BuryGeneral(g);
            }
        }
        const uint32_t before = Here()->gold + uint32_t(Here()->landValue) + Here()->floodControl;
        // Cleared so that a mark found afterwards must come from this turn.
        ruler->flags &= static_cast<uint8_t>(~GENERAL_FLAG_ACTED);
        RunAiCountryTurn(game);
        EXPECT_TRUE(IsCountryTurnDone(Here()));
        EXPECT_EQ(game.actingGeneral, nullptr);
        EXPECT_EQ(CheckListConsistency(game), "");
        // A governor alone still acts.
        if (alone) {
            // Either sign will do: the mark on the ruler, or a change in the sum of gold, land
            // value and flood control.
            EXPECT_TRUE(HasGeneralActed(ruler) ||
                        Here()->gold + uint32_t(Here()->landValue) + Here()->floodControl != before);
        }
    }
}

}  // namespace

namespace {

// Influence 1 wanders with two followers in ownerless country 5, next to country 0 of influence 0.
class WanderingRulerTest : public AiTurnsTest {
protected:
    void SetUp() override {
        // Has to run first, because it empties the campaign to which the party is then added.
        AiTurnsTest::SetUp();
        wanderer = NewGeneral(game, 10);
        wanderers = NewInfluence(game, 1, wanderer, nullptr);
        SGeneralData* f1 = NewGeneral(game, 11);
        SGeneralData* f2 = NewGeneral(game, 12);
        // The followers belong to no country, so they are tied to their ruler by hand through
        // influence and next instead of AddServing.
        f1->influence = f2->influence = 1;
        wanderer->next = f1;
        f1->next = f2;
        wanderers->location = 5;
        // Linked in both directions, so that either country finds the other among its neighbours.
        game.Country(5)->neighbours[0] = 0;
        game.Country(0)->neighbours[0] = 5;
        a->soldiers = 10000;  // a strong neighbour: 300 hundreds and more
        b->soldiers = 10000;
        ruler->soldiers = 10000;
        // Replaces the current influence, ruler and country that the base fixture has set to our
        // own.
        game.turn.currentInfluence = wanderers;
        game.turn.currentRuler = wanderer;
        game.turn.currentCountry = game.Country(5);
    }
    SGeneralData* wanderer = nullptr;
    SInfluenceData* wanderers = nullptr;
};

TEST_F(WanderingRulerTest, SettlesWhenStrongEnough) {
    struct Case {
        uint16_t rulerSoldiers;
        uint32_t rice;
        bool settles;
    };
    // The first two rows sit on either side of the rice limit, 10,000 against 9999. The third has
    // rice enough, so there the ruler's strength decides.
    const Case cases[] = {
        {10000, 10000, true},   // a full army settles whatever the neighbours hold
        {10000, 9999, false},   // too little rice carried
        {5000, 50000, false},   // weaker than the strongest neighbour
    };
    for (const Case& k : cases) {
        SetUp();
        wanderer->soldiers = k.rulerSoldiers;
        wanderers->influenceDword = k.rice;
        wanderers->influenceWord2 = 700;
        SCountryData* place = game.Country(5);
        // Noted before the turn, since the country may have stores of its own to which the party's
        // are added.
        const uint16_t gold = place->gold;
        const int32_t rice = place->rice;
        RunWanderingInfluenceTurn(game);
        EXPECT_EQ(place->owner == 1, k.settles) << k.rulerSoldiers << " " << k.rice;
        if (k.settles) {
            EXPECT_EQ(place->governor, wanderer);
            EXPECT_EQ(wanderers->firstCountry, place);
            // The location matters only while the party wanders; once settled, firstCountry leads
            // to its land.
            EXPECT_EQ(wanderers->location, NO_COUNTRY);
            EXPECT_EQ(place->gold, gold + 700);
            EXPECT_EQ(place->rice, rice + 10000);
            EXPECT_EQ(wanderers->influenceDword, 0u);
            // The ruler as governor and his two followers, so the whole party has settled with
            // him.
            EXPECT_EQ(CountGeneralsInList(place->governor), 3);
        } else {
            EXPECT_EQ(place->governor, nullptr);
            // the party moves on to a neighbour of the ownerless country
            EXPECT_NE(std::find(std::begin(place->neighbours), std::end(place->neighbours), wanderers->location),
                      std::end(place->neighbours));
        }
        EXPECT_EQ(CheckListConsistency(game), "");
    }
}

TEST_F(WanderingRulerTest, MarchesAcrossTheGridTowardAnOwnerlessCountry) {
    // Every country is owned but 35, ten grid steps from country 0.
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        // Ownership is all this test needs, so no governors are installed.
        if (i != 35 && game.Country(i)->owner == NO_INFLUENCE)
            game.Country(i)->owner = 0;
    }
    wanderers->location = 0;
    uint8_t grid[COUNTRY_GRID_CELLS];
    // Measured from the goal, so that one grid gives the steps left from any country; the lambda
    // below finds a country's cell by row and column.
    ComputeCountryDistances(nullptr, game.Country(35), false, grid);
    auto distance = [&](uint8_t c) {
        return grid[game.Country(c)->gridRow * COUNTRY_GRID_COLUMNS + game.Country(c)->gridColumn];
    };
    for (int month = 0; month < 10; ++month) {
        const uint8_t before = wanderers->location;
        RunWanderingInfluenceTurn(game);
        // Each month must bring the party exactly one step closer, so a detour or a month of rest
        // fails at once, and ten months cover the ten steps.
        EXPECT_EQ(distance(wanderers->location) + 1, distance(before)) << "month " << month;
    }
    EXPECT_EQ(wanderers->location, 35);

    // With no ownerless country left the party stays.
    game.Country(35)->owner = 0;
    RunWanderingInfluenceTurn(game);
    EXPECT_EQ(wanderers->location, 35);
}

}  // namespace
