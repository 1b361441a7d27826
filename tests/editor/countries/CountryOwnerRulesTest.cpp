// The country editor's owner and stationing rules on a small working copy: giving a country to another
// influence (free, head country, other country, an influence moving in), taking the owner away, and
// stationing serving and free generals, each with the questions asked and what a "no" keeps.
#include "data/CEditWorkingData.h"
#include "data/ScenarioEditing.h"
#include "editor/countries/CountryOwnerRules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kNone8 = 255;
constexpr uint16_t kNone16 = 0xFFFF;

class CScriptedQuestions : public ICountryQuestions {
public:
    bool Confirm(const std::string& text) override {
        asked.push_back(text);
        return answer;
    }
    bool answer = true;
    std::vector<std::string> asked;
};

// Influence A (0): ruler 10 governing country 0, strategist 11 in country 0, general 12 in country 1
// (governed by 13), general 14 in country 0. Influence B (1): ruler 20 governing country 2, general 21 in
// country 2, governor 22 of country 3. Influence C (2): ruler 30 and strategist 31, no country. Country 4
// is free; free general 40 lives there.
class CountryRules : public ::testing::Test {
protected:
    void SetUp() override {
        CEditWorkingData& data = GetEditWorkingData();
        data.Clear();
        for (uint16_t n = 0; n < GENERAL_COUNT; ++n) {
            SWorkingGeneral& g = data.Parts().generals[n];
            g.number = n;
            g.next = g.family = g.appearWith = kNone16;
            g.influence = g.country = kNone8;
            g.status = GENERAL_STATUS_FREE;
        }
        for (uint8_t n = 0; n < INFLUENCE_COUNT; ++n) {
            SWorkingInfluence& f = data.Parts().influences[n];
            f.number = n;
            f.colour = f.firstCountry = f.courtedAlly = f.mainEnemy = kNone8;
            f.ruler = f.strategist = kNone16;
        }
        for (uint8_t n = 0; n < COUNTRY_COUNT; ++n) {
            SWorkingCountry& c = data.Parts().countries[n];
            c.number = n;
            c.owner = kNone8;
            c.governor = kNone16;
            std::snprintf(c.name, sizeof(c.name), "C%d", static_cast<int>(n));
        }
        Influence(0, 10, 11, 0);
        Influence(1, 20, kNone16, 2);
        Influence(2, 30, 31, kNone8);
        Country(0, 0, 10);
        Country(1, 0, 13);
        Country(2, 1, 20);
        Country(3, 1, 22);
        General(10, 0, 0);
        General(11, 0, 0);
        General(12, 0, 1);
        General(13, 0, 1);
        General(14, 0, 0);
        General(20, 1, 2);
        General(21, 1, 2);
        General(22, 1, 3);
        General(30, 2, kNone8);
        General(31, 2, kNone8);
        General(40, kNone8, 4, GENERAL_STATUS_FREE);
    }

    static SWorkingGeneral& G(uint16_t n) { return GetEditWorkingData().Parts().generals[n]; }
    static SWorkingCountry& C(uint8_t n) { return GetEditWorkingData().Parts().countries[n]; }
    static SWorkingInfluence& F(uint8_t n) { return GetEditWorkingData().Parts().influences[n]; }

    static void Influence(uint8_t n, uint16_t ruler, uint16_t strategist, uint8_t head) {
        F(n).colour = n;
        F(n).ruler = ruler;
        F(n).strategist = strategist;
        F(n).firstCountry = head;
    }
    static void Country(uint8_t n, uint8_t owner, uint16_t governor) {
        C(n).owner = owner;
        C(n).governor = governor;
    }
    static void General(uint16_t n, uint8_t influence, uint8_t country, uint8_t status = GENERAL_STATUS_SERVING) {
        G(n).influence = influence;
        G(n).country = country;
        G(n).status = status;
        std::snprintf(G(n).name, sizeof(G(n).name), "G%d", static_cast<int>(n));
        G(n).birthYear = 1520;
    }

    // No country may name a deleted influence as its owner, or a governor of another influence.
    static void ExpectConsistent() {
        for (const SWorkingCountry& c : GetEditWorkingData().Parts().countries) {
            if (c.owner != kNone8) {
                EXPECT_TRUE(IsInfluenceActive(F(c.owner))) << "country " << int(c.number) << " owned by a deleted influence";
            }
            if (c.governor != kNone16) {
                EXPECT_EQ(G(c.governor).influence, c.owner) << "governor of country " << int(c.number);
                EXPECT_EQ(G(c.governor).country, c.number) << "governor of country " << int(c.number);
            }
        }
    }

