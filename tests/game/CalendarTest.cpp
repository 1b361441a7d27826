/*
 * Runs the calendar's rules on a campaign with one ruling influence: income, ageing, month and
 * year changes, seasons, disasters, loyalty and the turn order. The tests call a rule directly or
 * set month 11 and let the month change cross into the new year. What the player would see is read
 * back as text from the recording presenter, and the headless flow reports the end of a game by
 * throwing. Rules that draw random numbers are checked by ranges or by repeated runs.
 */
#include "ListConsistency.h"
#include "SyntheticCampaign.h"

#include "game/CHeadlessGameFlow.h"
#include "game/CRecordingPresenter.h"
#include "game/Calendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace kvtest;

// Influence 0 rules country 0 with its ruler; month 11 of year 200, level 1.
class CalendarTest : public ::testing::Test {
protected:
    // The campaign must be initialised first, since the later lines fill in its records. The ruler
    // is 31 in year 200, far below his lifespan of 90, so short tests do not lose him to old age.
    void SetUp() override {
        InitEmptyCampaign(game);
        game.SetPorts({.presenter = &presenter, .flow = &flow});
        ruler = NewGeneral(game, 0);
        ruler->birthYear = 170;
        ruler->lifespan = 90;
        ours = NewInfluence(game, 0, ruler, game.Country(0));
        game.options.level = 1;
        game.options.options = 0;
        // Country 0 is a real country, so an empty slot has to hold NO_COUNTRY; zeroed lists would
        // name country 0 as struck.
        std::fill(std::begin(game.options.disasterListA), std::end(game.options.disasterListA), NO_COUNTRY);
        std::fill(std::begin(game.options.disasterListB), std::end(game.options.disasterListB), NO_COUNTRY);
        game.calendar.month = 11;
        game.SeedRulesRandom(7);
    }

    // A missing event gives events.size(), which is larger than the index of a found one. A check
    // of order therefore also has to show that the last event was found.
    size_t IndexOfEvent(const std::string& prefix) const {
        for (size_t i = 0; i < presenter.events.size(); ++i)
            if (presenter.events[i].compare(0, prefix.size(), prefix) == 0)
                return i;
        return presenter.events.size();
    }

    CRunningGame game;
    CRecordingPresenter presenter;
    CHeadlessGameFlow flow;
    SGeneralData* ruler = nullptr;
    SInfluenceData* ours = nullptr;
};

TEST_F(CalendarTest, IncomeFormulas) {
    struct Case {
        uint8_t land, loyalty, flood, trust, bonus;
        uint16_t population;
        uint16_t gold;
        int32_t rice;
    };
    // gold = (land + 10) x (sqrt(pop) / 2 + 15) / 10 [x 125 %] x (loyalty / 2 + trust / 4 + 10) / 12;
    // rice = (land + flood / 2 + 15) x (sqrt(pop) / 2 + 5 x generals) / 10 x (governor's charm + loyalty + 5).
    const Case cases[] = {
        {50, 60, 40, 50, 0, 10000, 1690, 53705},
        {50, 60, 40, 50, 1, 10000, 2110, 53705},
        {0, 0, 0, 0, 0, 0, 12, 385},  // (10 x 15 / 10) x 10 / 12; (15 x 5 / 10) x (50 + 0 + 5)
        {100, 100, 100, 100, 1, 30000, 9831, 232655},
    };
    SCountryData* c = game.Country(0);
    for (const Case& k : cases) {
        c->landValue = k.land;
        c->peopleLoyalty = k.loyalty;
        c->floodControl = k.flood;
        c->population = k.population;
        ours->trust = k.trust;
        ours->influenceByte1 = k.bonus;
        // Divisions drop their remainder step by step. The first row gives 60 x 65 / 10 = 390,
        // then 390 x 52 / 12 = 1690; with the bonus 390 becomes 487, not 487.5, and 487 x 52 / 12
        // is 2110.
        EXPECT_EQ(CalcGoldIncome(game, c), k.gold) << int(k.land) << " " << k.population;
        // The first row gives 85 x 55 / 10 = 467 and 467 x (50 + 60 + 5) = 53705; the 5 in 55 is
        // the ruler as the one general, and 50 is his charm.
        EXPECT_EQ(CalcRiceHarvest(game, c), k.rice) << int(k.land) << " " << k.population;
    }
}

