/*
 * Checks how the computer plays one side's turn in a hex battle: which target a unit picks, where
 * it goes, and whether it charges, sets fire or changes coalition. The tests put units on a small
 * field, call a single decision function or the whole side's turn, and read the result from the
 * battle state, the map and the presenter's log. Decisions that hang on chance are repeated over
 * many seeds and counted against the expected share. The first unit put on a side heads its list
 * and so counts as its commander, which is why the order of the Put calls matters.
 */
#include "HexField.h"

#include "battle/CHexBattleRules.h"
#include "battle/ComputerSideTurn.h"
#include "battle/HexAttacks.h"

#include <gtest/gtest.h>

namespace {

using kvtest::HexField;

TEST(ComputerTurnTest, PersonalityTypesFromIntellectAndPower) {
    struct Case {
        uint8_t intellect;
        uint8_t power;
        uint8_t type;
    };
    // The cases sit on the borders: above 70 in both is type 0, below 50 in both type 1, above 70
    // in intellect alone type 2, in power alone type 3. In between, the larger value decides, 4
    // for intellect and 5 for power, and a tie such as 60/60 goes to 5. 49/50 shows that one low
    // value is not enough for type 1.
    for (const Case& c : {Case{71, 71, 0}, Case{49, 49, 1}, Case{71, 70, 2}, Case{70, 71, 3}, Case{60, 55, 4},
                          Case{55, 60, 5}, Case{60, 60, 5}, Case{49, 50, 5}}) {
        SGeneralData g{};
        g.intellect = c.intellect;
        g.power = c.power;
        EXPECT_EQ(GetPersonalityType(&g), c.type) << int(c.intellect) << "/" << int(c.power);
    }
}

TEST(ComputerTurnTest, TheFireTestRefusesRiversAndRainAndAlwaysFiresForTheWeakOrTheDefendersCommander) {
    HexField f;
    SGeneralData* commander = f.Put(BATTLE_SIDE_DEFENDER, 6, 5, 5000, 60);
    // With 400 soldiers he passes the test on weakness, so the refusals further down can come only
    // from terrain or weather.
    SGeneralData* weak = f.Put(BATTLE_SIDE_DEFENDER, 3, 3, 400, 60);
    SGeneralData* target = f.Put(BATTLE_SIDE_ATTACKER, 3, 4, 3000, 60);
    EXPECT_TRUE(PassesFireTest(f.b, weak, target));
    EXPECT_TRUE(PassesFireTest(f.b, commander, target));
    commander->intellect = 60;
    commander->power = 80;  // type 3 against a type-2 target holds back
    target->intellect = 80;
    target->power = 60;
    EXPECT_FALSE(PassesFireTest(f.b, commander, target));
    // The river is under the target, not under the unit that sets the fire, and it outweighs even
    // the weak unit's readiness.
    f.Terrain(3, 4, HEX_RIVER);
    EXPECT_FALSE(PassesFireTest(f.b, weak, target));
    // Back to plain, so that the weather is the one reason left to refuse.
    f.Terrain(3, 4, HEX_PLAIN);
    f.w.game.battle.supplies.weather = 3;
    EXPECT_FALSE(PassesFireTest(f.b, weak, target));
}

TEST(ComputerTurnTest, ConcealedEnemiesAreTargetedWithTwentyPercentPerGameLevel) {
    for (uint8_t level : {1, 3}) {
        int targeted = 0;
        constexpr int kRuns = 2000;
        for (uint32_t seed = 1; seed <= kRuns; ++seed) {
            HexField f(seed);
            f.w.game.options.level = level;
            SGeneralData* unit = f.Put(BATTLE_SIDE_ATTACKER, 3, 3);
            f.Put(BATTLE_SIDE_DEFENDER, 3, 4);
            // Adds the concealed bit and leaves the other bits of the hex's occupancy as they
            // were.
            f.b.map.Occupancy(3, 4) |= HEX_CONCEALED;
            if (ChooseTarget(f.b, unit) != nullptr)
                ++targeted;
        }
        // Level 1 should give 2000 x 20 / 100 = 400 hits and level 3 gives 1200, each within 80.
        // The seeds are fixed, so a run that passes will pass again.
        EXPECT_NEAR(targeted, kRuns * 20 * level / 100, kRuns / 25) << "level " << int(level);
    }
}

TEST(ComputerTurnTest, AUnitInFireNextToAWeakEnemyCommanderStaysAndChargesHim) {
    HexField f;
    SGeneralData* enemyCommander = f.Put(BATTLE_SIDE_DEFENDER, 6, 5, 900, 30);
    f.Put(BATTLE_SIDE_DEFENDER, 10, 10);
    // Takes the commander's place in the attacker's list, so that the unit under test is an
    // ordinary one.
    f.Put(BATTLE_SIDE_ATTACKER, 0, 0);
    SGeneralData* unit = f.Put(BATTLE_SIDE_ATTACKER, 6, 4, 4000, 70);
    f.b.map.Occupancy(6, 4) |= HEX_BURNING;
    unit->movePoints = 6;
    ChooseDestination(f.b, unit, BATTLE_SIDE_ATTACKER);
    // The destination is the unit's own hex, which means staying: the chance to strike the weak
    // commander outweighs the fire underfoot.
    EXPECT_EQ(HexPosition(f.b.destinationColumn, f.b.destinationRow), HexPosition(6, 4));
    EXPECT_EQ(f.b.targetUnit, enemyCommander);
    // Uses the target that ChooseDestination left in the battle state, so the two calls must come
    // in this order.
    EXPECT_TRUE(RetreatOrEscape(f.b, unit, BATTLE_SIDE_ATTACKER));
    EXPECT_TRUE(f.w.presenter.Has("se:39"));  // the charge
    EXPECT_LT(enemyCommander->soldiers, 900);
}

TEST(ComputerTurnTest, AUnitThatWalkedDoesNotAttackInTheSameTurn) {
    CHexBattleRules rules;
    HexField f(5, &rules);
    SGeneralData* defender = f.Put(BATTLE_SIDE_DEFENDER, 6, 5, 5000, 60);
    f.Put(BATTLE_SIDE_ATTACKER, 0, 11, 5000, 60);  // the attacker's commander, far away
    SGeneralData* walker = f.Put(BATTLE_SIDE_ATTACKER, 6, 1, 5000, 60);
    walker->training = 100;
    f.w.game.battle.supplies.rice[0] = f.w.game.battle.supplies.rice[1] = 100000;
    SGeneralData* waiting = f.w.Unit(BATTLE_SIDE_ATTACKER, f.w.attacker, 1000);
    // Being in the side's list does not put a unit on the map; this one has no hex and has to be
    // passed over by the turn.
    waiting->hexPosition = HEX_OFF_MAP;  // still waiting for a free entry hex
    EXPECT_FALSE(RunComputerSideTurn(f.b, BATTLE_SIDE_ATTACKER));
    EXPECT_NE(walker->hexPosition, HexPosition(6, 1));
    // A full 5000 shows that nobody struck him, although the walker moved in the same turn.
    EXPECT_EQ(defender->soldiers, 5000);
    // The view was shown each unit on the map before it acted; the one off the map takes no turn.
    SGeneralData* commander = f.b.Side(BATTLE_SIDE_ATTACKER).units;
    EXPECT_EQ(f.player.pointedOut, (std::vector<SGeneralData*>{commander, walker}));
    EXPECT_EQ(waiting->hexPosition, HEX_OFF_MAP);
}

TEST(ComputerTurnTest, ADefendingCommanderHoldsWhileTheDaysAreFewerThanHisUnits) {
    // A commander strong enough to move, off the castle and with no enemy beside him, would make for the enemy
    // near the castle; he holds while the days are fewer than the units of his list, unless the battle was
    // carried over.
    struct Case {
        uint8_t day;
        bool carried;
        bool holds;
    };
    for (const Case& k : {Case{1, false, true}, Case{4, false, true}, Case{5, false, false}, Case{6, false, false},
                          Case{1, true, false}}) {
        HexField f;
        SGeneralData* commander = f.Put(BATTLE_SIDE_DEFENDER, 6, 8, 4000, 60);
        // Four more units at (10,10), (11,10), (10,11) and (11,11), far from the fight, bring the
        // list to five with the commander. Day 4 is below 5 and he holds; day 5 is not, and he
        // goes.
        for (int i = 0; i < 4; ++i)
            f.Put(BATTLE_SIDE_DEFENDER, static_cast<uint8_t>(10 + i % 2), static_cast<uint8_t>(10 + i / 2), 2000);
        f.Put(BATTLE_SIDE_ATTACKER, 6, 3);
        // The mark of a carried battle sits on the battle country, not in the battle setup; with
        // it he moves even on day 1.
        if (k.carried)
            f.b.Setup().country->countryFlags |= COUNTRY_FLAG_CARRIED_BATTLE;
        f.b.day = k.day;
        ChooseDestination(f.b, commander, BATTLE_SIDE_DEFENDER);
        EXPECT_EQ(HexPosition(f.b.destinationColumn, f.b.destinationRow), k.holds ? HexPosition(6, 8) : HexPosition(6, 3))
            << int(k.day) << (k.carried ? " carried" : "");
    }
}

}  // namespace

