// New games set up from the demo scenario of the built resource archive, and played headless without
// commands: the calendar alone runs the years.
#include "ListConsistency.h"

#include "battle/CBattleStage.h"
#include "data/ArchiveMemory.h"
#include "data/ResourceArchive.h"
#include "game/CHeadlessDecisions.h"
#include "game/CRecordingPresenter.h"
#include "game/CGameUnwind.h"
#include "game/Calendar.h"
#include "game/GameDataOps.h"
#include "game/GameImages.h"
#include "game/NewGameSetup.h"
#include "game/StatusPanels.h"
#include "game/TurnMachine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Resource number of the default battle fields; its size must be exactly
// SCENARIO_BATTLE_FIELD_COUNT records.
constexpr uint32_t DEFAULT_BATTLE_FIELDS = 136;
constexpr uint32_t DEMO_SCENARIO = 1;

// Opens the demo archive for each test, keeps a copy of the default battle fields and sets up new
// games from them. The tests based on it differ in who plays, how long, and which ports are
// attached.
class NewGameDemoTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests may rely on the
    // archive being open and m_fields being full.
    void SetUp() override {
        ASSERT_TRUE(InitResourceArchive(KV_DEMO_ARCHIVE_DIR)) << "no archive in " << KV_DEMO_ARCHIVE_DIR;
        void* loaded = LoadArchiveResource(DEFAULT_BATTLE_FIELDS, nullptr, 0, 0, nullptr);
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(GetArchiveResourceSize(DEFAULT_BATTLE_FIELDS), SCENARIO_BATTLE_FIELD_COUNT * sizeof(SBattleFieldData));
        // The records are copied out, so the loaded resource can be freed at once and m_fields
        // serves every NewGame call of the test.
        m_fields.resize(SCENARIO_BATTLE_FIELD_COUNT);
        std::memcpy(m_fields.data(), loaded, SCENARIO_BATTLE_FIELD_COUNT * sizeof(SBattleFieldData));
        FreeArchiveResource(loaded);
    }
    void TearDown() override { ShutdownResourceArchive(); }

    // Loads the scenario, seeds the random numbers, then confirms the players. The chosen list
    // names influences in player order; left empty, no influence is played by a human.
    void NewGame(CRunningGame& game, uint32_t seed, const std::vector<uint8_t>& chosen = {}) {
        ASSERT_TRUE(LoadBuiltInScenarioForNewGame(game, DEMO_SCENARIO, m_fields.data()));
        SeedNewGame(game, seed);
        ConfirmNewGame(game, chosen);
    }

    // The packed game state after a year of months run by the turn machine.
    std::vector<uint8_t> StateAfterAYear(uint32_t seed) {
        CRunningGame game;
        NewGame(game, seed);
        const uint16_t year = game.calendar.year;
        // Stops at the first step that turns the year; the cap of 48 steps ends the loop even if
        // the year never turns.
        for (int step = 0; step < 12 * 4 && game.calendar.year == year; ++step)
            RunTurnStep(game);
        auto image = std::make_unique<CGameStateImage>();
        PackGameState(game, *image);
        // The image is compared as raw bytes, so a difference in any packed record counts.
        const auto* bytes = reinterpret_cast<const uint8_t*>(image.get());
        return std::vector<uint8_t>(bytes, bytes + CGameStateImage::SIZE);
    }

    std::vector<SBattleFieldData> m_fields;
};

