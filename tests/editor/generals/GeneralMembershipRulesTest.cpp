// The membership rules over a small scenario in the working copy: for each change, the state before, the
// user's answers and what the working copy and the record hold after.
#include "data/CEditWorkingData.h"
#include "editor/generals/CGeneralMembershipRules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

// General numbers are 16 bits wide, so the empty value is 0xFFFF; it fills ruler, strategist,
// governor, family and list links alike.
constexpr uint16_t kNoG = 0xFFFF;
// The empty value of the 8-bit fields: influence, country, owner and colour. Zero cannot serve,
// because influence 0 and country 0 are real records here.
constexpr uint8_t kNo = 255;
// The start year handed to the rules; birth years in the cases are written relative to it, so
// kBase - 98 is 102.
constexpr int32_t kBase = 200;

// Influence 0: ruler 1 (country 0), governor 2 (country 1), strategist 3 and officer 4 in country 0.
// Influence 1: ruler 10, its only country 5; officer 11 there. Influence 2: ruler 20 (country 6), governor
// 21 (country 7). Influence 3: ruler 0, country 8. Free general 30 in country 3, free 31 in country 5.
void BuildWorld(CEditWorkingData& w) {
    // The working copy is shared by all the cases, so whatever the previous case left must go
    // before the scenario is laid out.
    w.Clear();
    auto& p = w.Parts();
    // Every general starts free (status 1) and attached to nothing; those not set up further down
    // keep that state, which lets general 5 serve as a plain family member later.
    for (uint16_t i = 0; i < GENERAL_COUNT; ++i) {
        p.generals[i].number = i;
        p.generals[i].influence = kNo;
        p.generals[i].country = kNo;
        p.generals[i].family = kNoG;
        p.generals[i].appearWith = kNoG;
        p.generals[i].status = 1;
        p.generals[i].next = kNoG;
    }
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        // Value-initialising leaves zeros, and zero would mean general 0 or country 0, so each
        // reference is then set to its empty value by hand.
        p.influences[i] = {};
        p.influences[i].number = i;
        p.influences[i].ruler = kNoG;
        p.influences[i].strategist = kNoG;
        p.influences[i].colour = kNo;
        p.influences[i].firstCountry = kNo;
        p.influences[i].mainEnemy = kNo;
    }
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        p.countries[i].number = i;
        p.countries[i].owner = kNo;
        p.countries[i].governor = kNoG;
        p.countries[i].freeGenerals = kNoG;
        p.countries[i].hiddenGenerals = kNoG;
    }
    // Sets only the general's own side of a link. The country's governor and the influence's ruler
    // or strategist are set by the two helpers below, and the two sides have to agree for the
    // rules to see a consistent world.
    auto general = [&](uint16_t g, uint8_t influence, uint8_t country, uint8_t status) {
        SWorkingGeneral& r = p.generals[g];
        std::snprintf(r.name, sizeof(r.name), "G%u", static_cast<unsigned>(g));
        r.influence = influence;
        r.country = country;
        r.status = status;
        // Born in 170, so 30 years before the start: well inside the range where no birth year
        // rule applies.
        r.birthYear = kBase - 30;
        // Soldiers and loyalty are given values other than zero so that the cases can see them
        // drop to 0 when a general becomes free.
        r.soldiers = 500;
        r.loyalty = 80;
    };
    auto country = [&](uint8_t c, uint8_t owner, uint16_t governor) {
        p.countries[c].owner = owner;
        p.countries[c].governor = governor;
    };
    auto influence = [&](uint8_t f, uint16_t ruler, uint16_t strategist, uint8_t first) {
        p.influences[f].ruler = ruler;
        p.influences[f].strategist = strategist;
        p.influences[f].colour = f;
        p.influences[f].firstCountry = first;
    };
    // Country 3 gets no owner, which makes it the free country of the cases below. Influence 0
    // holds countries 0 and 1 and influence 2 holds 6 and 7, while influences 1 and 3 have one
    // country each, so losing it is a different situation.
    general(1, 0, 0, 0); general(2, 0, 1, 0); general(3, 0, 0, 0); general(4, 0, 0, 0);
    general(10, 1, 5, 0); general(11, 1, 5, 0); general(20, 2, 6, 0); general(21, 2, 7, 0);
    general(0, 3, 8, 0); general(30, kNo, 3, 1); general(31, kNo, 5, 1);
    influence(0, 1, 3, 0); influence(1, 10, kNoG, 5); influence(2, 20, kNoG, 6); influence(3, 0, kNoG, 8);
    country(0, 0, 1); country(1, 0, 2); country(5, 1, 10); country(6, 2, 20); country(7, 2, 21); country(8, 3, 0);
}