TEST_F(CalendarTest, AgeIsTakenWide) {
    struct Case {
        uint16_t year, birth;
        uint8_t lifespan;
        bool old;
    };
    const Case cases[] = {
        {200, 150, 51, true},   // age 51
        {200, 150, 52, false},
        {200, 250, 60, false},  // born after the current year: young, not a wrapped 207
        {400, 145, 80, true},   // age 256: old, not a wrapped 0
    };
    for (const Case& k : cases) {
        // The birth year counts as the first year of age, so 200 - 150 + 1 = 51, and reaching the
        // lifespan exactly is already old.
        game.calendar.year = k.year;
        ruler->birthYear = k.birth;
        ruler->lifespan = k.lifespan;
        EXPECT_EQ(IsPastLifespan(game, ruler), k.old) << k.year << " " << k.birth;
    }
}

TEST_F(CalendarTest, DoomedOfficerDiesAtTheNextYearChange) {
    SGeneralData* old = AddServing(game, 1, ours, game.Country(0));
    old->birthYear = 100;
    old->lifespan = 50;
    game.turn.humanFlags[0] = 1;
    int years = 0;
    // RunMonthChange leaves the calendar in month 0, so month 11 is set again to make each pass a
    // year change. He is past his lifespan from the start, but death depends on a draw, so the
    // loop allows up to 200 years.
    while (old->status != GENERAL_STATUS_DEAD && years++ < 200) {
        game.calendar.month = 11;
        RunMonthChange(game);
    }
    // Death takes two year changes: the first marks him dead and doomed while he stays in the
    // country's list, and the next one removes him and clears his record.
    ASSERT_EQ(old->flags & GENERAL_FLAG_DOOMED, GENERAL_FLAG_DOOMED);
    EXPECT_TRUE(IsGeneralServingIn(old, game.Country(0)));
    EXPECT_EQ(CheckListConsistency(game), "");
    game.calendar.month = 11;
    RunMonthChange(game);
    EXPECT_FALSE(IsGeneralServingIn(old, game.Country(0)));
    EXPECT_EQ(old->birthYear, 0);
    EXPECT_TRUE(presenter.Has("notice:"));
    EXPECT_EQ(CheckListConsistency(game), "");
}

TEST_F(CalendarTest, RiotMovesPeopleToANeighbourButNoneOutOfAnEmptyCountry) {
    SCountryData* c = game.Country(0);
    auto neighbourTotal = [&] {
        uint32_t total = 0;
        for (uint8_t n : c->neighbours)
            if (n != NO_COUNTRY)
                total += game.Country(n)->population;
        return total;
    };
    c->population = 0;
    uint32_t before = neighbourTotal();
    ApplyRiotEffect(game, c);
    // An empty country ends with 1 inhabitant, who is not taken from a neighbour.
    EXPECT_EQ(c->population, 1);
    EXPECT_EQ(neighbourTotal(), before);
    EXPECT_EQ((c->trade & COUNTRY_TRADE_SHIELD_MASK) >> 4, 3);

    c->population = 10000;
    before = neighbourTotal();
    ApplyRiotEffect(game, c);
    EXPECT_GE(c->population, 6001);
    EXPECT_LE(c->population, 8001);
    // People are moved, not lost: if 7001 remain, the neighbours together gain exactly 2999.
    EXPECT_EQ(neighbourTotal(), before + (10000 - c->population));
}

