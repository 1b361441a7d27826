/*
 * Checks what happens around the fighting itself: placing the sides on their entry hexes, bringing
 * in or sending home allied units, and the duel offered before the battle. The deployment tests
 * hang units on the side lists or the pending ally lists, run one step and then look at the lists
 * as well as the map, since a unit has to be right in both. The duel tests go from the single
 * parts, hit ranges, choice of duellist and rounds, up to the whole offer with its talk and its
 * effect on prisoners, power and hexes.
 */
#include "HexField.h"

#include "battle/BattleSides.h"
#include "battle/Deployment.h"
#include "battle/HexMovement.h"
#include "battle/PreBattleDuel.h"
#include "battle/BattleDays.h"
#include "game/GameDataOps.h"
#include "game/ScopedMessageTable.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using kvtest::BattleWorld;
using kvtest::HexField;

// Entry hexes of the home country around the castle and of the attacker's country on the western edge.
void AddEntries(HexField& f) {
    // Rows 3-7 and columns 4-8 make 25 entries with the castle at (6, 5) in the middle. The
    // western entries of the attacker's country are already in the field.
    SBattleFieldData& field = *f.w.game.BattleField(BattleWorld::HOME);
    for (int row = 3; row < 8; ++row) {
        for (int column = 4; column < 9; ++column)
            field.placement[row * BATTLE_MAP_COLUMNS + column] = BattleWorld::HOME + 1;
    }
    // The battle's map has to be loaded again to take in the edited field.
    f.b.map.Load(&field);
    // Looked up in the map, so it must come after the load; a hex found earlier would belong to
    // the old entries.
    f.b.attackerEntryHex = f.b.map.FindLastEntryHex(f.w.game.IndexOf(f.w.enemy));
}

TEST(DeploymentTest, TheComputerPutsTheDefenderOnTheCastleAndTheNextBesideItFacingTheAttacker) {
    HexField f;
    AddEntries(f);
    SGeneralData* first = f.w.Unit(BATTLE_SIDE_DEFENDER, f.w.defender, 3000);
    SGeneralData* second = f.w.Unit(BATTLE_SIDE_DEFENDER, f.w.defender, 3000);
    SGeneralData* attacker = f.w.Unit(BATTLE_SIDE_ATTACKER, f.w.attacker, 3000);
    f.w.game.battle.supplies.rice[0] = 100000;  // far more than 30 days
    DeploySides(f.b);
    EXPECT_EQ(first->hexPosition, HexPosition(BattleWorld::CASTLE_COLUMN, BattleWorld::CASTLE_ROW));
    // The attacker enters at the western edge (rows 0-2 of column 0): the castle's neighbour nearest to him
    // is in direction 3 (up-left), the first free entry in that closeness order.
    EXPECT_EQ(second->hexPosition, HexField::Neighbour(BattleWorld::CASTLE_COLUMN, BattleWorld::CASTLE_ROW, 3));
    // He may land in any of the three entry rows, so only the column is checked.
    EXPECT_EQ(HexColumn(attacker->hexPosition), 0);
    // The attacker is sent to assault as part of his deployment, and the defender on the castle is
    // left without move points.
    EXPECT_NE(attacker->flags & GENERAL_FLAG_ASSAULT, 0);
    EXPECT_EQ(first->movePoints, 0);
}

TEST(DeploymentTest, TheCastleRingsAssaultChanceStaysImpossibleWithManyAttackers) {
    // 80 - 10 x 9 attackers is below 0: the chance saturates at impossible instead of wrapping to certain, so
    // a defender of power below 85 beside the castle is never sent to assault.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        HexField f(seed);
        AddEntries(f);
        // Ten defenders of power 50, well under the 85 from which the assault would no longer hang
        // on this chance.
        for (int i = 0; i < 10; ++i)
            f.w.Unit(BATTLE_SIDE_DEFENDER, f.w.defender, 3000, 50);
        for (int i = 0; i < 9; ++i)
            f.w.Unit(BATTLE_SIDE_ATTACKER, f.w.attacker, 3000, 50);
        f.w.game.battle.supplies.rice[0] = 1000000;
        DeploySides(f.b);
        // The head of the list stands on the castle, so the next one is the first of the ring
        // around it. The check of his hex comes first, because the flag says something about the
        // ring only if he really stands there.
        SGeneralData* ring = f.w.game.battle.sides[BATTLE_SIDE_DEFENDER].units->next;
        ASSERT_EQ(ring->hexPosition, HexField::Neighbour(BattleWorld::CASTLE_COLUMN, BattleWorld::CASTLE_ROW, 3));
        EXPECT_EQ(ring->flags & GENERAL_FLAG_ASSAULT, 0) << "seed " << seed;
    }
}