namespace {

TEST(ComputerTurnTest, AnAllyThatMeansToTurnAttacksItsPartnerAndChangesCoalition) {
    HexField f;
    // Assigning the whole side empties its lists, so this has to come before the ally's unit is
    // appended.
    f.w.game.battle.sides[BATTLE_SIDE_DEFENDER_ALLY] = {f.w.attacker, f.w.enemy, nullptr, nullptr, 1};
    SGeneralData* partner = f.Put(BATTLE_SIDE_DEFENDER, 6, 5, 3000);
    SGeneralData* turncoat = f.w.Unit(BATTLE_SIDE_DEFENDER_ALLY, f.w.attacker, 4000, 60);
    f.b.PlaceUnit(turncoat, 6, 6);
    f.Put(BATTLE_SIDE_ATTACKER, 6, 7, 3000);  // an enemy next to it as well
    // The intent alone makes the partner a target: the unit at (6,6) has the partner on one side
    // and a real enemy on the other, and picks the partner.
    f.w.game.battle.supplies.allianceFlags = ALLIANCE_SIDE1_TURNCOAT_INTENT;
    EXPECT_EQ(ChooseTarget(f.b, turncoat), partner);
    EXPECT_TRUE(DecideAttack(f.b, turncoat));
    EXPECT_NE(f.w.game.battle.supplies.allianceFlags & ALLIANCE_SIDE1_CHANGED, 0);
    // The marker on the unit's hex changes along with the flag, so the map already shows it as the
    // attacker's ally.
    EXPECT_EQ(f.b.map.MarkerAt(6, 6), HEX_MARKER_ATTACKER_ALLY);
}

}  // namespace