TEST_F(CalendarTest, StrongestInfluenceTakesItsTurnLastEvenAbove65535) {
    // Influence 1: 700 generals over seven countries, 699 of them with 10,000 soldiers: strength 76,900,
    // which a 16-bit sum would wrap to 11,364.
    SInfluenceData* big = NewInfluence(game, 1, NewGeneral(game, 100), game.Country(10));
    uint16_t number = 101;
    for (uint8_t country = 10; country < 17; ++country) {
        // The ruler already fills one of the first country's 100 places, so 99 + 6 x 100 = 699
        // officers are added. They use up numbers 101 to 799, just short of the next influence's
        // ruler at 800.
        for (int k = country == 10 ? 1 : 0; k < 100; ++k)
            AddServing(game, number++, big, game.Country(country))->soldiers = 10000;
    }
    // Influence 2: 199 generals, strength 21,790: weaker than the first, stronger than its wrapped value.
    SInfluenceData* middle = NewInfluence(game, 2, NewGeneral(game, 800), game.Country(30));
    for (uint16_t n = 801; n < GENERAL_COUNT; ++n)
        AddServing(game, n, middle, game.Country(30))->soldiers = 10000;
    BuildTurnOrder(game);
    // A general counts 10 and his 10,000 soldiers 100 more, so the sum is 699 x 110 + 10 = 76,900.
    // The stored strength stops at 65535; wrapped to 11,364, it would put this influence before
    // the middle one.
    EXPECT_EQ(big->strength, 65535);
    EXPECT_EQ(game.turn.turnOrder[0], ours);
    EXPECT_EQ(game.turn.turnOrder[1], middle);
    EXPECT_EQ(game.turn.turnOrder[2], big);
    EXPECT_EQ(game.turn.turnOrder[3], nullptr);
}

TEST_F(CalendarTest, DesertionCostsLoyaltyAndSoldiersBySeparateDraws) {
    SGeneralData* g = AddServing(game, 1, ours, game.Country(0));
    for (int i = 0; i < 50; ++i) {
        g->loyalty = 80;
        g->soldiers = 1000;
        // The argument is 9, and a draw of 0 to 4 is added to it. Loyalty thus falls by 9 to 13
        // points and soldiers by 9 to 13 percent, which is 90 to 130 of 1000.
        ApplyDesertion(game, game.Country(0), (200 - 10) / 20);
        EXPECT_GE(g->loyalty, 80 - 13);
        EXPECT_LE(g->loyalty, 80 - 9);
        EXPECT_GE(g->soldiers, 870);
        EXPECT_LE(g->soldiers, 910);
    }
    g->loyalty = 80;
    ApplyDesertion(game, game.Country(0), 1000);  // the loss is capped at 30 + rand(5)
    EXPECT_GE(g->loyalty, 80 - 34);
    g->soldiers = 1;
    g->training = 20;
    // Losing the last soldier also resets the training of the now empty unit from 20 to 100.
    ApplyDesertion(game, game.Country(0), 30);
    EXPECT_EQ(g->soldiers, 0);
    EXPECT_EQ(g->training, 100);
}

TEST_F(CalendarTest, NewYearRunsBeforeSpringAndTheFirstMonthOfANewGameGrowsNothing) {
    game.options.options = OPTION_SKIP_GROWTH;
    SCountryData* c = game.Country(0);
    const uint16_t population = c->population;
    const uint16_t gold = c->gold;
    RunMonthChange(game);
    EXPECT_EQ(game.calendar.month, 0);
    EXPECT_EQ(game.calendar.year, 201);
    EXPECT_EQ(c->population, population);
    EXPECT_EQ(c->gold, gold);
    // The month change uses up the option, so it holds back growth only once.
    EXPECT_EQ(game.options.options & OPTION_SKIP_GROWTH, 0);
    EXPECT_TRUE(presenter.Has("se:30"));
    // A later New Year grows the people: p + 3 sqrt(p) + rand(20) + 50.
    c->population = population;
    RunYearChange(game);
    // The 300 is 3 x sqrt(10,000), so this range depends on the population the fixture starts
    // with.
    EXPECT_GE(c->population, population + 300 + 50);
    EXPECT_LT(c->population, population + 300 + 70);
}

TEST_F(CalendarTest, YearLimitEndsTheGameAtTheFirstNewYear) {
    game.calendar.yearLimit = 201;
    // The throw leaves RunMonthChange at once, so the ending and the return to the title have to
    // be recorded before it.
    EXPECT_THROW(RunMonthChange(game), CHeadlessGameFlow::CGameEnded);
    EXPECT_TRUE(presenter.Has("ending:2:0:201"));
    EXPECT_EQ(flow.returnsToTitle, 1);
}

