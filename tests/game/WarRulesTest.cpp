// The start of an attack and the settlement of the war on small fixtures.
#include "ListConsistency.h"
#include "SyntheticCampaign.h"

#include "game/AttackStart.h"
#include "game/GameDataOps.h"
#include "game/PostWarSequence.h"

#include <gtest/gtest.h>

namespace {

class WarRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvtest::InitEmptyCampaign(game);
        home = game.Country(0);
        for (uint8_t n : home->neighbours)
            if (n != NO_COUNTRY && target == nullptr)
                target = game.Country(n);
        us = kvtest::NewInfluence(game, 0, kvtest::NewGeneral(game, 0), home);
        them = kvtest::NewInfluence(game, 1, kvtest::NewGeneral(game, 1), target);
        officer = kvtest::AddServing(game, 2, us, home);
        officer->soldiers = 5000;
        defender = kvtest::AddServing(game, 3, them, target);
        game.turn.currentInfluence = us;
        game.turn.currentRuler = us->ruler;
        game.turn.currentCountry = home;
        game.battle.country = target;
    }

    void March(std::initializer_list<SGeneralData*> generals) {
        SAttackOrder order;
        for (SGeneralData* g : generals)
            order.marching[order.marchingCount++] = g;
        order.servingCount = static_cast<uint16_t>(CountGeneralsInList(home->governor));
        ASSERT_EQ(GetBattleReinforcementRoom(game), 5);
        StartAttack(game, order);
    }

    CRunningGame game;
    SCountryData* home = nullptr;
    SCountryData* target = nullptr;
    SInfluenceData* us = nullptr;
    SInfluenceData* them = nullptr;
    SGeneralData* officer = nullptr;
    SGeneralData* defender = nullptr;
};

TEST_F(WarRulesTest, AttackSetsUpTheBattleAndAnAttackOnAnAllyEndsTheAlliance) {
    us->SetAllied(1, true);
    them->SetAllied(0, true);
    March({officer});
    EXPECT_FALSE(IsAlliedWith(game, us, them));
    EXPECT_EQ(us->trust, 45);
    EXPECT_EQ(them->hostility[0], 60);
    EXPECT_EQ(target->attacker, 0);
    EXPECT_EQ(game.battle.sides[BATTLE_SIDE_ATTACKER].units, officer);
    EXPECT_EQ(game.battle.sides[BATTLE_SIDE_DEFENDER].influence, them);
    EXPECT_FALSE(IsGeneralInList(home->governor, officer));
    EXPECT_EQ(home->owner, 0);  // the ruler stays at home
}

TEST_F(WarRulesTest, MarchingWithEveryServingGeneralAbandonsTheCountry) {
    March({us->ruler, officer});
    EXPECT_TRUE(IsCountryUnowned(home));
    EXPECT_EQ(home->governor, nullptr);
    EXPECT_NE(us->flags & INFLUENCE_FLAG_COUNTRIES_CHANGED, 0);
}

TEST_F(WarRulesTest, AWonWarHandsTheCountryToTheAttackerAndDealsWithTheCaptives) {
    SGeneralData* weak = kvtest::AddServing(game, 4, them, target, 20);  // power + intellect 40: executed
    March({officer});
    // The battle took the governor; the weak officer stayed behind.
    DetachGeneralFromCountry(game, target, them->ruler);
    game.battle.sides[BATTLE_SIDE_ATTACKER].prisoners = them->ruler;
    them->ruler->next = nullptr;
    game.battle.outcome = 3;
    game.battle.winner = 1;
    game.battle.supplies.gold[0] = 100;
    game.battle.supplies.gold[1] = 50;
    game.calendar.year = 200;  // from year 200 on a computer captor never spares a ruler
    RunPostWarSequence(game);
    EXPECT_EQ(target->owner, 0);
    EXPECT_EQ(target->governor, officer);
    EXPECT_EQ(target->attacker, NO_INFLUENCE);
    EXPECT_EQ(target->gold, 150);
    EXPECT_EQ(weak->status, GENERAL_STATUS_DEAD);
    EXPECT_EQ(defender->influence, 0);  // employed
    EXPECT_TRUE(IsGeneralInList(target->governor, defender));
    EXPECT_EQ(kvtest::CheckListConsistency(game), "");
}

TEST_F(WarRulesTest, ComputerCaptorNeverSparesARulerFromYear200) {
    us->ruler->charm = 100;
    them->hostility[0] = 0;
    for (uint16_t year : {150, 199, 200, 250}) {
        int spared = 0;
        game.calendar.year = year;
        for (int i = 0; i < 50; ++i)
            spared += ComputerSparesRuler(game, us->ruler, them, us) ? 1 : 0;
        if (year >= 200)
            EXPECT_EQ(spared, 0) << year;
        else
            EXPECT_GT(spared, 0) << year;
    }
}

}  // namespace
