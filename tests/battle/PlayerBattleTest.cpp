/*
 * Runs whole hex battles and single battle commands for a defender controlled by a player object
 * instead of the computer. The scripted player is called for a unit, queues a direction and issues
 * a command, and the command takes that direction back through PickDirection. Whether the command
 * used up the unit's turn is read from the battle's acted flag, which decides if the script tries
 * something else. The full battles are played twice per seed and compared by fingerprint. The
 * remaining tests place units by hand and check refusals, costs and changes of side.
 */
#include "BattleWorld.h"
#include "HexField.h"

#include "battle/BattleCommands.h"
#include "battle/Betrayal.h"
#include "battle/CHexBattleRules.h"
#include "battle/HexAttacks.h"
#include "battle/HexMovement.h"
#include "game/ListConsistency.h"
#include "game/ScopedMessageTable.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

using kvtest::BattleWorld;

// A player who fights his units through the command interface: a unit next to an enemy volleys it (its
// commander attacks normally), the others step towards the nearest enemy, and a unit that cannot act waits.
class CScriptedCommander : public IBattlePlayer {
public:
    // Tries attack, then move, then passing on, and leaves as soon as a command sets acted. A
    // refused attack leaves it clear, so the loop goes on to the next direction. The closing
    // CMD_BATTLE_NEXT keeps a unit for which everything was refused from being left without a
    // command.
    void OnUnitFrame(CHexBattle& battle, SGeneralData* unit) override {
        ++frames;
        const uint8_t c = HexColumn(unit->hexPosition);
        const uint8_t r = HexRow(unit->hexPosition);
        // A unit off the map has no real column and row, so it has to pass before the neighbour
        // search uses them.
        if (unit->hexPosition == HEX_OFF_MAP) {
            RunBattleCommand(battle, unit, CMD_BATTLE_NEXT);
            return;
        }
        for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
            uint8_t nc = c;
            uint8_t nr = r;
            // GetHexNeighbour rewrites nc and nr in place, which is why both are reset for each
            // direction. It must come first in the condition: when it fails there is no hex to
            // look up.
            if (GetHexNeighbour(nc, nr, d) && battle.FindUnitAtHex(nc, nr) != nullptr && !battle.AreHexUnitsAllied(c, r, nc, nr, true)) {
                // Assigning replaces the whole queue, so a direction left over from an earlier
                // refused command cannot answer this one.
                picks = {d};
                const bool commander = battle.Side(BATTLE_SIDE_DEFENDER).units == unit;
                RunBattleCommand(battle, unit, commander ? CMD_BATTLE_ATTACK_NORMAL : CMD_BATTLE_ATTACK_VOLLEY);
                // Counts attempts, refused ones included, whereas moves is raised only after acted
                // is set.
                ++attacks;
                if (battle.acted)
                    return;
            }
        }
        // The head of the side's unit list is the commander. He never steps towards the enemy and
        // only fights what comes next to him.
        if (battle.Side(BATTLE_SIDE_DEFENDER).units != unit) {
            const SGeneralData* enemy = NearestEnemy(battle, unit);
            if (enemy != nullptr) {
                // This is the straight direction to the enemy, not a searched path. If that hex
                // refuses the unit, the queue is already empty, the next question is cancelled and
                // the unit passes.
                picks = {GetHexDirection(c, r, HexColumn(enemy->hexPosition), HexRow(enemy->hexPosition))};
                RunBattleCommand(battle, unit, CMD_BATTLE_MOVE);
                if (battle.acted) {
                    ++moves;
                    return;
                }
            }
        }
        RunBattleCommand(battle, unit, CMD_BATTLE_NEXT);
    }
    uint8_t PickDirection(CHexBattle&, SGeneralData*, uint8_t, uint8_t, uint8_t) override {
        // Cancelling on an empty queue ends a command that asks again after a refused hex.
        if (picks.empty())
            return DIRECTION_PICK_CANCEL;
        const uint8_t d = picks.front();
        picks.pop_front();
        return d;
    }
    bool ChooseDefenders(CHexBattle&, SCountryData* country, std::vector<SGeneralData*>& chosen) override {
        // Takes the governor and everyone linked behind him; a country without a governor yields
        // an empty choice.
        for (SGeneralData* g = country->governor; g != nullptr; g = g->next)
            chosen.push_back(g);
        return true;
    }
    SCountryData* ChooseEscapeCountry(CHexBattle&, SGeneralData*, SCountryData* const list[6], int) override {
        return list[0];
    }

    // Compares squared column and row differences, not hex steps: from (6, 5) to (3, 9) gives 9 +
    // 16 = 25. On a tie the unit met first stays, so the attacker's own side goes before its ally.
    // Returns null when no enemy is on the map.
    static const SGeneralData* NearestEnemy(CHexBattle& battle, const SGeneralData* unit) {
        const SGeneralData* best = nullptr;
        int bestDistance = 1000;
        for (uint8_t side : {BATTLE_SIDE_ATTACKER, BATTLE_SIDE_ATTACKER_ALLY}) {
            for (const SGeneralData* g = battle.Side(side).units; g != nullptr; g = g->next) {
                if (g->hexPosition == HEX_OFF_MAP)
                    continue;
                const int dc = HexColumn(g->hexPosition) - HexColumn(unit->hexPosition);
                const int dr = HexRow(g->hexPosition) - HexRow(unit->hexPosition);
                const int distance = dc * dc + dr * dr;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = g;
                }
            }
        }
        return best;
    }

    std::deque<uint8_t> picks;
    int frames = 0;
    int attacks = 0;
    int moves = 0;
};

