// The strategist's words: the talk's mode from the draw, the stock reply once advised this month, the
// last successful topic speaking in mode 0, rival rulers in mode 2, and names put in as plain text.
#include "runtime/CAppHeapManager.h"
#include "util/Random.h"
#include "util/MessageTable.h"
#include "commands/advice/StrategistWords.h"
#include "commands/kit/StrategistAdvice.h"
#include "game/CRunningGame.h"
#include "game/RulesRandom.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>

using namespace commands;

namespace {

// Message line n reads "<n>", so the words show which lines made them.
class NumberedMessages {
public:
    NumberedMessages() {
        m_region.reset(new (std::align_val_t{16}) uint8_t[kHeapSize]);
        Heap().Init(m_region.get(), kHeapSize);
        std::string text;
        for (uint32_t line = 0; line < 400; ++line)
            text += "<" + std::to_string(line) + ">\r\n";
        loaded = LoadMessageTable(text.data(), static_cast<uint32_t>(text.size()));
    }
    ~NumberedMessages() {
        FreeMessageTable();
        Heap().Init(nullptr, 0);
    }
    bool loaded = false;

private:
    static constexpr uint32_t kHeapSize = 1u << 20;
    static CAppHeap& Heap() { return GetAppHeapManager()->GetGameHeap(); }
    struct Free {
        void operator()(uint8_t* p) const { ::operator delete[](p, std::align_val_t{16}); }
    };
    std::unique_ptr<uint8_t[], Free> m_region;
};

// Two influences side by side: ours (ruler, strategist, one officer) in country 0, a rival in country 1.
struct TwoRealms {
    TwoRealms() {
        // Zeroed records read as attacked by and staying in number 0: make them empty.
        for (uint32_t i = 0; i < COUNTRY_COUNT; ++i) {
            game.Country(i)->attacker = NO_INFLUENCE;
            game.Country(i)->owner = NO_INFLUENCE;
            std::memset(game.Country(i)->neighbours, 0xFF, sizeof(game.Country(i)->neighbours));
        }
        for (uint32_t i = 0; i < INFLUENCE_COUNT; ++i) {
            game.Influence(i)->location = NO_COUNTRY;
            game.Influence(i)->mainEnemy = 255;
        }
        ours = game.Influence(0);
        rival = game.Influence(1);
        ours->ruler = game.General(0);
        strategist = game.General(1);
        officer = game.General(2);
        ours->strategist = strategist;
        ours->firstCountry = game.Country(0);
        game.Country(0)->owner = 0;
        game.Country(0)->governor = ours->ruler;
        ours->ruler->next = strategist;
        strategist->next = officer;
        rival->ruler = game.General(3);
        rival->firstCountry = game.Country(1);
        game.Country(1)->owner = 1;
        game.Country(1)->governor = rival->ruler;
        for (SGeneralData* g : {ours->ruler, strategist, officer, rival->ruler}) {
            g->loyalty = 100;
            g->duty = 100;
            g->ambition = 0;
            g->intellect = 60;
            g->influence = g == rival->ruler ? 1 : 0;
        }
        std::strcpy(ours->ruler->name, "Aldric");
        std::strcpy(rival->ruler->name, "Bern");
        std::strcpy(officer->name, "Cole");
        strategist->intellect = 95;
        game.turn.currentInfluence = ours;
        game.turn.currentCountry = game.Country(0);
    }
    CRunningGame game;
    SInfluenceData* ours;
    SInfluenceData* rival;
    SGeneralData* strategist;
    SGeneralData* officer;
};

// A seed whose first draw gives the wanted roll of the mode (0-99), so a test picks its mode.
uint32_t SeedForModeRoll(uint32_t roll) {
    for (uint32_t seed = 1;; ++seed) {
        CRandom15 random(seed);
        if (random.Next() % 100 == roll)
            return seed;
    }
}

TEST(StrategistWords, OnceAdvisedThisMonthEveryModeGivesAStockReplyAndChangesNothing) {
    NumberedMessages messages;
    ASSERT_TRUE(messages.loaded);
    for (uint32_t roll : {0u, 29u, 30u, 69u, 70u, 99u}) {
        TwoRealms realms;
        realms.ours->flags = INFLUENCE_FLAG_ADVICE_GIVEN;
        realms.officer->loyalty = 10;  // a topic there would be to speak of
        realms.game.SeedRulesRandom(SeedForModeRoll(roll));
        const SStrategistWords words = ComposeStrategistAdvice(realms.game, realms.strategist);
        EXPECT_TRUE(words.text == "<157>" || words.text == "<158>") << roll << ": " << words.text;
        EXPECT_EQ(realms.ours->flags, INFLUENCE_FLAG_ADVICE_GIVEN);
    }
}

TEST(StrategistWords, TheModeFollowsTheRollAndTheStrategistsIntellect) {
    struct Case {
        uint32_t roll;
        uint8_t intellect;
        uint8_t mode;
    };
    const Case cases[] = {{0, 95, 1}, {29, 90, 1}, {29, 89, 0}, {30, 95, 0}, {69, 95, 0}, {70, 89, 2}, {99, 95, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseAdviceMode(c.roll, nullptr), c.roll > 69 ? 2 : 0);
        TwoRealms realms;
        realms.strategist->intellect = c.intellect;
        realms.game.SeedRulesRandom(SeedForModeRoll(c.roll));
        EXPECT_EQ(ComposeStrategistAdvice(realms.game, realms.strategist).mode, c.mode) << c.roll;
    }
}

TEST(StrategistWords, ModeOneNamesAnOwnGeneralOrFallsBackAndMarksTheMonth) {
    NumberedMessages messages;
    ASSERT_TRUE(messages.loaded);
    TwoRealms realms;
    realms.officer->flags = GENERAL_FLAG_DOOMED;
    std::strcpy(realms.officer->name, "Co^le\\");  // mark-up bytes in a name are shown as spaces
    realms.game.SeedRulesRandom(SeedForModeRoll(0));
    SStrategistWords words = ComposeStrategistAdvice(realms.game, realms.strategist);
    EXPECT_EQ(words.mode, 1);
    EXPECT_TRUE(words.text == "Co le <148>" || words.text == "Co le <149>") << words.text;
    EXPECT_NE(realms.ours->flags & INFLUENCE_FLAG_ADVICE_GIVEN, 0);

    // Nobody to speak of: one of the mode's own stock lines, the month marked all the same.
    TwoRealms quiet;
    quiet.game.SeedRulesRandom(SeedForModeRoll(0));
    words = ComposeStrategistAdvice(quiet.game, quiet.strategist);
    EXPECT_TRUE(words.text == "<105>" || words.text == "<106>" || words.text == "<109>") << words.text;
    EXPECT_NE(quiet.ours->flags & INFLUENCE_FLAG_ADVICE_GIVEN, 0);
}

TEST(StrategistWords, ModeTwoSpeaksOfARivalAndHisMainEnemy) {
    NumberedMessages messages;
    ASSERT_TRUE(messages.loaded);
    // A third influence whose main enemy is the rival: the only pair of rivals that leaves us out.
    bool spokeOfRivals = false;
    for (uint32_t roll = 70; roll < 100 && !spokeOfRivals; ++roll) {
        TwoRealms fresh;
        SInfluenceData* t = fresh.game.Influence(2);
        t->ruler = fresh.game.General(4);
        t->firstCountry = fresh.game.Country(2);
        fresh.game.Country(2)->owner = 2;
        fresh.game.Country(2)->governor = t->ruler;
        std::strcpy(t->ruler->name, "Dara");
        t->mainEnemy = 1;
        fresh.game.SeedRulesRandom(SeedForModeRoll(roll));
        const SStrategistWords words = ComposeStrategistAdvice(fresh.game, fresh.strategist);
        ASSERT_EQ(words.mode, 2);
        if (words.text == "Dara<142>Bern<143>" || words.text == "Bern<142>Dara<144>")
            spokeOfRivals = true;
        else
            EXPECT_TRUE(words.text == "<117>" || words.text == "<118>" || words.text == "<119>") << words.text;
    }
    EXPECT_TRUE(spokeOfRivals);
}

TEST(StrategistWords, ModeZeroTriesEveryTopicAndTheLastSuccessSpeaks) {
    NumberedMessages messages;
    ASSERT_TRUE(messages.loaded);
    // Our officer is disloyal (own-sleeper topic) and so is a rival's officer (other-influence topic); the
    // neighbour topic finds nothing. Whichever of the two comes later in the draw order speaks.
    int own = 0;
    int other = 0;
    for (uint32_t seed = 1; seed < 400; ++seed) {
        TwoRealms realms;
        realms.officer->loyalty = 40;
        SGeneralData* rivalOfficer = realms.game.General(5);
        realms.rival->ruler->next = rivalOfficer;
        rivalOfficer->loyalty = 30;
        rivalOfficer->influence = 1;
        std::strcpy(rivalOfficer->name, "Eda");
        realms.game.SeedRulesRandom(seed);
        CRandom15 probe(seed);
        const uint32_t roll = probe.Next() % 100;
        if (roll < 30 || roll > 69)
            continue;
        const SStrategistWords words = ComposeStrategistAdvice(realms.game, realms.strategist);
        ASSERT_EQ(words.mode, 0);
        if (words.text == "Cole<124>")
            ++own;
        else if (words.text.rfind("<128>2<129>Eda", 0) == 0)
            ++other;
        else
            EXPECT_TRUE(words.text == "<157>" || words.text == "<158>") << words.text;  // loyalty roll or no topic
    }
    EXPECT_GT(own, 0);
    EXPECT_GT(other, 0);
}

}  // namespace
