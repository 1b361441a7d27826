/*
 * Checks the yes-or-no questions that decide whether a command has a target at all. Each row holds
 * one small change to a common starting campaign, a question, and the answers expected before and
 * after the change. Asking twice shows that the change itself turns the answer, or in the row of
 * another master's sleeper that it does not. The rows share the fixture's game, so the campaign is
 * built anew for each of them.
 */
#include "SyntheticCampaign.h"

#include "game/CommandAvailability.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using namespace kvtest;

// Ours (0) in country 0, influence 1 in country 5, influence 2 in country 9 with an officer, country 20
// ownerless. Country 9 borders 0 and 5.
class CommandAvailabilityTest : public ::testing::Test {
public:
    // Runs before the test body and again for every row, so it has to replace all that an earlier
    // row changed, the fixture's pointers included.
    void SetUp() override {
        InitEmptyCampaign(game);
        ours = NewInfluence(game, 0, NewGeneral(game, 0), game.Country(0));
        other = NewInfluence(game, 1, NewGeneral(game, 10), game.Country(5));
        third = NewInfluence(game, 2, NewGeneral(game, 20), game.Country(9));
        officer = AddServing(game, 21, third, game.Country(9));
        // Wipes the six neighbour bytes before two are filled in, so no other border can make a
        // row pass. The borders are entered on country 9's side; a row that needs country 5 to
        // list 9 sets that itself.
        std::memset(game.Country(9)->neighbours, NO_COUNTRY, 6);
        game.Country(9)->neighbours[0] = 0;
        game.Country(9)->neighbours[1] = 5;
        game.turn.currentInfluence = ours;
        game.turn.currentCountry = game.Country(0);
    }

    CRunningGame game;
    SInfluenceData* ours = nullptr;
    SInfluenceData* other = nullptr;
    SInfluenceData* third = nullptr;
    SGeneralData* officer = nullptr;
};

TEST_F(CommandAvailabilityTest, Cases) {
    struct Case {
        const char* name;
        // Takes the fixture, not just the game, so that a row can reach the influences and the
        // officer through its pointers.
        std::function<void(CommandAvailabilityTest&)> change;
        std::function<bool(CRunningGame&)> test;
        bool before;
        bool after;
    };
    const Case cases[] = {
        {"envoys: a besieged capital cannot receive one",
         [](auto& t) {
             // Influences 1 and 2 hold one country each, so these two sieges leave no foreign
             // ruler with a free capital.
             t.game.Country(5)->attacker = 2;
             t.game.Country(9)->attacker = 1;
         },
         [](CRunningGame& g) { return AnyRulerCanReceiveEnvoy(g); }, true, false},
        {"envoys: not while we attack one of his countries",
         [](auto& t) {
             // 0 is our own influence number here, not a mark for "no attacker". The question asks
             // for exactly 2 rulers, so the row shows that the count changes, not that it reaches
             // 0.
             t.game.Country(5)->attacker = 0;
             t.game.Country(9)->attacker = 0;
         },
         [](CRunningGame& g) { return CountRulersReceivingEnvoys(g) == 2; }, true, false},
        {"alliance: nobody left to ally with",
         [](auto& t) {
             t.ours->SetAllied(1, true);
             t.ours->SetAllied(2, true);
         },
         [](CRunningGame& g) { return AnyRulerToAlly(g); }, true, false},
        {"foreign targets: besieged countries are none",
         [](auto& t) {
             t.game.Country(5)->attacker = 2;
             t.game.Country(9)->attacker = 1;
         },
         [](CRunningGame& g) { return AnyForeignTargetCountry(g); }, true, false},
        {"tiger-wolf: a foreign governor who is no ruler",
         [](auto& t) { MakeGovernor(t.game.Country(9), t.officer); },
         [](CRunningGame& g) { return AnyForeignGovernorNotRuler(g); }, false, true},
        {"forged letter: a foreign country with two serving generals",
         [](auto& t) { DetachGeneralFromCountry(t.game, t.game.Country(9), t.officer); },
         [](CRunningGame& g) { return AnyForeignCountryWithTargetGeneral(g); }, true, false},
        {"recruit: free generals at home",
         [](auto& t) {
             // Takes the third influence's officer out of country 9, which leaves its ruler alone
             // there.
             DetachGeneralFromCountry(t.game, t.game.Country(9), t.officer);
             AddFreeGeneral(t.game, t.game.Country(0), NewGeneral(t.game, 30));
         },
         [](CRunningGame& g) { return IsRecruitTargetCountry(g, g.Country(0)); }, false, true},
        {"sleepers: ours serving abroad",
         [](auto& t) {
             t.officer->flags |= GENERAL_FLAG_SLEEPER;
             t.officer->sleeperFor = 0;
         },
         [](CRunningGame& g) { return AnyOurSleeperServingAbroad(g); }, false, true},
        {"sleepers: another master's is not ours",
         [](auto& t) {
             t.officer->flags |= GENERAL_FLAG_SLEEPER;
             // The flag alone is not enough: with master 1 the answer stays false, while the row
             // above differs only in master 0 and turns true.
             t.officer->sleeperFor = 1;
         },
         [](CRunningGame& g) { return AnyOurSleeperServingAbroad(g); }, false, false},
        {"sleepers: ours free abroad",
         [](auto& t) {
             // A new general who serves nobody, because the officer of the fixture serves
             // influence 2 and would belong to the serving question instead.
             SGeneralData* s = NewGeneral(t.game, 31);
             AddFreeGeneral(t.game, t.game.Country(5), s);
             s->flags |= GENERAL_FLAG_SLEEPER;
             s->sleeperFor = 0;
         },
         [](CRunningGame& g) { return AnyOurSleeperFreeAbroad(g); }, false, true},
        {"joint front: an ally and a third country bordering both",
         [](auto& t) { t.ours->SetAllied(1, true); },
         [](CRunningGame& g) { return AnyJointFrontPossible(g); }, false, true},
        {"help: an ally with a bordering country that has an idle officer",
         [](auto& t) {
             // The alliance is entered on the ally's side. The ally also needs a country next to
             // the battle and a general there besides its ruler, so three changes go together.
             t.other->SetAllied(0, true);
             t.game.Country(5)->neighbours[0] = 9;
             AddServing(t.game, 11, t.other, t.game.Country(5));
         },
         [](CRunningGame& g) {
             // Set inside the question so that it holds for both calls; the first answer is then
             // false for want of a helper, not for want of a battle country.
             g.battle.country = g.Country(9);
             return AnyAllyCanHelp(g, g.Influence(0));
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous row; without it, alliances and sieges would pile up from row to row.
        SetUp();
        EXPECT_EQ(c.test(game), c.before);
        c.change(*this);
        EXPECT_EQ(c.test(game), c.after);
    }
}

}  // namespace