// One question put to the user: its number, and the general it names, or -1 when it names none.
struct SAsked {
    int32_t kind;
    int32_t general;
    bool operator==(const SAsked&) const = default;
};

// One row of the table: the general being edited, the change made to him, the answers to give and
// what must come of it.
struct SRuleCase {
    const char* name;
    uint16_t editIndex;
    std::function<void(CEditWorkingData&)> prepare;  // may be empty
    // Makes the single change under test and passes on its result: true when it was carried out,
    // false when it was refused or declined.
    std::function<bool(CGeneralMembershipRules&)> change;
    // Used up front to back, one for each question; the count has to match the questions exactly,
    // or the case fails.
    std::vector<bool> answers;
    bool expected;
    std::vector<SAsked> asked;
    // Gets both the working copy and the edited record, since a change has to show in the two of
    // them; it may be empty when the result and the questions say enough.
    std::function<void(CEditWorkingData&, const SGeneralData&)> check;
};

class GeneralMembershipRulesTest : public ::testing::TestWithParam<SRuleCase> {};

// Builds the world, exports the edited general into a separate record, runs the change with
// scripted answers, then compares the result, the questions in their order and the state left
// behind.
TEST_P(GeneralMembershipRulesTest, AnswersGiveTheResultingState) {
    const SRuleCase& c = GetParam();
    CEditWorkingData& w = GetEditWorkingData();
    BuildWorld(w);
    // Comes before the export, so the record already carries what the case altered: a general
    // stripped of his country has none in the record either.
    if (c.prepare)
        c.prepare(w);
    SGeneralData record{};
    CEditWorkingData::ExportGeneral(*w.FindGeneral(c.editIndex), record);
    // A queue of its own, because the case is const and the answers are taken off the front.
    std::deque<bool> answers(c.answers.begin(), c.answers.end());
    std::vector<SAsked> asked;
    // Stands in for the question dialog. It holds references to the answers and the list of
    // questions, so both are declared before the rules and outlive them.
    CGeneralMembershipRules rules(w, record, [&](int32_t kind, int32_t g) {
        // Noted before the answer is looked up, so that a question without an answer still counts
        // in the comparison below.
        asked.push_back({kind, g});
        // Taking the front of an empty queue would be undefined behaviour; the question is
        // reported and declined instead, which lets the change finish.
        if (answers.empty()) {
            ADD_FAILURE() << "an unexpected question " << kind;
            return false;
        }
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    });
    rules.SetEditIndex(c.editIndex);
    rules.SetStartYearBase(kBase);
    EXPECT_EQ(c.change(rules), c.expected);
    // Stops the test here when the counts differ, because the loop indexes both lists by the same
    // number.
    ASSERT_EQ(asked.size(), c.asked.size());
    for (size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(asked[i].kind, c.asked[i].kind) << "question " << i;
        EXPECT_EQ(asked[i].general, c.asked[i].general) << "question " << i;
    }
    // Catches a case that lists more answers than the rules asked questions.
    EXPECT_TRUE(answers.empty()) << "answers left over";
    if (c.check)
        c.check(w, record);
}