TEST(DeploymentTest, ASideWhoseEntriesAreFullStaysPendingUntilOneFrees) {
    kvtest::ScopedMessageTable messages({{488, " arrives"}});
    HexField f;
    f.Put(BATTLE_SIDE_DEFENDER, 6, 5);
    f.Put(BATTLE_SIDE_ATTACKER, 0, 0);
    f.Put(BATTLE_SIDE_ATTACKER, 0, 1);
    f.Put(BATTLE_SIDE_ATTACKER, 0, 2);  // every entry of the attacker's country is taken
    SBattleSupplies& supplies = f.w.game.battle.supplies;
    f.w.game.battle.sides[BATTLE_SIDE_ATTACKER_ALLY] = {f.w.attacker, f.w.enemy, nullptr, nullptr, 1};
    // Made without a list: until he enters, the pending slot is the one thing that holds him. Slot
    // 1 belongs to the attacker's ally, slot 0 to the defender's.
    SGeneralData* ally = f.w.Soldier(2000);
    ally->influence = f.w.game.IndexOf(f.w.attacker);
    supplies.allyUnits[1] = ally;
    supplies.allyArrivalDay[1] = 1;
    // He is due on day 1 but finds no free entry. He must stay in the pending slot and off the
    // map, and no notice or sound may announce him yet.
    BringInArrivals(f.b);
    EXPECT_EQ(supplies.allyUnits[1], ally);
    EXPECT_EQ(ally->hexPosition, HEX_OFF_MAP);
    EXPECT_FALSE(f.w.presenter.Has("notice:"));
    EXPECT_FALSE(f.w.presenter.Has("se:65"));

    // Second in the attacker's list, the unit that was put on (0, 1).
    f.b.RemoveUnitFromMap(f.w.game.battle.sides[BATTLE_SIDE_ATTACKER].units->next);  // (0, 1) frees
    // The arrival day is still 1, so an overdue unit comes in as soon as there is room and not
    // only on the day itself.
    f.b.day = 2;
    BringInArrivals(f.b);
    // The unit changes hands completely: out of the pending slot, into the ally side's list and
    // onto the freed hex.
    EXPECT_EQ(supplies.allyUnits[1], nullptr);
    EXPECT_EQ(f.w.game.battle.sides[BATTLE_SIDE_ATTACKER_ALLY].units, ally);
    EXPECT_EQ(ally->hexPosition, HexPosition(0, 1));
    EXPECT_TRUE(f.w.presenter.Has("se:65"));
}

TEST(PreBattleDuelTest, HitRangesFavourTheWeakerUnlessTheDuelIsFixed) {
    struct Case {
        uint8_t power0;
        uint8_t power1;
        bool fixed;
        uint8_t range0;
        uint8_t range1;
    };
    // In an open duel the weaker man gets the larger range, 20 against 14 for 60 against 90, and
    // equal powers get 19 each. 100 against 1 shows the low end, where the range stops at 1. In a
    // fixed duel the stronger keeps the edge: 95 and 80 give 9 and 8, a tenth of each power.
    for (const Case& c : {Case{90, 60, false, 14, 20}, Case{60, 90, false, 20, 14}, Case{70, 70, false, 19, 19},
                          Case{72, 70, false, 19, 20}, Case{100, 1, false, 1, 20}, Case{95, 80, true, 9, 8}}) {
        uint8_t ranges[2] = {};
        GetDuelHitRanges(c.power0, c.power1, c.fixed, ranges);
        EXPECT_EQ(ranges[0], c.range0) << int(c.power0) << " vs " << int(c.power1);
        EXPECT_EQ(ranges[1], c.range1) << int(c.power0) << " vs " << int(c.power1);
    }
}

