/*
 * Fights whole battles without the map on a small BattleWorld and checks who wins, why, and where
 * the generals end up. Tests put defenders in the home country or attackers in a side's unit list,
 * call RunAutoBattle, then read the outcome, the supplies and the presenter's event strings. The
 * share, strength, loss and escape calculations are also called directly. Rolls come from the
 * world's seed, so a test accepts several endings where a roll decides between them.
 */
#include "BattleWorld.h"

#include "battle/AutoBattle.h"
#include "battle/BattleSides.h"
#include "game/ListConsistency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using kvtest::BattleWorld;

// Where a general ended up after a battle.
std::string Fate(CRunningGame& game, const SGeneralData* g) {
    // The battle lists are searched before the countries, and the first match wins. A general
    // still held in a side's list is therefore never reported as serving.
    for (int side = 0; side < 4; ++side) {
        if (IsGeneralInList(game.battle.sides[side].prisoners, g))
            return "prisoner of " + std::to_string(side);
        if (IsGeneralInList(game.battle.sides[side].units, g))
            return "unit of " + std::to_string(side);
    }
    const SCountryData* country = FindCountryOfGeneral(game, g);
    return country != nullptr ? "serving in " + std::to_string(game.IndexOf(country)) : "nowhere";
}

// A defender with a garrison against an attacker with units of its own.
void Garrison(BattleWorld& w, int defenders, uint16_t defenderSoldiers, int attackers, uint16_t attackerSoldiers) {
    // The ruler counts as the first defender, so the loop adds only defenders - 1 more. Defenders
    // serve in the country, while attackers go straight into the side's unit list.
    w.defender->ruler->soldiers = defenderSoldiers;
    for (int i = 1; i < defenders; ++i)
        w.Serving(w.defender, w.home, defenderSoldiers);
    for (int i = 0; i < attackers; ++i)
        w.Unit(BATTLE_SIDE_ATTACKER, w.attacker, attackerSoldiers);
}

TEST(AutoBattleTest, SharesAreClampedAndNeverOverflow) {
    struct Case {
        uint32_t x, y, share;
    };
    // The share is x as a percentage of x + y, held within 1 to 99: 3 against 1 gives 75, and 1
    // against 0 gives 99 instead of 100. With nothing on either side it is 50. The last two rows
    // have sums beyond 32 bits; 0xFFFFFFFF is three times 0x55555555, so 75 is right again.
    const Case cases[] = {
        {0, 0, 50}, {1, 1, 50}, {3, 1, 75}, {1, 0, 99}, {0, 5, 1}, {1, 1000, 1}, {1000, 1, 99},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 50}, {0xFFFFFFFFu, 0x55555555u, 75},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetAutoBattleShare(c.x, c.y), c.share) << c.x << " vs " << c.y;
}

TEST(AutoBattleTest, StrengthSumsEachUnitsMeritTimesItsHundreds) {
    BattleWorld w;
    SGeneralData* a = w.Unit(BATTLE_SIDE_ATTACKER, w.attacker, 1000);  // 50/3 + 50/4 + 50/2 + 50 = 103; x 11
    a->armedSoldiers = 500;
    SGeneralData* b = w.Unit(BATTLE_SIDE_ATTACKER, w.attacker, 0);     // 33 + 25 + 25 + 50 = 133 (no soldiers: fully armed)
    b->training = 100;
    // Each unit is divided by 50 before the sum: 1133 / 50 = 22 and 133 / 50 = 2 make 24. Dividing
    // the total of 1266 once would give 25.
    EXPECT_EQ(GetAutoBattleStrength(w.Battle(), BATTLE_SIDE_ATTACKER), 103u * 11 / 50 + 133u / 50);
    EXPECT_EQ(GetAutoBattleStrength(w.Battle(), BATTLE_SIDE_ATTACKER_ALLY), 0u);
}

TEST(AutoBattleTest, EveryExchangeCostsBothSidesEvenAtTheClampedShare) {
    BattleWorld w;
    SGeneralData* favoured = w.Unit(BATTLE_SIDE_DEFENDER, w.defender, 5000);
    SGeneralData* outmatched = w.Unit(BATTLE_SIDE_ATTACKER, w.attacker, 5000);
    SGeneralData* tiny = w.Unit(BATTLE_SIDE_ATTACKER, w.attacker, 50);
    ApplyAutoBattleLosses(w.Battle(), 99, 1);
    // Even the favoured unit must lose at least 100 of its 5000 men.
    EXPECT_LE(favoured->soldiers, 4900);
    EXPECT_LT(outmatched->soldiers, favoured->soldiers);
    EXPECT_LE(outmatched->armedSoldiers, outmatched->soldiers / 2 + 1);  // armed men fall in proportion
    EXPECT_EQ(tiny->soldiers, 0);
    EXPECT_EQ(tiny->training, 100);
}