namespace {

TEST(ComputerTurnTest, AStrongUnitAwayFromTheCastleChargesWithFivePercentUnlessItHasNoEscape) {
    for (uint8_t stance : {STANCE_NONE, STANCE_NO_ESCAPE}) {
        int charges = 0;
        constexpr int kRuns = 2000;
        for (uint32_t seed = 1; seed <= kRuns; ++seed) {
            HexField f(seed);
            f.Put(BATTLE_SIDE_ATTACKER, 0, 0, 5000);  // the commander
            SGeneralData* unit = f.Put(BATTLE_SIDE_ATTACKER, 2, 2, 4000);
            f.Put(BATTLE_SIDE_DEFENDER, 2, 3, 1000);
            f.b.stances[1] = stance;
            // The unit attacks in every run; only the kind of attack is left to chance, and the
            // charge is recognised by its sound.
            ASSERT_TRUE(DecideAttack(f.b, unit));
            if (f.w.presenter.Has("se:39"))
                ++charges;
        }
        if (stance == STANCE_NO_ESCAPE)
            EXPECT_EQ(charges, kRuns);
        else
            EXPECT_NEAR(charges, kRuns / 20, kRuns / 50);
    }
}

}  // namespace

namespace {

// The computer's fire attack chooses its target once more just before the hex is set alight: with two equal
// enemies beside it, the hex that burns is the one of the second choice.
TEST(ComputerTurnTest, TheFireAttackChoosesItsTargetAgainBeforeBurning) {
    // Counts the seeds in which the two choices differ; when they agree, a burning hex cannot tell
    // which choice was used.
    int differing = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        auto setUp = [seed](HexField& f) {
            f.w.game.options.level = 1;
            SGeneralData* commander = f.Put(BATTLE_SIDE_DEFENDER, 3, 3, 4000, 60);
            f.Put(BATTLE_SIDE_ATTACKER, 9, 9, 2000);  // the attacker's commander, far away
            f.Put(BATTLE_SIDE_ATTACKER, 3, 2, 5000);
            f.Put(BATTLE_SIDE_ATTACKER, 3, 4, 5000);
            // Seeds again after the units are placed, so both worlds begin their choices at the
            // same point of the random sequence whatever the setup has drawn.
            f.w.game.SeedRulesRandom(seed);
            return commander;
        };
        // A rehearsal world: two choices in a row foretell what the real attack in the second
        // world will pick. The forecast needs both worlds to draw alike, so a random draw added to
        // DecideAttack before its second choice can upset it.
        HexField choices(seed);
        SGeneralData* u = setUp(choices);
        const SGeneralData* first = ChooseTarget(choices.b, u);
        const SGeneralData* second = ChooseTarget(choices.b, u);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);

        HexField f(seed);
        SGeneralData* commander = setUp(f);
        ASSERT_TRUE(DecideAttack(f.b, commander));
        ASSERT_EQ(f.b.attackKind, ATTACK_FIRE);
        const uint8_t burnt = f.b.map.IsBurning(3, 2) ? HexPosition(3, 2) : f.b.map.IsBurning(3, 4) ? HexPosition(3, 4) : HEX_OFF_MAP;
        if (burnt == HEX_OFF_MAP)
            continue;  // the fire did not catch
        EXPECT_EQ(burnt, second->hexPosition) << seed;
        differing += first != second ? 1 : 0;
    }
    // At least one seed must have told the two choices apart, or the test would also pass with the
    // first choice.
    EXPECT_GT(differing, 0);
}

}  // namespace
