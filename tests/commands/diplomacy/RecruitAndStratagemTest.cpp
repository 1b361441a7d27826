// Recruitment by its ways, the search, the sleepers and the two tigers, with the strategist's answer and the
// ride scripted.
#include "commands/diplomacy/EnvoyWorld.h"
#include "commands/diplomacy/StratagemCommands.h"
#include "commands/envoy/RecruitCommands.h"
#include "game/RuleFormulas.h"

#include <gtest/gtest.h>

namespace {

using commands::EEnvoyOutcome;
using commands::EPlantResult;
using envoytest::EnvoyWorld;
using Pieces = std::vector<std::string>;

constexpr uint8_t kForeign = 10;  // Lodmark, influence 1's

// A general of the home country turned into a free general there.
SGeneralData* MakeFreeHere(EnvoyWorld& w, uint32_t number) {
    // Detaching comes before adding, so that he is never in the country's serving list and its
    // free list at once. Callers pick general 3, because general 2 is the world's Officer and may
    // be needed as envoy.
    SGeneralData* g = w.game->General(number);
    DetachGeneralFromCountry(*w.game, &w.Home(), g);
    AddFreeGeneral(*w.game, &w.Home(), g);
    return g;
}

TEST(Recruit, ALetterToAFreeGeneralHereCostsNothingAndNoEnvoyRides) {
    // Both outcomes are accepted here: each seed's expected result is worked out first, and the
    // checks below follow it either way.
    for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        EnvoyWorld w;
        ASSERT_TRUE(w.Ready());
        w.game->SeedRulesRandom(seed);
        SGeneralData* free = MakeFreeHere(w, 3);
        const uint16_t gold = w.Home().gold;
        const uint8_t horses = w.Home().horses;
        // A free general in the home country is judged by the persuasion formula, not by the
        // recruit formula used for generals abroad. The roll is predicted before the run, while
        // the generator still stands where the command will find it.
        const bool expected =
            w.ExpectedRoll([&] { return CalcPersuadeFreeChance(*w.game, free, w.Ruler(), BRIBE_LETTER); });
        const auto r = commands::RunRecruitMission(*w.game, &w.Home(), free, BRIBE_LETTER, w.Ruler(), w.ports);
        EXPECT_TRUE(w.sent.empty());
        EXPECT_EQ(r.success, expected);
        EXPECT_EQ(w.Home().gold, gold);
        EXPECT_EQ(w.Home().horses, horses);
        // Success moves him into the country's service; after a failure he must not be serving, so
        // one comparison with the expected roll covers both.
        EXPECT_EQ(IsGeneralServingIn(free, &w.Home()), expected) << "seed " << seed;
        const std::string name = "name:" + EnvoyWorld::NameOf(free);
        EXPECT_EQ(r.report.pieces, (expected ? Pieces{"668", name, "669"} : Pieces{name, "671"}));
        EXPECT_TRUE(HasGeneralActed(w.Ruler()));
    }
}

