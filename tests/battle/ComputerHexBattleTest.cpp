/*
 * Plays whole hex battles between two computer-run sides and checks that they end in a consistent
 * state and that the seed alone decides the result. A ComputerBattle builds the small war, lays
 * out entries and terrain and hands out the troops; the battle is then played through the game's
 * battle port, and the remains are flattened into one string. The test plays a seed in two
 * separate worlds, so equal strings mean that nothing but the seed steered the battle.
 */
#include "BattleWorld.h"

#include "battle/CHexBattleRules.h"
#include "game/ListConsistency.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using kvtest::BattleWorld;

// The home country's troops enter around the castle, the attacker's along the western edge; a forest, a
// river and a high mountain lie between them.
void GiveTheFieldEntriesAndTerrain(BattleWorld& w) {
    SBattleFieldData& field = *w.game.BattleField(BattleWorld::HOME);
    for (int row = 3; row < 8; ++row) {
        for (int column = 4; column < 9; ++column)
            field.placement[row * BATTLE_MAP_COLUMNS + column] = BattleWorld::HOME + 1;
    }
    // Widens the attacker's entry from the three rows of the base world to rows 0-5. A placement
    // entry holds the country's index plus one.
    for (int row = 0; row < 6; ++row)
        field.placement[row * BATTLE_MAP_COLUMNS] = static_cast<uint8_t>(w.game.IndexOf(w.enemy) + 1);
    field.terrain[4 * BATTLE_MAP_COLUMNS + 3] = HEX_FOREST;
    field.terrain[5 * BATTLE_MAP_COLUMNS + 3] = HEX_FOREST;
    field.terrain[2 * BATTLE_MAP_COLUMNS + 5] = HEX_RIVER;
    field.terrain[6 * BATTLE_MAP_COLUMNS + 9] = HEX_HIGH_MOUNTAIN;
}

// A whole battle between two computer sides of the small war, from the choice of defenders to the outcome.
struct ComputerBattle {
    // Members are built in the order of declaration and destroyed in reverse, so the rules exist
    // before the world that gets their address and outlive it.
    CHexBattleRules rules;
    BattleWorld w;

    explicit ComputerBattle(uint32_t seed, int garrison = 4, int attackers = 5) : w(seed, &rules) {
        GiveTheFieldEntriesAndTerrain(w);
        w.defender->ruler->soldiers = 4000;
        w.attacker->ruler->soldiers = 5000;
        // The garrison serves in the country, and the battle picks its defenders from there; the
        // attackers below go straight into the side's list. With the defaults the last defender
        // has 1500 + 400 x 3 = 2700 soldiers and stat 67.
        for (int i = 0; i < garrison; ++i)
            w.Serving(w.defender, w.home, static_cast<uint16_t>(1500 + 400 * i), static_cast<uint8_t>(40 + 9 * i));
        for (int i = 0; i < attackers; ++i)
            w.Unit(BATTLE_SIDE_ATTACKER, w.attacker, static_cast<uint16_t>(2000 + 300 * i), static_cast<uint8_t>(45 + 7 * i));
    }
    void Run() { w.game.Battles()->RunHexBattle(w.game); }

    // What a battle leaves behind: outcome, day, presenter log length, every general's soldiers and place.
    std::string Fingerprint() {
        std::string s = std::to_string(w.game.battle.outcome) + "/" + std::to_string(w.game.battle.winner) + "/" +
                        std::to_string(w.Battle().day) + "/" + std::to_string(w.presenter.events.size());
        // Goes by record number instead of by list, so generals who were captured, freed or killed
        // are compared too.
        for (uint16_t n = 0; n < w.nextNumber; ++n) {
            const SGeneralData* g = w.game.General(n);
            s += ":" + std::to_string(g->soldiers) + "," + std::to_string(g->hexPosition) + "," + std::to_string(g->influence) +
                 "," + std::to_string(g->status);
        }
        return s;
    }
};

TEST(ComputerHexBattleTest, ComputerSidesFightFromDeploymentToAnOutcomeAndTheSameSeedGivesTheSameBattle) {
    int decided = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        ComputerBattle a(seed);
        a.Run();
        const uint8_t outcome = a.w.game.battle.outcome;
        if (outcome != BATTLE_UNDECIDED) {
            ++decided;
            EXPECT_LE(outcome, OUTCOME_ATTACKER_GONE) << "seed " << seed;
            // Outcome codes are ordered: up to OUTCOME_CASTLE_TAKEN the attacker has won, above it
            // the defender.
            EXPECT_EQ(a.w.game.battle.winner, outcome <= OUTCOME_CASTLE_TAKEN ? WINNER_ATTACKER : WINNER_DEFENDER) << "seed " << seed;
        } else {
            // A battle may stay undecided only by running to the last day.
            EXPECT_EQ(a.w.Battle().day, BATTLE_LAST_DAY) << "seed " << seed;
        }
        EXPECT_EQ(kvtest::CheckListConsistency(a.w.game), "") << "seed " << seed;
        ComputerBattle b(seed);
        b.Run();
        EXPECT_EQ(a.Fingerprint(), b.Fingerprint()) << "seed " << seed;
    }
    // Without one decided battle the winner check above would never have run.
    EXPECT_GT(decided, 0);
}

}  // namespace