    CScriptedQuestions questions;
};

}  // namespace

TEST_F(CountryRules, OwnerChangeTable) {
    struct SCase {
        const char* what;
        uint8_t country;
        uint8_t newOwner;
        bool answer;
        bool changed;
        size_t asked;
        uint8_t ownerAfter;
    };
    const SCase cases[] = {
        {"the same owner: nothing, no question", 0, 0, true, false, 0, 0},
        {"a free country: taken without a question", 4, 1, true, true, 0, 1},
        {"another influence's head country, no", 2, 0, false, false, 1, 1},
        {"another influence's head country, yes: merged", 2, 0, true, true, 1, 0},
        {"another country of an influence, no", 1, 1, false, false, 1, 0},
        {"another country of an influence, yes", 1, 1, true, true, 1, 1},
    };
    for (const SCase& c : cases) {
        SetUp();
        questions.answer = c.answer;
        EXPECT_EQ(ChangeCountryOwner(c.country, c.newOwner, questions), c.changed) << c.what;
        EXPECT_EQ(questions.asked.size(), c.asked) << c.what;
        EXPECT_EQ(C(c.country).owner, c.ownerAfter) << c.what;
        questions.asked.clear();
    }
}

TEST_F(CountryRules, MergingTheHeadCountryTakesTheWholeInfluence) {
    ASSERT_TRUE(ChangeCountryOwner(2, 0, questions));
    EXPECT_EQ(C(3).owner, 0) << "every country of B passes to A";
    EXPECT_EQ(G(21).influence, 0);
    EXPECT_FALSE(IsInfluenceActive(F(1)));
}

TEST_F(CountryRules, CountryOfAnotherInfluenceTakesItsGeneralsAlong) {
    ASSERT_TRUE(ChangeCountryOwner(1, 1, questions));
    EXPECT_EQ(G(12).influence, 1);
    EXPECT_EQ(G(13).influence, 1);
    EXPECT_EQ(C(1).governor, 13);
    EXPECT_EQ(C(0).owner, 0);
}

TEST_F(CountryRules, AnInfluenceWithoutCountriesMovesIn) {
    General(32, 2, 7);
    ASSERT_TRUE(ChangeCountryOwner(4, 2, questions));
    EXPECT_EQ(C(4).owner, 2);
    EXPECT_EQ(C(4).governor, 30) << "the ruler governs";
    EXPECT_EQ(F(2).firstCountry, 4);
    EXPECT_EQ(G(30).country, 4);
    EXPECT_EQ(G(31).country, 4) << "the strategist comes along";
    EXPECT_EQ(G(32).country, 4) << "and every general of the influence";
    EXPECT_EQ(G(40).country, 4);
    ExpectConsistent();
}

TEST_F(CountryRules, RemovingTheOnlyCountryDeletesTheInfluence) {
    questions.answer = false;
    EXPECT_FALSE(RemoveCountryOwner(2, questions));
    EXPECT_EQ(C(2).owner, 1) << "no keeps the owner";
    Country(3, kNone8, kNone16);  // B keeps only country 2
    G(22).influence = kNone8;
    questions.answer = true;
    questions.asked.clear();
    ASSERT_TRUE(RemoveCountryOwner(2, questions));
    EXPECT_EQ(questions.asked.size(), 1u);
    EXPECT_FALSE(IsInfluenceActive(F(1)));
    EXPECT_EQ(C(2).owner, kNone8);
    EXPECT_EQ(C(2).governor, kNone16);
    ExpectConsistent();
}

TEST_F(CountryRules, RemovingAnOwnerMovesItsGeneralsAway) {
    // Country 1 (governor 13, not the ruler): its generals go to the ruler's country 0.
    ASSERT_TRUE(RemoveCountryOwner(1, questions));
    EXPECT_EQ(C(1).owner, kNone8);
    EXPECT_EQ(C(1).governor, kNone16);
    EXPECT_EQ(G(12).country, 0);
    EXPECT_EQ(G(13).country, 0);
    EXPECT_EQ(C(0).governor, 10);
    ExpectConsistent();

    // Country 0 of A again with a second country: the ruler governs here, so he moves to A's other country
    // and governs it.
    SetUp();
    ASSERT_TRUE(RemoveCountryOwner(0, questions));
    EXPECT_EQ(G(10).country, 1);
    EXPECT_EQ(G(14).country, 1);
    EXPECT_EQ(C(1).governor, 10);
    EXPECT_EQ(C(0).owner, kNone8);
    EXPECT_EQ(C(0).governor, kNone16);
    EXPECT_EQ(G(13).country, 1);
}