TEST(Recruit, GoldAndHorsesComeBackWhenTheEnvoyDoesNotGetThrough) {
    // Refunds depend on how the ride ended and not on whether the target was won over. A
    // turned-back or escaped envoy brings the price home, a killed one loses it, and a letter has
    // no price to bring back.
    struct SCase {
        const char* name;
        uint8_t way;
        uint8_t result;
        bool refunded;
    } const cases[] = {
        {"gold delivered", BRIBE_GOLD, ENVOY_PASSED, false},
        {"gold turned back", BRIBE_GOLD, ENVOY_TURNED_BACK, true},
        {"gold, the envoy escaped", BRIBE_GOLD, ENVOY_ESCAPED, true},
        {"gold, the envoy killed", BRIBE_GOLD, ENVOY_KILLED, false},
        {"horse delivered", BRIBE_HORSE, ENVOY_PASSED, false},
        {"horse turned back", BRIBE_HORSE, ENVOY_TURNED_BACK, true},
        {"letter turned back", BRIBE_LETTER, ENVOY_TURNED_BACK, false},
    };
    for (const SCase& c : cases) {
        EnvoyWorld w;
        ASSERT_TRUE(w.Ready());
        // Exactly the gold one approach costs.
        w.Home().gold = 100;
        // With 100 gold and one horse, a payment empties the stock exactly: each check below reads
        // 0 when paid and the full amount when refunded or never charged.
        w.Home().horses = 1;
        w.result = c.result;
        SCountryData* source = w.game->Country(kForeign);
        // Prefers the general listed after the governor and falls back to the governor when he
        // stands alone, so the target is never null as long as the country has a governor.
        SGeneralData* target = source->governor->next != nullptr ? source->governor->next : source->governor;
        const bool expected = w.ExpectedRoll([&] { return CalcRecruitChance(*w.game, target, w.Officer(), c.way); });
        const auto r = commands::RunRecruitMission(*w.game, source, target, c.way, w.Officer(), w.ports);
        ASSERT_EQ(w.sent.size(), 1u) << c.name;
        EXPECT_EQ(w.sent[0].kind, ENVOY_RECRUIT) << c.name;
        EXPECT_EQ(w.sent[0].target, source) << c.name;
        EXPECT_EQ(w.sent[0].bribe, c.way) << c.name;
        EXPECT_EQ(w.sent[0].answer, expected ? 0 : 1) << c.name;
        // Only the gold approach puts gold on the mission; with a horse or a letter the amount
        // stays 0 and the bribe kind alone tells what is carried.
        EXPECT_EQ(w.sent[0].gold, c.way == BRIBE_GOLD ? 100 : 0) << c.name;
        // The price counts as paid only if it was not refunded. Gold with a killed envoy leaves 0
        // at home, gold with an escaped one leaves 100, and the horse follows the same rule.
        const bool paysGold = c.way == BRIBE_GOLD && !c.refunded;
        const bool paysHorse = c.way == BRIBE_HORSE && !c.refunded;
        EXPECT_EQ(w.Home().gold, paysGold ? 0 : 100) << c.name;
        EXPECT_EQ(w.Home().horses, paysHorse ? 0 : 1) << c.name;
        EXPECT_EQ(r.outcome, EEnvoyOutcome::Reported) << c.name;
        EXPECT_TRUE(HasGeneralActed(w.Officer())) << c.name;
    }
}

TEST(Recruit, NoToTheStrategistCostsTheEnvoyHisMonthOnly) {
    EnvoyWorld w;
    ASSERT_TRUE(w.Ready());
    w.question.answer = false;
    const uint16_t gold = w.Home().gold;
    SCountryData* source = w.game->Country(kForeign);
    const auto r = commands::RunRecruitMission(*w.game, source, source->governor, BRIBE_GOLD, w.Officer(), w.ports);
    EXPECT_EQ(r.outcome, EEnvoyOutcome::Declined);
    EXPECT_TRUE(w.sent.empty());
    // The gold must not be taken before the strategist is heard, or a No would have to give it
    // back.
    EXPECT_EQ(w.Home().gold, gold);
    EXPECT_TRUE(HasGeneralActed(w.Officer()));
    EXPECT_FALSE(w.game->modified);
}

TEST(Search, ACountryThatHidesNobodyIsSearchedInVain) {
    for (const bool byRuler : {true, false}) {
        EnvoyWorld w;
        ASSERT_TRUE(w.Ready());
        // Each removal changes the head of the list, so the head is read again every time round
        // until no hidden general is left.
        while (w.Home().hiddenGenerals != nullptr)
            RemoveHiddenGeneral(&w.Home(), w.Home().hiddenGenerals);
        SGeneralData* searcher = byRuler ? w.Ruler() : w.Officer();
        const auto r = commands::RunSearchBy(*w.game, searcher, w.ports);
        EXPECT_FALSE(r.found);
        // With nobody to find, the line depends on the searcher alone: 693 for the ruler, 694 for
        // an officer. He has still used up his month.
        EXPECT_EQ(r.report.pieces, Pieces{byRuler ? "693" : "694"});
        EXPECT_TRUE(w.presenter.Has("se:10"));
        EXPECT_TRUE(HasGeneralActed(searcher));
    }
}