TEST(AutoBattleTest, TheSameSeedFightsTheSameBattle) {
    // Returns a transcript of one battle: outcome, winner, state checksum, each general's fate and
    // soldiers, then the presenter's events in order. Comparing two transcripts therefore also
    // catches a change in what was shown or when.
    auto fight = [](uint32_t seed) {
        BattleWorld w(seed);
        Garrison(w, 6, 2500, 6, 3000);
        w.game.battle.sides[BATTLE_SIDE_ATTACKER].units->next->exFlag3 = 1;
        w.game.Battles()->RunAutoBattle(w.game);
        std::vector<std::string> result{std::to_string(w.game.battle.outcome), std::to_string(w.game.battle.winner),
                                        std::to_string(kvtest::StateChecksum(w.game))};
        // nextNumber is the next free general number, so this covers the generals the world has
        // handed out.
        for (uint16_t n = 0; n < w.nextNumber; ++n)
            result.push_back(Fate(w.game, w.game.General(n)) + " with " + std::to_string(w.game.General(n)->soldiers));
        result.insert(result.end(), w.presenter.events.begin(), w.presenter.events.end());
        EXPECT_EQ(kvtest::CheckListConsistency(w.game), "");
        return result;
    };
    const std::vector<std::string> first = fight(99);
    EXPECT_EQ(fight(99), first);
    EXPECT_GE(std::stoi(first[0]), OUTCOME_WITHOUT_MAP);  // decided, without the map
    bool someOtherSeedDiffers = false;
    // Two seeds could happen to give the same battle, so up to five are tried and one difference
    // is enough.
    for (uint32_t seed = 1; seed < 6 && !someOtherSeedDiffers; ++seed)
        someOtherSeedDiffers = fight(seed) != first;
    EXPECT_TRUE(someOtherSeedDiffers);
}

TEST(AutoBattleTest, AnOverwhelmedDefenderWithARefugeGivesWayBeforeAnyRiceIsSpent) {
    BattleWorld w;
    Garrison(w, 3, 5000, 12, 10000);
    // Taken before the battle, because the country may have another governor once it has fallen.
    const SGeneralData* governor = w.home->governor;
    w.game.Battles()->RunAutoBattle(w.game);
    EXPECT_EQ(w.game.battle.outcome, OUTCOME_CASTLE_TAKEN | OUTCOME_WITHOUT_MAP);
    EXPECT_EQ(w.game.battle.winner, WINNER_ATTACKER);
    // Both stocks still hold their full 100000, which shows that the defender gave way before the
    // first day's rice was taken.
    EXPECT_EQ(w.game.battle.supplies.rice[0], 100000);
    EXPECT_EQ(w.game.battle.supplies.rice[1], 100000);
    EXPECT_TRUE(w.Battle().gaveWay);
    EXPECT_EQ(w.game.battle.sides[BATTLE_SIDE_DEFENDER].units, nullptr);
    // The losers escape to the refuge or are held by the attacker.
    const std::string fate = Fate(w.game, governor);
    const SCountryData* refuge = FindDefenderRefuge(w.Battle());
    ASSERT_NE(refuge, nullptr);
    // Escape is rolled for each loser, so both endings are valid. Side 2 is the attacker.
    EXPECT_TRUE(fate == "serving in " + std::to_string(w.game.IndexOf(refuge)) || fate == "prisoner of 2") << fate;
    EXPECT_EQ(w.game.battle.supplies.allianceFlags, 0);
}

TEST(AutoBattleTest, TheCrossedSwordsPlayOnTheBattleCountryAtEveryExchange) {
    struct Case {
        bool fast;
        std::vector<std::string> swords;
    };
    const std::string at = "swords:" + std::to_string(BattleWorld::HOME);
    // Frames before the last are shown as kept, the last one is not, and the hide event closes the
    // series. Fast mode plays two frames instead of seven.
    const Case cases[] = {
        {false, {at + ":0:kept", at + ":1:kept", at + ":2:kept", at + ":3:kept", at + ":4:kept", at + ":5:kept",
                 at + ":6", "swordshide"}},
        {true, {at + ":0:kept", at + ":1", "swordshide"}},
    };
    for (const Case& c : cases) {
        BattleWorld w;
        w.game.settings.fastMode = c.fast;
        // No refuge and armies too large to fall: the fight runs all six exchanges.
        for (uint8_t n : w.home->neighbours) {
            // A neighbour slot may hold NO_COUNTRY, so that is tested before the number is used to
            // look up a country. The attacker's own country needs no new general.
            if (n != NO_COUNTRY && w.game.Country(n) != w.enemy)
                kvtest::AddServing(w.game, w.nextNumber++, w.attacker, w.game.Country(n));
        }
        Garrison(w, 3, 30000, 3, 30000);
        w.game.Battles()->RunAutoBattle(w.game);
        // The flag for a battle without the map is masked off so that only the reason for the
        // ending is compared.
        ASSERT_EQ(w.game.battle.outcome & ~OUTCOME_WITHOUT_MAP, OUTCOME_ATTACKER_GONE) << "fast " << c.fast;
        std::vector<std::string> swords;
        // rfind with position 0 matches only at the start of the string, so this keeps both the
        // frames and the closing hide event, in order.
        for (const std::string& e : w.presenter.events)
            if (e.rfind("swords", 0) == 0)
                swords.push_back(e);
        EXPECT_EQ(swords, c.swords) << "fast " << c.fast;
    }
}

