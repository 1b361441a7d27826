#include "ScopedMessageTable.h"
#include "SyntheticCampaign.h"

#include "game/LetterTexts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace kvtest;

class LetterTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitEmptyCampaign(game);
        SGeneralData* ourRuler = NewGeneral(game, 0);
        us = NewInfluence(game, 0, ourRuler, game.Country(0));
        them = NewInfluence(game, 1, NewGeneral(game, 1), game.Country(2));
        target = AddServing(game, 2, them, game.Country(2));
        third = NewInfluence(game, 2, NewGeneral(game, 3), game.Country(35));
        game.turn.currentInfluence = us;
        game.turn.currentRuler = ourRuler;
        game.turn.currentCountry = game.Country(0);
        game.mission = SEnvoyMission{};
        game.mission.targetInfluence = them;
        game.mission.targetGeneral = target;
        game.mission.thirdInfluence = third;
        game.mission.jointTargetCountry = game.Country(35);
        game.mission.gold = 700;
    }

    CRunningGame game;
    ScopedMessageTable messages{{{302, "discord"}, {303, "tigerwolf"}, {306, "sleeper"}, {307, "surrender"},
                                 {308, "gift %d"}, {310, "front %d"}, {311, "alliance"}, {312, "r0"},
                                 {313, "r1"}, {314, "r2"}, {315, "r3"}, {319, "to %s"}, {321, "tiger %s"}}};
    SInfluenceData* us = nullptr;
    SInfluenceData* them = nullptr;
    SInfluenceData* third = nullptr;
    SGeneralData* target = nullptr;
};

// The first six kinds address the target influence's ruler, G1; the others address the target
// general, G2. Country index 35 prints as 36, since countries are numbered from 1 in the text.
TEST_F(LetterTextsTest, BodyAndAddresseeByKind) {
    struct Case {
        uint8_t kind;
        uint8_t bribe;
        const char* to;
        const char* body;
    };
    const Case cases[] = {
        {ENVOY_ALLIANCE, 0, "to G1", "alliance"},  {ENVOY_JOINT_FRONT, 0, "to G1", "front 36"},
        {ENVOY_RESERVED, 0, "to G1", ""},          {ENVOY_GIFT, 0, "to G1", "gift 700"},
        {ENVOY_SURRENDER_DEMAND, 0, "to G1", "surrender"}, {ENVOY_TIGER, 0, "to G1", "tiger G3"},
        {ENVOY_TIGER_WOLF, 0, "to G2", "tigerwolf"}, {ENVOY_SLEEPER_CONTACT, 0, "to G2", "sleeper"},
        {ENVOY_SOW_DISCORD, 0, "to G2", "discord"}, {ENVOY_RECRUIT, 2, "to G2", "r2"},
        {ENVOY_RECRUIT, 3, "to G2", "r3"},
    };
    for (const Case& k : cases) {
        game.mission.kind = k.kind;
        // A recruiting letter picks its body by bribe kind, counted from message 312: kind 2 gives
        // 314, "r2".
        game.mission.bribeKind = k.bribe;
        SLetterTexts letter;
        ComposeLetterTexts(game, letter);
        EXPECT_STREQ(letter.to.c_str(), k.to) << int(k.kind);
        EXPECT_STREQ(letter.body.c_str(), k.body) << int(k.kind);
        EXPECT_STREQ(letter.from.c_str(), "G0");
    }
}

// The set comparison proves two things over the 30 seeds: no body outside the three turns up, and
// each of the three turns up at least once.
TEST_F(LetterTextsTest, ForgedLetterTakesOneOfThreeBodies) {
    game.mission.kind = ENVOY_FORGED_LETTER;
    std::set<std::string> bodies;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        game.SeedRulesRandom(seed);
        SLetterTexts letter;
        ComposeLetterTexts(game, letter);
        bodies.insert(letter.body.c_str());
    }
    EXPECT_EQ(bodies, (std::set<std::string>{"tigerwolf", "sleeper", "discord"}));
}

}  // namespace
