/*
 * Runs hex battles over a small prepared world, from deployment to the aftermath, and watches them
 * through test doubles. Nearly idle rules log what the flow asks of them, except a day's end, and
 * let a test hook in a placement or a decision, while scripted players stand in for a human side.
 * A test fills the sides and supplies in w.game.battle, calls RunHexBattle or a single step such
 * as CleanUpBattle, and reads the result from the same world. A test that needs the castle without
 * a full run must load the map itself. Generals pass between country, side and prisoner lists, so
 * tests keep their own pointers to follow them.
 */
#include "BattleWorld.h"

#include "battle/BattleSides.h"
#include "battle/HexBattleFlow.h"
#include "battle/UnitWithdrawal.h"
#include "battle/CHeadlessBattlePlayer.h"
#include "game/ListConsistency.h"
#include "game/ScopedMessageTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using kvtest::BattleWorld;

// Idle rules that record what the flow asked of them; a test may hook a side's turn or a day's end.
class CRecordingRules : public CIdleHexBattleRules {
public:
    void OfferDuel(CHexBattle&) override { calls.push_back("duel"); }
    void Deploy(CHexBattle& battle) override {
        // The day is part of the entry so that a resumed battle can be seen to start again at day
        // 1. The entry is written before the hook runs, so the log keeps the flow's order whatever
        // the hook does.
        calls.push_back("deploy day " + std::to_string(battle.day));
        if (onDeploy)
            onDeploy(battle);
    }
    void StartDay(CHexBattle& battle) override { calls.push_back("day " + std::to_string(battle.day)); }
    // Unlike the other overrides this one adds nothing to calls, so a test that compares the whole
    // list does not expect an entry for the evening.
    void EndDay(CHexBattle& battle) override {
        if (onEndDay)
            onEndDay(battle);
    }
    // The hook's answer goes back to the flow. Without a hook the side does nothing and answers
    // false, which lets the battle run on.
    bool RunComputerSideTurn(CHexBattle& battle, uint8_t side) override {
        calls.push_back("side " + std::to_string(side));
        return onSideTurn ? onSideTurn(battle, side) : false;
    }

    std::vector<std::string> calls;
    std::function<void(CHexBattle&)> onDeploy;
    std::function<void(CHexBattle&)> onEndDay;
    std::function<bool(CHexBattle&, uint8_t)> onSideTurn;

    // Whole entries are compared, so "day 3" does not count "day 30" and "day 1" does not count
    // "deploy day 1".
    size_t Count(const std::string& call) const { return static_cast<size_t>(std::count(calls.begin(), calls.end(), call)); }
};

class HexBattleFlowTest : public ::testing::Test {
protected:
    CRecordingRules rules;
    // Takes the address of rules, which must therefore stay declared above it: members are built
    // in order and destroyed in reverse.
    BattleWorld w{5, &rules};

    // The attacker brings units; the defender's garrison serves in the country.
    void Armies(int garrison, int attackers) {
        // The ruler already heads the home country's list as its governor, so he comes on top of
        // the garrison: Armies(3, 2) gives four possible defenders and two attackers.
        w.defender->ruler->soldiers = 3000;
        // These generals only join the country's list. They reach the defending side when
        // defenders are chosen, whereas the attackers below go straight into their side.
        for (int i = 0; i < garrison; ++i)
            w.Serving(w.defender, w.home, 2000);
        for (int i = 0; i < attackers; ++i)
            w.Unit(BATTLE_SIDE_ATTACKER, w.attacker, 2000);
    }
};