TEST(PreBattleDuelTest, TheComputerChallengesAbove89AndAnswersWithItsCommanderOnlyWhenFarStronger) {
    HexField f;
    SGeneralData* commander = f.Put(BATTLE_SIDE_ATTACKER, 1, 1);
    SGeneralData* officer = f.Put(BATTLE_SIDE_ATTACKER, 1, 2);
    commander->power = 89;
    officer->power = 89;
    // The third argument tells an answer from a challenge. A challenge has no opponent yet, so the
    // power passed with it is 0.
    EXPECT_EQ(ChooseComputerDuellist(f.b, BATTLE_SIDE_ATTACKER, false, 0), nullptr);  // nobody above 89
    officer->power = 90;
    EXPECT_EQ(ChooseComputerDuellist(f.b, BATTLE_SIDE_ATTACKER, false, 0), officer);
    officer->power = 60;
    // Against a challenger of power 70 the answer needs more than 74; the commander only from 90.
    EXPECT_EQ(ChooseComputerDuellist(f.b, BATTLE_SIDE_ATTACKER, true, 70), nullptr);
    commander->power = 90;
    // The officer's 60 is below the threshold, so the commander steps in, and 90 is just enough
    // for him.
    EXPECT_EQ(ChooseComputerDuellist(f.b, BATTLE_SIDE_ATTACKER, true, 70), commander);
    officer->power = 95;
    // Both could answer now; the officer goes, who here is also the stronger.
    EXPECT_EQ(ChooseComputerDuellist(f.b, BATTLE_SIDE_ATTACKER, true, 70), officer);
}

TEST(PreBattleDuelTest, RoundsEndWithTheFirstFallOrAfterTen) {
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        HexField f(seed);
        uint8_t bars[2] = {30, 90};
        const uint8_t ranges[2] = {20, 14};
        // The bars are changed in place and the result must agree with them. A fallen man's bar is
        // exactly 0, so the last hit has to stop there instead of wrapping the unsigned byte.
        const uint8_t result = FightDuelRounds(f.w.game, bars, ranges);
        if (result == DUEL_LEFT_FELL)
            EXPECT_TRUE(bars[0] == 0 && bars[1] > 0);
        else if (result == DUEL_RIGHT_FELL)
            EXPECT_TRUE(bars[1] == 0 && bars[0] > 0);
        else if (result == DUEL_BOTH_FELL)
            EXPECT_TRUE(bars[0] == 0 && bars[1] == 0);
        else
            EXPECT_TRUE(bars[0] > 0 && bars[1] > 0 && bars[0] >= 30 - 10 * 19 / 10);
    }
    // Ranges below 2 never hurt: ten rounds and no loser.
    HexField f;
    // One point each, so a single hit of any size would fell a man and spoil the result.
    uint8_t bars[2] = {1, 1};
    const uint8_t ranges[2] = {1, 0};
    EXPECT_EQ(FightDuelRounds(f.w.game, bars, ranges), DUEL_NO_LOSER);
}

TEST(PreBattleDuelTest, ADuelBetweenComputerSidesTakesTheLoserAndGivesTheHexesBackWithTheirFire) {
    int fought = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        HexField f(seed);
        SGeneralData* defender = f.Put(BATTLE_SIDE_DEFENDER, 6, 5, 3000, 50);
        // The only unit above 89, so the challenge has to come from him. On the other side the
        // commander's 50 is too low and the 80 is the one who can answer.
        SGeneralData* champion = f.Put(BATTLE_SIDE_DEFENDER, 5, 5, 3000, 95);
        SGeneralData* attacker = f.Put(BATTLE_SIDE_ATTACKER, 1, 1, 3000, 50);
        SGeneralData* answerer = f.Put(BATTLE_SIDE_ATTACKER, 1, 2, 3000, 80);
        (void)defender;
        (void)attacker;
        // The duellists leave their hexes for the duel, and the fire on those hexes must still be
        // there when they come back.
        f.b.map.Occupancy(5, 5) |= HEX_BURNING;
        f.b.map.Occupancy(1, 2) |= HEX_BURNING;
        OfferPreBattleDuel(f.b);
        ASSERT_TRUE(f.w.presenter.Has("se:61")) << "the attacker's 80 answers a challenger of 95 (threshold 74)";
        ++fought;
        for (SGeneralData* g : {champion, answerer}) {
            // Off the map means that he lost; a duellist still on it must have both his marker and
            // the fire on his hex.
            if (g->hexPosition != HEX_OFF_MAP) {
                EXPECT_TRUE(f.b.map.IsBurning(HexColumn(g->hexPosition), HexRow(g->hexPosition)));
                EXPECT_NE(f.b.map.MarkerAt(HexColumn(g->hexPosition), HexRow(g->hexPosition)), 0);
            }
        }
        if (answerer->hexPosition == HEX_OFF_MAP) {
            // The loser becomes a prisoner of the other side. His old hex goes on burning but
            // carries no marker any more.
            EXPECT_TRUE(IsGeneralInList(f.w.game.battle.sides[BATTLE_SIDE_DEFENDER].prisoners, answerer));
            EXPECT_TRUE(f.b.map.IsBurning(1, 2));
            EXPECT_EQ(f.b.map.MarkerAt(1, 2), 0);
            EXPECT_EQ(champion->power, 95);  // no gain against a weaker opponent
        }
        if (champion->hexPosition == HEX_OFF_MAP) {
            EXPECT_EQ(answerer->power, 88);  // (80 + 95 + 1) / 2
        }
    }
    EXPECT_EQ(fought, 40);
}

