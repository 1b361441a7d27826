// The wanderer's rules without a screen: who may go over to a country's owner on arrival, what an unowned
// country's people do, raising the banner, and the move's gold and rice room.
#include "commands/wander/CMoveWizard.h"
#include "commands/wander/WanderRules.h"
#include "game/CRecordingPresenter.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "game/GameLimits.h"
#include "game/SCarriedBattleData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace commands;

namespace {

// Influence 0 wanders at country 4 with its ruler and two followers; influence 3 owns country 5, governed by
// its ruler; country 6 belongs to nobody.
struct Road {
    Road() {
        for (uint32_t i = 0; i < COUNTRY_COUNT; ++i) {
            game.Country(i)->attacker = NO_INFLUENCE;
            game.Country(i)->owner = NO_INFLUENCE;
        }
        for (uint32_t i = 0; i < INFLUENCE_COUNT; ++i)
            game.Influence(i)->location = NO_COUNTRY;
        game.SetPorts({.presenter = &presenter});
        wanderer = game.Influence(0);
        ruler = game.General(0);
        first = game.General(1);
        second = game.General(2);
        wanderer->ruler = ruler;
        wanderer->location = 4;
        ruler->next = first;
        first->next = second;
        for (SGeneralData* g : {ruler, first, second}) {
            g->influence = 0;
            g->country = NO_COUNTRY;
            g->status = GENERAL_STATUS_SERVING;
            g->soldiers = 300;
            g->power = 0;
        }
        owner = game.Influence(3);
        lord = game.General(9);
        owner->ruler = lord;
        lord->influence = 3;
        lord->power = 100;
        lord->virtue = 0;
        owned = game.Country(5);
        owned->owner = 3;
        owned->governor = lord;
        lord->country = 5;
        owner->firstCountry = owned;
        empty = game.Country(6);
        game.turn.currentInfluence = wanderer;
        game.turn.currentCountry = game.Country(4);
    }
    std::vector<SGeneralData*> Party() { return WanderParty(game); }

    CRunningGame game;
    CRecordingPresenter presenter;
    SInfluenceData* wanderer;
    SGeneralData* ruler;
    SGeneralData* first;
    SGeneralData* second;
    SInfluenceData* owner;
    SGeneralData* lord;
    SCountryData* owned;
    SCountryData* empty;
};

int PartySize(CRunningGame& game) { return static_cast<int>(WanderParty(game).size()); }

TEST(WanderArrival, WhenAFollowerGoesOverToTheOwner) {
    struct Case {
        const char* name;
        void (*setUp)(Road&);
        bool defects;
    };
    // The owner's ruler is mighty and without virtue, his hostility toward the wanderer 100: the chance that
    // a follower stays is 0, so one always goes unless a rule keeps the party whole.
    const Case cases[] = {
        {"a courted follower goes", [](Road&) {}, true},
        {"a ruler travelling alone loses nobody",
         [](Road& r) {
             r.ruler->next = nullptr;
         },
         false},
        {"an ally's country is safe", [](Road& r) { r.owner->SetAllied(0, true); }, false},
        {"a besieged country has other cares", [](Road& r) { r.owned->attacker = 7; }, false},
        {"a follower mightier than the owner's ruler stays",
         [](Road& r) {
             r.first->power = 100;
             r.second->power = 100;
         },
         false},
        // 0 / 2 - 200 / 2 + 50 = -50, which in a byte is 206: the roll always holds.
        {"the hostility wraps the chance high", [](Road& r) { r.owner->hostility[0] = 200; }, false},
    };
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            Road road;
            road.owner->hostility[0] = 100;
            c.setUp(road);
            road.game.SeedRulesRandom(seed);
            const int before = PartySize(road.game);
            WanderArrivalEvent(road.game, road.owned, road.Party());
            const int after = PartySize(road.game);
            ASSERT_EQ(after, c.defects ? before - 1 : before) << c.name << " seed " << seed;
            if (!c.defects)
                continue;
            // The one who went serves the owner at the end of the country's list, new to his lord.
            SGeneralData* gone = road.first->influence == 3 ? road.first : road.second;
            EXPECT_EQ(gone->influence, 3) << c.name;
            EXPECT_EQ(gone->country, 5) << c.name;
            EXPECT_EQ(LastGeneralInList(road.owned->governor), gone) << c.name;
            EXPECT_EQ(gone->serviceYears, 1) << c.name;
            EXPECT_TRUE(HasGeneralActed(gone)) << c.name;
            EXPECT_FALSE(IsGeneralInList(road.ruler, gone)) << c.name;
            EXPECT_EQ(road.presenter.events.front().rfind("se:", 0), 0u) << c.name;
        }
    }
}

TEST(WanderArrival, TheStayingChanceIsKeptInAByte) {
    SGeneralData lord{};
    SInfluenceData owner{};
    lord.virtue = 80;
    owner.hostility[2] = 20;
    EXPECT_EQ(WanderLoyaltyChance(&lord, &owner, 2), 80);
    owner.hostility[2] = 255;
    lord.virtue = 0;
    EXPECT_EQ(WanderLoyaltyChance(&lord, &owner, 2), 179);  // -77 wraps
}