TEST_F(CalendarTest, AutumnSpreadsListAThenWinterSoundThenListB) {
    game.options.disasterListA[0] = 5;
    game.options.disasterListB[0] = 20;
    RunSeason(game, 2);
    const size_t a = IndexOfEvent("event:4:14:");
    const size_t winter = IndexOfEvent("se:33");
    const size_t b = IndexOfEvent("event:1:15:");
    EXPECT_LT(a, winter);
    EXPECT_LT(winter, b);
    EXPECT_LT(b, presenter.events.size());
    // The lists moved on to neighbours of the struck countries.
    const uint8_t spreadA = game.options.disasterListA[0];
    // Unused neighbour slots also hold NO_COUNTRY, so without this check an emptied list entry
    // would pass the search below.
    ASSERT_NE(spreadA, NO_COUNTRY);
    const auto& n = game.Country(5)->neighbours;
    EXPECT_NE(std::find(std::begin(n), std::end(n), spreadA), std::end(n));
}

TEST_F(CalendarTest, FloodEventNeedsRiverCountries) {
    // With no river country to strike, the event is dropped altogether, without even an
    // announcement.
    RunSeasonEventKind(game, 2);
    EXPECT_FALSE(presenter.Has("event:"));
    game.Country(7)->river = 1;
    game.Country(7)->floodControl = 0;
    game.Country(7)->landValue = 80;
    RunSeasonEventKind(game, 2);
    EXPECT_TRUE(presenter.Has("event:6:16:"));
    EXPECT_TRUE(presenter.Has("highlight:7:2"));
    EXPECT_LT(game.Country(7)->landValue, 80);
}

TEST_F(CalendarTest, DisasterEffectsStayInTheirRanges) {
    struct Case {
        int kind;
        uint8_t loyaltyLow, loyaltyHigh, landLow, landHigh;
    };
    // Country at loyalty 100, land value 100, flood control 0.
    const Case cases[] = {
        {0, 70, 90, 50, 70},
        {1, 50, 70, 100, 100},
        {2, 60, 67, 45, 50},
        {3, 90, 99, 60, 67},
    };
    SCountryData* c = game.Country(3);
    for (const Case& k : cases) {
        for (int i = 0; i < 20; ++i) {
            // The effects work on the current values, so every pass starts again from 100;
            // otherwise the losses would add up and leave the ranges.
            c->peopleLoyalty = 100;
            c->landValue = 100;
            c->floodControl = 0;
            c->ricePrice = 50;
            ApplyDisasterEffect(game, c, k.kind);
            EXPECT_GE(c->peopleLoyalty, k.loyaltyLow) << k.kind;
            EXPECT_LE(c->peopleLoyalty, k.loyaltyHigh) << k.kind;
            EXPECT_GE(c->landValue, k.landLow) << k.kind;
            EXPECT_LE(c->landValue, k.landHigh) << k.kind;
        }
    }
}

TEST_F(CalendarTest, MonthlyResetRollsMerchantsAndFreesGenerals) {
    SGeneralData* free = NewGeneral(game, 5);
    AddFreeGeneral(game, game.Country(0), free);
    free->flags |= GENERAL_FLAG_ACTED;
    free->busy = 0x21;
    game.Country(1)->trade |= COUNTRY_TRADE_MERCHANT_VISITS;  // unowned: always cleared
    ours->trust = 100;
    game.options.level = 1;  // chance 25 + 50 = 75 %
    int merchants = 0;
    for (int i = 0; i < 200; ++i) {
        ResetCountriesForMonth(game);
        merchants += (game.Country(0)->trade & COUNTRY_TRADE_MERCHANT_VISITS) != 0 ? 1 : 0;
        EXPECT_EQ(game.Country(1)->trade & COUNTRY_TRADE_MERCHANT_VISITS, 0);
    }
    // At 75 percent, 200 months bring about 150 visits. The bounds lie 30 to either side, nearly
    // five standard deviations, so a changed random sequence should still pass.
    EXPECT_GT(merchants, 120);
    EXPECT_LT(merchants, 180);
    EXPECT_EQ(free->flags & GENERAL_FLAG_ACTED, 0);
    EXPECT_EQ(free->busy, 0);
}