TEST_F(HexBattleFlowTest, IdleSidesAreCarriedOverAfterThirtyDaysAndResumeFromTheSavedMap) {
    Armies(3, 2);
    // The commander is placed only while he is off the map. His marker on the castle is what the
    // test later looks for, first in the saved occupancy and then on the resumed map.
    rules.onDeploy = [](CHexBattle& b) {
        if (b.Side(BATTLE_SIDE_DEFENDER).units->hexPosition == HEX_OFF_MAP)
            b.PlaceUnit(b.Side(BATTLE_SIDE_DEFENDER).units, BattleWorld::CASTLE_COLUMN, BattleWorld::CASTLE_ROW);
    };
    w.game.battle.supplies.rice[0] = 10;
    w.game.Battles()->RunHexBattle(w.game);

    EXPECT_EQ(w.game.battle.outcome, BATTLE_UNDECIDED);
    EXPECT_EQ(w.game.battle.winner, BATTLE_UNDECIDED);
    EXPECT_EQ(w.Battle().day, 30);
    EXPECT_EQ(rules.Count("day 30"), 1u);
    // The day counter stops at 30 and no further day is started, so the limit is checked before
    // StartDay and not after it.
    EXPECT_EQ(rules.Count("day 31"), 0u);
    EXPECT_EQ(rules.Count("side 2"), 30u);
    EXPECT_EQ(rules.Count("duel"), 1u);
    EXPECT_EQ(w.presenter.Count("notice:"), 1u);  // the carry-over notice
    // The country's situation marks: the defenders are few, the attackers too, and rice is short.
    EXPECT_NE(w.home->countryFlags & COUNTRY_FLAG_DEFENDER_WEAK, 0);
    EXPECT_NE(w.home->trade & COUNTRY_TRADE_SHORT_OF_RICE, 0);
    const SCarriedBattleData& carried = *w.game.CarriedBattle(BattleWorld::HOME);
    EXPECT_EQ(carried.sides[BATTLE_SIDE_DEFENDER].units, w.defender->ruler);
    EXPECT_EQ(carried.supplies.allyArrivalDay[0], 1);
    EXPECT_EQ(carried.occupancy[HexIndex(BattleWorld::CASTLE_COLUMN, BattleWorld::CASTLE_ROW)], HEX_MARKER_DEFENDER);

    // A later month: the battle resumes at day 1 on the saved map, with no duel and no new choice of defenders.
    const int servingBefore = CountGeneralsInList(w.home->governor);
    w.home->countryFlags |= COUNTRY_FLAG_CARRIED_BATTLE;
    w.home->gold = 500;
    w.home->rice = 2000;
    // With the old pointer gone, finding the ruler at the head of the side after the run proves
    // that the side came from the carried data and not from what the first run left here.
    w.game.battle.sides[BATTLE_SIDE_DEFENDER].units = nullptr;  // the campaign's battle setup is reused
    uint8_t markerAtDeploy = 0;
    // Emptied so that the front entry and the duel count below speak of the second run alone.
    rules.calls.clear();
    rules.onDeploy = [&](CHexBattle& b) {
        // Read inside Deploy, before any turn of the resumed battle could change the map, so the
        // marker can only come from the saved occupancy.
        markerAtDeploy = b.map.MarkerAt(BattleWorld::CASTLE_COLUMN, BattleWorld::CASTLE_ROW);
    };
    w.game.Battles()->RunHexBattle(w.game);
    EXPECT_EQ(rules.calls.front(), "deploy day 1");
    EXPECT_EQ(markerAtDeploy, HEX_MARKER_DEFENDER);
    EXPECT_EQ(rules.Count("duel"), 0u);
    EXPECT_EQ(CountGeneralsInList(w.home->governor), servingBefore);
    EXPECT_EQ(w.game.battle.sides[BATTLE_SIDE_DEFENDER].units, w.defender->ruler);
    EXPECT_EQ(w.home->gold, 0);  // the country's stocks went to the defenders
    EXPECT_EQ(w.home->rice, 0);
    EXPECT_EQ(w.game.CarriedBattle(BattleWorld::HOME)->supplies.gold[0], 1500);

    // Stocks that would pass their range when the country's are added stay at the top instead of wrapping.
    w.game.CarriedBattle(BattleWorld::HOME)->supplies.gold[0] = 65000;
    w.game.CarriedBattle(BattleWorld::HOME)->supplies.rice[0] = INT32_MAX - 10;
    w.home->gold = 1000;
    w.home->rice = 2000;
    w.game.Battles()->RunHexBattle(w.game);
    EXPECT_EQ(w.game.battle.supplies.gold[0], 65535);
    EXPECT_EQ(w.game.battle.supplies.rice[0], INT32_MAX);
}