TEST(AutoBattleTest, ADefenderWithoutRefugeFightsOnAndRiceDecidesWhenItRunsOut) {
    struct Case {
        int32_t defenderRice, attackerRice;
        uint8_t outcome;
    };
    const Case cases[] = {
        {0, 100000, OUTCOME_DEFENDER_STARVED},
        {100000, 0, OUTCOME_ATTACKER_STARVED},
    };
    for (const Case& c : cases) {
        BattleWorld w;
        // Every neighbour belongs to the attacker: no refuge, so even a rout does not end it early.
        for (uint8_t n : w.home->neighbours) {
            if (n != NO_COUNTRY && w.game.Country(n) != w.enemy)
                kvtest::AddServing(w.game, w.nextNumber++, w.attacker, w.game.Country(n));
        }
        // The rest of the test means nothing if a refuge is left, since the defender could then
        // give way before the rice runs out.
        ASSERT_EQ(FindDefenderRefuge(w.Battle()), nullptr);
        Garrison(w, 3, 4000, 3, 4000);
        w.game.battle.supplies.rice[0] = c.defenderRice;
        w.game.battle.supplies.rice[1] = c.attackerRice;
        w.game.Battles()->RunAutoBattle(w.game);
        EXPECT_EQ(w.game.battle.outcome, c.outcome | OUTCOME_WITHOUT_MAP);
        // Index 0 is the defender's rice and 1 the attacker's. The starved side must stop at
        // exactly 0, not below it, while the other side still has some left.
        EXPECT_EQ(w.game.battle.supplies.rice[c.outcome == OUTCOME_DEFENDER_STARVED ? 0 : 1], 0);
        EXPECT_GT(w.game.battle.supplies.rice[c.outcome == OUTCOME_DEFENDER_STARVED ? 1 : 0], 0);
    }
}

TEST(AutoBattleTest, ADefectingGovernorEndsTheBattleAndTheLoyalAreDistributed) {
    BattleWorld w;
    // He has to be in the country before the ruler is detached, so that he is the one who succeeds
    // as governor.
    SGeneralData* governor = w.Serving(w.defender, w.home, 2000);
    // The ruler leaves: the officer governs.
    DetachGeneralFromCountry(w.game, w.home, w.defender->ruler);
    ASSERT_EQ(w.home->governor, governor);
    SGeneralData* loyal = w.Serving(w.defender, w.home, 1500);
    SGeneralData* sleeper = w.Serving(w.defender, w.home, 1500);
    sleeper->flags |= GENERAL_FLAG_SLEEPER;
    // Influence 1 is the attacker's, which is also the influence both defectors must carry
    // afterwards.
    sleeper->sleeperFor = 1;
    governor->busy = 0x20;  // a stratagem laid on him
    // Copied now, because the general's own field would show any losses and leave nothing to
    // compare with.
    const uint16_t loyalSoldiers = loyal->soldiers;
    w.Unit(BATTLE_SIDE_ATTACKER, w.attacker, 3000);
    w.game.Battles()->RunAutoBattle(w.game);
    EXPECT_EQ(w.game.battle.outcome, OUTCOME_DEFENDER_GONE | OUTCOME_WITHOUT_MAP);
    EXPECT_EQ(w.game.battle.winner, WINNER_ATTACKER);
    for (SGeneralData* turned : {governor, sleeper}) {
        // A defector gets full loyalty to his new influence, and the old traces go: the upper half
        // of busy is cleared and he is no longer anyone's sleeper. He joins the attacker's units,
        // not the prisoners.
        EXPECT_EQ(turned->influence, 1);
        EXPECT_EQ(turned->loyalty, 100);
        EXPECT_EQ(turned->busy & 0xF0, 0);
        EXPECT_EQ(turned->sleeperFor, NO_INFLUENCE);
        EXPECT_EQ(Fate(w.game, turned), "unit of 2");
    }
    EXPECT_EQ(loyal->soldiers, loyalSoldiers);  // no exchange was fought
    const std::string fate = Fate(w.game, loyal);
    EXPECT_TRUE(fate == "prisoner of 2" || fate.rfind("serving in ", 0) == 0) << fate;
    // The home country has fallen, so a loyal officer who escapes must be serving somewhere else.
    EXPECT_NE(fate, "serving in " + std::to_string(BattleWorld::HOME));
    EXPECT_EQ(w.presenter.Count("notice:"), 3u);  // two defections and the governor's
}

