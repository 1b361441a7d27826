/*
 * Checks the arithmetic and the consequences of the attacks in a hex battle: attack value, losses,
 * charges, ambushes, fire and volleys. An attack value feeds the damage, the damage settles an
 * exchange, and an exchange decides who falls, who is taken prisoner and who holds the hex; the
 * tests follow that chain with values chosen so that the result can be worked out by hand. Where
 * chance enters, they check bounds over many tries instead. A further unit is often put far away
 * so that a side still has someone left when the unit under test falls.
 */
#include "HexField.h"

#include "battle/BattleSides.h"
#include "battle/HexAttacks.h"
#include "game/GameDataOps.h"

#include <gtest/gtest.h>

namespace {

using kvtest::HexField;

TEST(HexAttacksTest, AttackValueCountsTrainingArmsExtraFlagAndPower) {
    SGeneralData g{};
    g.training = 40;
    g.soldiers = 1000;
    g.armedSoldiers = 250;
    g.power = 70;
    // Training 40, armed share 250 x 100 / 1000 = 25 and three times the power, 210, make 275.
    EXPECT_EQ(GetAttackValue(&g), 40 + 25 + 210);
    g.exFlag3 = 1;
    // The extra flag is worth a flat 60, which makes 335.
    EXPECT_EQ(GetAttackValue(&g), 40 + 25 + 60 + 210);
    g.soldiers = 0;  // without soldiers the arms count in full
    // The share would divide by zero here, so it counts as 100 and the value rises to 410.
    EXPECT_EQ(GetAttackValue(&g), 40 + 100 + 60 + 210);
    EXPECT_EQ(GetAttackValue(nullptr), 0);
}

TEST(HexAttacksTest, DamageUsesTheTerrainDivisorsAndTheCastleForTheTarget) {
    HexField f;
    SGeneralData* target = f.Put(BATTLE_SIDE_DEFENDER, 6, 5, 0);  // on the castle, no soldiers: r is 0
    SGeneralData* other = f.Put(BATTLE_SIDE_DEFENDER, 2, 2, 0);
    // A target on the castle: the attacker's loss uses divisor 5 whatever his own hex.
    f.b.targetUnit = target;
    // The difference of -100 times 10, over divisor 5, is -200. The fourth argument divides the
    // loss once more, so with 2 it is -100.
    EXPECT_EQ(ComputeDamage(f.b, 0, 100, HEX_PLAIN, 1, target), -200);
    EXPECT_EQ(ComputeDamage(f.b, 0, 100, HEX_PLAIN, 2, target), -100);
    // Not the target: the given terrain's divisor (plain 10, castle 20, river 8).
    EXPECT_EQ(ComputeDamage(f.b, 0, 100, HEX_PLAIN, 1, other), -100);
    // Same difference on other ground: 1000 / 20 = 50 on a castle and 1000 / 8 = 125 on a river.
    EXPECT_EQ(ComputeDamage(f.b, 0, 100, HEX_CASTLE, 1, other), -50);
    EXPECT_EQ(ComputeDamage(f.b, 0, 100, HEX_RIVER, 1, other), -125);
    // Equal values with r = 0 give v = 0: a loss of 1 to 30.
    int lowest = 0;
    // Starts below the lowest allowed loss, so the first result replaces it.
    int highest = -31;
    for (int i = 0; i < 400; ++i) {
        const int v = ComputeDamage(f.b, 100, 100, HEX_PLAIN, 1, other);
        ASSERT_GE(v, -30);
        ASSERT_LE(v, -1);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_EQ(lowest, -30);
    EXPECT_EQ(highest, -1);
}

TEST(HexAttacksTest, AnExchangeDecidesWhoFallsByTheirLosses) {
    // The attacker's value is 0 and the defender's 200, who has no soldiers: the attacker loses exactly 200
    // on plain (divided by the game level - 1 more when the defender is a human's and he is not).
    struct Case {
        uint16_t attackerSoldiers;
        bool humanDefender;
        uint8_t result;
        uint16_t soldiersLeft;
    };
    // At 200 soldiers the loss is met exactly, and only the defender counts as fallen although
    // nobody is left; one soldier fewer and both fall. Against a human at level 3 the loss is 200
    // / 3 = 66, so the border moves to 66 and 65.
    for (const Case& c : {Case{200, false, EXCHANGE_DEFENDER_FELL, 0}, Case{199, false, EXCHANGE_BOTH_FELL, 0},
                          Case{250, false, EXCHANGE_DEFENDER_FELL, 50}, Case{66, true, EXCHANGE_DEFENDER_FELL, 0},
                          Case{65, true, EXCHANGE_BOTH_FELL, 0}}) {
        HexField f;
        f.w.game.options.level = 3;
        if (c.humanDefender)
            f.w.game.turn.humanFlags[f.w.game.IndexOf(f.w.defender)] = 1;
        SGeneralData* a = f.Put(BATTLE_SIDE_ATTACKER, 3, 3, c.attackerSoldiers, 0);
        a->armedSoldiers = 0;
        a->training = 0;
        SGeneralData* d = f.Put(BATTLE_SIDE_DEFENDER, 3, 4, 0, 0);
        // With no soldiers the arms count as 100; with training 100 and power 0 that makes the
        // defender's 200. The attacker's training, arms and power are all 0.
        d->training = 100;
        f.b.attackKind = ATTACK_NORMAL;
        EXPECT_EQ(ExchangeLosses(f.b, a, d, 1), c.result) << c.attackerSoldiers;
        EXPECT_EQ(a->soldiers, c.soldiersLeft) << c.attackerSoldiers;
        // Even when both fall the attacker keeps his hex and takes the defender prisoner.
        EXPECT_EQ(a->hexPosition, HexPosition(3, 3)) << "the attacker holds the field";
        EXPECT_EQ(d->hexPosition, HEX_OFF_MAP);
        EXPECT_EQ(f.w.game.battle.sides[BATTLE_SIDE_DEFENDER].units, nullptr);
        EXPECT_TRUE(IsGeneralInList(f.w.game.battle.sides[BATTLE_SIDE_ATTACKER].prisoners, d));
        // Only when both fall does the attacker's training change, from 0 to the 100 that the
        // defender had.
        EXPECT_EQ(a->training, c.result == EXCHANGE_BOTH_FELL ? 100 : 0);
    }
}

TEST(HexAttacksTest, AChargeThatDestroysItsTargetTakesItsHex) {
    HexField f;
    SGeneralData* a = f.Put(BATTLE_SIDE_ATTACKER, 3, 3, 3000, 60);
    // Without soldiers he is sure to fall, so the test does not hang on the size of the losses.
    SGeneralData* d = f.Put(BATTLE_SIDE_DEFENDER, 3, 4, 0, 10);
    f.Put(BATTLE_SIDE_DEFENDER, 9, 9);  // the defender's side goes on
    f.b.attackKind = ATTACK_CHARGE;
    Charge(f.b, a, d, 1);
    EXPECT_EQ(a->hexPosition, HexPosition(3, 4));
    EXPECT_EQ(f.b.map.MarkerAt(3, 4), HEX_MARKER_ATTACKER);
    // The attacker's marker has to move with him; the hex he left must be empty.
    EXPECT_EQ(f.b.map.MarkerAt(3, 3), 0);
    EXPECT_TRUE(f.b.acted);
}

TEST(HexAttacksTest, AnAmbushSparesTheCleverAndTakesTheWeak) {
    struct Case {
        uint8_t intellect;
        uint16_t soldiers;
        bool falls;
        bool loses;
    };
    // Intellect 90 escapes unharmed and 89 already loses men, so the border lies between them. The
    // last victim has a single soldier and falls to any loss.
    for (const Case& c : {Case{90, 3000, false, false}, Case{89, 3000, false, true}, Case{50, 1, true, true}}) {
        HexField f;
        f.Terrain(3, 4, HEX_FOREST);
        SGeneralData* hidden = f.Put(BATTLE_SIDE_ATTACKER, 3, 4, 3000, 80);
        SGeneralData* victim = f.Put(BATTLE_SIDE_DEFENDER, 3, 5, c.soldiers, 50);
        f.Put(BATTLE_SIDE_DEFENDER, 9, 9);
        victim->intellect = c.intellect;
        f.b.map.Occupancy(3, 4) |= HEX_CONCEALED;
        // The result is true only if the victim fell; 89 loses soldiers and still gives false.
        EXPECT_EQ(CheckAmbushAhead(f.b, 4, 3, 5, nullptr), c.falls) << int(c.intellect);
        EXPECT_EQ(f.b.map.Occupancy(3, 4) & HEX_CONCEALED, 0) << "the ambush gives the hidden unit away";
        if (c.falls) {
            EXPECT_EQ(victim->hexPosition, HEX_OFF_MAP);
            EXPECT_TRUE(IsGeneralInList(f.w.game.battle.sides[BATTLE_SIDE_ATTACKER].prisoners, victim));
        } else {
            EXPECT_EQ(victim->soldiers < c.soldiers, c.loses) << int(c.intellect);
        }
        // The ambusher himself loses nothing, whatever becomes of the victim.
        EXPECT_EQ(hidden->soldiers, 3000);
    }
}

TEST(HexAttacksTest, AUnitThatBurnsOutDiesUnlessHeIsARuler) {
    HexField f;
    // Below 100 soldiers the fire finishes the unit at once instead of taking a share.
    SGeneralData* officer = f.Put(BATTLE_SIDE_ATTACKER, 3, 3, 99);
    f.Put(BATTLE_SIDE_ATTACKER, 9, 9);
    EXPECT_TRUE(SufferFireDamage(f.b, officer, FIRE_RATE_LARGE));
    EXPECT_EQ(officer->status, GENERAL_STATUS_DEAD);
    EXPECT_EQ(officer->hexPosition, HEX_OFF_MAP);
    EXPECT_TRUE(f.w.presenter.Has("se:59"));

    HexField g;
    SGeneralData* ruler = g.w.attacker->ruler;
    // A general hangs in a list by his own next pointer, so he has to leave the country's list
    // before he joins the side's.
    DetachGeneralFromCountry(g.w.game, g.w.enemy, ruler);
    AppendToSideList(g.w.game, g.w.game.battle.sides[BATTLE_SIDE_ATTACKER], ruler);
    g.Put(BATTLE_SIDE_ATTACKER, 9, 9);
    g.b.PlaceUnit(ruler, 3, 3);
    ruler->soldiers = 50;
    EXPECT_TRUE(SufferFireDamage(g.b, ruler, FIRE_RATE_SMALL));
    EXPECT_NE(ruler->status, GENERAL_STATUS_DEAD);
    // In place of dying the ruler becomes the other side's prisoner, and his influence is marked
    // as having lost him in the field.
    EXPECT_TRUE(IsGeneralInList(g.w.game.battle.sides[BATTLE_SIDE_DEFENDER].prisoners, ruler));
    EXPECT_NE(g.w.attacker->flags & INFLUENCE_FLAG_RULER_STRUCK_DOWN, 0);

    // Above 100 soldiers the fire takes a share below the rate.
    HexField h;
    SGeneralData* unit = h.Put(BATTLE_SIDE_ATTACKER, 3, 3, 1000);
    EXPECT_FALSE(SufferFireDamage(h.b, unit, FIRE_RATE_LARGE));
    EXPECT_GT(unit->soldiers, 1000 - 300);
}

TEST(HexAttacksTest, FireNeverCatchesInRainOrOnARiver) {
    // Fifty seeds, because a fire that merely failed to catch once would prove nothing.
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        HexField f(seed);
        SGeneralData* a = f.Put(BATTLE_SIDE_ATTACKER, 3, 3);
        f.Terrain(3, 4, HEX_RIVER);
        EXPECT_FALSE(FireAttack(f.b, a, 3, 4, false));
        f.w.game.battle.supplies.weather = 3;
        // A plain hex this time, so the rain alone must stop the fire.
        EXPECT_FALSE(FireAttack(f.b, a, 2, 3, false));
        EXPECT_FALSE(f.b.map.IsBurning(3, 4) || f.b.map.IsBurning(2, 3));
    }
    // Otherwise a plain (80-89 %) catches about half as often with a unit of intellect 50 on it (51 % of the
    // chance), and the unit takes the small rate.
    int burnt = 0;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        HexField f(seed);
        SGeneralData* a = f.Put(BATTLE_SIDE_ATTACKER, 3, 3);
        SGeneralData* victim = f.Put(BATTLE_SIDE_DEFENDER, 3, 4, 2000);
        const bool caught = FireAttack(f.b, a, 3, 4, false);
        // The return value and the map have to agree in both cases.
        EXPECT_EQ(f.b.map.IsBurning(3, 4), caught);
        if (caught) {
            ++burnt;
            EXPECT_GT(victim->soldiers, 2000 - 100);
        } else {
            EXPECT_EQ(victim->soldiers, 2000);
        }
    }
    // About 85 % x 51 % = 43 %, some 22 of 50 fires, so the bounds leave wide room on both sides.
    EXPECT_GT(burnt, 10);
    EXPECT_LT(burnt, 35);
}

TEST(HexAttacksTest, AVolleyBringsEveryHostileNeighbourIn) {
    HexField f;
    SGeneralData* target = f.Put(BATTLE_SIDE_DEFENDER, 6, 8, 9000, 50);
    SGeneralData* first = f.Put(BATTLE_SIDE_ATTACKER, 6, 7, 3000, 50);
    SGeneralData* second = f.Put(BATTLE_SIDE_ATTACKER, 6, 9, 3000, 50);
    SGeneralData* farAway = f.Put(BATTLE_SIDE_ATTACKER, 1, 1, 3000, 50);
    // Only the first attacker is named; the second joins because he stands next to the target too,
    // and the one far away is left out.
    Volley(f.b, first, target, false);
    EXPECT_LT(first->soldiers, 3000);
    EXPECT_LT(second->soldiers, 3000);
    EXPECT_EQ(farAway->soldiers, 3000);
    // One sound for each attacker who took part.
    EXPECT_EQ(f.w.presenter.Count("se:38"), 2u);
}

}  // namespace
