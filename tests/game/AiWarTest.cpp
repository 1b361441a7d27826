// The computer ruler's war step on small fixtures: the march toward the frontier, the joint front's weight
// and the strength measures.
#include "ListConsistency.h"
#include "SyntheticCampaign.h"

#include "game/AiDiplomacy.h"
#include "game/AiWar.h"
#include "game/EnvoyMission.h"
#include "game/GameDataOps.h"
#include "game/RuleFormulas.h"

#include <gtest/gtest.h>

namespace {

class AiWarTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvtest::InitEmptyCampaign(game);
        home = game.Country(0);
        us = kvtest::NewInfluence(game, 0, kvtest::NewGeneral(game, 0), home);
        them = kvtest::NewInfluence(game, 1, kvtest::NewGeneral(game, 1), nullptr);
        game.turn.currentInfluence = us;
        game.turn.currentRuler = us->ruler;
        game.turn.currentCountry = home;
    }

    uint8_t Distance(const SCountryData* from, const SCountryData* to) {
        uint8_t grid[COUNTRY_GRID_CELLS];
        ComputeCountryDistances(nullptr, to, false, grid);
        return grid[from->gridRow * COUNTRY_GRID_COLUMNS + from->gridColumn];
    }

    // The country farthest from home on the grid (the first of equals).
    SCountryData* Farthest() {
        SCountryData* far = nullptr;
        for (uint8_t i = 1; i < COUNTRY_COUNT; ++i) {
            SCountryData* c = game.Country(i);
            const uint8_t d = Distance(c, home);
            if (d != GRID_UNVISITED && (far == nullptr || d > Distance(far, home)))
                far = c;
        }
        return far;
    }

    // Home's first neighbour in its neighbour list.
    SCountryData* FirstNeighbour() {
        for (uint8_t n : home->neighbours)
            if (n != NO_COUNTRY)
                return game.Country(n);
        return nullptr;
    }

    void Own(SInfluenceData* influence, SCountryData* country, uint16_t general) {
        kvtest::AddServing(game, general, influence, country);
        AttachCountryToInfluence(game, influence, country);
    }

    CRunningGame game;
    SCountryData* home = nullptr;
    SInfluenceData* us = nullptr;
    SInfluenceData* them = nullptr;
};

// Every country is ours but the farthest one, ownerless or foreign: the step from home goes one grid step
// nearer to it. When only that far country and home are ours, the step would enter a foreign country and
// no step is taken.
TEST_F(AiWarTest, TheFrontierStepLeadsTowardTheNearestFrontierOfOurs) {
    for (int layout = 0; layout < 3; ++layout) {
        SetUp();
        SCountryData* far = Farthest();
        ASSERT_NE(far, nullptr);
        ASSERT_GE(Distance(home, far), 2);
        for (uint8_t i = 1; i < COUNTRY_COUNT; ++i) {
            SCountryData* c = game.Country(i);
            if (layout < 2 && c != far)
                Own(us, c, static_cast<uint16_t>(100 + i));
            else if (layout == 1 && c == far)
                Own(them, c, static_cast<uint16_t>(100 + i));
            else if (layout == 2)
                Own(c == far ? us : them, c, static_cast<uint16_t>(100 + i));
        }
        SCountryData* step = FindAiFrontierStep(game);
        if (layout == 2) {
            EXPECT_EQ(step, nullptr);
            continue;
        }
        ASSERT_NE(step, nullptr) << layout;
        EXPECT_EQ(step->owner, 0) << layout;
        EXPECT_EQ(Distance(step, far), Distance(home, far) - 1) << layout;
    }
}