TEST(Search, AFoundTalentBecomesAFreeGeneralHere) {
    bool sawFound = false;
    // Tries seeds 1 to 59 and stops at the first find. A seed that finds nobody still checks that
    // the command agrees with the predicted roll.
    for (uint32_t seed = 1; seed < 60 && !sawFound; ++seed) {
        EnvoyWorld w;
        ASSERT_TRUE(w.Ready());
        w.game->SeedRulesRandom(seed);
        SGeneralData* hidden = w.game->General(3);
        // He leaves the serving list before he is hidden, so the search has a known general to
        // turn up and he stands in one list only.
        DetachGeneralFromCountry(*w.game, &w.Home(), hidden);
        HideGeneral(*w.game, &w.Home(), hidden);
        const bool expected = w.ExpectedRoll([&] { return CalcSearchChance(*w.game, &w.Home(), w.Officer()); });
        const auto r = commands::RunSearchBy(*w.game, w.Officer(), w.ports);
        EXPECT_EQ(r.found, expected);
        if (!expected)
            continue;
        sawFound = true;
        EXPECT_EQ(r.hidden, hidden);
        EXPECT_TRUE(IsGeneralInList(w.Home().freeGenerals, hidden));
        EXPECT_FALSE(IsGeneralInList(w.Home().hiddenGenerals, hidden));
        EXPECT_EQ(r.report.pieces, (Pieces{"name:" + EnvoyWorld::NameOf(hidden), "692"}));
    }
    // Without this the test could pass with every seed failing, and the checks on a found general
    // would never have run.
    EXPECT_TRUE(sawFound);
}

TEST(Search, NoToTheStrategistCostsNothing) {
    EnvoyWorld w;
    ASSERT_TRUE(w.Ready());
    w.question.answer = false;
    const auto r = commands::RunSearchBy(*w.game, w.Officer(), w.ports);
    EXPECT_EQ(r.outcome, EEnvoyOutcome::Declined);
    // Unlike an envoy flow, a declined search leaves the searcher free to act, so the mark must
    // not be set before the question.
    EXPECT_FALSE(HasGeneralActed(w.Officer()));
}

TEST(Sleepers, APlantedGeneralServesUsInSecretAndComesBackWithHisYears) {
    EnvoyWorld w;
    ASSERT_TRUE(w.Ready());
    SGeneralData* g = w.Officer();
    // Loyalty 100 and 7 years are set by hand so that their return can be told from the values
    // written while he is away.
    g->loyalty = 100;
    g->serviceYears = 7;
    SCountryData* target = w.game->Country(kForeign);
    ASSERT_EQ(commands::PlantSleeper(*w.game, g, target, [](const char*) { return true; }), EPlantResult::Planted);
    // The governor is the head of the list of serving generals, so searching from him asks whether
    // the general still serves at home.
    EXPECT_FALSE(IsGeneralInList(w.Home().governor, g));
    EXPECT_TRUE(IsGeneralInList(target->freeGenerals, g));
    EXPECT_NE(g->flags & GENERAL_FLAG_SLEEPER, 0);
    // While planted he belongs to no influence openly; sleeperFor alone ties him to influence 0,
    // and his years are kept apart in savedServiceYears.
    EXPECT_EQ(g->sleeperFor, 0);
    EXPECT_EQ(g->influence, NO_INFLUENCE);
    EXPECT_EQ(g->savedServiceYears, 7);
    // Changes both values while he is planted, so the checks after the withdrawal cannot pass on
    // leftovers: years must go from 0 back to 7 and loyalty from 40 back to 100.
    g->serviceYears = 0;
    g->loyalty = 40;
    commands::WithdrawSleeper(*w.game, g, target);
    EXPECT_TRUE(IsGeneralInList(w.Home().governor, g));
    EXPECT_FALSE(IsGeneralInList(target->freeGenerals, g));
    EXPECT_EQ(g->serviceYears, 7);
    EXPECT_EQ(g->loyalty, 100);
    EXPECT_EQ(g->influence, 0);
    EXPECT_EQ(g->flags & GENERAL_FLAG_SLEEPER, 0);
    EXPECT_TRUE(HasGeneralActed(g));
}