TEST_F(NewGameDemoTest, SetUpPreparesTheScenario) {
    CRunningGame game;
    // Set beforehand to show that the setup clears it.
    game.calendar.yearTurned = 1;
    NewGame(game, 5, {3, 1});
    EXPECT_EQ(kvtest::CheckListConsistency(game), "");
    EXPECT_EQ(game.calendar.yearTurned, 0);
    // Human flags in the order of choice; neither gets the strong-ruler bonus.
    EXPECT_EQ(game.turn.humanFlags[3], 1);
    // Influence 3 was chosen first and is player 1; influence 1 was chosen second and is player 2.
    EXPECT_EQ(game.turn.humanFlags[1], 2);
    EXPECT_EQ(game.options.options & OPTION_SKIP_GROWTH, OPTION_SKIP_GROWTH);
    EXPECT_EQ(game.options.options & 0x10, 0);
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        const SInfluenceData* influence = game.Influence(i);
        if (influence->ruler == nullptr || influence->firstCountry == nullptr)
            continue;
        // The ruler himself governs the first country of his chain.
        EXPECT_EQ(influence->firstCountry->governor, influence->ruler) << "influence " << int(i);
        for (const SCountryData* c = influence->firstCountry; c != nullptr; c = c->nextCountry) {
            // The shield level sits in the trade byte from bit 4 up, so it is shifted down before
            // comparing. Only countries of computer influences are expected to have level 3.
            const uint8_t shield = (c->trade & COUNTRY_TRADE_SHIELD_MASK) >> 4;
            if (game.turn.humanFlags[i] == 0) {
                EXPECT_EQ(shield, 3) << "computer country " << int(game.IndexOf(c));
            }
        }
    }
    for (uint8_t d = 0; d < 6; ++d)
        EXPECT_EQ(game.lists.directionOrder[d], d);
}

// The second seed matters as much as the repeat: a game that ignored its seed would pass the first
// comparison but fail the other.
TEST_F(NewGameDemoTest, OneSeedPlaysOneGameAndAnotherSeedAnother) {
    const std::vector<uint8_t> first = StateAfterAYear(20261214);
    const std::vector<uint8_t> again = StateAfterAYear(20261214);
    const std::vector<uint8_t> other = StateAfterAYear(77);
    EXPECT_TRUE(first == again);
    EXPECT_FALSE(first == other);
}

// Drives RunMonthChange directly, so no ruler takes a turn and only the calendar acts. Season
// sounds 30 to 32 are expected ten times each, and 33 twenty times.
TEST_F(NewGameDemoTest, TenPassiveYears) {
    CRunningGame game;
    CRecordingPresenter presenter;
    game.SetPorts({.presenter = &presenter});
    NewGame(game, 1214);
    const uint16_t startYear = game.calendar.year;
    const uint8_t startMonth = game.calendar.month;
    uint32_t startPopulation = 0;
    for (uint8_t c = 0; c < COUNTRY_COUNT; ++c)
        startPopulation += game.Country(c)->population;
    // The pointers are kept apart from the list because generals leave it as they appear; the
    // vector still names all who were waiting at the start.
    std::vector<SGeneralData*> pendingAtStart;
    for (SGeneralData* g = game.turn.pendingGenerals; g != nullptr; g = g->next)
        pendingAtStart.push_back(g);
    // 120 months are exactly ten years, so the year must rise by 10 and the month come back to its
    // starting value. Checking the lists after each month names the month in which they broke.
    for (int month = 0; month < 120; ++month) {
        RunMonthChange(game);
        ASSERT_EQ(kvtest::CheckListConsistency(game), "") << "month " << month;
    }
    EXPECT_EQ(game.calendar.year, startYear + 10);
    EXPECT_EQ(game.calendar.month, startMonth);
    // Every season came round ten times, with the harvest, income and events they bring.
    for (int season = 0; season < 4; ++season)
        EXPECT_EQ(presenter.Count("se:" + std::to_string(30 + season)), 10u + (season == 3 ? 10u : 0u));
    EXPECT_TRUE(presenter.Has("event:"));
    uint32_t population = 0;
    for (uint8_t c = 0; c < COUNTRY_COUNT; ++c)
        population += game.Country(c)->population;
    EXPECT_GT(population, startPopulation);
    // Generals due by now have come into the game; the rest wait in order of their year.
    int pending = 0;
    // Starts at 0 so that the first waiting general passes the order check; later ones may share a
    // year but not go back.
    uint16_t year = 0;
    for (const SGeneralData* g = game.turn.pendingGenerals; g != nullptr; g = g->next, ++pending) {
        // Strictly later: a general due in the current year must already have left the list.
        EXPECT_GT(g->appearYear, game.calendar.year);
        EXPECT_GE(g->appearYear, year);
        year = g->appearYear;
    }
    // At least one general must have come due, or the loop below would have nothing to check.
    EXPECT_LT(pending, static_cast<int>(pendingAtStart.size()));
    // The demo's late generals have no relative: each one due appears hidden in his home country.
    for (const SGeneralData* g : pendingAtStart) {
        if (g->appearYear > game.calendar.year)
            continue;
        EXPECT_NE(g->status, GENERAL_STATUS_PENDING) << g->name;
        EXPECT_LT(g->country, COUNTRY_COUNT) << g->name;
    }
    // The turn order holds every ruler with countries, weakest first.
    for (int i = 0; game.turn.turnOrder[i] != nullptr && game.turn.turnOrder[i + 1] != nullptr; ++i)
        EXPECT_LE(game.turn.turnOrder[i]->strength, game.turn.turnOrder[i + 1]->strength);
}