TEST(AutoBattleTest, GivingWayEasesTheLosersEscape) {
    BattleWorld w(3);
    // A general with nothing in his favour leaves gaveWay as the only difference between the two
    // counts.
    SGeneralData* nobody = w.Soldier(0, 0);
    nobody->training = 0;
    CHexBattle& b = w.Battle();
    int plain = 0;
    int eased = 0;
    // Over 200 rolls, 9 in 100 means about 18 escapes and 50 in 100 means about 100. The limits of
    // 30 and 90 leave room for chance, and the fixed seed makes the counts repeat from run to run.
    for (int i = 0; i < 200; ++i) {
        b.gaveWay = false;
        plain += RollAutoBattleEscape(b, nobody) ? 1 : 0;
        b.gaveWay = true;
        eased += RollAutoBattleEscape(b, nobody) ? 1 : 0;
    }
    EXPECT_LT(plain, 30);   // at most 9 in 100
    EXPECT_GT(eased, 90);   // at least 50 in 100
}

TEST(AutoBattleTest, ABeatenAttackerGoesHomeOrIntoTheDefendersHands) {
    BattleWorld w(11);
    Garrison(w, 8, 6000, 2, 400);
    std::vector<SGeneralData*> attackers;
    // Collected before the battle, because the side's unit list must be empty afterwards and the
    // generals could no longer be found through it.
    for (SGeneralData* g = w.game.battle.sides[BATTLE_SIDE_ATTACKER].units; g != nullptr; g = g->next)
        attackers.push_back(g);
    w.game.Battles()->RunAutoBattle(w.game);
    EXPECT_EQ(w.game.battle.winner, WINNER_DEFENDER);
    // The flag is on both sides of the comparison, so this asks for a reason numbered above
    // OUTCOME_CASTLE_TAKEN.
    EXPECT_GT(w.game.battle.outcome, OUTCOME_WITHOUT_MAP | OUTCOME_CASTLE_TAKEN);
    EXPECT_EQ(w.game.battle.sides[BATTLE_SIDE_ATTACKER].units, nullptr);
    for (const SGeneralData* g : attackers) {
        const std::string fate = Fate(w.game, g);
        EXPECT_TRUE(fate == "prisoner of 0" || fate == "serving in " + std::to_string(w.game.IndexOf(w.enemy))) << fate;
    }
    EXPECT_EQ(kvtest::CheckListConsistency(w.game), "");
}

TEST(AutoBattleTest, PendingAlliesRideInOnTheMessengerHorseFromTheirCountry) {
    BattleWorld w;
    Garrison(w, 2, 3000, 2, 3000);
    SCountryData* third = nullptr;
    // Picks the first country that has no governor and belongs to neither opponent, so the ally's
    // ride starts from a place of its own.
    for (uint8_t n = 0; n < COUNTRY_COUNT && third == nullptr; ++n) {
        SCountryData* c = w.game.Country(n);
        if (c != w.home && c != w.enemy && c->governor == nullptr)
            third = c;
    }
    ASSERT_NE(third, nullptr);
    SInfluenceData* ally = kvtest::NewInfluence(w.game, 2, w.Soldier(3000, 60), third);
    SGeneralData* allied = w.Soldier(3000, 60);
    allied->influence = w.game.IndexOf(ally);
    // The ally's side begins with empty lists. Its general waits in allyUnits[0] and has to be
    // brought in by the battle itself, which empties the slot.
    w.game.battle.sides[BATTLE_SIDE_DEFENDER_ALLY] = {ally, third, nullptr, nullptr, 1};
    w.game.battle.supplies.allyUnits[0] = allied;
    w.game.Battles()->RunAutoBattle(w.game);

    const std::string ride = "horse:" + std::to_string(w.game.IndexOf(third)) + ">" + std::to_string(BattleWorld::HOME);
    const auto& events = w.presenter.events;
    const auto horse = std::find_if(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(ride, 0) == 0; });
    ASSERT_NE(horse, events.end());
    // The search starts at the ride, so a hide event that came earlier would not count.
    EXPECT_NE(std::find(horse, events.end(), "horsehide"), events.end());
    EXPECT_EQ(w.presenter.Count("horse:"), 1u);
    EXPECT_EQ(w.game.battle.supplies.allyUnits[0], nullptr);
}

}  // namespace