TEST(Sleepers, AnotherInfluencesSleeperDefectsInsteadAndNoChangesNothing) {
    EnvoyWorld w;
    ASSERT_TRUE(w.Ready());
    SGeneralData* g = w.Officer();
    SCountryData* target = w.game->Country(kForeign);
    // The callback stands in for the confirmation. A refusal must leave him in his list and the
    // game unmodified, which also lets the next call start from the same general.
    EXPECT_EQ(commands::PlantSleeper(*w.game, g, target, [](const char*) { return false; }), EPlantResult::Declined);
    EXPECT_TRUE(IsGeneralInList(w.Home().governor, g));
    EXPECT_FALSE(w.game->modified);
    g->flags |= GENERAL_FLAG_SLEEPER;
    // He now secretly serves influence 3, so confirming the order to plant him makes him defect:
    // he leaves the home list without becoming our sleeper.
    g->sleeperFor = 3;
    EXPECT_EQ(commands::PlantSleeper(*w.game, g, target, [](const char*) { return true; }), EPlantResult::Defected);
    EXPECT_FALSE(IsGeneralInList(w.Home().governor, g));
    EXPECT_NE(g->sleeperFor, 0);
    // The presenter is not cleared between the two calls, so this counts the notices of both
    // together.
    EXPECT_EQ(w.Events("notice:").size(), 2u);
}

TEST(TwoTigers, TheSecondReportIsOneOfEightByAnswerEnvoyAndTheFirstOutcome) {
    struct SCase {
        uint8_t first, second;
        bool secondIsRuler;
        const char* line;
    } const cases[] = {
        {0, 0, true, "765"}, {1, 0, true, "766"}, {0, 0, false, "767"}, {1, 0, false, "768"},
        {0, 1, true, "769"}, {1, 1, true, "770"}, {0, 1, false, "771"}, {1, 1, false, "772"},
    };
    for (const SCase& c : cases) {
        EnvoyWorld w;
        ASSERT_TRUE(w.Ready());
        // The ride takes these from the front, one per mission, so the first value answers
        // influence 1 and the second influence 2.
        w.answers = {c.first, c.second};
        SInfluenceData* a = w.game->Influence(1);
        SInfluenceData* b = w.game->Influence(2);
        // The two envoys must differ. When the ruler rides second the officer goes first;
        // otherwise the officer rides second and general 3 takes the first ride.
        SGeneralData* e1 = c.secondIsRuler ? w.Officer() : w.game->General(3);
        SGeneralData* e2 = c.secondIsRuler ? w.Ruler() : w.Officer();
        const auto r = commands::RunTwoTigersMissions(*w.game, a, b, e1, e2, w.ports);
        ASSERT_EQ(w.sent.size(), 2u) << c.line;
        EXPECT_EQ(w.sent[0].kind, ENVOY_TIGER);
        EXPECT_EQ(w.sent[0].target, a->firstCountry);
        // The missions mirror each other: each goes to one influence's first country and names the
        // other influence as the third party.
        EXPECT_EQ(w.sent[0].third, b);
        EXPECT_EQ(w.sent[1].target, b->firstCountry);
        EXPECT_EQ(w.sent[1].third, a);
        const std::string aName = "name:" + EnvoyWorld::NameOf(a->ruler);
        // The first report looks only at its own answer; it is the second one that also depends on
        // how the first mission went.
        EXPECT_EQ(r.first.pieces, (c.first == 0 ? Pieces{"668", aName, "761"} : Pieces{aName, "762", "764"})) << c.line;
        EXPECT_EQ(r.second.pieces, Pieces{c.line});
        // Both reports come through the messenger.
        EXPECT_EQ(w.Events("report:").size(), 2u) << c.line;
    }
}

TEST(TwoTigers, NoToTheStrategistCostsBothEnvoysTheirMonthAndTheSameEnvoyTwiceSendsNobody) {
    EnvoyWorld w;
    ASSERT_TRUE(w.Ready());
    w.question.answer = false;
    SGeneralData* e1 = w.Officer();
    SGeneralData* e2 = w.game->General(3);
    const auto declined = commands::RunTwoTigersMissions(*w.game, w.game->Influence(1), w.game->Influence(2), e1, e2, w.ports);
    EXPECT_TRUE(declined.declined);
    // One No covers both missions, so both envoys are marked although neither set out.
    EXPECT_TRUE(HasGeneralActed(e1) && HasGeneralActed(e2));
    EXPECT_TRUE(w.sent.empty());
    const auto same = commands::RunTwoTigersMissions(*w.game, w.game->Influence(1), w.game->Influence(2), e1, e1, w.ports);
    // Giving the same envoy twice is told apart from a declined plan: neither flag is set, so a
    // caller can see that nothing was started or refused.
    EXPECT_FALSE(same.ran || same.declined);
}

}  // namespace