TEST(PreBattleDuelTest, TheDuellistsSayTheirChallengeAndAnswerOrScornTheSideThatRefused) {
    // Gives the duel's messages known texts while the test runs, so that the spoken lines can be
    // compared word for word.
    kvtest::ScopedMessageTable messages({{1961, "I am %s"}, {1962, "who fights me?"}, {1963, "%s answers"},
                                         {1964, "come on"}, {2424, "%s is afraid"}, {2425, "cowards"}});
    using STalk = kvtest::CQueuedPlayer::STalk;
    struct SCase {
        const char* what;
        uint8_t answererPower;  // the attacker's best unit after his commander
        bool accepted;
    };
    for (const SCase& c : {SCase{"an 80 answers a 95 (threshold 74)", 80, true},
                           SCase{"nobody above 74 answers: refused", 70, false}}) {
        SCOPED_TRACE(c.what);
        HexField f(3);
        f.Put(BATTLE_SIDE_DEFENDER, 6, 5, 3000, 50);
        SGeneralData* champion = f.Put(BATTLE_SIDE_DEFENDER, 5, 5, 3000, 95);
        SGeneralData* commander = f.Put(BATTLE_SIDE_ATTACKER, 1, 1, 3000, 50);
        SGeneralData* answerer = f.Put(BATTLE_SIDE_ATTACKER, 1, 2, 3000, c.answererPower);
        // The names fill the %s of the messages and show who is speaking or spoken of.
        std::snprintf(champion->name, sizeof(champion->name), "Bren");
        std::snprintf(commander->name, sizeof(commander->name), "Ulda");
        std::snprintf(answerer->name, sizeof(answerer->name), "Tove");
        OfferPreBattleDuel(f.b);
        const std::vector<STalk>& talks = f.player.talks;
        // An accepted duel has two talks, challenge and answer. A refused one has three entries,
        // because taking the scorn away is recorded as well.
        ASSERT_EQ(talks.size(), c.accepted ? 2u : 3u);
        EXPECT_EQ(talks[0].duellist, champion);
        EXPECT_EQ(talks[0].side, BATTLE_SIDE_DEFENDER);
        EXPECT_EQ(talks[0].mode, DUEL_TALK_CHALLENGE);
        EXPECT_EQ(talks[0].lines, "I am Bren|who fights me?");
        if (c.accepted) {
            // The answer is spoken by the man who will fight, not by his commander.
            EXPECT_EQ(talks[1].duellist, answerer);
            EXPECT_EQ(talks[1].side, BATTLE_SIDE_ATTACKER);
            EXPECT_EQ(talks[1].mode, DUEL_TALK_ANSWER);
            EXPECT_EQ(talks[1].lines, "Tove answers|come on");
        } else {
            // The challenger names the refusing side's commander; his scorn is then taken away.
            EXPECT_EQ(talks[1].duellist, champion);
            EXPECT_EQ(talks[1].side, BATTLE_SIDE_DEFENDER);
            EXPECT_EQ(talks[1].mode, DUEL_TALK_REFUSAL);
            EXPECT_EQ(talks[1].lines, "Ulda is afraid|cowards");
            EXPECT_EQ(talks[2].lines, "hidden");
        }
    }
    // Nobody above 89 on either side: no challenge, nothing said.
    HexField quiet;
    quiet.Put(BATTLE_SIDE_DEFENDER, 6, 5, 3000, 50);
    // 89 is the highest power that still gives no challenge.
    quiet.Put(BATTLE_SIDE_DEFENDER, 5, 5, 3000, 89);
    quiet.Put(BATTLE_SIDE_ATTACKER, 1, 1, 3000, 50);
    OfferPreBattleDuel(quiet.b);
    EXPECT_TRUE(quiet.player.talks.empty());
}

}  // namespace