// Each row gives name, general, preparation, change, answers, expected result, questions and
// check. Where two questions are listed, the second follows only because the first was declined.
const SRuleCase kRuleCases[] = {
    {"RulerTakesAFreeCountryWithHisGenerals", 1, {}, [](auto& r) { return r.ChangeCountry(3); }, {true}, true, {{0, -1}},
     [](CEditWorkingData& w, const SGeneralData&) {
         // General 1 takes country 3 for influence 0 and governs it. Generals 3 and 4 stood with
         // him in country 0 and follow, which leaves that country without owner or governor.
         EXPECT_EQ(w.FindCountry(3)->owner, 0);
         EXPECT_EQ(w.FindCountry(3)->governor, 1);
         EXPECT_EQ(w.FindGeneral(4)->country, 3);
         EXPECT_EQ(w.FindGeneral(3)->country, 3);
         EXPECT_EQ(w.FindCountry(0)->owner, kNo);
         EXPECT_EQ(w.FindCountry(0)->governor, kNoG);
         EXPECT_EQ(w.FindGeneral(2)->country, 1);  // the governor of another country stays
     }},
    {"RulerWhoDeclinesThenDeletesHisInfluence", 1, {}, [](auto& r) { return r.ChangeCountry(3); }, {false, true}, true,
     {{0, -1}, {1, -1}},
     [](CEditWorkingData& w, const SGeneralData& rec) {
         // Declining question 0 leads to question 1, and yes there dissolves the influence, so its
         // country 0 loses its owner as well.
         EXPECT_EQ(w.FindInfluence(0)->ruler, kNoG);
         EXPECT_EQ(w.FindCountry(0)->owner, kNo);
         EXPECT_EQ(rec.status, 1);  // reloaded from the working copy
         EXPECT_EQ(rec.influence, kNo);
     }},
    {"RulerWhoDeclinesBothKeepsEverything", 1, {}, [](auto& r) { return r.ChangeCountry(3); }, {false, false}, false,
     {{0, -1}, {1, -1}},
     [](CEditWorkingData& w, const SGeneralData& rec) {
         // With both questions declined the change returns false, and ruler and influence are as
         // before.
         EXPECT_EQ(w.FindInfluence(0)->ruler, 1);
         EXPECT_EQ(rec.influence, 0);
     }},
    {"GovernorLeavingForAFreeCountryBecomesFree", 2, {}, [](auto& r) { return r.ChangeCountry(3); }, {false, true}, true,
     {{0, -1}, {2, -1}},
     [](CEditWorkingData& w, const SGeneralData& rec) {
         // The governor keeps neither influence nor his 500 soldiers, and country 1, which he
         // governed, falls out of the influence with him.
         EXPECT_EQ(rec.status, 1);
         EXPECT_EQ(rec.influence, kNo);
         EXPECT_EQ(rec.soldiers, 0);
         EXPECT_EQ(w.FindGeneral(2)->status, 1);
         EXPECT_EQ(w.FindCountry(1)->governor, kNoG);
         EXPECT_EQ(w.FindCountry(1)->owner, kNo);
     }},
    {"OfficerToAFreeCountryOnlyWithConsent", 4, {}, [](auto& r) { return r.ChangeCountry(3); }, {false}, false, {{3, -1}},
     [](CEditWorkingData& w, const SGeneralData& rec) {
         EXPECT_EQ(rec.status, 0);
         EXPECT_EQ(w.FindGeneral(4)->influence, 0);
     }},
    {"StrategistSetFreeLeavesHisPost", 3, {}, [](auto& r) { return r.ChangeCountry(3); }, {true}, true, {{3, -1}},
     [](CEditWorkingData& w, const SGeneralData& rec) {
         // The strategist gets the same question as an ordinary officer, but the influence's post
         // must be emptied too, or it would still name a general who no longer serves.
         EXPECT_EQ(rec.status, 1);
         EXPECT_EQ(w.FindInfluence(0)->strategist, kNoG);
     }},
    {"GovernorMovedWithinHisInfluenceKeepsTheNewGovernor", 2, {}, [](auto& r) { return r.ChangeCountry(0); }, {true}, true,
     {{4, -1}},
     [](CEditWorkingData& w, const SGeneralData&) {
         // Ruler 1 already governs country 0, so the arriving general 2 does not replace him.
         // Country 1 is left without its governor and loses its owner.
         EXPECT_EQ(w.FindCountry(0)->governor, 1);
         EXPECT_EQ(w.FindCountry(1)->owner, kNo);
     }},
    {"RulerMovedWithinHisInfluenceGovernsThere", 1, {}, [](auto& r) { return r.ChangeCountry(1); }, {true}, true, {{4, -1}},
     [](CEditWorkingData& w, const SGeneralData&) {
         // Here the arriving general is the ruler, so he does replace governor 2, and officer 4
         // comes along from country 0.
         EXPECT_EQ(w.FindCountry(1)->governor, 1);
         EXPECT_EQ(w.FindGeneral(4)->country, 1);
         EXPECT_EQ(w.FindCountry(0)->owner, kNo);
     }},
    {"OfficerWithinHisInfluenceMovesWithoutAQuestion", 4, {}, [](auto& r) { return r.ChangeCountry(1); }, {}, true, {}, {}},
    {"OfficerJoiningAnotherInfluence", 4, {}, [](auto& r) { return r.ChangeCountry(5); }, {true}, true, {{5, 10}},
     [](CEditWorkingData& w, const SGeneralData& rec) {
         EXPECT_EQ(rec.influence, 1);
         EXPECT_EQ(w.FindGeneral(4)->influence, 1);
     }},
    // The new country's governor (general 0) carries the officer's influence number (0): the rules still ask.
    {"AGovernorNumberEqualToTheInfluenceSkipsNoRule", 4, {}, [](auto& r) { return r.ChangeCountry(8); }, {true}, true,
     {{5, 0}},
     [](CEditWorkingData& w, const SGeneralData& rec) {
         // Question 5 names general 0, a real general, which is why "no general" is -1 and not 0
         // in these lists.
         EXPECT_EQ(rec.influence, 3);
         EXPECT_EQ(w.FindGeneral(4)->influence, 3);
     }},
    {"RulerTakesACountryFromALargerInfluence", 1, {}, [](auto& r) { return r.ChangeCountry(7); }, {true}, true, {{6, -1}},
     [](CEditWorkingData& w, const SGeneralData&) {
         // Influence 2 still has country 6, so it survives. Its governor 21 stays in it but must
         // be out of country 7; where he goes is left open.
         EXPECT_EQ(w.FindCountry(7)->owner, 0);
         EXPECT_EQ(w.FindCountry(7)->governor, 1);
         EXPECT_EQ(w.FindGeneral(21)->influence, 2);
         EXPECT_NE(w.FindGeneral(21)->country, 7);
     }},
    {"RulerTakesTheOnlyCountryOfAnInfluence", 1, {}, [](auto& r) { return r.ChangeCountry(5); }, {true}, true, {{7, 10}},
     [](CEditWorkingData& w, const SGeneralData&) {
         // Country 5 was all that influence 1 had, so taking it ends the influence; that is why
         // question 7 is asked here and question 6 in the case before.
         EXPECT_EQ(w.FindInfluence(1)->ruler, kNoG);
         EXPECT_EQ(w.FindCountry(5)->owner, 0);
         EXPECT_EQ(w.FindCountry(5)->governor, 1);
     }},
    {"RulerGivesUpHisInfluenceToJoinAnother", 1, {}, [](auto& r) { return r.ChangeCountry(5); }, {false, true}, true,
     {{7, 10}, {8, 10}},
     [](CEditWorkingData& w, const SGeneralData& rec) {
         EXPECT_EQ(w.FindInfluence(0)->ruler, kNoG);
         EXPECT_EQ(rec.influence, 1);
     }},
    {"GovernorLeavesHisCountryToJoinAnother", 2, {}, [](auto& r) { return r.ChangeCountry(7); }, {false, true}, true,
     {{6, -1}, {9, 21}},
     [](CEditWorkingData& w, const SGeneralData& rec) {
         // Question 9 names 21, the governor of country 7, and not ruler 20. For country 1 the
         // check only demands that influence 0 no longer owns it.
         EXPECT_EQ(rec.influence, 2);
         EXPECT_NE(w.FindCountry(1)->owner, 0);
     }},
    {"AServingGeneralWithoutCountryCannotMove", 4, [](CEditWorkingData& w) { w.FindGeneral(4)->country = kNo; },
     [](auto& r) { return r.ChangeCountry(3); }, {}, false, {}, {}},
    {"AFreeGeneralJustMoves", 30, {}, [](auto& r) { return r.ChangeCountry(6); }, {}, true, {}, {}},
    {"FreeGeneralJoinsAtTheRulersCountry", 30, {}, [](auto& r) { return r.ChangeInfluence(1); }, {true}, true, {{13, 10}},
     [](CEditWorkingData& w, const SGeneralData& rec) {
         // No country is given with the change: the general goes from country 3 to country 5,
         // where ruler 10 is.
         EXPECT_EQ(rec.status, 0);
         EXPECT_EQ(rec.country, 5);
         EXPECT_EQ(w.FindGeneral(30)->influence, 1);
     }},
    {"RulerMergesHisInfluenceIntoAnother", 1, {}, [](auto& r) { return r.ChangeInfluence(2); }, {true}, true, {{14, 20}},
     [](CEditWorkingData& w, const SGeneralData&) {
         // Both countries of influence 0 and its officers pass to influence 2, and influence 0 is
         // left without a ruler.
         EXPECT_EQ(w.FindCountry(0)->owner, 2);
         EXPECT_EQ(w.FindCountry(1)->owner, 2);
         EXPECT_EQ(w.FindGeneral(4)->influence, 2);
         EXPECT_EQ(w.FindInfluence(0)->ruler, kNoG);
     }},
    {"GovernorTakesHisCountryAlong", 2, {}, [](auto& r) { return r.ChangeInfluence(2); }, {true}, true, {{15, 20}},
     [](CEditWorkingData& w, const SGeneralData&) {
         // Only the country he governs changes hands; country 0 stays with influence 0.
         EXPECT_EQ(w.FindCountry(1)->owner, 2);
         EXPECT_EQ(w.FindGeneral(2)->influence, 2);
         EXPECT_EQ(w.FindCountry(0)->owner, 0);
     }},
    {"StrategistChangingInfluenceLeavesHisPost", 3, {}, [](auto& r) { return r.ChangeInfluence(1); }, {true}, true,
     {{16, 10}},
     [](CEditWorkingData& w, const SGeneralData& rec) {
         EXPECT_EQ(rec.country, 5);
         EXPECT_EQ(w.FindInfluence(0)->strategist, kNoG);
     }},
    {"RulerLeavingDeletesHisInfluence", 1, {}, [](auto& r) { return r.LeaveInfluence(); }, {true}, true, {{17, -1}},
     [](CEditWorkingData& w, const SGeneralData& rec) {
         EXPECT_EQ(w.FindInfluence(0)->ruler, kNoG);
         EXPECT_EQ(rec.status, 1);
         EXPECT_EQ(rec.influence, kNo);
     }},
    {"OfficerWhoDeclinesStays", 4, {}, [](auto& r) { return r.LeaveInfluence(); }, {false}, false, {{19, -1}},
     [](CEditWorkingData& w, const SGeneralData& rec) {
         EXPECT_EQ(rec.influence, 0);
         EXPECT_EQ(w.FindGeneral(4)->status, 0);
     }},
    {"OfficerMadeFreeWithoutAQuestion", 4, {}, [](auto& r) { return r.ChangeStatus(1); }, {}, true, {},
     [](CEditWorkingData&, const SGeneralData& rec) {
         // Loyalty falls from 80 to 0 and training is expected at 100. An officer is not asked;
         // the ruler in the next case is, because his influence goes with him.
         EXPECT_EQ(rec.influence, kNo);
         EXPECT_EQ(rec.loyalty, 0);
         EXPECT_EQ(rec.training, 100);
     }},
    {"RulerMadeFreeDeletesHisInfluence", 1, {}, [](auto& r) { return r.ChangeStatus(1); }, {true}, true, {{11, -1}},
     [](CEditWorkingData& w, const SGeneralData& rec) {
         EXPECT_EQ(w.FindInfluence(0)->ruler, kNoG);
         EXPECT_EQ(rec.influence, kNo);
     }},
    {"FreeGeneralServesHisCountrysInfluence", 31, {}, [](auto& r) { return r.ChangeStatus(0); }, {true}, true, {{10, -1}},
     [](CEditWorkingData&, const SGeneralData& rec) { EXPECT_EQ(rec.influence, 1); }},
    {"BornAfterTheStartWaitsToAppear", 4, {}, [](auto& r) { return r.ChangeBirthYear(kBase + 2); }, {true}, true,
     {{22, -1}},
     [](CEditWorkingData& w, const SGeneralData& rec) {
         // Born in 202, two years after the start, he cannot serve yet: status 4 in both record
         // and working copy, and no influence.
         EXPECT_EQ(rec.status, 4);
         EXPECT_EQ(w.FindGeneral(4)->status, 4);
         EXPECT_EQ(rec.influence, kNo);
     }},
    {"RulerBornTooEarlyIsDeadAndHisInfluenceGone", 1, {}, [](auto& r) { return r.ChangeBirthYear(kBase - 98); }, {true},
     true, {{23, -1}},
     [](CEditWorkingData& w, const SGeneralData& rec) {
         // Born in 102 he would be 98 at the start, which gives status 3. The next case, born in
         // 103 and so 97, passes without a question, which puts the limit between the two.
         EXPECT_EQ(rec.status, 3);
         EXPECT_EQ(w.FindInfluence(0)->ruler, kNoG);
     }},
    {"GovernorAtTheAgeLimitNeedsNoQuestion", 2, {}, [](auto& r) { return r.ChangeBirthYear(kBase - 97); }, {}, true, {}, {}},
    {"GovernorBornTooEarlyDeclines", 2, {}, [](auto& r) { return r.ChangeBirthYear(kBase - 98); }, {false}, false,
     {{24, -1}}, [](CEditWorkingData&, const SGeneralData& rec) { EXPECT_EQ(rec.status, 0); }},
    {"LeavingAFamilyOfTwoDissolvesIt", 5,
     [](CEditWorkingData& w) {
         // The family field holds the head's number, so 4 in both records makes general 4 the head
         // and 5 his only other member. When 5 leaves, the head would be alone, so his field is
         // cleared too.
         w.FindGeneral(4)->family = 4;
         w.FindGeneral(5)->family = 4;
     },
     [](auto& r) { return r.RemoveFromFamily(); }, {true}, true, {{27, 4}},
     [](CEditWorkingData& w, const SGeneralData&) {
         EXPECT_EQ(w.FindGeneral(4)->family, kNoG);
         EXPECT_EQ(w.FindGeneral(5)->family, kNoG);
     }},
    {"TheHeadLeavingHisFamilyDissolvesIt", 4,
     [](CEditWorkingData& w) {
         // Three members this time, yet the family still ends: the others refer to it by the
         // number of the head who is leaving.
         for (uint16_t g : {4, 5, 6})
             w.FindGeneral(g)->family = 4;
     },
     [](auto& r) { return r.RemoveFromFamily(); }, {true}, true, {{28, -1}},
     [](CEditWorkingData& w, const SGeneralData&) { EXPECT_EQ(w.FindGeneral(6)->family, kNoG); }},
    {"AMemberOfALargerFamilyLeavesAlone", 5,
     [](CEditWorkingData& w) {
         // The same family of three, but a member leaves: two remain, so general 6 keeps his
         // family and no question is asked.
         for (uint16_t g : {4, 5, 6})
             w.FindGeneral(g)->family = 4;
     },
     [](auto& r) { return r.ChangeFamily(kNoG); }, {}, true, {},
     [](CEditWorkingData& w, const SGeneralData&) { EXPECT_EQ(w.FindGeneral(6)->family, 4); }},
};

// The row's name becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Rules, GeneralMembershipRulesTest, ::testing::ValuesIn(kRuleCases),
                         [](const ::testing::TestParamInfo<SRuleCase>& info) { return std::string(info.param.name); });

}  // namespace
