// The eight envoy flows of the diplomacy and stratagem commands, each run with the strategist's answer and
// the ride scripted: the roll uses the flow's own chance, a No still costs the envoy his month, a Yes sends
// him, and the report is made of the pieces the answer and the envoy's rank choose.
#include "commands/diplomacy/EnvoyWorld.h"
#include "commands/envoy/EnvoyFlows.h"
#include "game/RuleFormulas.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using commands::EEnvoyFlow;
using commands::EEnvoyOutcome;
using commands::EnvoyFlowSpec;
using commands::RunEnvoyFlow;
using commands::SEnvoyTarget;
using envoytest::EnvoyWorld;
using Pieces = std::vector<std::string>;

constexpr uint8_t kTargetCountry = 10;  // Lodmark: influence 1's, governed by MertHolt
// Used only by the joint front: TargetFor puts this country into jointTarget, and the mission test
// expects the same pointer in the third-party slot of the ride.
constexpr uint8_t kJointTarget = 11;

// One row per flow, shared by the tests that loop over FlowCases. A null chance also tells those
// loops that the flow asks no question, so a row's chance decides which checks run on it.
struct SFlowCase {
    const char* name;
    EEnvoyFlow flow;
    uint8_t kind;
    // The chance the flow must roll with; null for the flows without a roll.
    std::function<int32_t(EnvoyWorld&, const SEnvoyTarget&, const SGeneralData*)> chance;
    // Chosen by answer first and envoy second: answer 0 reads a success list, and the ruler's own
    // ride reads a ByRuler list. The pieces are compared in order and in full, so a missing, extra
    // or swapped piece fails.
    Pieces successByRuler, successByOfficer, failureByRuler, failureByOfficer;
    // The number expected after "se:" when the answer is 0. A refusal has no column here because
    // each flow is expected to play 10 then.
    int successSound;
};

// Fills in only the fields that belong to the flow's kind of target and leaves the others at their
// defaults. The pointers lead into the given world's game, so a target must be built anew for each
// EnvoyWorld and not outlive it.
SEnvoyTarget TargetFor(EnvoyWorld& w, EEnvoyFlow flow) {
    SEnvoyTarget t;
    switch (flow) {
    case EEnvoyFlow::Alliance:
    case EEnvoyFlow::Surrender: t.ruler = w.Other(); break;
    case EEnvoyFlow::JointFront:
        t.ruler = w.Other();
        t.jointTarget = w.game->Country(kJointTarget);
        break;
    case EEnvoyFlow::Gift:
        t.ruler = w.Other();
        // The gift's refund test counts on this amount: it expects 300 in the envoy's hands and
        // 300 missing at home when nothing comes back.
        t.gold = 300;
        break;
    case EEnvoyFlow::SleeperCheck:
    case EEnvoyFlow::ForgedLetter:
    case EEnvoyFlow::TigerWolf:
    case EEnvoyFlow::SowDiscord:
        t.country = w.game->Country(kTargetCountry);
        // Takes whoever governs the country in the demo world. The stratagem rows spell his name
        // out as a piece, so another governor in the demo data would break those expectations.
        t.general = t.country->governor;
        break;
    }
    return t;
}

