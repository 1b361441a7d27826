// The start of an attack and the settlement of the war on small fixtures.
#include "DemoMessages.h"
#include "ListConsistency.h"
#include "ScopedMessageTable.h"
#include "SyntheticCampaign.h"

#include "game/AttackStart.h"
#include "game/CHeadlessDecisions.h"
#include "game/CHeadlessGameFlow.h"
#include "game/CRecordingPresenter.h"
#include "game/ItemFound.h"
#include "game/GameDataOps.h"
#include "game/IFramePump.h"
#include "game/PostWarSequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <vector>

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

    // The battle took their ruler: out of the target, alone in the attacker's prisoners.
    void TakeTheirRuler() {
        DetachGeneralFromCountry(game, target, them->ruler);
        them->ruler->next = nullptr;
        game.battle.sides[BATTLE_SIDE_ATTACKER].prisoners = them->ruler;
    }

    // Our officer marches, wins (outcome 3) and takes their ruler.
    void WinTakingTheirRuler() {
        March({officer});
        TakeTheirRuler();
        game.battle.outcome = 3;
        game.battle.winner = 1;
    }

    // An influence (number 2) in an ownerless neighbour of the target other than home, with a 5,000-soldier
    // officer there.
    SInfluenceData* AddNeighbourInfluence(SCountryData*& country, SGeneralData*& helper) {
        country = nullptr;
        for (uint8_t n : target->neighbours) {
            SCountryData* candidate = game.Country(n);
            if (candidate != nullptr && candidate != home && IsCountryUnowned(candidate) && country == nullptr)
                country = candidate;
        }
        EXPECT_NE(country, nullptr);
        SInfluenceData* influence = kvtest::NewInfluence(game, 2, kvtest::NewGeneral(game, 10), country);
        helper = kvtest::AddServing(game, 11, influence, country);
        helper->soldiers = 5000;
        return influence;
    }

    // The target's neighbours that nobody owns, apart from our home.
    std::vector<SCountryData*> UnownedNeighboursOfTarget() {
        std::vector<SCountryData*> free;
        for (uint8_t n : target->neighbours) {
            SCountryData* candidate = game.Country(n);
            if (candidate != nullptr && candidate != home && IsCountryUnowned(candidate))
                free.push_back(candidate);
        }
        return free;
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

// A governor who marches out of a country with more than one general left gets a successor: a human ruler
// picks him with the country's caption shown, a computer ruler without it.
TEST_F(WarRulesTest, AMarchingGovernorIsReplacedWithTheCountrysCaptionShownToAHuman) {
    for (const bool human : {true, false}) {
        SetUp();
        game.turn.humanFlags[0] = human ? 1 : 0;
        // The ruler sits in another country of ours.
        SCountryData* seat = nullptr;
        for (uint8_t i = 0; i < COUNTRY_COUNT && seat == nullptr; ++i)
            if (game.Country(i) != home && game.Country(i) != target && IsCountryUnowned(game.Country(i)))
                seat = game.Country(i);
        ASSERT_NE(seat, nullptr);
        DetachGeneralFromCountry(game, home, us->ruler);
        us->ruler->next = nullptr;
        AttachGeneralToCountry(game, seat, us->ruler);
        AttachCountryToInfluence(game, us, seat);
        SGeneralData* governor = kvtest::AddServing(game, 20, us, home);
        kvtest::AddServing(game, 21, us, home);
        MakeGovernor(home, governor);
        ASSERT_EQ(home->governor, governor);
        CRecordingPresenter presenter;
        CHeadlessDecisions decisions;
        decisions.chooseGovernor = [&](uint8_t, std::span<SGeneralData* const>, SGeneralData* choice) {
            presenter.events.push_back("governor");
            return choice;
        };
        game.SetPorts({.presenter = &presenter, .decisions = &decisions});
        March({governor});
        std::vector<std::string> shown;
        for (const std::string& e : presenter.events)
            if (e.rfind("caption:", 0) == 0 || e == "governor")
                shown.push_back(e.substr(0, 8));
        const std::vector<std::string> expected =
            human ? std::vector<std::string>{"caption:", "governor"} : std::vector<std::string>{};
        EXPECT_EQ(shown, expected) << human;
        EXPECT_NE(home->governor, governor);
        EXPECT_EQ(kvtest::CheckListConsistency(game), "") << human;
    }
}

TEST_F(WarRulesTest, AWonWarHandsTheCountryToTheAttackerAndDealsWithTheCaptives) {
    SGeneralData* weak = kvtest::AddServing(game, 4, them, target, 20);  // power + intellect 40: executed
    // The battle took the governor; the weak officer stayed behind.
    WinTakingTheirRuler();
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

// A second army sent to a battle under way (kept at the target) waits in the reinforcement slot of the
// direction it comes from, brings its stocks and changes no relations; the target's record holds it. A ruler
// goes ahead of the slot's units; the owner of the target reinforces its defender side, with a larger room.
TEST_F(WarRulesTest, AnArmySentToABattleUnderWayJoinsThroughItsReinforcementSlot) {
    SGeneralData* second = kvtest::AddServing(game, 20, us, home);
    SGeneralData* third = kvtest::AddServing(game, 21, us, home);
    kvtest::AddServing(game, 22, us, home);
    March({officer});
    StoreCarriedBattleState(game, game.IndexOf(target));  // the battle was carried over
    const uint8_t hostility = them->hostility[0];
    const uint16_t gold = game.battle.supplies.gold[1];
    int direction = -1;
    for (int slot = 0; slot < 6; ++slot)
        direction = direction < 0 && target->neighbours[slot] == game.IndexOf(home) ? slot : direction;
    ASSERT_GE(direction, 0);
    game.battle = SBattleSetup{};
    game.battle.country = target;
    home->gold = 500;
    ASSERT_EQ(GetBattleReinforcementRoom(game), 4);  // one attacker in the field of at most five
    EXPECT_TRUE(game.battle.joining);
    EXPECT_EQ(game.battle.sides[BATTLE_SIDE_ATTACKER].units, officer);
    SAttackOrder order;
    order.marching[order.marchingCount++] = second;
    order.servingCount = static_cast<uint16_t>(CountGeneralsInList(home->governor));
    order.gold = 200;
    StartAttack(game, order);
    const SCarriedBattleData& record = *game.CarriedBattle(game.IndexOf(target));
    EXPECT_EQ(record.supplies.supportUnits[1][direction], second);
    EXPECT_EQ(record.supplies.supportCountries[1][direction], home);
    EXPECT_EQ(record.supplies.gold[1], gold + 200);
    EXPECT_EQ(record.sides[BATTLE_SIDE_ATTACKER].units, officer);
    EXPECT_EQ(officer->next, nullptr);
    EXPECT_EQ(home->gold, 300);
    EXPECT_EQ(them->hostility[0], hostility);
    EXPECT_EQ(target->attacker, 0);
    EXPECT_FALSE(IsGeneralInList(home->governor, second));

    // The ruler and an officer join next: the ruler heads the slot, his officer follows him.
    ASSERT_EQ(GetBattleReinforcementRoom(game), 3);
    order = SAttackOrder{};
    order.marching[order.marchingCount++] = third;
    order.marching[order.marchingCount++] = us->ruler;
    order.commander = 1;
    order.servingCount = static_cast<uint16_t>(CountGeneralsInList(home->governor));
    StartAttack(game, order);
    const SGeneralData* slot = record.supplies.supportUnits[1][direction];
    ASSERT_EQ(slot, us->ruler);
    ASSERT_EQ(slot->next, third);
    EXPECT_EQ(third->next, second);
    EXPECT_EQ(GetBattleReinforcementRoom(game), 1);
    EXPECT_EQ(kvtest::CheckListConsistency(game), "");

    // The target's owner sends help from a neighbouring country of his: the defender side, room up to 10.
    SCountryData* other = nullptr;
    for (uint8_t n : target->neighbours) {
        SCountryData* candidate = game.Country(n);
        if (candidate != nullptr && candidate != home && IsCountryUnowned(candidate) && other == nullptr)
            other = candidate;
    }
    ASSERT_NE(other, nullptr);
    AttachCountryToInfluence(game, them, other);
    for (uint16_t number = 30; number < 33; ++number)
        kvtest::AddServing(game, number, them, other);
    game.turn.currentInfluence = them;
    game.turn.currentRuler = them->ruler;
    game.turn.currentCountry = other;
    const int inField = CountGeneralsInList(record.sides[BATTLE_SIDE_DEFENDER].units);
    EXPECT_EQ(GetBattleReinforcementRoom(game), std::min(10 - inField, 5));
    EXPECT_EQ(game.battle.joinSide, BATTLE_SIDE_DEFENDER);
}

// The war-end screen reports on the human's side (else the attacker): won or lost, the victory or defeat
// music, the outcome text by how the war ended and the sides text; the short screen has no outcome text, and
// long texts reach the screen whole, never cut in the middle of a word.
TEST_F(WarRulesTest, TheWarEndScreenReportsHowTheWarEnded) {
    struct SCase {
        uint8_t outcome;
        bool humanDefender;
        bool rulerTaken;
        bool longWord;
        const char* expected;
    };
    const SCase cases[] = {
        {3, false, false, false, "warend:won:10:7:full:G1/CF.|G0/W"},
        {1, true, true, false, "warend:lost:11:9:full:G1/KRm.|G1/L"},
        {5, false, false, false, "warend:lost:11:9:full:G0/Kdm.|G0/L"},
        {0x83, false, false, false, "warend:won:10:7:short:|G0/W"},
        {3, false, false, true, nullptr},
    };
    for (const SCase& c : cases) {
        SetUp();
        const std::string longWord(80, 'w');
        kvtest::ScopedMessageTable messages{{{648, "/"}, {828, "C"}, {829, "F"}, {764, "."}, {818, c.longWord ? longWord : "W"},
                                             {819, "L"}, {827, "H"}, {821, "K"}, {27, "R"}, {219, "c"}, {822, "d"}, {823, "h"},
                                             {824, "m"}, {816, "+"}, {817, "&"}}};
        ASSERT_TRUE(messages.Loaded());
        CRecordingPresenter presenter;
        CHeadlessDecisions decisions;
        game.SetPorts({.presenter = &presenter, .decisions = &decisions});
        game.header.sceneMusic[3] = 7;
        game.header.sceneMusic[4] = 9;
        game.turn.humanFlags[1] = c.humanDefender ? 1 : 0;
        March({officer});
        if (c.rulerTaken) {
            TakeTheirRuler();
        }
        game.battle.outcome = c.outcome;
        game.battle.winner = (c.outcome & 0x7F) < 4 ? 1 : 0;
        try {
            RunPostWarSequence(game);
        } catch (const CHeadlessGameFlow::CGameEnded&) {
            EXPECT_TRUE(c.humanDefender);  // the human's captured ruler was executed after the screen
        }
        std::vector<std::string> screens;
        for (const std::string& e : presenter.events)
            if (e.rfind("warend:", 0) == 0)
                screens.push_back(e);
        ASSERT_EQ(screens.size(), 1u) << int{c.outcome};
        if (c.expected != nullptr) {
            EXPECT_EQ(screens.front(), c.expected);
        } else {
            const std::string sides = screens.front().substr(screens.front().find('|') + 1);
            EXPECT_EQ(sides, "G0/" + longWord);
        }
        EXPECT_EQ(presenter.Has("view:"), (c.outcome & 0x80) == 0) << int{c.outcome};
    }
}

// Each way a battle ends gives the reason the battle decided it, in the demo data's own words: rice ran out
// (0, 4), a commander left the field (1, 5), no unit of the side is left after defections, losses or a
// withdrawal (2, 6), the castle was taken (3). The whole text reaches the screen.
TEST_F(WarRulesTest, TheWarEndScreenGivesTheReasonTheBattleDecided) {
    struct SCase {
        uint8_t outcome;
        const char* reason;
    };
    const SCase cases[] = {
        {0, "兵糧が尽き"}, {4, "兵糧が尽き"}, {1, "を捕らえられ"},     {5, "を捕らえられ"},
        {2, "一隊も残らず"}, {6, "一隊も残らず"}, {3, "城は攻め落とされ"},
    };
    std::map<uint32_t, std::string> lines = kvtest::ReadDemoMessages();
    ASSERT_FALSE(lines.empty());
    for (const SCase& c : cases) {
        SetUp();
        kvtest::ScopedMessageTable messages{lines};
        ASSERT_TRUE(messages.Loaded());
        std::strcpy(them->ruler->name, "Ruler");
        CRecordingPresenter presenter;
        CHeadlessDecisions decisions;
        game.SetPorts({.presenter = &presenter, .decisions = &decisions});
        March({officer});
        game.battle.outcome = c.outcome;
        game.battle.winner = c.outcome < 4 ? 1 : 0;
        RunPostWarSequence(game);
        std::string outcomeText;
        for (const std::string& e : presenter.events)
            if (e.rfind("warend:", 0) == 0)
                outcomeText = e.substr(0, e.find('|'));
        EXPECT_NE(outcomeText.find(c.reason), std::string::npos) << int{c.outcome} << " " << outcomeText;
        // Only the rice's outcomes speak of rice.
        EXPECT_EQ(outcomeText.find("兵糧") != std::string::npos, c.outcome == 0 || c.outcome == 4) << outcomeText;
        EXPECT_EQ(outcomeText.substr(outcomeText.size() - std::string(lines[764]).size()), lines[764]) << outcomeText;
    }
}

// The events of the presenter from the first that starts with the prefix on.
std::vector<std::string> EventsFrom(const CRecordingPresenter& presenter, const std::string& prefix) {
    const auto first = std::find_if(presenter.events.begin(), presenter.events.end(),
                                    [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    return {first, presenter.events.end()};
}

// A frame pump that writes each wait into the presenter's events, where it lies among what was shown.
class CWaitLoggingPump : public IFramePump {
public:
    explicit CWaitLoggingPump(CRecordingPresenter& presenter) : m_presenter(presenter) {}
    void PumpFrame() override {}
    void WaitMilliseconds(uint32_t ms) override { m_presenter.events.push_back("wait:" + std::to_string(ms)); }

private:
    CRecordingPresenter& m_presenter;
};

// The march rides from home to the target (half as long in fast mode). After the battle a full war-end
// screen comes between the message line's hiding with a fade to black and the command view's return, with
// the battle country kept for the map and a fade in from black over the fast-mode wait; the short screen
// comes without either. Each fade takes its own time: no wait follows it. The settlement ends by showing the
// command menu, the country panel and the message line again.
TEST_F(WarRulesTest, TheWarEndScreenComesBetweenFadesAndTheMarchRides) {
    struct SCase {
        uint8_t outcome;
        bool fastMode;
        std::vector<std::string> expected;  // from the screen's music stopping on
    };
    const std::string t = std::to_string(game.IndexOf(target));
    const std::string shown[] = {"layout:36:show", "layout:9:show", "layout:6:show"};
    const SCase cases[] = {
        {3, false, {"stopbgm", "battlemap:clear", "layout:6:hide", "fadeout:500", "warend:", "keepcountry:" + t,
                    "view:command", "fadein:1000"}},
        {3, true, {"stopbgm", "battlemap:clear", "layout:6:hide", "fadeout:500", "warend:", "keepcountry:" + t,
                   "view:command", "fadein:250"}},
        {0x85, false, {"stopbgm", "battlemap:clear", "warend:"}},
    };
    for (const SCase& c : cases) {
        SetUp();
        CRecordingPresenter presenter;
        CHeadlessDecisions decisions;
        game.SetPorts({.presenter = &presenter, .decisions = &decisions});
        game.settings.fastMode = c.fastMode;
        March({officer});
        const std::string ride = "horse:" + std::to_string(game.IndexOf(home)) + ">" + t + ":first:" +
                                 (c.fastMode ? "500" : "1000");
        ASSERT_EQ(presenter.Count("horse:"), 1u);
        const std::vector<std::string> march = EventsFrom(presenter, "horse:");
        ASSERT_GE(march.size(), 2u);
        EXPECT_EQ(march[0], ride);
        EXPECT_EQ(march[1], "horsehide");
        presenter.events.clear();
        game.battle.outcome = c.outcome;
        game.battle.winner = (c.outcome & 0x7F) < 4 ? 1 : 0;
        CWaitLoggingPump pump(presenter);
        game.SetPorts({.pump = &pump, .presenter = &presenter, .decisions = &decisions});
        RunPostWarSequence(game);
        std::vector<std::string> sequence = EventsFrom(presenter, "stopbgm");
        ASSERT_GE(sequence.size(), c.expected.size() + 3) << int{c.outcome};
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(sequence[i].substr(0, c.expected[i].size()), c.expected[i]) << int{c.outcome} << " " << i;
        EXPECT_TRUE(std::equal(std::begin(shown), std::end(shown), sequence.end() - 3)) << int{c.outcome};
        EXPECT_EQ(presenter.Has("fade"), (c.outcome & 0x80) == 0);
    }
}

// The winner's ally's units go home to an ownerless country: the short settlement repaints it, the full
// one does not.
TEST_F(WarRulesTest, AShortSettlementRepaintsTheOwnerlessHomeUnitsReturnTo) {
    for (const uint8_t outcome : {uint8_t{0x83}, uint8_t{3}}) {
        SetUp();
        SCountryData* ownerless = nullptr;
        for (uint8_t n : target->neighbours)
            if (n != NO_COUNTRY && game.Country(n) != home && IsCountryUnowned(game.Country(n)) && ownerless == nullptr)
                ownerless = game.Country(n);
        ASSERT_NE(ownerless, nullptr);
        SInfluenceData* ally = kvtest::NewInfluence(game, 2, kvtest::NewGeneral(game, 10), nullptr);
        SGeneralData* man = kvtest::NewGeneral(game, 11);
        man->influence = 2;
        CRecordingPresenter presenter;
        CHeadlessDecisions decisions;
        game.SetPorts({.presenter = &presenter, .decisions = &decisions});
        March({officer});
        game.battle.sides[BATTLE_SIDE_ATTACKER_ALLY] = {ally, ownerless, man, nullptr, 1};
        game.battle.outcome = outcome;
        game.battle.winner = 1;
        presenter.events.clear();
        RunPostWarSequence(game);
        EXPECT_TRUE(IsGeneralInList(ownerless->governor, man)) << int{outcome};
        EXPECT_EQ(presenter.Has("redraw:" + std::to_string(game.IndexOf(ownerless))), (outcome & 0x80) != 0)
            << int{outcome};
    }
}

// A human captor deals with his prisoners to the battle country's music; after his choices (the officers',
// then the ruler's) the compact country panel and the prisoner layout are hidden. A computer captor plays
// no music of its own and hides nothing.
TEST_F(WarRulesTest, AHumanCaptorChoosesToTheBattleCountrysMusic) {
    for (const bool human : {true, false}) {
        SetUp();
        game.turn.humanFlags[0] = human ? 1 : 0;
        target->bgm = 12;
        CRecordingPresenter presenter;
        CHeadlessDecisions decisions;
        decisions.captiveFate = [&](const SGeneralData*, uint8_t mode) {
            presenter.events.push_back("ask:" + std::to_string(mode));
            return CAPTIVE_EMPLOY;
        };
        game.SetPorts({.presenter = &presenter, .decisions = &decisions});
        WinTakingTheirRuler();
        presenter.events.clear();
        try {
            RunPostWarSequence(game);
        } catch (const CHeadlessGameFlow::CGameEnded&) {
        }
        std::vector<std::string> captives;
        for (const std::string& e : EventsFrom(presenter, "warend:"))
            if (e.rfind("bgm:", 0) == 0 || e.rfind("ask:", 0) == 0 || e.rfind("layout:10", 0) == 0 ||
                e.rfind("layout:20", 0) == 0)
                captives.push_back(e);
        // The executed ruler's death then plays the mourning music (the scenario's entry 2, here 0) and gives
        // back the music before it.
        const std::vector<std::string> expected =
            human ? std::vector<std::string>{"bgm:12", "ask:0", "layout:10:hide", "layout:20:hide", "ask:1",
                                             "layout:10:hide", "layout:20:hide", "bgm:0", "bgm:12"}
                  : std::vector<std::string>{"bgm:0"};
        EXPECT_EQ(captives, expected) << human;
    }
}

// The loser's ruler is executed and his influence is gone: his allied side in a battle carried over at
// another country is dissolved there. His men there lose their influence and go free in that country, off
// the map (the burning hex keeps only its fire); the side's captives pass to the leader of the coalition the
// side had changed to.
TEST_F(WarRulesTest, ADestroyedInfluenceLeavesTheBattlesItHelpedIn) {
    SCountryData* other = nullptr;
    for (uint8_t i = 1; i < COUNTRY_COUNT && other == nullptr; ++i)
        if (game.Country(i) != target && IsCountryUnowned(game.Country(i)))
            other = game.Country(i);
    ASSERT_NE(other, nullptr);
    SInfluenceData* third = kvtest::NewInfluence(game, 2, kvtest::NewGeneral(game, 10), other);
    other->attacker = 0;
    SCarriedBattleData& carried = *game.CarriedBattle(game.IndexOf(other));
    carried.sides[BATTLE_SIDE_DEFENDER] = {third, other, nullptr, nullptr, 1};
    carried.sides[BATTLE_SIDE_ATTACKER] = {us, home, nullptr, nullptr, 1};
    SGeneralData* onMap = kvtest::NewGeneral(game, 20);
    onMap->influence = 1;
    onMap->hexPosition = 0x34;  // column 3, row 4
    onMap->movePoints = 9;
    SGeneralData* pending = kvtest::NewGeneral(game, 21);
    pending->influence = 1;
    SGeneralData* captive = kvtest::NewGeneral(game, 22);
    captive->influence = 2;
    carried.sides[BATTLE_SIDE_ATTACKER_ALLY] = {them, target, onMap, captive, 1};
    carried.supplies.allyUnits[1] = pending;
    carried.supplies.allianceFlags = 0x08;  // side 3 went over to the defender's coalition
    const int cell = 4 * BATTLE_MAP_COLUMNS + 3;
    carried.occupancy[cell] = 0x20 | 0x01;

    WinTakingTheirRuler();
    game.calendar.year = 200;  // the computer captor executes the ruler
    RunPostWarSequence(game);
    ASSERT_EQ(them->ruler, nullptr);
    EXPECT_EQ(carried.sides[BATTLE_SIDE_ATTACKER_ALLY].influence, nullptr);
    EXPECT_EQ(carried.sides[BATTLE_SIDE_ATTACKER_ALLY].units, nullptr);
    EXPECT_EQ(carried.supplies.allyUnits[1], nullptr);
    EXPECT_EQ(carried.sides[BATTLE_SIDE_DEFENDER].prisoners, captive);
    EXPECT_EQ(carried.supplies.allianceFlags & 0x08, 0);
    EXPECT_EQ(carried.occupancy[cell], 0x20);
    for (SGeneralData* g : {onMap, pending}) {
        EXPECT_EQ(g->influence, NO_INFLUENCE);
        EXPECT_EQ(g->hexPosition, 255);
        EXPECT_TRUE(IsGeneralInList(other->freeGenerals, g));
    }
    EXPECT_EQ(onMap->movePoints, 0);
}

// The attacker wins while the loser holds a man of each ally. By turncoat code: a loyal ally of the winner
// gets its man back and takes him home, a turncoat one loses him to the winner (who employs him); a loser's
// ally that went over gets its man back and takes him home, a loyal one loses him to the winner.
// Every captured ruler has his fate decided by the side that holds him: two rulers held by the winner and
// its ally, or both by the winner, are both executed by computer captors from year 200 on. None goes free
// while still ruling his influence.
TEST_F(WarRulesTest, EveryCapturedRulerHasHisFateDecided) {
    for (const bool sameSide : {false, true}) {
        SetUp();
        const std::vector<SCountryData*> free = UnownedNeighboursOfTarget();
        ASSERT_GE(free.size(), 2u);
        SCountryData* allyCountry = free[0];
        SCountryData* otherCountry = free[1];
        SInfluenceData* winnerAlly = kvtest::NewInfluence(game, 2, kvtest::NewGeneral(game, 10), allyCountry);
        SInfluenceData* loserAlly = kvtest::NewInfluence(game, 3, kvtest::NewGeneral(game, 11), otherCountry);
        March({officer});
        game.battle.sides[BATTLE_SIDE_ATTACKER_ALLY] = {winnerAlly, allyCountry, nullptr, nullptr, 1};
        game.battle.sides[BATTLE_SIDE_DEFENDER_ALLY] = {loserAlly, otherCountry, nullptr, nullptr, 1};
        SGeneralData* loserRuler = them->ruler;
        SGeneralData* allyRuler = loserAlly->ruler;
        DetachGeneralFromCountry(game, target, loserRuler);
        DetachGeneralFromCountry(game, otherCountry, allyRuler);
        loserRuler->next = nullptr;
        allyRuler->next = nullptr;
        game.battle.sides[BATTLE_SIDE_ATTACKER].prisoners = loserRuler;
        if (sameSide)
            loserRuler->next = allyRuler;
        else
            game.battle.sides[BATTLE_SIDE_ATTACKER_ALLY].prisoners = allyRuler;
        game.battle.outcome = 3;
        game.battle.winner = 1;
        game.calendar.year = 200;
        RunPostWarSequence(game);
        for (const SGeneralData* ruler : {loserRuler, allyRuler}) {
            EXPECT_EQ(ruler->status, GENERAL_STATUS_DEAD) << sameSide;
            for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i)
                EXPECT_NE(game.Influence(i)->ruler, ruler) << sameSide << " " << int{i};
        }
        EXPECT_EQ(kvtest::CheckListConsistency(game), "") << sameSide;
    }
}

TEST_F(WarRulesTest, TurncoatCodesDecideWhoGetsTheCaptives) {
    struct SCase {
        uint8_t allianceFlags;  // attacker won: 0x08 the winner's ally went over, 0x02 the loser's ally did
        bool winnerAllyKeepsHisMan;
        bool loserAllyKeepsHisMan;
    };
    for (const SCase& c : {SCase{0x00, true, false}, SCase{0x08, false, false}, SCase{0x02, true, true},
                           SCase{0x0A, false, true}}) {
        SetUp();
        const std::vector<SCountryData*> free = UnownedNeighboursOfTarget();
        ASSERT_GE(free.size(), 2u);
        SInfluenceData* winnerAlly = kvtest::NewInfluence(game, 2, kvtest::NewGeneral(game, 10), free[0]);
        SInfluenceData* loserAlly = kvtest::NewInfluence(game, 3, kvtest::NewGeneral(game, 11), free[1]);
        March({officer});
        game.battle.sides[BATTLE_SIDE_ATTACKER_ALLY] = {winnerAlly, free[0], nullptr, nullptr, 1};
        game.battle.sides[BATTLE_SIDE_DEFENDER_ALLY] = {loserAlly, free[1], nullptr, nullptr, 1};
        SGeneralData* winnerAllyMan = kvtest::NewGeneral(game, 20);
        winnerAllyMan->influence = 2;
        SGeneralData* loserAllyMan = kvtest::NewGeneral(game, 21);
        loserAllyMan->influence = 3;
        winnerAllyMan->next = loserAllyMan;
        game.battle.sides[BATTLE_SIDE_DEFENDER].prisoners = winnerAllyMan;
        game.battle.supplies.allianceFlags = c.allianceFlags;
        game.battle.outcome = 3;
        game.battle.winner = 1;
        RunPostWarSequence(game);
        const int code = c.allianceFlags;
        if (c.winnerAllyKeepsHisMan) {
            EXPECT_EQ(winnerAllyMan->influence, 2) << code;
            EXPECT_TRUE(IsGeneralInList(free[0]->governor, winnerAllyMan)) << code;
        } else {
            EXPECT_EQ(winnerAllyMan->influence, 0) << code;
            EXPECT_TRUE(IsGeneralInList(target->governor, winnerAllyMan)) << code;
        }
        if (c.loserAllyKeepsHisMan) {
            EXPECT_EQ(loserAllyMan->influence, 3) << code;
            EXPECT_TRUE(IsGeneralInList(free[1]->governor, loserAllyMan)) << code;
        } else {
            EXPECT_EQ(loserAllyMan->influence, 0) << code;
            EXPECT_TRUE(IsGeneralInList(target->governor, loserAllyMan)) << code;
        }
        EXPECT_EQ(kvtest::CheckListConsistency(game), "") << code;
    }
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

// A defender much weaker than the attack asks its ally, whose bordering country sends a 3,000-soldier
// general; a defender strong enough, or one whose ally has no such general near, gets no help.
TEST_F(WarRulesTest, AWeakDefenderAsksAnAllyThatCanHelp) {
    struct SCase {
        uint16_t defenderSoldiers;
        uint16_t helperSoldiers;
        bool helped;
    };
    for (const SCase& c : {SCase{100, 5000, true}, SCase{9000, 5000, false}, SCase{100, 2000, false}}) {
        SetUp();
        SCountryData* allyCountry = nullptr;
        for (uint8_t n : target->neighbours) {
            SCountryData* candidate = game.Country(n);
            if (candidate != nullptr && candidate != home && IsCountryUnowned(candidate) && allyCountry == nullptr)
                allyCountry = candidate;
        }
        ASSERT_NE(allyCountry, nullptr);
        SInfluenceData* ally = kvtest::NewInfluence(game, 2, kvtest::NewGeneral(game, 10), allyCountry);
        SGeneralData* helper = kvtest::AddServing(game, 11, ally, allyCountry);
        helper->soldiers = c.helperSoldiers;
        ally->SetAllied(1, true);
        them->SetAllied(2, true);
        them->trust = 100;
        ally->trust = 100;
        ally->hostility[1] = 0;
        game.SeedRulesRandom(1);
        SGeneralData* envoy = kvtest::AddServing(game, 12, them, target);
        them->ruler->soldiers = c.defenderSoldiers;
        defender->soldiers = c.defenderSoldiers;
        envoy->soldiers = 0;
        target->rice = 100000;
        officer->soldiers = 10000;
        kvtest::AddServing(game, 13, us, home)->soldiers = 10000;
        SAttackOrder order;
        order.marching[0] = officer;
        order.marching[1] = game.General(13);
        order.marchingCount = 2;
        order.servingCount = 4;
        ASSERT_EQ(GetBattleReinforcementRoom(game), 5);
        StartAttack(game, order);
        AfterAttackStarted(game);
        if (!c.helped) {
            EXPECT_EQ(game.battle.supplies.allyUnits[0], nullptr) << c.defenderSoldiers << " " << c.helperSoldiers;
        } else {
            EXPECT_EQ(game.battle.supplies.allyUnits[0], helper);
            EXPECT_EQ(game.battle.sides[BATTLE_SIDE_DEFENDER_ALLY].influence, ally);
            EXPECT_FALSE(IsGeneralInList(allyCountry->governor, helper));
            // The envoy left the defender's country for good and comes back with the help.
            EXPECT_EQ(game.battle.supplies.waitingGeneral, envoy);
            EXPECT_FALSE(IsGeneralInList(target->governor, envoy));
            EXPECT_EQ(envoy->next, nullptr);
            EXPECT_EQ(game.battle.sides[BATTLE_SIDE_DEFENDER_ALLY].country, allyCountry);
        }
        EXPECT_EQ(target->gold, 0);
        EXPECT_EQ(target->rice, 0);
        EXPECT_EQ(game.battle.supplies.rice[0], 100000);
    }
}

TEST_F(WarRulesTest, AHumanDefenderIsAskedWhetherToSeekHelp) {
    game.turn.humanFlags[1] = 1;
    SCountryData* allyCountry = nullptr;
    for (uint8_t n : target->neighbours) {
        SCountryData* candidate = game.Country(n);
        if (candidate != nullptr && candidate != home && IsCountryUnowned(candidate) && allyCountry == nullptr)
            allyCountry = candidate;
    }
    SInfluenceData* ally = kvtest::NewInfluence(game, 2, kvtest::NewGeneral(game, 10), allyCountry);
    kvtest::AddServing(game, 11, ally, allyCountry)->soldiers = 5000;
    ally->SetAllied(1, true);
    them->SetAllied(2, true);
    CHeadlessDecisions decisions;
    std::vector<int> kinds;
    decisions.askYesNo = [&](int kind, const char*) {
        kinds.push_back(kind);
        return false;
    };
    game.SetPorts({.decisions = &decisions});
    March({officer});
    AfterAttackStarted(game);
    EXPECT_EQ(kinds, std::vector<int>{30});
    EXPECT_EQ(game.battle.supplies.allyUnits[0], nullptr);
}

// The ally's own ruler catches the envoy who asks for help (no help chance, no polite refusal): an envoy who
// escapes still waits with the ally, one who is caught no longer does and the ally's side has no entry.
TEST_F(WarRulesTest, AnEnvoyCaughtOnHisHelpRequestCancelsTheHelp) {
    bool sawEscape = false;
    bool sawCapture = false;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SetUp();
        SCountryData* allyCountry = nullptr;
        SGeneralData* helper = nullptr;
        SInfluenceData* ally = AddNeighbourInfluence(allyCountry, helper);
        ally->SetAllied(1, true);
        them->SetAllied(2, true);
        ally->trust = 0;
        ally->hostility[1] = 100;
        ally->ruler->duty = 0;
        ally->ruler->virtue = 0;
        SGeneralData* envoy = kvtest::AddServing(game, 12, them, target, 5);
        envoy->soldiers = 0;
        them->ruler->soldiers = 0;
        defender->soldiers = 100;  // the envoy is the one with the fewest soldiers
        target->rice = 100000;
        officer->soldiers = 20000;
        game.SeedRulesRandom(seed);
        March({officer});
        AfterAttackStarted(game);
        EXPECT_EQ(game.battle.supplies.allyUnits[0], nullptr);
        EXPECT_FALSE(IsGeneralInList(target->governor, envoy));
        if (game.mission.answer > 4) {
            sawCapture = true;
            EXPECT_EQ(game.battle.supplies.waitingGeneral, nullptr) << seed;
            EXPECT_EQ(game.battle.sides[BATTLE_SIDE_DEFENDER_ALLY].country, nullptr) << seed;
        } else {
            sawEscape = true;
            EXPECT_EQ(game.battle.supplies.waitingGeneral, envoy) << seed;
            EXPECT_EQ(game.battle.sides[BATTLE_SIDE_DEFENDER_ALLY].country, allyCountry) << seed;
        }
        EXPECT_EQ(kvtest::CheckListConsistency(game), "") << seed;
    }
    EXPECT_TRUE(sawEscape);
    EXPECT_TRUE(sawCapture);
}

// A human ally who accepts the request sends help from the country he picks; picking none costs him 5 trust
// and raises the defender's hostility toward him.
TEST_F(WarRulesTest, AHumanAllyPicksTheCountryHisHelpComesFrom) {
    for (bool sends : {true, false}) {
        SetUp();
        SCountryData* allyCountry = nullptr;
        SGeneralData* helper = nullptr;
        SInfluenceData* ally = AddNeighbourInfluence(allyCountry, helper);
        game.turn.humanFlags[2] = 1;
        ally->SetAllied(1, true);
        them->SetAllied(2, true);
        ally->trust = 50;
        them->hostility[2] = 20;
        kvtest::AddServing(game, 12, them, target)->soldiers = 0;
        them->ruler->soldiers = defender->soldiers = 0;
        target->rice = 100000;
        officer->soldiers = 20000;
        CHeadlessDecisions decisions;
        decisions.letter = [](const SEnvoyMission& m) {
            return m.kind == ENVOY_HELP_REQUEST ? LETTER_ACCEPT : LETTER_REFUSE;
        };
        std::vector<SCountryData*> offered;
        decisions.helpCountry = [&](const SInfluenceData*, std::span<SCountryData* const> countries) {
            offered.assign(countries.begin(), countries.end());
            return sends ? countries.front() : nullptr;
        };
        game.SetPorts({.decisions = &decisions});
        March({officer});
        AfterAttackStarted(game);
        EXPECT_EQ(offered, std::vector<SCountryData*>{allyCountry});
        if (sends) {
            EXPECT_EQ(game.battle.supplies.allyUnits[0], helper);
            EXPECT_EQ(ally->trust, 51);  // one more for the general sent
        } else {
            EXPECT_EQ(game.battle.supplies.allyUnits[0], nullptr);
            EXPECT_EQ(ally->trust, 45);
            EXPECT_EQ(them->hostility[2], 25);
        }
    }
}

// The human ally then picks the generals: the rules' own pick is offered, his marks are sent (a weak general
// too), a busy general's mark is dropped, Back asks for the country again and refusing sends nothing.
TEST_F(WarRulesTest, AHumanAllyPicksTheGeneralsHeSends) {
    enum EPick { OFFERED, WEAK_ONE, BUSY_ONE, BACK_THEN_OFFERED, REFUSE };
    for (EPick pick : {OFFERED, WEAK_ONE, BUSY_ONE, BACK_THEN_OFFERED, REFUSE}) {
        SetUp();
        SCountryData* allyCountry = nullptr;
        SGeneralData* helper = nullptr;
        SInfluenceData* ally = AddNeighbourInfluence(allyCountry, helper);
        SGeneralData* weak = kvtest::AddServing(game, 14, ally, allyCountry);
        weak->soldiers = 500;
        SGeneralData* busy = kvtest::AddServing(game, 15, ally, allyCountry);
        busy->soldiers = 8000;
        busy->busy = 1;  // away on a task
        game.turn.humanFlags[2] = 1;
        ally->SetAllied(1, true);
        them->SetAllied(2, true);
        ally->trust = 50;
        kvtest::AddServing(game, 12, them, target)->soldiers = 0;
        them->ruler->soldiers = defender->soldiers = 0;
        target->rice = 100000;
        officer->soldiers = 20000;
        CHeadlessDecisions decisions;
        decisions.letter = [](const SEnvoyMission& m) {
            return m.kind == ENVOY_HELP_REQUEST ? LETTER_ACCEPT : LETTER_REFUSE;
        };
        int countryPrompts = 0;
        decisions.helpCountry = [&](const SInfluenceData*, std::span<SCountryData* const> countries) {
            ++countryPrompts;
            return countries.front();
        };
        std::vector<uint8_t> offered;
        int maximum = 0;
        decisions.helpGenerals = [&](const SInfluenceData*, const SCountryData* country,
                                     std::span<SGeneralData* const> candidates, std::span<uint8_t> marks, int atMost) {
            EXPECT_EQ(country, allyCountry);
            EXPECT_EQ(std::vector<SGeneralData*>(candidates.begin(), candidates.end()),
                      (std::vector<SGeneralData*>{helper, weak, busy}));
            offered.assign(marks.begin(), marks.end());
            maximum = atMost;
            if (pick == REFUSE)
                return HELP_GENERALS_REFUSE;
            if (pick == BACK_THEN_OFFERED && countryPrompts == 1)
                return HELP_GENERALS_BACK;
            if (pick == WEAK_ONE || pick == BUSY_ONE) {
                std::fill(marks.begin(), marks.end(), uint8_t{0});
                marks[pick == WEAK_ONE ? 1 : 2] = 1;
            }
            return HELP_GENERALS_SEND;
        };
        game.SetPorts({.decisions = &decisions});
        March({officer});
        AfterAttackStarted(game);
        EXPECT_EQ(offered, (std::vector<uint8_t>{1, 0, 0})) << pick;
        EXPECT_EQ(maximum, 4);
        EXPECT_EQ(countryPrompts, pick == BACK_THEN_OFFERED ? 2 : 1);
        SGeneralData* const sent[] = {helper, weak, nullptr, helper, nullptr};
        EXPECT_EQ(game.battle.supplies.allyUnits[0], sent[pick]) << pick;
        if (sent[pick] != nullptr) {
            EXPECT_EQ(sent[pick]->next, nullptr);
            EXPECT_FALSE(IsGeneralInList(allyCountry->governor, sent[pick]));
        } else {
            EXPECT_EQ(ally->trust, 45) << pick;
        }
        // Only the generals sent have acted: the offered pick of a refused or changed answer has not.
        EXPECT_EQ((helper->flags & GENERAL_FLAG_ACTED) != 0, sent[pick] == helper) << pick;
        EXPECT_TRUE(IsGeneralInList(allyCountry->governor, busy));
        EXPECT_EQ(kvtest::CheckListConsistency(game), "");
    }
}

// A human joint-front partner is asked (kind 31) and joins the attack from the country he picks; declining
// costs him 5 trust.
TEST_F(WarRulesTest, AHumanJointFrontPartnerIsAskedToJoin) {
    for (bool joins : {true, false}) {
        SetUp();
        SCountryData* partnerCountry = nullptr;
        SGeneralData* helper = nullptr;
        SInfluenceData* partner = AddNeighbourInfluence(partnerCountry, helper);
        game.turn.humanFlags[2] = 1;
        partner->trust = 50;
        us->jointFrontPartner = 2;
        us->jointFrontTarget = game.IndexOf(target);
        CHeadlessDecisions decisions;
        std::vector<int> kinds;
        decisions.askYesNo = [&](int kind, const char*) {
            kinds.push_back(kind);
            return kind == 31 && joins;
        };
        game.SetPorts({.decisions = &decisions});
        March({officer});
        AfterAttackStarted(game);
        EXPECT_EQ(kinds.front(), 31);
        EXPECT_EQ(us->jointFrontPartner, NO_INFLUENCE);
        if (joins) {
            EXPECT_EQ(game.battle.supplies.allyUnits[1], helper);
            EXPECT_EQ(game.battle.sides[BATTLE_SIDE_ATTACKER_ALLY].influence, partner);
            EXPECT_EQ(them->hostility[2], 55);  // the partner's attack strains relations with the target's owner
        } else {
            EXPECT_EQ(game.battle.supplies.allyUnits[1], nullptr);
            EXPECT_EQ(partner->trust, 45);
        }
    }
}

// A human conqueror chooses each captive's fate; a captured ruler is spared only by the release choice.
TEST_F(WarRulesTest, AHumanCaptorChoosesTheCaptivesFates) {
    struct SCase {
        ECaptiveFate fate;
        uint8_t influence;      // the captive officer's influence afterwards
        bool officerAlive;
        bool rulerAlive;
    };
    for (const SCase& c : {SCase{CAPTIVE_EMPLOY, 0, true, false}, SCase{CAPTIVE_RELEASE, 1, true, true},
                           SCase{CAPTIVE_EXECUTE, 1, false, false}}) {
        SetUp();
        game.turn.humanFlags[0] = 1;
        // The loser keeps a second country next to the battle: the released go there.
        SCountryData* refuge = nullptr;
        for (uint8_t n : target->neighbours) {
            SCountryData* candidate = game.Country(n);
            if (candidate != nullptr && candidate != home && IsCountryUnowned(candidate) && refuge == nullptr)
                refuge = candidate;
        }
        ASSERT_NE(refuge, nullptr);
        kvtest::AddServing(game, 20, them, refuge);
        AttachCountryToInfluence(game, them, refuge);
        CHeadlessDecisions decisions;
        std::vector<int> modes;
        decisions.captiveFate = [&](const SGeneralData*, uint8_t mode) {
            modes.push_back(mode);
            return c.fate;
        };
        game.SetPorts({.decisions = &decisions});
        WinTakingTheirRuler();
        SGeneralData* ruler = them->ruler;
        RunPostWarSequence(game);
        EXPECT_EQ(modes, (std::vector<int>{0, 1})) << int(c.fate);
        EXPECT_EQ(defender->status == GENERAL_STATUS_DEAD, !c.officerAlive) << int(c.fate);
        if (c.officerAlive) {
            EXPECT_EQ(defender->influence, c.influence) << int(c.fate);
        }
        if (c.fate == CAPTIVE_RELEASE) {
            EXPECT_TRUE(IsGeneralInList(refuge->governor, defender));
        }
        EXPECT_EQ(ruler->status != GENERAL_STATUS_DEAD, c.rulerAlive) << int(c.fate);
        if (c.rulerAlive) {
            EXPECT_EQ(refuge->governor, ruler);
        }
        EXPECT_EQ(kvtest::CheckListConsistency(game), "") << int(c.fate);
    }
}

// A human defender who seeks help picks the ally and the envoy; cancelling either sends nobody.
TEST_F(WarRulesTest, AHumanDefenderPicksTheAllyAndTheEnvoy) {
    for (int cancel = 0; cancel < 3; ++cancel) {  // 0 none, 1 the ally list, 2 the envoy list
        SetUp();
        game.turn.humanFlags[1] = 1;
        SCountryData* allyCountry = nullptr;
        SGeneralData* helper = nullptr;
        SInfluenceData* ally = AddNeighbourInfluence(allyCountry, helper);
        ally->SetAllied(1, true);
        them->SetAllied(2, true);
        SGeneralData* chosen = kvtest::AddServing(game, 12, them, target);
        chosen->soldiers = 9000;  // not the envoy the computer would send
        defender->soldiers = 10;
        CHeadlessDecisions decisions;
        decisions.askYesNo = [](int kind, const char*) { return kind == 30; };
        std::vector<SInfluenceData*> alliesOffered;
        decisions.helpAlly = [&](const SInfluenceData*, std::span<SInfluenceData* const> allies) {
            alliesOffered.assign(allies.begin(), allies.end());
            return cancel == 1 ? nullptr : allies.front();
        };
        decisions.helpEnvoy = [&](std::span<SGeneralData* const> generals, SGeneralData* computerChoice) {
            EXPECT_EQ(computerChoice, defender);
            EXPECT_NE(std::find(generals.begin(), generals.end(), chosen), generals.end());
            return cancel == 2 ? nullptr : chosen;
        };
        game.SetPorts({.decisions = &decisions});
        March({officer});
        AfterAttackStarted(game);
        EXPECT_EQ(alliesOffered, std::vector<SInfluenceData*>{ally}) << cancel;
        if (cancel == 0) {
            EXPECT_EQ(game.battle.supplies.waitingGeneral, chosen);
            EXPECT_FALSE(IsGeneralInList(target->governor, chosen));
        } else {
            EXPECT_EQ(game.battle.supplies.waitingGeneral, nullptr) << cancel;
            EXPECT_TRUE(IsGeneralInList(target->governor, chosen)) << cancel;
        }
    }
}

TEST_F(WarRulesTest, FoundItemsGiveTheirBonus) {
    SItemData* items = game.Tables().items;
    items[0] = SItemData{2, 10, 0, 1, "I0", "", 0};
    items[1] = SItemData{4, 30, 0, 1, "I1", "", 0};
    us->ruler->compatibility = 90;
    officer->compatibility = 10;
    officer->charm = 95;
    game.options.lastFoundItem = 0;
    game.turn.itemAvailability[0] = 1;
    AssignFoundItem(game, us, officer);
    EXPECT_EQ(officer->compatibility, 50);  // halfway toward the ruler's
    EXPECT_EQ(officer->charm, 100);
    EXPECT_EQ(officer->loyalty, 100);
    EXPECT_EQ(game.turn.itemAvailability[0], 0);
    us->trust = 90;
    us->ruler->charm = 80;
    game.options.lastFoundItem = 1;
    RunItemFound(game, us, target);
    EXPECT_EQ(us->trust, 100);
    EXPECT_EQ(us->ruler->charm, 100);
    // Only available items in the game are drawn; none left gives 255.
    game.turn.itemAvailability[1] = 1;
    EXPECT_EQ(DrawFoundItem(game), 1);
    game.turn.itemAvailability[1] = 0;
    EXPECT_EQ(DrawFoundItem(game), 255);
}

// The spoils screen shows the item's picture, name, reading, what its kind does and its value ("+effect", or
// a word for the safe conduct and the influence's mark, without the plus mark for kinds 4 and 5); it is up
// before the finder's notice and taken down once the item is given. A name filling its whole field is read
// no further than the field.
TEST_F(WarRulesTest, TheSpoilsScreenShowsTheFoundItem) {
    kvtest::ScopedMessageTable messages{{{1893, "wiser"}, {1896, "safe"}, {1898, "trusted"}, {1763, "-"}, {287, "found"}}};
    ASSERT_TRUE(messages.Loaded());
    struct SCase {
        SItemData item;
        const char* expected;
    };
    const SCase cases[] = {
        {SItemData{0, 7, 12, 1, "Book", "bukku", 0}, "spoils:12:Book:bukku:wiser:+7:plus"},
        {SItemData{3, 0, 5, 1, "Seal", "", 0}, "spoils:5:Seal::safe:-:plus"},
        {SItemData{4, 9, 3, 1, "Jade", "j", 0}, "spoils:3:Jade:j:trusted:+9:noplus"},
        {SItemData{9, 1, 4, 1, "Odd", "", 0}, "spoils:4:Odd::-:+1:plus"},
    };
    for (const SCase& c : cases) {
        CRecordingPresenter presenter;
        game.SetPorts({.presenter = &presenter});
        game.Tables().items[0] = c.item;
        game.options.lastFoundItem = 0;
        RunItemFound(game, us, target);
        ASSERT_FALSE(presenter.events.empty());
        EXPECT_EQ(presenter.events.front(), c.expected);
        EXPECT_EQ(presenter.events.back(), "spoils-hide");
        // The screen takes the place of the country panel, the command menu and the message line.
        for (const char* hidden : {"layout:9:hide", "layout:36:hide", "layout:6:hide"})
            EXPECT_TRUE(presenter.Has(hidden)) << hidden;
    }
    SItemData full{0, 1, 0, 1, "", "", 0};
    std::memset(full.name, 'n', sizeof(full.name));
    std::memset(full.reading, 'r', sizeof(full.reading));
    const SFoundItemScreen screen = BuildFoundItemScreen(full);
    EXPECT_EQ(std::string(screen.name.c_str()), std::string(sizeof(full.name), 'n'));
    EXPECT_EQ(std::string(screen.reading.c_str()), std::string(sizeof(full.reading), 'r'));
    // The finding notice names the item within its field too.
    kvtest::ScopedMessageTable named{{{287, "%s:%s"}}};
    ASSERT_TRUE(named.Loaded());
    CRecordingPresenter presenter;
    game.SetPorts({.presenter = &presenter});
    game.Tables().items[0] = full;
    game.options.lastFoundItem = 0;
    RunItemFound(game, us, target);
    const std::string notice = "notice:" + std::string(us->ruler->name) + ":" + std::string(sizeof(full.name), 'n');
    EXPECT_NE(std::find(presenter.events.begin(), presenter.events.end(), notice), presenter.events.end());
}

// A human finder picks the general who receives the item; answers that are not one of his serving generals
// are asked again, and a prompt that never answers leaves the item to the ruler instead of holding the game.
TEST_F(WarRulesTest, AHumanFinderPicksTheItemsRecipient) {
    struct SCase {
        bool answers;
        int asks;
    };
    for (const SCase& c : {SCase{true, 3}, SCase{false, 8}}) {
        SetUp();
        game.turn.humanFlags[0] = 1;
        game.Tables().items[0] = SItemData{1, 10, 0, 1, "I0", "", 0};
        game.options.lastFoundItem = 0;
        game.turn.itemAvailability[0] = 1;
        officer->power = 60;
        us->ruler->power = 60;
        CHeadlessDecisions decisions;
        int asks = 0;
        decisions.itemRecipient = [&](const SInfluenceData*, uint8_t item) -> SGeneralData* {
            EXPECT_EQ(item, 0);
            ++asks;
            if (!c.answers || asks == 1)
                return nullptr;
            return asks == 2 ? defender : officer;  // another influence's general is refused
        };
        game.SetPorts({.decisions = &decisions});
        RunItemFound(game, us, target);
        EXPECT_EQ(asks, c.asks);
        EXPECT_EQ(officer->power, c.answers ? 70 : 60);
        EXPECT_EQ(us->ruler->power, c.answers ? 60 : 70);
        EXPECT_EQ(defender->power, 50);
        EXPECT_EQ(game.turn.itemAvailability[0], 0);
    }
}

TEST_F(WarRulesTest, ItemChanceFollowsTheScenarioRule) {
    game.itemsInGame = 5;
    struct SCase {
        uint8_t rule;
        uint8_t found;
        uint32_t chance;
    };
    // One country: rule 0 and every rule below its threshold give case 3 (no chance); rule 4 gives 100.
    for (const SCase& c : {SCase{0, 0, 0}, SCase{1, 0, 0}, SCase{4, 0, 100}, SCase{4, 5, 0}}) {
        game.header.itemRule = c.rule;
        game.turn.itemsFound = c.found;
        EXPECT_EQ(ItemFoundChance(game, us, target), c.chance) << int(c.rule) << " " << int(c.found);
    }
    game.header.itemRule = 0;
    game.turn.itemsFound = 0;
    game.header.importantCountry = game.IndexOf(target);
    EXPECT_EQ(ItemFoundChance(game, us, target), 100u);
}

}  // namespace