TEST_F(HexBattleFlowTest, TheGovernorTakesNineIdleGeneralsWithTroops) {
    w.defender->ruler->soldiers = 3000;
    SGeneralData* busy = w.Serving(w.defender, w.home, 2000);
    busy->busy = 2;
    // One soldier short of the limit: 99 is refused, while the first eligible general below has
    // exactly 100 and is taken.
    SGeneralData* weak = w.Serving(w.defender, w.home, 99);
    std::vector<SGeneralData*> eligible;
    // Eleven generals qualify with 100 to 110 soldiers, two more than can be taken, so the test
    // sees where the choice stops.
    for (int i = 0; i < 11; ++i)
        eligible.push_back(w.Serving(w.defender, w.home, 100 + i));
    ChooseDefenders(w.Battle());
    std::vector<SGeneralData*> side0;
    for (SGeneralData* g = w.game.battle.sides[BATTLE_SIDE_DEFENDER].units; g != nullptr; g = g->next)
        side0.push_back(g);
    std::vector<SGeneralData*> expected{w.defender->ruler};
    // The ruler comes first and the nine follow in the order they serve, not by strength: the
    // generals with 100 to 108 soldiers go, and those with 109 and 110 stay although they have
    // more.
    expected.insert(expected.end(), eligible.begin(), eligible.begin() + 9);
    EXPECT_EQ(side0, expected);
    EXPECT_TRUE(IsGeneralInList(w.home->governor, busy));
    EXPECT_TRUE(IsGeneralInList(w.home->governor, weak));
    EXPECT_TRUE(IsGeneralInList(w.home->governor, eligible[9]));
    EXPECT_EQ(busy->hexPosition, HEX_OFF_MAP);
}

TEST_F(HexBattleFlowTest, RiceRunningOutOnTheFirstEveningEndsTheBattleBeforeDayTwo) {
    Armies(2, 2);
    // The hook makes the decision itself, as the idle rules consume no rice. What is tested is
    // that the flow looks for a decision after EndDay and does not start another day.
    rules.onEndDay = [](CHexBattle& b) {
        b.Supplies().rice[0] = 0;
        DecideBattle(b.game, WINNER_ATTACKER, OUTCOME_DEFENDER_STARVED);
    };
    // Must be collected before the run, which moves these generals out of the country's list and
    // leaves the side's list empty at the end.
    const std::vector<SGeneralData*> defenders{w.defender->ruler, w.home->governor->next, w.home->governor->next->next};
    w.home->landValue = 200;
    w.home->peopleLoyalty = 0;
    w.game.Battles()->RunHexBattle(w.game);
    EXPECT_EQ(w.game.battle.outcome, OUTCOME_DEFENDER_STARVED);
    EXPECT_EQ(w.game.battle.winner, WINNER_ATTACKER);
    EXPECT_EQ(w.Battle().day, 1);
    EXPECT_EQ(rules.Count("day 2"), 0u);
    // The beaten defenders escape or are held by the attacker; their side is empty.
    EXPECT_EQ(w.game.battle.sides[BATTLE_SIDE_DEFENDER].units, nullptr);
    // Which of the two fates a general meets is left open, so either is accepted, but none may
    // still serve in the lost country.
    for (SGeneralData* g : defenders) {
        const bool held = IsGeneralInList(w.game.battle.sides[BATTLE_SIDE_ATTACKER].prisoners, g);
        const SCountryData* country = FindCountryOfGeneral(w.game, g);
        EXPECT_TRUE(held || (country != nullptr && country != w.home)) << g->name;
    }
    // Day 1 costs the country nothing (the toll is day / 4).
    EXPECT_EQ(w.home->landValue, 200);
}

TEST_F(HexBattleFlowTest, ARemovalInTheAllysTurnEndsTheDayBeforeTheAttackerActs) {
    Armies(2, 1);
    // Gives the ally's side an influence so that it gets a turn of its own, logged as "side 1".
    w.game.battle.sides[BATTLE_SIDE_DEFENDER_ALLY].influence = w.defender;
    rules.onSideTurn = [](CHexBattle& b, uint8_t side) {
        if (side != BATTLE_SIDE_DEFENDER_ALLY)
            return false;
        SGeneralData* commander = b.Side(BATTLE_SIDE_DEFENDER).units;
        b.PlaceUnit(commander, 1, 1);
        // Losing the head of side 0 decides the battle. His marker is worked out as an argument,
        // that is, while he is still in the side's list.
        RemoveUnitFromSide(b, commander, b.GetUnitMarker(commander));
        return true;
    };
    w.game.Battles()->RunHexBattle(w.game);
    // The whole log is compared, which fixes the order too: deployment and then the duel come
    // before the day starts, and no "side 2" follows the ally's turn.
    EXPECT_EQ(rules.calls, (std::vector<std::string>{"deploy day 1", "duel", "day 1", "side 0", "side 1"}));
    EXPECT_EQ(w.game.battle.outcome, OUTCOME_DEFENDER_LEADER_LEFT);
}