// Builds the table afresh on each call. The two names are literals from the demo world: one is the
// ruler approached by the diplomatic flows, the other the governor that the stratagems aim at.
std::vector<SFlowCase> FlowCases() {
    const std::string ruler = "name:IvoCorr";
    const std::string target = "name:MertHolt";
    // The stratagem targets carry a country and a general but no ruler, so the influence the
    // formulas need is looked up from the country. The rows capture this lambda by value because
    // they are called after FlowCases has returned.
    auto owner = [](EnvoyWorld& w, const SEnvoyTarget& t) { return w.game->OwnerOf(t.country); };
    return {
        {"alliance", EEnvoyFlow::Alliance, ENVOY_ALLIANCE,
         [](EnvoyWorld& w, const SEnvoyTarget& t, const SGeneralData* e) { return CalcAllianceChance(*w.game, t.ruler, e); },
         {"668", ruler, "699"}, {"700"}, {"701", ruler, "702"}, {"701", ruler, "703"}, 9},
        {"surrender", EEnvoyFlow::Surrender, ENVOY_SURRENDER_DEMAND,
         [](EnvoyWorld& w, const SEnvoyTarget& t, const SGeneralData*) { return commands::CalcSurrenderChance(*w.game, t.ruler); },
         {"708", ruler, "710"}, {"709", ruler, "710"}, {ruler, "711"}, {ruler, "712"}, 9},
        {"joint front", EEnvoyFlow::JointFront, ENVOY_JOINT_FRONT,
         [](EnvoyWorld& w, const SEnvoyTarget& t, const SGeneralData* e) { return CalcJointFrontChance(*w.game, t.ruler, e); },
         {ruler, "716"}, {ruler, "717"}, {ruler, "718"}, {"719", ruler, "720"}, 9},
        {"gift", EEnvoyFlow::Gift, ENVOY_GIFT, nullptr, {"668", ruler, "722"}, {"723", ruler, "724"}, {ruler, "725"},
         {ruler, "726"}, 9},
        {"forged letter", EEnvoyFlow::ForgedLetter, ENVOY_FORGED_LETTER,
         [owner](EnvoyWorld& w, const SEnvoyTarget& t, const SGeneralData* e) {
             return CalcForgedLetterChance(*w.game, owner(w, t), t.general, e);
         },
         {"668", ruler, "142", target, "783"}, {"668", ruler, "782", target, "783"}, {"741", "785"}, {"784", "785"}, 9},
        {"tiger-wolf", EEnvoyFlow::TigerWolf, ENVOY_TIGER_WOLF,
         [owner](EnvoyWorld& w, const SEnvoyTarget& t, const SGeneralData* e) {
             return CalcTigerWolfChance(*w.game, owner(w, t), t.general, e);
         },
         {"668", target, "739"}, {"668", target, "740"}, {"741", target, "743"}, {"742", target, "744"}, 9},
        {"sow discord", EEnvoyFlow::SowDiscord, ENVOY_SOW_DISCORD,
         [owner](EnvoyWorld& w, const SEnvoyTarget& t, const SGeneralData* e) {
             // Sow discord rolls with the double-cross formula. Its arguments have the same shape
             // as those of the forged letter and tiger-wolf formulas, so a mix-up between the
             // three would compile and show only in the roll test.
             return CalcDoubleCrossChance(*w.game, owner(w, t), t.general, e);
         },
         {"668", target, "775"}, {"776", target, "777"}, {"741", target, "778"}, {target, "779"}, 9},
        {"sleeper check", EEnvoyFlow::SleeperCheck, ENVOY_SLEEPER_CONTACT, nullptr, {"750"}, {"751"},
         {"752", target, "753"}, {"752", target, "754"}, 11},
    };
}

// Covers eight flows, two answers and two envoys, 32 runs in all. Each run gets its own world,
// because a ride leaves marks on the envoy, the game and the recorded events.
TEST(EnvoyFlows, ReportPiecesByTheAnswerAndTheEnvoysRank) {
    for (const SFlowCase& c : FlowCases()) {
        for (const uint8_t answer : {uint8_t{0}, uint8_t{1}}) {
            for (const bool byRuler : {true, false}) {
                EnvoyWorld w;
                ASSERT_TRUE(w.Ready());
                const SEnvoyTarget target = TargetFor(w, c.flow);
                SGeneralData* envoy = byRuler ? w.Ruler() : w.Officer();
                // The scripted ride overwrites the mission's answer with this value, so the report
                // depends on it and not on what the flow rolled beforehand. The roll itself is
                // left to the next test.
                w.forcedAnswer = answer;
                const auto result = RunEnvoyFlow(*w.game, EnvoyFlowSpec(c.flow), target, envoy, w.ports);
                const std::string label = std::string(c.name) + (answer == 0 ? " accepted" : " refused") +
                                          (byRuler ? " by the ruler" : " by an officer");
                // The label names flow, answer and envoy, since one line of code checks all 32
                // runs. Being an ASSERT, a wrong outcome ends the whole test and leaves the
                // remaining rows unchecked.
                ASSERT_EQ(result.outcome, EEnvoyOutcome::Reported) << label;
                const Pieces& expected = answer == 0 ? (byRuler ? c.successByRuler : c.successByOfficer)
                                                     : (byRuler ? c.failureByRuler : c.failureByOfficer);
                EXPECT_EQ(result.report.pieces, expected) << label;
                // A ruler tells it himself in a notice, anyone else through the messenger.
                EXPECT_EQ(w.Events(byRuler ? "notice:" : "report:").size(), 1u) << label;
                EXPECT_TRUE(w.Events(byRuler ? "report:" : "notice:").empty()) << label;
                const int sound = answer == 0 ? c.successSound : 10;
                EXPECT_TRUE(w.presenter.Has("se:" + std::to_string(sound))) << label;
                EXPECT_EQ(w.game->envoyReport.reporter, envoy) << label;
            }
        }
    }
}