TEST_F(NewGameDemoTest, StatusPanelsShowWhatTheRecordsHold) {
    CRunningGame game;
    CRecordingPresenter presenter;
    game.SetPorts({.presenter = &presenter});
    NewGame(game, 9);
    // The turn order may still be empty right after the setup; then the first influence that holds
    // a country is taken.
    SInfluenceData* influence = game.turn.turnOrder[0] != nullptr ? game.turn.turnOrder[0] : nullptr;
    for (uint8_t i = 0; influence == nullptr && i < INFLUENCE_COUNT; ++i)
        if (game.Influence(i)->firstCountry != nullptr)
            influence = game.Influence(i);
    ASSERT_NE(influence, nullptr);
    SCountryData* country = influence->firstCountry;
    SGeneralData* ruler = influence->ruler;

    // A ruler: "---" in loyalty and office; an age of 120 shows 99.
    ruler->birthYear = static_cast<uint16_t>(game.calendar.year - 119);
    // The birth year counts as age 1, so being born 119 years ago makes him 120, and the panel
    // caps that at 99.
    ShowGeneralStatusPanel(game, ruler, true);
    EXPECT_STREQ(presenter.generalPanel.age, "99");
    EXPECT_STREQ(presenter.generalPanel.loyalty, "---");
    EXPECT_STREQ(presenter.generalPanel.office, "---");
    EXPECT_STREQ(presenter.generalPanel.soldiers, std::to_string(ruler->soldiers).c_str());
    // With false as the last argument the panel hides the intellect behind "---".
    ShowGeneralStatusPanel(game, ruler, false);
    EXPECT_STREQ(presenter.generalPanel.intellect, "---");

    // The owner's strategist shows only in the country where he serves.
    SGeneralData* officer = ruler->next;
    // The officer is the next in the ruler's serving list. If the ruler serves alone this is null,
    // and the panel must show no strategist, which the comparison below allows for.
    influence->strategist = officer;
    ShowCountryStatusPanel(game, country);
    EXPECT_EQ(presenter.countryPanel.strategistShown, officer != nullptr);
    EXPECT_STREQ(presenter.countryPanel.rulerName, ruler->name);
    // Population is stored in hundreds: a stored 250 reads "25000".
    EXPECT_STREQ(presenter.countryPanel.people, std::to_string(country->population * 100).c_str());
    SGeneralData* elsewhere = nullptr;
    // Takes the governor of some other country, a general who surely does not serve in this one.
    for (uint8_t c = 0; c < COUNTRY_COUNT && elsewhere == nullptr; ++c) {
        SCountryData* other = game.Country(c);
        if (other != country && other->governor != nullptr)
            elsewhere = other->governor;
    }
    influence->strategist = elsewhere;
    ShowCountryStatusPanel(game, country);
    EXPECT_FALSE(presenter.countryPanel.strategistShown);
    EXPECT_STREQ(presenter.countryPanel.strategistName, "");

    // An unowned country: message 91 for both names, nothing in trust.
    for (uint8_t c = 0; c < COUNTRY_COUNT; ++c) {
        SCountryData* other = game.Country(c);
        if (other->owner != NO_INFLUENCE)
            continue;
        ShowCountryStatusPanel(game, other);
        EXPECT_STREQ(presenter.countryPanel.trust, "");
        // Comparing the two names with each other avoids depending on the message's wording.
        EXPECT_STREQ(presenter.countryPanel.rulerName, presenter.countryPanel.governorName);
        break;
    }
    ShowCountryCaption(game, country);
    EXPECT_EQ(game.captionCountry, country);
    // The caption counts countries from 1: index 0 shows "1".
    EXPECT_STREQ(presenter.caption.number, std::to_string(game.IndexOf(country) + 1).c_str());
    ShowCountryCaption(game, nullptr);
    EXPECT_EQ(game.captionCountry, nullptr);
}

}  // namespace