TEST_F(CalendarTest, JointFrontLastsIntoASecondMonthOnly) {
    ours->jointFrontPartner = 3;
    UpdateLoyaltyForMonth(game);
    EXPECT_EQ(ours->jointFrontPartner, 3);
    // The partner outlasts the first update and is dropped by the second, which also leaves the
    // started flag clear.
    UpdateLoyaltyForMonth(game);
    EXPECT_EQ(ours->jointFrontPartner, NO_INFLUENCE);
    EXPECT_EQ(ours->flags & INFLUENCE_FLAG_JOINT_FRONT_STARTED, 0);
}

TEST_F(CalendarTest, DisloyalOfficerLeavesForANeighbour) {
    SGeneralData* g = AddServing(game, 1, ours, game.Country(0));
    g->compatibility = 100;
    ruler->compatibility = 1;  // distance 99: the drift roll almost always strikes
    ours->trust = 0;           // base loss 12
    g->serviceYears = 0;
    g->loyalty = 1;
    // With loyalty at 1 one loss is enough, but the roll can miss, so up to 20 months are tried.
    // The loop stops once he has left, before another update can touch him.
    for (int i = 0; i < 20 && IsGeneralServingIn(g, game.Country(0)); ++i)
        UpdateLoyaltyForMonth(game);
    EXPECT_FALSE(IsGeneralServingIn(g, game.Country(0)));
    // He arrives in the neighbouring country as a free general and does not enter anyone's service
    // there.
    EXPECT_EQ(g->status, GENERAL_STATUS_FREE);
    const auto& n = game.Country(0)->neighbours;
    EXPECT_NE(std::find(std::begin(n), std::end(n), g->country), std::end(n));
    EXPECT_EQ(CheckListConsistency(game), "");
}

}  // namespace

namespace {

TEST_F(CalendarTest, PlagueOnABesiegedCountrySparesOnlyTheSoldiers) {
    // Kind 1 keeps the soldiers of a country under attack, but its generals are kept busy all the same.
    SCountryData* c = game.Country(0);
    c->attacker = 1;
    bool busied = false;
    // The drawn busy time can be 0, so several seeds are tried until one sets the low nibble.
    // Soldiers and busy are set afresh each time, and both keep-unchanged checks apply to every
    // seed tried.
    for (uint32_t seed = 1; seed <= 20 && !busied; ++seed) {
        game.lcg.SetSeed(seed);
        ruler->soldiers = 4000;
        ruler->busy = 0x20;
        ApplyDisasterEffect(game, c, 1);
        EXPECT_EQ(ruler->soldiers, 4000);
        EXPECT_EQ(ruler->busy >> 4, 2);  // the stratagem nibble stays
        busied = (ruler->busy & 0x0F) != 0;
    }
    EXPECT_TRUE(busied);
    c->attacker = NO_INFLUENCE;
    ruler->soldiers = 4000;
    // The counter-check: once the siege is lifted, the same kind of disaster does cost soldiers.
    ApplyDisasterEffect(game, c, 1);
    EXPECT_LT(ruler->soldiers, 4000);
}

TEST_F(CalendarTest, TheDateShowsTheSeasonPicture) {
    // Months count from 0 and each picture covers three of them, with the change at months 3, 6
    // and 9.
    const uint16_t expected[12] = {395, 395, 395, 394, 394, 394, 393, 393, 393, 396, 396, 396};
    for (uint8_t month = 0; month < 12; ++month)
        EXPECT_EQ(SeasonPicture(month), expected[month]) << int(month);
    game.calendar.month = 8;
    game.calendar.year = 201;
    ShowGameDate(game);
    // The recorded date carries the stored month 8 as it is, without adding 1 for display,
    // followed by that month's picture 393.
    EXPECT_TRUE(presenter.Has("date:201/8:393"));
}

}  // namespace