TEST(EnvoyFlows, YesSendsTheEnvoyWithTheFlowsOwnRoll) {
    for (const SFlowCase& c : FlowCases()) {
        if (!c.chance)
            continue;
        // Several seeds give the roll different draws against the same chance, so a flow using
        // another formula, or drawing in another order, has more than one occasion to disagree.
        for (const uint32_t seed : {1u, 7u, 99u, 4242u}) {
            EnvoyWorld w;
            ASSERT_TRUE(w.Ready());
            w.game->SeedRulesRandom(seed);
            const SEnvoyTarget target = TargetFor(w, c.flow);
            SGeneralData* envoy = w.Officer();
            // Must come before the run: it draws the numbers the flow is about to draw and then
            // puts the generator back. With a chance of 40, a draw that leaves 39 after division
            // by 100 succeeds and one that leaves 40 fails.
            const bool expected = w.ExpectedRoll([&] { return c.chance(w, target, envoy); });
            const auto result = RunEnvoyFlow(*w.game, EnvoyFlowSpec(c.flow), target, envoy, w.ports);
            EXPECT_EQ(w.question.asked, 1) << c.name;
            EXPECT_EQ(result.rolledSuccess, expected) << c.name << " seed " << seed;
            ASSERT_EQ(w.sent.size(), 1u) << c.name;
            EXPECT_EQ(w.sent[0].kind, c.kind) << c.name;
            // The mission's answer runs opposite to a truth value: 0 is yes and 1 is no. No answer
            // is forced here, and the ride records the mission before touching it, so this is the
            // flow's own roll.
            EXPECT_EQ(w.sent[0].answer, expected ? 0 : 1) << c.name << " seed " << seed;
            EXPECT_TRUE(HasGeneralActed(envoy)) << c.name;
            EXPECT_TRUE(w.game->modified) << c.name;
        }
    }
}

TEST(EnvoyFlows, NoToTheStrategistStillCostsTheEnvoyHisMonth) {
    for (const SFlowCase& c : FlowCases()) {
        EnvoyWorld w;
        ASSERT_TRUE(w.Ready());
        // Only the strategist's question is turned to No; the ride would still succeed if it were
        // started, so an empty sent list shows that the flow stopped before it.
        w.question.answer = false;
        SGeneralData* envoy = w.Officer();
        const auto result = RunEnvoyFlow(*w.game, EnvoyFlowSpec(c.flow), TargetFor(w, c.flow), envoy, w.ports);
        if (!c.chance) {
            // The gift and the sleeper check ask nobody.
            EXPECT_EQ(w.question.asked, 0) << c.name;
            // For the flows without a question the scripted No has no effect and the envoy sets
            // out. The checks for a declined flow would not hold for them, hence the continue.
            EXPECT_EQ(w.sent.size(), 1u) << c.name;
            continue;
        }
        EXPECT_EQ(result.outcome, EEnvoyOutcome::Declined) << c.name;
        EXPECT_TRUE(w.sent.empty()) << c.name;
        EXPECT_TRUE(HasGeneralActed(envoy)) << c.name;
        // Declining marks the envoy as having acted and yet leaves the game's modified flag unset,
        // in contrast to a ride, after which the roll test expects it set.
        EXPECT_FALSE(w.game->modified) << c.name;
        EXPECT_TRUE(w.Events("notice:").empty() && w.Events("report:").empty()) << c.name;
    }
}

TEST(EnvoyFlows, WithoutAStrategistTheEnvoyRidesUnasked) {
    EnvoyWorld w;
    ASSERT_TRUE(w.Ready());
    w.game->Influence(0)->strategist = nullptr;
    // A No is scripted on purpose: if the flow asked in spite of the missing strategist, it would
    // be declined and nothing would be sent.
    w.question.answer = false;
    RunEnvoyFlow(*w.game, EnvoyFlowSpec(EEnvoyFlow::Alliance), TargetFor(w, EEnvoyFlow::Alliance), w.Officer(), w.ports);
    EXPECT_EQ(w.question.asked, 0);
    ASSERT_EQ(w.sent.size(), 1u);
    // An alliance names a ruler, not a country, so the ride has to go to the first country that
    // ruler holds.
    EXPECT_EQ(w.sent[0].target, w.Other()->firstCountry);
}

TEST(EnvoyFlows, AnAnswerAfterACaptureTellsTheLastResultInstead) {
    EnvoyWorld w;
    ASSERT_TRUE(w.Ready());
    w.result = ENVOY_ESCAPED;
    // Answer 3 stands for neither yes nor no but for a capture at the target. The flow then ends
    // with LastResult and makes no pieces of its own.
    w.forcedAnswer = 3;
    const auto result = RunEnvoyFlow(*w.game, EnvoyFlowSpec(EEnvoyFlow::TigerWolf), TargetFor(w, EEnvoyFlow::TigerWolf),
                                     w.Officer(), w.ports);
    EXPECT_EQ(result.outcome, EEnvoyOutcome::LastResult);
    EXPECT_TRUE(result.report.pieces.empty());
}