// The rules and the player are declared before w because w is given their addresses: they are
// constructed first and destroyed after it.
struct PlayerBattle {
    CHexBattleRules rules;
    CScriptedCommander player;
    BattleWorld w;

    explicit PlayerBattle(uint32_t seed) : w(seed, &rules, &player) {
        w.game.turn.humanFlags[w.game.IndexOf(w.defender)] = 1;
        w.game.battle.sides[BATTLE_SIDE_DEFENDER].computerControl = 0;
        SBattleFieldData& field = *w.game.BattleField(BattleWorld::HOME);
        // Marks a block of five by five hexes, rows 3 to 7 and columns 4 to 8, with HOME + 1.
        for (int row = 3; row < 8; ++row) {
            for (int column = 4; column < 9; ++column)
                field.placement[row * BATTLE_MAP_COLUMNS + column] = BattleWorld::HOME + 1;
        }
        w.defender->ruler->soldiers = 6000;
        // Gives officers of 3000, 3500, 4000 and 4500 soldiers. They only serve in the home
        // country here, while the attackers below, with 2500, 2800 and 3100, are put straight on
        // their battle side.
        for (int i = 0; i < 4; ++i)
            w.Serving(w.defender, w.home, static_cast<uint16_t>(3000 + 500 * i), static_cast<uint8_t>(60 + 5 * i));
        for (int i = 0; i < 3; ++i)
            w.Unit(BATTLE_SIDE_ATTACKER, w.attacker, static_cast<uint16_t>(2500 + 300 * i), static_cast<uint8_t>(50 + 6 * i));
    }
    // Joins the outcome, day and script counters with the soldiers and position of each general
    // numbered below nextNumber. Two battles that drift apart in any of these give different
    // strings, and the separators keep adjoining numbers from running together.
    std::string Fingerprint() {
        std::string s = std::to_string(w.game.battle.outcome) + "/" + std::to_string(w.Battle().day) + "/" +
                        std::to_string(player.attacks) + "/" + std::to_string(player.moves);
        for (uint16_t n = 0; n < w.nextNumber; ++n)
            s += ":" + std::to_string(w.game.General(n)->soldiers) + "," + std::to_string(w.game.General(n)->hexPosition);
        return s;
    }
};