namespace {

TEST(DeploymentTest, AnAllyWhoseAllianceEndedStaysAwayAndItsPendingUnitsGoHome) {
    HexField f;
    // Seats the attacker's influence as the defender's ally without any alliance between them,
    // which is the state after an alliance has ended.
    f.w.game.battle.sides[BATTLE_SIDE_DEFENDER_ALLY] = {f.w.attacker, f.w.enemy, nullptr, nullptr, 1};
    SGeneralData* pending = f.w.Soldier(1500);
    pending->influence = f.w.game.IndexOf(f.w.attacker);
    f.w.game.battle.supplies.allyUnits[0] = pending;
    KeepEndedAlliesAway(f.b);  // the attacker's influence is no ally of the defender's
    EXPECT_NE(f.w.game.battle.supplies.allianceFlags & ALLIANCE_SIDE1_ENDED, 0);
    EXPECT_EQ(f.w.game.battle.supplies.allyUnits[0], nullptr);
    // The ally still has a country, so the waiting unit goes back into that country's list of
    // generals.
    EXPECT_TRUE(IsGeneralInList(f.w.enemy->governor, pending));

    HexField g;  // still allied: nothing changes
    g.w.game.battle.sides[BATTLE_SIDE_DEFENDER_ALLY] = {g.w.attacker, g.w.enemy, nullptr, nullptr, 1};
    // The alliance mask has one bit for each influence; the defender has index 0, so 1 << 0 sets
    // bit 0 on the ally.
    g.w.attacker->allianceMask = static_cast<uint16_t>(1u << g.w.game.IndexOf(g.w.defender));
    SGeneralData* coming = g.w.Soldier(1500);
    g.w.game.battle.supplies.allyUnits[0] = coming;
    KeepEndedAlliesAway(g.b);
    EXPECT_EQ(g.w.game.battle.supplies.allianceFlags & ALLIANCE_SIDE1_ENDED, 0);
    EXPECT_EQ(g.w.game.battle.supplies.allyUnits[0], coming);
}

}  // namespace

namespace {

TEST(DeploymentTest, PendingUnitsOfAnEndedAllyWithoutACountryStayBehindFree) {
    HexField f;
    CRunningGame& game = f.w.game;
    // An influence with a ruler but no country, so its units have no home to return to.
    SInfluenceData* homeless = game.Influence(2);
    homeless->ruler = f.w.Soldier(3000);
    homeless->ruler->influence = 2;
    homeless->firstCountry = nullptr;
    game.battle.sides[BATTLE_SIDE_DEFENDER_ALLY] = {homeless, nullptr, nullptr, nullptr, 1};
    // No neighbour of the battle country can take them in.
    for (uint8_t n : f.w.home->neighbours)
        if (SCountryData* c = game.Country(n))
            c->owner = 1;
    // Two units chained by their next pointers, to show that the whole pending list is dealt with
    // and not just its head.
    SGeneralData* first = f.w.Soldier(1500);
    SGeneralData* second = f.w.Soldier(1200);
    first->influence = second->influence = 2;
    first->next = second;
    game.battle.supplies.allyUnits[0] = first;
    KeepEndedAlliesAway(f.b);
    EXPECT_NE(game.battle.supplies.allianceFlags & ALLIANCE_SIDE1_ENDED, 0);
    EXPECT_EQ(game.battle.supplies.allyUnits[0], nullptr);
    for (SGeneralData* g : {first, second}) {
        // Both end up in the battle country's free list, without influence and without soldiers.
        EXPECT_TRUE(IsGeneralInList(f.w.home->freeGenerals, g));
        EXPECT_EQ(g->status, GENERAL_STATUS_FREE);
        EXPECT_EQ(g->influence, NO_INFLUENCE);
        EXPECT_EQ(g->soldiers, 0);
    }
}

}  // namespace