TEST_F(HexBattleFlowTest, AnAttackerOnTheCastleTakesIt) {
    Armies(0, 2);
    CHexBattle& b = w.Battle();
    // RunHexBattle is not used here, so the map and the castle's position that
    // CheckBattleEndAfterAction relies on are set up by hand.
    b.map.Load(w.game.BattleField(BattleWorld::HOME));
    b.castleHex = b.map.FindCastleHex();
    SGeneralData* ally = w.Unit(BATTLE_SIDE_DEFENDER_ALLY, w.attacker, 500);
    b.PlaceUnit(ally, BattleWorld::CASTLE_COLUMN, BattleWorld::CASTLE_ROW);
    EXPECT_FALSE(CheckBattleEndAfterAction(b));  // the defender's ally holds it
    w.game.battle.supplies.allianceFlags = ALLIANCE_SIDE1_CHANGED;
    // Placed again on the same hex after the alliance flag changed, so that the occupancy shows
    // the unit under its new allegiance.
    b.PlaceUnit(ally, BattleWorld::CASTLE_COLUMN, BattleWorld::CASTLE_ROW);  // now it fights for the attacker
    EXPECT_TRUE(CheckBattleEndAfterAction(b));
    EXPECT_EQ(w.game.battle.outcome, OUTCOME_CASTLE_TAKEN);
    EXPECT_EQ(w.game.battle.winner, WINNER_ATTACKER);
}

TEST_F(HexBattleFlowTest, EscapeCaptureAndDeathOfUnitsThatLeaveTheField) {
    Armies(0, 3);
    CHexBattle& b = w.Battle();
    SGeneralData* guarded = w.game.battle.sides[BATTLE_SIDE_ATTACKER].units;  // the commander
    SGeneralData* second = guarded->next;
    SGeneralData* third = second->next;
    b.PlaceUnit(guarded, 3, 3);
    b.PlaceUnit(second, 4, 4);
    b.PlaceUnit(third, 5, 5);
    second->flags |= GENERAL_FLAG_SAFE_CONDUCT;
    // Countries are passed counting from 1, because 0 means that there is nowhere to go, as in the
    // call for the third general.
    const uint8_t refuge = static_cast<uint8_t>(w.game.IndexOf(w.enemy) + 1);
    // Safe conduct always escapes: off the list and the map, into the country's service.
    EXPECT_TRUE(WithdrawOrCaptureUnit(b, second, refuge, b.GetUnitMarker(second)));
    EXPECT_EQ(second->hexPosition, HEX_OFF_MAP);
    EXPECT_EQ(b.map.MarkerAt(4, 4), 0);
    EXPECT_TRUE(IsGeneralInList(w.enemy->governor, second));
    // The general who left was not the head of his side, so his escape decides nothing.
    EXPECT_FALSE(b.IsDecided());
    // Nowhere to go: captured by the other coalition's main side, with the capture message.
    EXPECT_FALSE(WithdrawOrCaptureUnit(b, third, 0, b.GetUnitMarker(third)));
    EXPECT_TRUE(IsGeneralInList(w.game.battle.sides[BATTLE_SIDE_DEFENDER].prisoners, third));
    EXPECT_TRUE(w.presenter.Has("notice:"));
    // Killed in battle: an officer dies, a ruler is captured and his influence marked.
    SGeneralData* officer = w.Unit(BATTLE_SIDE_DEFENDER, w.defender, 100);
    w.defender->strategist = officer;
    b.PlaceUnit(officer, 6, 6);
    // The side given here is the opposing one, which would hold a prisoner: below, the ruler taken
    // off with BATTLE_SIDE_DEFENDER ends among that side's prisoners.
    TakeUnitOff(b, officer, BATTLE_SIDE_ATTACKER, true, true);
    EXPECT_EQ(officer->status, GENERAL_STATUS_DEAD);
    EXPECT_EQ(w.defender->strategist, nullptr);
    EXPECT_EQ(b.map.MarkerAt(6, 6), 0);
    SGeneralData* ruler = w.attacker->ruler;
    w.Unit(BATTLE_SIDE_ATTACKER, w.attacker, 0);
    // The ruler serves in his own country until now. Country and side lists are both chained
    // through next, so he has to leave the first before he is appended to the second.
    DetachGeneralFromCountry(w.game, w.enemy, ruler);
    AppendToSideList(w.game, w.game.battle.sides[BATTLE_SIDE_ATTACKER], ruler);
    b.PlaceUnit(ruler, 7, 7);
    TakeUnitOff(b, ruler, BATTLE_SIDE_DEFENDER, true, true);
    EXPECT_NE(w.attacker->flags & INFLUENCE_FLAG_RULER_STRUCK_DOWN, 0);
    EXPECT_TRUE(IsGeneralInList(w.game.battle.sides[BATTLE_SIDE_DEFENDER].prisoners, ruler));
    // The ruler outlives the blow but not his troops, and his training is expected at 100
    // afterwards.
    EXPECT_EQ(ruler->soldiers, 0);
    EXPECT_EQ(ruler->training, 100);
}