// Decisions and attacks are summed over the six seeds, since a single battle may end undecided.
// The second battle is built from nothing with the same seed, so state carried over from the first
// cannot hide a difference.
TEST(PlayerBattleTest, AScriptedPlayerFightsThroughTheCommandsAndTheSameSeedGivesTheSameBattle) {
    kvtest::ScopedMessageTable messages({{414, "%s waits %d"}, {415, "points %d"}, {417, "target?"}});
    int decided = 0;
    int attacks = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        PlayerBattle a(seed);
        a.w.game.Battles()->RunHexBattle(a.w.game);
        EXPECT_GT(a.player.frames, 0);
        EXPECT_EQ(kvtest::CheckListConsistency(a.w.game), "") << "seed " << seed;
        if (a.w.game.battle.outcome != BATTLE_UNDECIDED)
            ++decided;
        attacks += a.player.attacks;
        EXPECT_TRUE(a.w.presenter.Has("line:points")) << "the player's moves asked for hexes";
        PlayerBattle b(seed);
        b.w.game.Battles()->RunHexBattle(b.w.game);
        EXPECT_EQ(a.Fingerprint(), b.Fingerprint()) << "seed " << seed;
    }
    EXPECT_GT(decided, 0);
    EXPECT_GT(attacks, 0);
}

TEST(PlayerBattleTest, CommandsRefuseWhatTheUnitCannotDo) {
    kvtest::ScopedMessageTable messages({{425, "no enemy"}, {444, "not this unit"}, {419, "no escape"}, {489, "no gold"}});
    CScriptedCommander player;
    BattleWorld w(5, nullptr, &player);
    CHexBattle& b = w.Battle();
    b.map.Load(w.game.BattleField(BattleWorld::HOME));
    SGeneralData* commander = w.Unit(BATTLE_SIDE_DEFENDER, w.defender, 2000);
    SGeneralData* officer = w.Unit(BATTLE_SIDE_DEFENDER, w.defender, 2000);
    SGeneralData* enemy = w.Unit(BATTLE_SIDE_ATTACKER, w.attacker, 2000);
    b.PlaceUnit(commander, 6, 5);
    b.PlaceUnit(officer, 2, 2);
    b.PlaceUnit(enemy, 10, 10);
    // The only enemy stands at (10, 10), far from the officer at (2, 2), so there is nobody to
    // lure.
    CmdLure(b, officer);
    EXPECT_TRUE(w.presenter.Has("notice:no enemy"));
    // The officer joined the side after the commander and so is not its head, which is what this
    // refusal turns on.
    CmdBetray(b, officer);
    EXPECT_TRUE(w.presenter.Has("notice:not this unit"));
    // A refusal must leave acted clear so that the unit can still be given another command.
    EXPECT_FALSE(b.acted);
    // Information on an enemy costs 10 gold; with 9 it shows nothing and costs nothing.
    w.game.battle.supplies.gold[0] = 9;
    EXPECT_FALSE(CmdInfoOnUnit(b, officer, enemy));
    EXPECT_TRUE(w.presenter.Has("line:no gold"));
    EXPECT_EQ(w.game.battle.supplies.gold[0], 9);
    w.game.battle.supplies.gold[0] = 15;
    EXPECT_TRUE(CmdInfoOnUnit(b, officer, enemy));
    EXPECT_EQ(w.game.battle.supplies.gold[0], 5);
    // The 5 gold left would not cover the price of 10, so success here shows that an own unit
    // skips the check as well as the payment.
    EXPECT_TRUE(CmdInfoOnUnit(b, officer, commander));  // an own unit is free
    EXPECT_EQ(w.game.battle.supplies.gold[0], 5);
    // A wait adds a point and ends the unit's action.
    officer->movePoints = 3;
    CmdWait(b, officer);
    EXPECT_EQ(officer->movePoints, 4);
    EXPECT_TRUE(b.acted);
}

