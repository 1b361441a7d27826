// The general sub-menu's batch operations on a small scenario: the role-loss summary, deleting generals
// (companions and families), adding registered generals, shifting birth and appearance years, and moving
// generals into an influence or a country.
#include "data/CEditWorkingData.h"
#include "data/GameTables.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioEditing.h"
#include "editor/batch/BatchGeneralRules.h"
#include "editor/batch/BatchScenarioFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

using namespace batch_rules;

namespace {

using Lines = std::vector<SQuestionLine>;

using batch_test::kBatchBase;

// Adds nothing to the shared scenario; it only gives these tests a suite name of their own.
class BatchRules : public batch_test::BatchScenario {};

// Ruler 10 is listed, so 13 and 11, governor and strategist in his own influence, are not counted
// beside him. 22 and 23 serve influence 1, whose ruler is not listed, so both count; 40 and 12
// hold no role.
TEST_F(BatchRules, RoleLossesLeaveOutTheRulersOwnInfluence) {
    const SRoleLosses losses = CollectRoleLosses(Working(), {10, 13, 11, 22, 23, 40, 12});
    EXPECT_EQ(losses.rulers, (std::vector<uint16_t>{10}));
    EXPECT_EQ(losses.governors, (std::vector<uint16_t>{22}));
    EXPECT_EQ(losses.strategists, (std::vector<uint16_t>{23}));
    // A count of -1 marks a line without a number. Each kind of role being lost adds a line
    // between the opening and the closing 2143.
    EXPECT_EQ(RoleLossQuestion(2537, {}, losses),
              (Lines{{2537, -1}, {2605, 1}, {2606, 1}, {2607, 1}, {2143, -1}}));

    const SRoleLosses governorOnly = CollectRoleLosses(Working(), {13, 12, 40});
    // With ruler 10 not in the list, governor 13 counts. The extra line, here 2621 with 3, goes
    // straight after the opening, and kinds without a loss get no line.
    EXPECT_EQ(RoleLossQuestion(2620, {2621, 3}, governorOnly), (Lines{{2620, -1}, {2621, 3}, {2606, 1}, {2143, -1}}));
    EXPECT_FALSE(CollectRoleLosses(Working(), {12, 21, 40}).Any());
}

// The pass over the rulers must go on past 12, who keeps his influence, to reach 20. Removing the
// influence of 20 also sets its officer 21 to 255.
TEST_F(BatchRules, EveryListedRulerLosesHisInfluenceEvenAfterOneWithout) {
    SRoleLosses losses;
    losses.rulers = {12, 20};  // 12 rules nothing
    ApplyRoleLosses(Working(), losses);
    EXPECT_EQ(Working().FindInfluenceOfRuler(20), nullptr);
    EXPECT_EQ(W(21).influence, 255);
    EXPECT_EQ(W(12).influence, 0);
}

TEST_F(BatchRules, DeletingGeneralsCutsCompanionsAndDissolvesBrokenFamilies) {
    const std::vector<uint16_t> deleted{30, 34, 37, 20};
    // The losses are an argument, so they are collected before DeleteGenerals runs, while the
    // records still hold their roles.
    DeleteGenerals(Working(), deleted, CollectRoleLosses(Working(), deleted));
    for (int n : {30, 34, 37, 20})
        EXPECT_TRUE(IsGeneralEmpty(S(n))) << n;
    EXPECT_EQ(S(31).family, NO_GENERAL);  // head deleted, two remain
    EXPECT_EQ(S(32).family, NO_GENERAL);
    EXPECT_EQ(S(33).family, NO_GENERAL);  // one left
    EXPECT_EQ(S(35).family, 35);          // two left with their head
    EXPECT_EQ(S(36).family, 35);
    // 38 named the deleted 34 as the one he enters with, so that link is cut.
    EXPECT_EQ(S(38).appearWith, NO_GENERAL);
    // The ruler's influence went with him.
    EXPECT_EQ(S(21).influence, 255);
    EXPECT_EQ(GetScenarioTables().countries[2].owner, 255);
    EXPECT_EQ(S(10).influence, 0);
}

// Age is the start year minus the birth year: 0 or less gives status 4, 1 to 97 gives 1, and 98 or
// more gives 3. Birth year 1600 is thus still 4, 1599 and 1503 are 1, and 1502 is 3.
TEST_F(BatchRules, RegisteredGeneralsTakeAStatusByAgeThatPassesTheCheck) {
    SGeneralData registered = S(40);
    // These fields start with values unlike the expected ones, so that each reset checked below
    // shows.
    registered.soldiers = 300;
    registered.training = 50;
    registered.family = 12;
    registered.appearWith = 13;
    registered.influence = 2;
    registered.loyalty = 90;
    const struct {
        int age;
        uint8_t status;
    } cases[] = {{-5, 4}, {0, 4}, {1, 1}, {97, 1}, {98, 3}, {99, 3}, {100, 3}, {130, 3}};
    for (const auto& c : cases) {
        registered.birthYear = static_cast<uint16_t>(kBatchBase - c.age);
        const SGeneralData g = RegisteredGeneralForScenario(registered, kBatchBase, 7);
        EXPECT_EQ(g.status, c.status) << c.age;
    }
    registered.birthYear = kBatchBase - 20;
    SGeneralData g = RegisteredGeneralForScenario(registered, kBatchBase, 7);
    // The appearance year is the birth year plus 14: 1580 + 14 = 1594.
    EXPECT_EQ(g.appearYear, kBatchBase - 6);
    EXPECT_EQ(g.soldiers, 0);
    EXPECT_EQ(g.training, 0);
    EXPECT_EQ(g.family, NO_GENERAL);
    EXPECT_EQ(g.appearWith, NO_GENERAL);
    EXPECT_EQ(g.influence, 255);
    EXPECT_EQ(g.loyalty, 0);
    EXPECT_EQ(g.country, 7);
    // 255 passed as the country gives country 1.
    EXPECT_EQ(RegisteredGeneralForScenario(registered, kBatchBase, 255).country, 1);
    registered.birthYear = 9995;
    // 9995 + 14 would be 10009, so the year is held at 9999.
    EXPECT_EQ(RegisteredGeneralForScenario(registered, kBatchBase, 7).appearYear, 9999);
}

// The range is for the reference general's new year, not for the shift. Its minimum is reference +
// 1 - earliest year and its maximum reference + 9999 - latest year. For 1500 and 1520 with
// reference 1510 that is 11 to 9989: entering 11 shifts by -1499 and brings 1500 to 1.
TEST_F(BatchRules, YearShiftRangeKeepsEveryYearInside) {
    const struct {
        std::vector<uint16_t> years;
        uint16_t reference;
        int32_t minimum, maximum;
    } cases[] = {{{1500, 1520}, 1510, 11, 9989}, {{5, 9000}, 100, 96, 1099}, {{1, 9999}, 1, 1, 1}};
    for (const auto& c : cases) {
        const SYearRange range = YearShiftRange(c.years, c.reference);
        EXPECT_EQ(range.minimum, c.minimum) << c.reference;
        EXPECT_EQ(range.maximum, c.maximum) << c.reference;
    }
}

TEST_F(BatchRules, BirthShiftMarksTheUnbornAndTheOld) {
    // +31 makes the generals aged 30 unborn; -68 makes them 98.
    EXPECT_EQ(AffectedByBirthShift(Working(), {12, 40}, 31, kBatchBase), (std::vector<uint16_t>{12, 40}));
    EXPECT_EQ(AffectedByBirthShift(Working(), {12, 40}, -68, kBatchBase), (std::vector<uint16_t>{12, 40}));
    // The last unaffected shifts on either side: -67 gives age 97, and +30 gives birth year 1600,
    // which equals the start year and does not count as unborn here.
    EXPECT_TRUE(AffectedByBirthShift(Working(), {12, 40}, -67, kBatchBase).empty());
    EXPECT_TRUE(AffectedByBirthShift(Working(), {12, 40}, 30, kBatchBase).empty());

    ApplyBirthShift(Working(), {40}, -68, kBatchBase, {});
    EXPECT_EQ(S(40).status, GENERAL_STATUS_DEAD);
    EXPECT_EQ(S(40).birthYear, kBatchBase - 98);

    // An affected ruler loses his influence; an unborn general waiting already keeps status 4 in range.
    S(36).status = GENERAL_STATUS_PENDING;
    // The status was written to the table record, so the working data must be loaded again before
    // the plan reads it.
    Working().FromScenarioTables();
    const std::vector<uint16_t> affected = AffectedByBirthShift(Working(), {20, 36}, 40, kBatchBase);
    EXPECT_EQ(affected, (std::vector<uint16_t>{20, 36}));
    // The losses are collected from the affected generals before the shift is applied, while 20
    // still has his influence to lose.
    ApplyBirthShift(Working(), {20, 36}, 40, kBatchBase, CollectRoleLosses(Working(), affected));
    EXPECT_EQ(S(20).status, GENERAL_STATUS_PENDING);
    EXPECT_EQ(S(20).influence, 255);
    EXPECT_EQ(S(21).influence, 255);
    // 1610 - 45 = 1565, age 35: neither unborn nor old, so the status is left as it was.
    ApplyBirthShift(Working(), {36}, -45, kBatchBase, {});
    EXPECT_EQ(S(36).status, GENERAL_STATUS_PENDING);
}

TEST_F(BatchRules, AppearanceShiftStaysWithinTheYears) {
    ApplyAppearanceShift(Working(), {12, 40}, 5);
    // 1584 + 5 = 1589.
    EXPECT_EQ(S(12).appearYear, kBatchBase - 11);
    // 1589 - 20000 is below zero; the year is held at 1 and does not wrap round in its 16 bits.
    ApplyAppearanceShift(Working(), {12}, -20000);
    EXPECT_EQ(S(12).appearYear, 1);
    ApplyAppearanceShift(Working(), {40}, 20000);
    EXPECT_EQ(S(40).appearYear, 9999);
}

TEST_F(BatchRules, MovingIntoAnInfluenceServesItsRuler) {
    S(10).compatibility = 10;
    S(40).compatibility = 30;
    Working().FromScenarioTables();
    const SInfluenceMove plan = PlanInfluenceMove(Working(), {21, 40, 12, 23}, 0);
    // Only those who serve another influence count as moving: 40 is free and 12 is in influence 0
    // already. All four are still passed to the apply step, which takes 40 in as well.
    EXPECT_EQ(plan.moving, (std::vector<uint16_t>{21, 23}));
    EXPECT_EQ(plan.losses.strategists, (std::vector<uint16_t>{23}));
    ApplyInfluenceMove(Working(), {21, 40, 12, 23}, 0, plan);
    EXPECT_EQ(S(21).influence, 0);
    EXPECT_EQ(S(21).country, 0);     // his country's first general serves another influence
    EXPECT_EQ(S(21).loyalty, 70);    // he was serving already
    EXPECT_EQ(S(40).status, GENERAL_STATUS_SERVING);
    EXPECT_EQ(S(40).loyalty, 80);    // 100 - sqrt(20 x 20)
    EXPECT_EQ(S(40).influence, 0);
    EXPECT_EQ(S(12).country, 0);
    // 23 was the strategist of influence 1, so his move leaves that post empty.
    EXPECT_EQ(GetScenarioTables().influences[1].strategist, nullptr);
}

// Loyalty falls from 100 by the square root of 20 times the difference in compatibility, whichever
// of the two is higher. A difference of 1 gives about 4.5 and loyalty 96; 1 and 100 differ by 99,
// which gives about 44.5 and loyalty 56.
TEST_F(BatchRules, CompatibilityLoyaltyTable) {
    const struct {
        uint8_t ruler, general, loyalty;
    } cases[] = {{50, 50, 100}, {1, 100, 56}, {10, 30, 80}, {30, 10, 80}, {40, 41, 96}};
    for (const auto& c : cases)
        EXPECT_EQ(CompatibilityLoyalty(c.ruler, c.general), c.loyalty) << int(c.ruler) << " " << int(c.general);
}

// The target is the influence that owns the chosen country. Both generals can join it, but only 22
// leaves one, since 40 is free.
TEST_F(BatchRules, MovingIntoACountryJoinsItsInfluenceAfterTheQuestions) {
    const SCountryMove plan = PlanCountryMove(Working(), {22, 40}, 0, kBatchBase);
    EXPECT_EQ(plan.target, 0);
    EXPECT_EQ(plan.movingGovernors, (std::vector<uint16_t>{22}));
    EXPECT_EQ(plan.joining, 2);
    EXPECT_EQ(plan.leaving, 1);
    // The joining count has no line here; the last argument of ApplyCountryMove says whether the
    // movers join.
    EXPECT_EQ(CountryMoveQuestion(plan), (Lines{{2620, -1}, {2623, 1}, {2606, 1}, {2143, -1}}));
    ApplyCountryMove(Working(), {22, 40}, 0, kBatchBase, plan, true);
    EXPECT_EQ(S(22).country, 0);
    EXPECT_EQ(S(22).influence, 0);
    EXPECT_EQ(S(40).country, 0);
    EXPECT_EQ(S(40).influence, 0);
    EXPECT_EQ(S(40).status, GENERAL_STATUS_SERVING);
    // The country he left is out of its influence; the chosen country keeps its own governor.
    EXPECT_EQ(GetScenarioTables().countries[3].owner, 255);
    EXPECT_EQ(GetScenarioTables().countries[0].governor, &S(10));
    EXPECT_EQ(GetScenarioTables().countries[0].owner, 0);
    // Country 2 belongs to the influence 22 left, yet it keeps its governor: only the country he
    // governed himself is affected.
    EXPECT_EQ(GetScenarioTables().countries[2].governor, &S(20));
}

TEST_F(BatchRules, MovingIntoACountryIndependentlyFreesTheMovers) {
    const SCountryMove plan = PlanCountryMove(Working(), {21, 40}, 4, kBatchBase);
    // Country 4 has no owner, so the target is 255 and nobody can join.
    EXPECT_EQ(plan.target, 255);
    EXPECT_EQ(plan.joining, 0);
    EXPECT_EQ(CountryMoveQuestion(plan), (Lines{{2620, -1}, {2623, 1}, {2143, -1}}));
    ApplyCountryMove(Working(), {21, 40}, 4, kBatchBase, plan, false);
    // 21 loses his influence by the move and becomes free; 40 was free before and only has his
    // country set.
    EXPECT_EQ(S(21).status, GENERAL_STATUS_FREE);
    EXPECT_EQ(S(21).influence, 255);
    EXPECT_EQ(S(21).country, 4);
    EXPECT_EQ(S(40).country, 4);
    // Nobody leaving: the plain question.
    EXPECT_EQ(CountryMoveQuestion(PlanCountryMove(Working(), {40}, 4, kBatchBase)), (Lines{{2365, -1}, {2143, -1}}));
}

}  // namespace