TEST(WanderArrival, AnUnownedCountrysSoldierGiftGoesToALoneRuler) {
    // The volunteers come by chance: the seeds are tried until they do; the lone ruler then gets them all.
    bool seen = false;
    for (uint32_t seed = 1; seed <= 400 && !seen; ++seed) {
        Road road;
        road.ruler->next = nullptr;
        road.empty->peopleLoyalty = 0;
        road.wanderer->influenceWord2 = 100;
        road.wanderer->influenceDword = 1000;
        road.game.SeedRulesRandom(seed);
        WanderArrivalEvent(road.game, road.empty, road.Party());
        if (road.ruler->soldiers == 300)
            continue;
        seen = true;
        EXPECT_GE(road.ruler->soldiers, 300 + 501);
        EXPECT_LE(road.ruler->soldiers, 300 + 2000);
        EXPECT_EQ(road.wanderer->influenceWord2, 100);
        EXPECT_EQ(road.wanderer->influenceDword, 1000u);
    }
    EXPECT_TRUE(seen);
}

TEST(WanderArrival, RisenPeopleFightUnderTheCrossedSwordsOverTheirCountry) {
    // Six rounds of the swords over the country, each kept but the last (one hidden round in fast mode),
    // after the rising's sound; then the sound plays out its length and is stopped, or, in fast mode, every
    // effect stops at once. The people rise by chance, so seeds are tried.
    const auto swords = [](const CRecordingPresenter& presenter) {
        std::vector<std::string> seen;
        bool rising = false;
        for (const std::string& e : presenter.events) {
            if (e == "se:7") {
                rising = true;
            } else if (rising && e.rfind("swords", 0) == 0) {
                seen.push_back(e);
            } else if (rising && (e.rfind("stopse", 0) == 0 || e.rfind("seplayout", 0) == 0)) {
                seen.push_back(e);
                break;
            }
        }
        return seen;
    };
    const std::string kept = "swords:6:0:kept";
    const std::vector<std::string> full{kept, kept, kept, kept, kept, "swords:6:0", "seplayout:7:100"};
    for (bool fast : {false, true}) {
        bool seen = false;
        for (uint32_t seed = 1; seed <= 400 && !seen; ++seed) {
            Road road;
            road.game.settings.fastMode = fast;
            road.empty->peopleLoyalty = 0;
            road.game.SeedRulesRandom(seed);
            WanderUnownedCountryEvent(road.game, road.empty, road.Party());
            if (road.presenter.events.empty())
                continue;
            seen = true;
            const std::vector<std::string> quick{"swords:6:0", "stopse:-1"};
            EXPECT_EQ(swords(road.presenter), fast ? quick : full) << fast;
        }
        EXPECT_TRUE(seen) << fast;
    }
}

TEST(WanderBanner, RaisedOnlyInAnUnownedCountryWhichTheInfluenceThenOwns) {
    Road road;
    road.wanderer->location = 5;
    EXPECT_FALSE(CanRaiseBanner(road.game));
    road.wanderer->location = 6;
    road.wanderer->influenceWord2 = 500;
    road.wanderer->influenceDword = 7000;
    road.wanderer->strategist = road.first;
    road.empty->gold = GOLD_CAP - 100;
    road.empty->rice = 1000;
    ASSERT_TRUE(CanRaiseBanner(road.game));
    RaiseBanner(road.game);
    EXPECT_EQ(road.empty->owner, 0);
    EXPECT_EQ(road.wanderer->firstCountry, road.empty);
    EXPECT_EQ(road.wanderer->location, NO_COUNTRY);
    EXPECT_FALSE(IsWanderingInfluence(road.wanderer));
    EXPECT_EQ(road.wanderer->strategist, nullptr);
    EXPECT_EQ(road.empty->governor, road.ruler);
    EXPECT_EQ(CountGeneralsInList(road.empty->governor), 3);
    EXPECT_EQ(road.second->country, 6);
    EXPECT_EQ(road.empty->gold, GOLD_CAP);
    EXPECT_EQ(road.empty->rice, 8000);
    EXPECT_EQ(road.empty->trade & COUNTRY_TRADE_SHIELD_MASK, COUNTRY_TRADE_SHIELD_MASK);
}

TEST(MoveRoom, ABesiegedTargetBeyondTheCapsLeavesNoRoomRatherThanANegativeOne) {
    Road road;
    SCountryData* home = road.game.Country(4);
    home->owner = 0;
    home->gold = 5000;
    home->rice = 50000;
    SCountryData* target = road.game.Country(7);
    target->owner = 0;
    target->attacker = 3;
    SCarriedBattleData& battle = road.game.CarriedBattles()[7];
    struct Case {
        uint16_t gold, battleGold;
        int32_t rice, battleRice;
        int32_t maxGold, maxRice;
    };
    const Case cases[] = {
        {10000, 5000, 1000000, 500000, 5000, 50000},        // room enough: the home stock bounds it
        {20000, 8000, 2000000, 990000, 2000, 10000},        // the caps bound it
        {25000, 6000, 2500000, 600000, 0, 0},               // past the caps: nothing, never negative
    };
    for (const Case& c : cases) {
        target->gold = c.gold;
        target->rice = c.rice;
        battle.supplies.gold[0] = c.battleGold;
        battle.supplies.rice[0] = c.battleRice;
        EXPECT_EQ(MoveGoldMaximum(road.game, target), c.maxGold) << c.gold;
        EXPECT_EQ(MoveRiceMaximum(road.game, target), c.maxRice) << c.rice;
    }
}

}  // namespace