// The war target's battle is under way (kept at the target): the computer sends its army into it without
// weighing the attack against the defence and without its governor; no new war starts.
TEST_F(AiWarTest, AnArmyJoinsTheBattleUnderWayAtTheWarTarget) {
    SCountryData* target = FirstNeighbour();
    Own(them, target, 2);
    them->ruler->soldiers = 0;
    target->governor->soldiers = 6000;
    target->rice = 1000000;  // too strong and well fed for a new war of this army
    SGeneralData* marcher = kvtest::AddServing(game, 3, us, home);
    marcher->soldiers = 6500;
    kvtest::AddServing(game, 4, us, home);
    us->ruler->soldiers = 9000;
    home->rice = 1000000;
    home->warTarget = game.IndexOf(target);
    // Another influence's attack on the target was carried over.
    SInfluenceData* besieger = kvtest::NewInfluence(game, 2, kvtest::NewGeneral(game, 10), nullptr);
    target->attacker = 2;
    SCarriedBattleData& record = *game.CarriedBattle(game.IndexOf(target));
    record.sides[BATTLE_SIDE_ATTACKER].influence = besieger;
    record.sides[BATTLE_SIDE_ATTACKER].units = besieger->ruler;
    record.sides[BATTLE_SIDE_DEFENDER].influence = them;
    int direction = 0;
    for (int slot = 0; slot < 6; ++slot)
        direction = target->neighbours[slot] == game.IndexOf(home) ? slot : direction;
    game.SeedRulesRandom(3);
    bool joined = false;
    EXPECT_FALSE(AttemptAiAttack(game, &joined));
    EXPECT_TRUE(joined);
    EXPECT_EQ(game.turn.turnFlags & TURN_FLAG_BATTLE_PENDING, 0);
    EXPECT_EQ(record.supplies.supportUnits[1][direction], marcher);
    EXPECT_EQ(record.supplies.supportCountries[1][direction], home);
    EXPECT_GT(record.supplies.rice[1], 0);
    EXPECT_EQ(home->governor, us->ruler);
    EXPECT_EQ(target->attacker, 2);
    EXPECT_EQ(kvtest::CheckListConsistency(game), "");
}

// A besieged country of ours as the war target: the army joins its defenders through the defenders'
// reinforcement slot of its direction (no new war, no weighing of strengths, the siege's attacker kept);
// the same country not under attack is never attacked.
TEST_F(AiWarTest, AnArmyReinforcesOurBesiegedWarTargetAndNeverAttacksItsOwnCountry) {
    for (const bool besieged : {true, false}) {
        SetUp();
        SCountryData* target = FirstNeighbour();
        Own(us, target, 2);
        target->governor->soldiers = 2000;
        SGeneralData* marcher = kvtest::AddServing(game, 3, us, home);
        marcher->soldiers = 6500;
        marcher->loyalty = 100;
        kvtest::AddServing(game, 4, us, home);
        us->ruler->soldiers = 9000;
        home->rice = 1000000;
        home->warTarget = game.IndexOf(target);
        SInfluenceData* besieger = kvtest::NewInfluence(game, 2, kvtest::NewGeneral(game, 10), nullptr);
        SCarriedBattleData& record = *game.CarriedBattle(game.IndexOf(target));
        if (besieged) {
            target->attacker = 2;
            target->countryFlags |= COUNTRY_FLAG_DEFENDER_WEAK;
            record.sides[BATTLE_SIDE_ATTACKER].influence = besieger;
            record.sides[BATTLE_SIDE_ATTACKER].units = besieger->ruler;
            record.sides[BATTLE_SIDE_DEFENDER].influence = us;
            record.sides[BATTLE_SIDE_DEFENDER].country = target;
            record.sides[BATTLE_SIDE_DEFENDER].units = target->governor;
            record.sides[BATTLE_SIDE_DEFENDER].computerControl = 1;
        }
        int direction = 0;
        for (int slot = 0; slot < 6; ++slot)
            direction = target->neighbours[slot] == game.IndexOf(home) ? slot : direction;
        game.SeedRulesRandom(5);
        bool joined = false;
        EXPECT_FALSE(AttemptAiAttack(game, &joined)) << besieged;
        EXPECT_EQ(joined, besieged);
        EXPECT_EQ(game.turn.turnFlags & TURN_FLAG_BATTLE_PENDING, 0);
        if (besieged) {
            EXPECT_EQ(game.battle.joinSide, BATTLE_SIDE_DEFENDER);
            EXPECT_EQ(record.supplies.supportUnits[0][direction], marcher);
            EXPECT_EQ(record.supplies.supportCountries[0][direction], home);
            EXPECT_EQ(record.supplies.supportUnits[1][direction], nullptr);
            EXPECT_GT(record.supplies.rice[0], 0);
            EXPECT_EQ(target->attacker, 2);
            EXPECT_EQ(record.sides[BATTLE_SIDE_DEFENDER].computerControl, 1);
        } else {
            EXPECT_EQ(target->attacker, NO_INFLUENCE);
            EXPECT_TRUE(IsGeneralInList(home->governor, marcher));
        }
        EXPECT_EQ(target->owner, 0);
        EXPECT_EQ(kvtest::CheckListConsistency(game), "");
    }
}