TEST_F(CountryRules, StationingServingGeneralsAsksForTheRightLists) {
    struct SCase {
        const char* what;
        std::vector<uint16_t> chosen;
        size_t asked;
    };
    const SCase cases[] = {
        {"plain generals and a free one: no question", {12, 21, 40}, 0},
        {"the ruler of another influence", {20}, 1},
        {"a governor of another influence", {22}, 1},
        {"the strategist of another influence", {31}, 1},
        {"the own ruler from another country", {10}, 1},
    };
    for (const SCase& c : cases) {
        SetUp();
        EXPECT_TRUE(StationServingGenerals(4, c.chosen, questions)) << c.what;
        EXPECT_EQ(questions.asked.size(), c.asked) << c.what;
        questions.asked.clear();
    }
    // No changes nothing.
    SetUp();
    questions.answer = false;
    EXPECT_FALSE(StationServingGenerals(1, {20}, questions));
    EXPECT_EQ(G(20).country, 2);
    EXPECT_TRUE(IsInfluenceActive(F(1)));
}

TEST_F(CountryRules, StationedGeneralsServeTheCountrysOwner) {
    // Into country 1 of A: B's ruler (B ends), B's general 21 and C's strategist.
    ASSERT_TRUE(StationServingGenerals(1, {20, 21, 31}, questions));
    for (uint16_t n : {20, 21, 31}) {
        EXPECT_EQ(G(n).country, 1) << n;
        EXPECT_EQ(G(n).influence, 0) << n;
        EXPECT_EQ(G(n).status, GENERAL_STATUS_SERVING) << n;
    }
    EXPECT_FALSE(IsInfluenceActive(F(1)));
    EXPECT_EQ(F(2).strategist, kNone16);
    ExpectConsistent();
}

TEST_F(CountryRules, AGovernorStationedElsewhereLeavesNoStrayRuler) {
    // B's governor 22 of country 3 goes to A's country 1: country 3 goes back to B's ruler, who stays
    // governor of his own country only; A's country 1 keeps its governor.
    ASSERT_TRUE(StationServingGenerals(1, {22}, questions));
    EXPECT_EQ(G(22).country, 1);
    EXPECT_EQ(G(22).influence, 0);
    EXPECT_EQ(C(1).governor, 13);
    EXPECT_EQ(C(3).owner, kNone8);
    EXPECT_EQ(G(20).country, 2);
    EXPECT_EQ(C(2).governor, 20);
    ExpectConsistent();

    // A's own governor 13 of country 1 goes to country 0: the ruler keeps governing country 0 alone.
    SetUp();
    ASSERT_TRUE(StationServingGenerals(0, {13}, questions));
    EXPECT_EQ(G(13).country, 0);
    EXPECT_EQ(C(0).governor, 10);
    EXPECT_EQ(G(10).country, 0);
    EXPECT_EQ(C(1).owner, kNone8);
    EXPECT_EQ(G(12).country, 0) << "the country's generals go to the ruler's country";
    ExpectConsistent();
}

TEST_F(CountryRules, TheOwnRulerBringsHisForces) {
    // A's ruler from country 0 into country 1: country 0 is given up and its generals come along.
    ASSERT_TRUE(StationServingGenerals(1, {10}, questions));
    EXPECT_EQ(G(10).country, 1);
    EXPECT_EQ(C(1).governor, 10);
    EXPECT_EQ(G(14).country, 1);
    EXPECT_EQ(C(0).owner, kNone8);
    ExpectConsistent();
}

TEST_F(CountryRules, FreeGeneralsKeepInfluenceAndStatus) {
    G(40).status = GENERAL_STATUS_HIDDEN;
    StationFreeGenerals(2, {40, 12});
    EXPECT_EQ(G(40).country, 2);
    EXPECT_EQ(G(40).status, GENERAL_STATUS_HIDDEN);
    EXPECT_EQ(G(40).influence, kNone8);
    EXPECT_EQ(G(12).influence, 0);
    EXPECT_EQ(G(12).country, 2);
}