TEST(EnvoyFlows, TheGiftsGoldComesBackOnlyWhenItWasNotDelivered) {
    // Two values decide the refund: result says how the ride ended, answer what the target said.
    // Gold stays away when it was handed over (passed, 0) or kept on the way (ruler released); a
    // passed ride with answer 1 or 3 brings it back.
    struct SCase {
        const char* name;
        uint8_t result;
        uint8_t answer;
        bool back;
    } const cases[] = {
        {"delivered", ENVOY_PASSED, 0, false},
        {"turned back on the way", ENVOY_TURNED_BACK, 0, true},
        {"escaped on the way", ENVOY_ESCAPED, 0, true},
        {"refused", ENVOY_PASSED, 1, true},
        {"escaped from the target's capture", ENVOY_PASSED, 3, true},
        {"kept by a ruler on the way", ENVOY_RULER_RELEASED, 0, false},
    };
    for (const SCase& c : cases) {
        EnvoyWorld w;
        ASSERT_TRUE(w.Ready());
        // Read before the run, since the flow takes the gold from the home country when the envoy
        // leaves.
        const uint16_t gold = w.Home().gold;
        w.result = c.result;
        w.forcedAnswer = c.answer;
        const SEnvoyTarget target = TargetFor(w, EEnvoyFlow::Gift);
        RunEnvoyFlow(*w.game, EnvoyFlowSpec(EEnvoyFlow::Gift), target, w.Officer(), w.ports);
        ASSERT_EQ(w.sent.size(), 1u) << c.name;
        EXPECT_EQ(w.sent[0].gold, 300) << c.name;
        // Still 0 in the rows scripted with 1 or 3, because the ride records the mission first and
        // only then replaces the answer. A gift sets out without a roll, as already accepted.
        EXPECT_EQ(w.sent[0].answer, 0) << c.name;
        EXPECT_EQ(w.Home().gold, c.back ? gold : gold - 300) << c.name;
    }
}

TEST(EnvoyFlows, TheSleeperAnswersAsOursOnlyWhileHeIsOursAndLosesTheMarkWhenNot) {
    for (const bool ours : {true, false}) {
        EnvoyWorld w;
        ASSERT_TRUE(w.Ready());
        SEnvoyTarget target = TargetFor(w, EEnvoyFlow::SleeperCheck);
        target.general->flags |= GENERAL_FLAG_SLEEPER;
        // Influence 0 is the player's side in these tests, so 0 makes him our sleeper, while 3
        // makes him carry the mark for someone else.
        target.general->sleeperFor = ours ? 0 : 3;
        RunEnvoyFlow(*w.game, EnvoyFlowSpec(EEnvoyFlow::SleeperCheck), target, w.Ruler(), w.ports);
        ASSERT_EQ(w.sent.size(), 1u);
        EXPECT_EQ(w.sent[0].answer, ours ? 0 : 1);
        // The check changes the general too: the flag survives when he is ours and is cleared when
        // he is not.
        EXPECT_EQ((target.general->flags & GENERAL_FLAG_SLEEPER) != 0, ours);
        EXPECT_TRUE(HasGeneralActed(w.Ruler()));
    }
}

TEST(EnvoyFlows, TheMissionCarriesEachKindsOwnTarget) {
    EnvoyWorld w;
    ASSERT_TRUE(w.Ready());
    for (const EEnvoyFlow flow : {EEnvoyFlow::Surrender, EEnvoyFlow::JointFront, EEnvoyFlow::ForgedLetter}) {
        // Without a strategist there is no question, so the three rides in this one world depend
        // on nothing but their targets.
        w.game->Influence(0)->strategist = nullptr;
        RunEnvoyFlow(*w.game, EnvoyFlowSpec(flow), TargetFor(w, flow), w.Ruler(), w.ports);
        // The same ruler rides three times, so the mark from each ride is taken off before the
        // next. The cast is there because ~ widens its operand to int.
        w.Ruler()->flags &= static_cast<uint8_t>(~GENERAL_FLAG_ACTED);
    }
    ASSERT_EQ(w.sent.size(), 3u);
    // The surrender mission carries the ruler twice over: his influence as the third party and his
    // first country as the place to ride to.
    EXPECT_EQ(w.sent[0].third, w.Other());
    EXPECT_EQ(w.sent[0].target, w.Other()->firstCountry);
    EXPECT_EQ(w.sent[1].jointTarget, w.game->Country(kJointTarget));
    EXPECT_EQ(w.sent[2].target, w.game->Country(kTargetCountry));
}

TEST(EnvoyFlows, NoSurrenderFromARulerWithTwoCountries) {
    EnvoyWorld w;
    ASSERT_TRUE(w.Ready());
    // Influence 1 holds two countries.
    EXPECT_EQ(commands::CalcSurrenderChance(*w.game, w.Other()), 0);
    // A null ruler gives a chance of 0 as well, so the formula can be called without checking for
    // one first.
    EXPECT_EQ(commands::CalcSurrenderChance(*w.game, nullptr), 0);
}

}  // namespace