namespace {

// What twenty all-computer years brought about, with a checksum of the state at their end.
struct STwentyYears {
    // Steps in which an influence passed from one ruler straight to another.
    int successions = 0;
    int influencesGone = 0;
    // Steps in which an influence without a ruler gained one.
    int rebellions = 0;
    // Steps in which land value and flood control, summed over all countries, rose; not single
    // works.
    int landWorks = 0;
    // Set when the game unwound before the twenty years were over.
    bool ended = false;
    // The whole packed state, compared byte for byte between two plays.
    std::vector<uint8_t> state;
};

}  // namespace

class NewGameDemoTwentyYearsTest : public NewGameDemoTest {
protected:
    // Plays up to twenty years with no human and with battles attached, counting what changed
    // between one step and the next. The packed state is taken even if the game ended early.
    STwentyYears Play(uint32_t seed) {
        STwentyYears result;
        CRunningGame game;
        CRecordingPresenter presenter;
        CBattleStage battles;
        game.SetPorts({.presenter = &presenter, .battles = &battles});
        NewGame(game, seed);
        const uint16_t endYear = static_cast<uint16_t>(game.calendar.year + 20);
        SGeneralData* rulers[INFLUENCE_COUNT];
        uint32_t landAndFlood = 0;
        // Overwrites both the remembered rulers and the land total, so whatever compares against
        // the previous step must read them before it is called.
        auto snapshot = [&] {
            for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i)
                rulers[i] = game.Influence(i)->ruler;
            landAndFlood = 0;
            for (uint8_t c = 0; c < COUNTRY_COUNT; ++c)
                landAndFlood += game.Country(c)->landValue + game.Country(c)->floodControl;
        };
        snapshot();
        try {
            // The cap of 1920 steps ends a game whose calendar stands still; the year check after
            // the loop then fails.
            for (int step = 0; step < 20 * 12 * 8 && game.calendar.year < endYear; ++step) {
                RunTurnStep(game);
                for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
                    SGeneralData* now = game.Influence(i)->ruler;
                    // The order of the branches matters: the last one is reached only when both
                    // rulers are set or both are null, so a difference there means one ruler
                    // replaced another.
                    if (rulers[i] != nullptr && now == nullptr)
                        ++result.influencesGone;
                    else if (rulers[i] == nullptr && now != nullptr)
                        ++result.rebellions;
                    else if (rulers[i] != now)
                        ++result.successions;
                }
                // Saved first because the snapshot replaces the total. Gains and losses are
                // netted: +3 in one country and -5 in another do not count as land work.
                uint32_t before = landAndFlood;
                snapshot();
                if (landAndFlood > before)
                    ++result.landWorks;
                EXPECT_EQ(kvtest::CheckListConsistency(game), "") << "step " << step;
                // Stops at the first failure, so one broken list is not reported again for each
                // later step.
                if (::testing::Test::HasFailure())
                    break;
            }
        } catch (const CGameUnwind&) {
            result.ended = true;
        }
        EXPECT_TRUE(result.ended || game.calendar.year == endYear);
        auto image = std::make_unique<CGameStateImage>();
        PackGameState(game, *image);
        const auto* bytes = reinterpret_cast<const uint8_t*>(image.get());
        result.state.assign(bytes, bytes + CGameStateImage::SIZE);
        return result;
    }
};

TEST_F(NewGameDemoTwentyYearsTest, ComputerRulersPlayTwentyYears) {
    // A seed whose twenty years see a ruler die and an heir take over.
    constexpr uint32_t kSeed = 1;
    const STwentyYears first = Play(kSeed);
    EXPECT_GT(first.landWorks, 0);
    EXPECT_GT(first.successions, 0);
    // The same seed plays the same twenty years.
    const STwentyYears again = Play(kSeed);
    EXPECT_TRUE(first.state == again.state);
}

