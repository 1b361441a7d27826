// Abandoning the realm up to the road: which battles forbid it, the countries given up, and what the ruler
// takes along with and without his generals.
#include "commands/basic/AbandonCommand.h"
#include "game/CRunningGame.h"
#include "game/SCarriedBattleData.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace commands;

namespace {

// Our influence 0: the home country 0 governed by the ruler with an officer, a second country 1 with a
// general of its own. A foreign influence 3 holds country 5.
struct Realm {
    // Number 0 is a real influence and a real country, so the "none" values are written into the
    // records first. A zero left in an owner or attacker field would read as our own influence.
    Realm() {
        for (uint32_t i = 0; i < COUNTRY_COUNT; ++i) {
            game.Country(i)->attacker = NO_INFLUENCE;
            game.Country(i)->owner = NO_INFLUENCE;
        }
        for (uint32_t i = 0; i < INFLUENCE_COUNT; ++i) {
            game.Influence(i)->location = NO_COUNTRY;
            game.Influence(i)->mainEnemy = NO_INFLUENCE;
            game.Influence(i)->jointFrontPartner = NO_INFLUENCE;
        }
        influence = game.Influence(0);
        ruler = game.General(0);
        officer = game.General(1);
        keeper = game.General(2);
        home = game.Country(0);
        second = game.Country(1);
        // Countries hang on the influence through firstCountry and nextCountry, and generals on a
        // country through governor and next. The owner, influence and country numbers set here
        // must agree with those chains.
        influence->ruler = ruler;
        influence->firstCountry = home;
        home->nextCountry = second;
        home->owner = 0;
        second->owner = 0;
        home->governor = ruler;
        ruler->next = officer;
        second->governor = keeper;
        for (SGeneralData* g : {ruler, officer, keeper}) {
            g->influence = 0;
            g->sleeperFor = NO_INFLUENCE;
            g->status = GENERAL_STATUS_SERVING;
        }
        ruler->country = 0;
        officer->country = 0;
        keeper->country = 1;
        ruler->soldiers = 1000;
        // 501 does not divide by five, so the tests also see the fifth rounded down to 100.
        officer->soldiers = 501;
        home->gold = 50;
        home->rice = 1000;
        game.Influence(3)->ruler = game.General(9);
        game.Country(5)->owner = 3;
        // The functions under test receive only the game and find the acting influence and country
        // through the turn.
        game.turn.currentInfluence = influence;
        game.turn.currentCountry = home;
    }
    // The pointers below lead into this object, so a copied Realm would still point at the records
    // of the one it was copied from.
    CRunningGame game;
    SInfluenceData* influence;
    SGeneralData* ruler;
    SGeneralData* officer;
    SGeneralData* keeper;
    SCountryData* home;
    SCountryData* second;
};

TEST(Abandon, BattlesOfTheInfluenceForbidIt) {
    struct Case {
        const char* name;
        void (*setUp)(Realm&);
        bool inBattle;
    };
    const Case cases[] = {
        {"at peace", [](Realm&) {}, false},
        {"our second country attacked", [](Realm& r) { r.second->attacker = 3; }, true},
        {"we attack a country", [](Realm& r) { r.game.Country(5)->attacker = 0; }, true},
        {"a battle of others", [](Realm& r) { r.game.Country(5)->attacker = 4; }, false},
        {"we fight on a side of a carried battle",
         [](Realm& r) {
             // The side in the carried record counts only while the country has an attacker; the
             // last case leaves that out and expects no battle.
             r.game.Country(5)->attacker = 4;
             r.game.CarriedBattles()[5].sides[1].influence = r.influence;
         },
         true},
        {"a carried record of a country no longer attacked",
         [](Realm& r) { r.game.CarriedBattles()[5].sides[1].influence = r.influence; }, false},
    };
    for (const Case& c : cases) {
        Realm realm;
        c.setUp(realm);
        EXPECT_EQ(IsInfluenceInBattle(realm.game), c.inBattle) << c.name;
        // An id of 0 means that nothing is refused.
        EXPECT_EQ(AbandonRefusal(realm.game).id, c.inBattle ? kRefuseAbandonInBattle : 0u) << c.name;
    }
    Realm governed;
    // Differs from the peaceful case only in the current country, which is governed by the keeper
    // instead of the ruler.
    governed.game.turn.currentCountry = governed.second;
    EXPECT_EQ(AbandonRefusal(governed.game).id, kRefuseNoTarget);
}

// The chain starts as home, second, third. The second country is taken out of the middle and its
// governor becomes a free general there, while the attacked third stays owned and must be linked
// directly behind home.
TEST(Abandon, OtherCountriesAreGivenUpButNotOneUnderAttack) {
    Realm realm;
    SCountryData* third = realm.game.Country(2);
    third->owner = 0;
    third->attacker = 3;
    third->governor = realm.game.General(3);
    realm.second->nextCountry = third;
    ReleaseOtherCountries(realm.game);
    EXPECT_EQ(realm.second->owner, NO_INFLUENCE);
    EXPECT_EQ(realm.second->governor, nullptr);
    EXPECT_EQ(realm.second->freeGenerals, realm.keeper);
    EXPECT_EQ(third->owner, 0);
    EXPECT_EQ(realm.influence->firstCountry, realm.home);
    EXPECT_EQ(realm.home->nextCountry, third);
}

// A fifth of 1000 is 200 and of 501 is 100, so 300 soldiers go along. They carry one gold per
// hundred and one rice each: 3 gold and 300 rice, leaving 47 and 700 in the country.
TEST(Abandon, WithHisGeneralsTheRulerLeadsThemWithAFifthOfTheirSoldiers) {
    Realm realm;
    const SLeaveResult left = LeaveCountry(realm.game, true);
    EXPECT_EQ(realm.ruler->soldiers, 200);
    EXPECT_EQ(realm.officer->soldiers, 100);
    EXPECT_EQ(left.soldiers, 300u);
    EXPECT_EQ(left.gold, 3u);
    EXPECT_EQ(left.rice, 300u);
    EXPECT_EQ(realm.home->gold, 47);
    EXPECT_EQ(realm.home->rice, 700);
    EXPECT_EQ(realm.influence->influenceWord2, 3);
    EXPECT_EQ(realm.influence->influenceDword, 300u);
    // Here 0 is the number of the home country, replacing the NO_COUNTRY set by the constructor.
    EXPECT_EQ(realm.influence->location, 0);
    EXPECT_EQ(realm.ruler->next, realm.officer);
    EXPECT_EQ(realm.home->owner, NO_INFLUENCE);
    EXPECT_EQ(realm.home->governor, nullptr);
    // Only the current country is given up by this call, so the second one moves to the head of
    // the chain.
    EXPECT_EQ(realm.influence->firstCountry, realm.second);
}

// Without the officer's men only 200 soldiers count, which would allow 2 gold and 200 rice. The
// country holds 1 and 150, so both amounts are cut to the stock and it ends at zero.
TEST(Abandon, AloneTheRulerLeavesHisOfficersFreeAndCarriesByHisOwnSoldiers) {
    Realm realm;
    realm.home->gold = 1;
    realm.home->rice = 150;
    const SLeaveResult left = LeaveCountry(realm.game, false);
    EXPECT_EQ(left.soldiers, 200u);
    EXPECT_EQ(left.gold, 1u);   // no more than the country holds
    EXPECT_EQ(left.rice, 150u);
    EXPECT_EQ(realm.home->gold, 0);
    EXPECT_EQ(realm.home->rice, 0);
    EXPECT_EQ(realm.ruler->next, nullptr);
    // The officer is unlinked from the ruler and stays behind in the country that no longer has an
    // owner.
    EXPECT_EQ(realm.home->freeGenerals, realm.officer);
    EXPECT_EQ(realm.home->owner, NO_INFLUENCE);
    EXPECT_EQ(realm.influence->location, 0);
}

}  // namespace