TEST_F(HexBattleFlowTest, ACommandersRetreatTakesHisSideAndLosesEvenWhenAllEscape) {
    Armies(0, 0);
    CHexBattle& b = w.Battle();
    DetachGeneralFromCountry(w.game, w.home, w.defender->ruler);
    std::vector<SGeneralData*> side0{w.defender->ruler};
    AppendToSideList(w.game, w.game.battle.sides[BATTLE_SIDE_DEFENDER], w.defender->ruler);
    for (int i = 0; i < 3; ++i)
        side0.push_back(w.Unit(BATTLE_SIDE_DEFENDER, w.defender, 1000));
    for (size_t i = 0; i < side0.size(); ++i) {
        // Safe conduct makes every escape certain, so the outcome below comes from the commander's
        // retreat and not from a capture by chance.
        side0[i]->flags |= GENERAL_FLAG_SAFE_CONDUCT;
        b.PlaceUnit(side0[i], static_cast<uint8_t>(i), 2);
    }
    RetreatComputerUnit(b, side0[0]);
    // His own departure sets an outcome first, and it is replaced once the rest of the side has
    // followed him and the side is empty.
    EXPECT_EQ(w.game.battle.outcome, OUTCOME_DEFENDER_GONE);  // not the 1 his own departure gave
    EXPECT_EQ(w.game.battle.winner, WINNER_ATTACKER);
    EXPECT_EQ(w.game.battle.sides[BATTLE_SIDE_DEFENDER].units, nullptr);
    for (SGeneralData* g : side0) {
        EXPECT_EQ(g->hexPosition, HEX_OFF_MAP);
        EXPECT_NE(FindCountryOfGeneral(w.game, g), nullptr);
    }
    EXPECT_TRUE(w.presenter.Has("se:54"));
}

TEST_F(HexBattleFlowTest, TheBattlesTollGrowsWithItsDays) {
    CHexBattle& b = w.Battle();
    struct Case {
        uint8_t day, value;
        int lowest, highest;  // the value afterwards
    };
    // With d = day / 4 the loss is d + rand(d). On day 30, d is 7 and the loss lies between 7 and
    // 13, so 200 ends between 187 and 193. A value of 5 is below the smallest loss and ends at 0
    // instead of wrapping.
    const Case cases[] = {
        {3, 50, 50, 50},     // d = 0: nothing
        {30, 5, 0, 0},       // d = 7: a value within the first draw is lost whole
        {30, 200, 187, 193},  // otherwise 7 + rand(7)
    };
    for (const Case& c : cases) {
        b.day = c.day;
        w.game.battle.outcome = 0;
        // All three values are set anew for each case because CleanUpBattle lowers them, and each
        // must then lie within the same bounds.
        w.home->landValue = w.home->peopleLoyalty = w.home->floodControl = c.value;
        CleanUpBattle(b);
        for (uint8_t v : {w.home->landValue, w.home->peopleLoyalty, w.home->floodControl}) {
            EXPECT_GE(v, c.lowest) << int(c.day) << "/" << int(c.value);
            EXPECT_LE(v, c.highest) << int(c.day) << "/" << int(c.value);
        }
    }
}