// A running joint front against the target doubles the attack and the rice taken along: an attack too
// weak against a well-fed target goes ahead only with it.
TEST_F(AiWarTest, ARunningJointFrontDoublesTheAttack) {
    struct SCase {
        bool jointFront;
        bool attacks;
    };
    for (const SCase& c : {SCase{false, false}, SCase{true, true}}) {
        SetUp();
        SCountryData* target = FirstNeighbour();
        Own(them, target, 2);
        them->ruler->soldiers = 0;
        target->governor->soldiers = 6000;  // defence 85 x guard
        target->rice = 1000000;
        SGeneralData* marcher = kvtest::AddServing(game, 3, us, home);
        marcher->soldiers = 6500;
        marcher->armedSoldiers = 6500;
        marcher->training = 100;
        kvtest::AddServing(game, 4, us, home);  // stays at home
        us->ruler->soldiers = 0;
        home->rice = 1000000;
        home->warTarget = game.IndexOf(target);
        us->hostility[1] = 100;
        if (c.jointFront) {
            us->jointFrontPartner = 2;
            us->jointFrontTarget = game.IndexOf(target);
            us->jointFrontTargetOwner = 1;
            us->flags |= INFLUENCE_FLAG_JOINT_FRONT_STARTED;
        }
        game.SeedRulesRandom(3);
        EXPECT_EQ(AttemptAiAttack(game), c.attacks) << c.jointFront;
        if (c.attacks) {
            EXPECT_GE(game.battle.supplies.rice[1], 6500 * 5 / 2);
            EXPECT_EQ(game.battle.sides[BATTLE_SIDE_ATTACKER].units, marcher);
        }
        EXPECT_EQ(kvtest::CheckListConsistency(game), "");
    }
}

// The attack strength counts unit values: the governor's / 7, a reliable officer's / 9, less an unreliable
// one's / 15, never below 0.
TEST_F(AiWarTest, AttackStrengthWeighsReliableAndUnreliableOfficers) {
    SGeneralData* governor = us->ruler;
    governor->soldiers = 4900;
    governor->armedSoldiers = 4900;
    governor->training = 99;
    governor->intellect = 100;
    governor->power = 100;
    const uint32_t governorValue = CalcUnitAttackValue(governor);
    ASSERT_GT(governorValue / 7, 0u);
    EXPECT_EQ(CalcAttackStrength(game, home), governorValue / 7);
    SGeneralData* loyal = kvtest::AddServing(game, 5, us, home);
    loyal->soldiers = 3000;
    loyal->loyalty = 100;
    loyal->duty = 100;
    EXPECT_EQ(CalcAttackStrength(game, home), governorValue / 7 + CalcUnitAttackValue(loyal) / 9);
    SGeneralData* doubtful = kvtest::AddServing(game, 6, us, home);
    doubtful->soldiers = 30000;
    doubtful->loyalty = 10;
    doubtful->duty = 10;
    EXPECT_EQ(CalcAttackStrength(game, home), 0u);  // floors at 0
}

}  // namespace