TEST(PlayerBattleTest, ABribeIsPaidAsFarAsTheGoldGoesAndASecretServantComesOverForNothing) {
    kvtest::ScopedMessageTable messages({{392, "%s came over"}, {424, " refused"}});
    CScriptedCommander player;
    BattleWorld w(5, nullptr, &player);
    CHexBattle& b = w.Battle();
    b.map.Load(w.game.BattleField(BattleWorld::HOME));
    SGeneralData* commander = w.Unit(BATTLE_SIDE_DEFENDER, w.defender, 2000);
    SGeneralData* enemyCommander = w.Unit(BATTLE_SIDE_ATTACKER, w.attacker, 2000);
    SGeneralData* loyal = w.Unit(BATTLE_SIDE_ATTACKER, w.attacker, 2000);
    SGeneralData* servant = w.Unit(BATTLE_SIDE_ATTACKER, w.attacker, 2000);
    b.PlaceUnit(commander, 6, 5);
    b.PlaceUnit(enemyCommander, 0, 0);
    b.PlaceUnit(loyal, 0, 1);
    b.PlaceUnit(servant, 0, 2);
    loyal->loyalty = 100;  // resistance 8 + 66 + 16 + 7 = 97: never below rand(offer)
    EXPECT_EQ(GetBetrayalResistance(b, loyal), 97);
    // Each division truncates on its own: 160 / 3 is 53 and 50 / 3 is 16, which makes 18 + 53 + 16
    // = 87.
    EXPECT_EQ(GetBetrayalResistance(b, enemyCommander), 18 + 2 * 80 / 3 + 50 / 3);
    w.game.battle.supplies.gold[0] = 30;
    EXPECT_EQ(RunBetrayal(b, commander, loyal, 100), BETRAYAL_FAILURE);
    EXPECT_EQ(w.game.battle.supplies.gold[0], 0);  // the stock stops at 0 instead of wrapping
    EXPECT_TRUE(w.presenter.Has("notice:" + std::string(loyal->name) + " refused"));
    servant->flags |= GENERAL_FLAG_SLEEPER;
    // The flag marks a secret servant and sleeperFor names the influence he serves. With an offer
    // of 0 and an empty stock, gold plays no part in his coming over.
    servant->sleeperFor = w.game.IndexOf(w.defender);
    EXPECT_EQ(RunBetrayal(b, commander, servant, 0), BETRAYAL_SECRET_SUCCESS);
    // He is linked in behind the head, so the commander keeps his place at the front of the list.
    EXPECT_EQ(w.game.battle.sides[BATTLE_SIDE_DEFENDER].units->next, servant);
    EXPECT_EQ(servant->influence, w.game.IndexOf(w.defender));
    EXPECT_EQ(servant->loyalty, 100);
    EXPECT_EQ(servant->flags & GENERAL_FLAG_SLEEPER, 0);
    // The unit stays on its hex, so the marker there has to change sides with it.
    EXPECT_EQ(b.map.MarkerAt(0, 2), HEX_MARKER_DEFENDER);
}

}  // namespace

namespace {

// Both answers run through the same setup, so each expectation compares its effect with yes. After
// a no, the unit has not acted, the partner keeps his soldiers and the alliance flag stays clear.
TEST(PlayerBattleTest, AttackingAnAllyAsksFirstAndAYesTurnsTheSideOver) {
    for (bool yes : {false, true}) {
        kvtest::HexField f;
        f.w.game.battle.sides[BATTLE_SIDE_DEFENDER_ALLY] = {f.w.attacker, f.w.enemy, nullptr, nullptr, 0};
        SGeneralData* partner = f.Put(BATTLE_SIDE_DEFENDER, 6, 5, 3000);
        SGeneralData* unit = f.w.Unit(BATTLE_SIDE_DEFENDER_ALLY, f.w.attacker, 3000);
        f.b.PlaceUnit(unit, 6, 4);
        f.player.yes = yes;
        f.player.directions = {1};  // the partner below
        CmdAttack(f.b, unit, ATTACK_NORMAL);
        // Exactly one question is asked, whichever answer follows.
        EXPECT_EQ(f.player.questions, std::vector<int>{456});
        EXPECT_EQ(f.b.acted, yes);
        EXPECT_EQ(partner->soldiers < 3000, yes);
        EXPECT_EQ((f.w.game.battle.supplies.allianceFlags & ALLIANCE_SIDE1_CHANGED) != 0, yes);
    }
}

}  // namespace