TEST_F(HexBattleFlowTest, HexPredicatesSeeUnitsFireAndConcealment) {
    CHexBattle& b = w.Battle();
    SGeneralData* d = w.Unit(BATTLE_SIDE_DEFENDER, w.defender, 1000);
    SGeneralData* a = w.Unit(BATTLE_SIDE_ATTACKER, w.attacker, 1000);
    SGeneralData* a2 = w.Unit(BATTLE_SIDE_ATTACKER, w.attacker, 1000);
    b.PlaceUnit(d, 4, 4);
    b.PlaceUnit(a, 4, 5);   // below
    b.PlaceUnit(a2, 5, 4);  // lower right of an even column
    b.map.terrain[HexIndex(5, 4)] = HEX_FOREST;
    EXPECT_EQ(b.FindUnitAtHex(4, 5), a);
    EXPECT_EQ(b.FindUnitAtHex(0, 0), nullptr);
    // Both attackers touch the defender's hex: one lies straight below, the other beside it to the
    // lower right.
    EXPECT_EQ(b.CountHostileNeighbours(4, 4, 4, 4), 2);
    EXPECT_TRUE(b.IsHostileUnitOnKind1Hex(4, 4, 5, 4));
    EXPECT_FALSE(b.IsHostileUnitOnKind1Hex(4, 5, 5, 4));  // a friend in the forest is no hidden enemy
    EXPECT_TRUE(b.AreHexUnitsAllied(4, 5, 5, 4, false));
    b.map.Occupancy(4, 5) |= HEX_CONCEALED;
    b.map.Occupancy(5, 4) |= HEX_CONCEALED;
    // Both enemies are concealed now. The third argument decides whether concealed units are left
    // out: with true none remains, with false they still count.
    EXPECT_FALSE(b.HasHostileNeighbour(4, 4, true, true));
    EXPECT_TRUE(b.HasHostileNeighbour(4, 4, false, true));
    // Here true means that entry is refused. The last argument is the points a unit has left, so
    // the plain hex gives false with just the 2 it needs, while occupied, high mountain and
    // burning hexes refuse even 6.
    EXPECT_TRUE(b.CanEnterHex(4, 5, 6));   // refused: occupied
    EXPECT_FALSE(b.CanEnterHex(3, 3, 2));  // plain needs 2 points
    b.map.terrain[HexIndex(3, 3)] = HEX_HIGH_MOUNTAIN;
    EXPECT_TRUE(b.CanEnterHex(3, 3, 6));
    b.map.Occupancy(2, 2) |= HEX_BURNING;
    EXPECT_TRUE(b.CanEnterHex(2, 2, 6));
    w.game.battle.supplies.weather = 3;
    EXPECT_FALSE(b.CanIgniteHex(1, 1));
}

}  // namespace