namespace {

// Twenty all-computer years of the demo world with the envoys' rides recorded: the rulers court, ally,
// scheme and plant sleepers, and the lists stay whole.
class NewGameDemoDiplomacyTest : public NewGameDemoTest {};

TEST_F(NewGameDemoDiplomacyTest, ComputerDiplomacyOverTwentyYears) {
    CRunningGame game;
    CRecordingPresenter presenter;
    game.SetPorts({.presenter = &presenter});
    NewGame(game, 7);
    game.options.horseSpeed = 1;
    const uint16_t endYear = static_cast<uint16_t>(game.calendar.year + 20);
    // These tallies add up per step, not per event: an alliance that lasts 50 steps adds at least
    // 50. They only show that such a state occurred.
    int alliancesSeen = 0;
    int sleepersSeen = 0;
    int courted = 0;
    // A game that ends early unwinds to the empty handler, and the expectations below are still
    // checked on what was seen until then.
    try {
        for (int step = 0; step < 20 * 12 * 64 && game.calendar.year < endYear; ++step) {
            RunTurnStep(game);
            for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
                const SInfluenceData* f = game.Influence(i);
                if (f->ruler == nullptr)
                    continue;
                alliancesSeen += f->allianceMask != 0 ? 1 : 0;
                courted += f->courtedAlly != NO_INFLUENCE ? 1 : 0;
            }
            for (uint16_t g = 0; g < GENERAL_COUNT; ++g)
                sleepersSeen += (game.General(g)->flags & GENERAL_FLAG_SLEEPER) != 0 ? 1 : 0;
            ASSERT_EQ(kvtest::CheckListConsistency(game), "") << "step " << step;
        }
    } catch (const CGameUnwind&) {
    }
    EXPECT_GT(presenter.Count("horse:"), 0u);
    EXPECT_GT(courted, 0);
    // Either alliances or sleepers will do, since one seed need not bring both.
    EXPECT_GT(alliancesSeen + sleepersSeen, 0);
}

// Ten years with the first influence played by a human who answers every request by script: the computer
// rulers' envoys reach him and his answers are acted on.
TEST_F(NewGameDemoDiplomacyTest, ScriptedHumanAnswersComputerEnvoys) {
    CRunningGame game;
    CRecordingPresenter presenter;
    CHeadlessDecisions decisions;
    int messengers = 0;
    int letters = 0;
    int transports = 0;
    int prisoners = 0;
    // Answers alternate so that both paths are played: the first messenger is read and let pass,
    // the second caught, and so on.
    decisions.messenger = [&](const SEnvoyMission& m) {
        EXPECT_TRUE(IsHumanInfluence(game, m.facedInfluence));
        return ++messengers % 2 == 0 ? MESSENGER_CATCH : MESSENGER_READ_AND_PASS;
    };
    decisions.letter = [&](const SEnvoyMission& m) {
        // A letter is put to the influence it is addressed to, so here the one asked and the
        // target are the same.
        EXPECT_EQ(m.facedInfluence, m.targetInfluence);
        return ++letters % 2 == 0 ? LETTER_ACCEPT : LETTER_REFUSE;
    };
    decisions.transport = [&](const SEnvoyMission&) { return ++transports % 2 == 0 ? TRANSPORT_ROB : TRANSPORT_PASS; };
    // Transports and prisoners are answered if they come up, but nothing below requires them.
    decisions.prisoner = [&](const SEnvoyMission&) { ++prisoners; return PRISONER_KILL; };
    game.SetPorts({.presenter = &presenter, .decisions = &decisions});
    // Influence 0 becomes the human player, whose decisions go to the scripted answers above.
    NewGame(game, 7, {0});
    const uint16_t endYear = static_cast<uint16_t>(game.calendar.year + 10);
    try {
        for (int step = 0; step < 10 * 12 * 64 && game.calendar.year < endYear; ++step) {
            RunTurnStep(game);
            ASSERT_EQ(kvtest::CheckListConsistency(game), "") << "step " << step;
        }
    } catch (const CGameUnwind&) {
    }
    EXPECT_GT(messengers, 0);
    EXPECT_GT(letters, 0);
}

}  // namespace