namespace {

// A player whose units wait a few frames each; the chosen unit takes the castle when its turn comes.
class CScriptedPlayer : public CHeadlessBattlePlayer {
public:
    // The flow keeps calling this for the same unit until acted is set. The frame count runs on
    // across units, so the first unit acts on frame 3 and the next on frame 6.
    void OnUnitFrame(CHexBattle& battle, SGeneralData* unit) override {
        ++frames;
        if (frames % 3 != 0)
            return;
        turns.push_back(unit);
        if (unit == stormer)
            battle.PlaceUnit(unit, BattleWorld::CASTLE_COLUMN, BattleWorld::CASTLE_ROW);
        battle.acted = true;
    }
    int frames = 0;
    std::vector<SGeneralData*> turns;
    SGeneralData* stormer = nullptr;
};

TEST(HexBattlePlayerTest, TheHumanSideActsUnitByUnitUntilAnActionDecidesTheBattle) {
    CScriptedPlayer player;
    CRecordingRules rules;
    // The two texts carry the points as their last value, which lets the test read from the
    // presenter how many each unit was given.
    kvtest::ScopedMessageTable messages({{412, "ruler %s %d"}, {413, "unit %s %s %d"}});
    BattleWorld w(5, &rules, &player);
    w.game.turn.humanFlags[1] = 1;  // the attacker is played by a human
    w.game.battle.sides[BATTLE_SIDE_ATTACKER].computerControl = 0;
    SGeneralData* commander = w.Unit(BATTLE_SIDE_ATTACKER, w.attacker, 2000);
    DetachGeneralFromCountry(w.game, w.enemy, w.attacker->ruler);
    // The ruler is appended after the commander yet ends up at the head of the side, as the check
    // on next below confirms. He therefore acts first.
    AppendToSideList(w.game, w.game.battle.sides[BATTLE_SIDE_ATTACKER], w.attacker->ruler);
    SGeneralData* officer = w.game.battle.sides[BATTLE_SIDE_ATTACKER].units->next;
    ASSERT_EQ(officer, commander);
    // Different from the ruler's 50, so that the two units get different points, 6 against 4.
    commander->training = 100;
    player.stormer = commander;
    w.game.Battles()->RunHexBattle(w.game);

    EXPECT_EQ(w.game.battle.outcome, OUTCOME_CASTLE_TAKEN);
    EXPECT_EQ(w.Battle().day, 1);
    EXPECT_EQ(player.turns, (std::vector<SGeneralData*>{w.attacker->ruler, commander}));
    EXPECT_EQ(rules.Count("side 2"), 0u);  // no computer turn for the human's side
    EXPECT_EQ(rules.Count("side 3"), 0u);  // the decision ends the day's turns
    EXPECT_TRUE(w.presenter.Has("se:36"));
    EXPECT_TRUE(w.presenter.Has("line:ruler G1 4"));            // training 50: 4 points
    EXPECT_TRUE(w.presenter.Has("line:unit G1 " + std::string(commander->name) + " 6"));
}

// A human defender who ticks the first general after the governor and remembers what the screen had shown
// when he was asked.
class CDefenderPicker : public CHeadlessBattlePlayer {
public:
    bool ChooseDefenders(CHexBattle&, SCountryData* country, std::vector<SGeneralData*>& chosen) override {
        // A copy of the events up to this moment. Anything shown after the question is missing
        // from it, so a caption that came too late would fail the test.
        shownWhenAsked = presenter->events;
        chosen.push_back(country->governor->next);
        return true;
    }
    const CRecordingPresenter* presenter = nullptr;
    std::vector<std::string> shownWhenAsked;
};

TEST(HexBattlePlayerTest, TheDefendersArePickedWithTheAttackedCountrysCaptionAndPanelsShown) {
    CDefenderPicker player;
    CRecordingRules rules;
    BattleWorld w(5, &rules, &player);
    // Set only now because the presenter belongs to the world, and the world needs the player when
    // it is built.
    player.presenter = &w.presenter;
    w.game.turn.humanFlags[w.game.IndexOf(w.defender)] = 1;
    w.game.battle.sides[BATTLE_SIDE_DEFENDER].computerControl = 0;
    SGeneralData* officer = w.Serving(w.defender, w.home, 2000);
    w.Serving(w.defender, w.home, 2000);
    ChooseDefenders(w.Battle());

    // The caption counts countries from 1, while the panels event and caption.country use the
    // index from 0.
    const std::string number = std::to_string(BattleWorld::HOME + 1);
    const std::vector<std::string>& shown = player.shownWhenAsked;
    const auto caption = std::find(shown.begin(), shown.end(), "caption:" + number);
    ASSERT_NE(caption, shown.end()) << "the dialog was not asked with the caption shown";
    // The search starts at the caption, so the panels must have been shown after it and still
    // before the question.
    EXPECT_NE(std::find(caption, shown.end(), "panels:" + std::to_string(BattleWorld::HOME)), shown.end());
    EXPECT_EQ(w.presenter.caption.country, BattleWorld::HOME);
    // The player ticked only the officer, yet the ruler, who governs the country, leads the side
    // with the officer next.
    EXPECT_EQ(w.game.battle.sides[BATTLE_SIDE_DEFENDER].units, w.defender->ruler);
    EXPECT_EQ(w.defender->ruler->next, officer);
}

}  // namespace
