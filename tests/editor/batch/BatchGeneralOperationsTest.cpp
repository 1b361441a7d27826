// The generals sub-menu's operations as the user goes through them, on scripted screens: where a cancel and
// a "no" lead back to, which questions are asked, and that only the last "yes" changes the scenario.
#include "editor/batch/BatchScenarioFixture.h"
#include "editor/batch/CBatchGeneralOperations.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace {

using batch_test::kBatchBase;

// Answers in the order they are asked for; each call is logged by its kind.
class CScriptedScreens : public IBatchGeneralScreens {
public:
    std::deque<SPicked> picks;
    std::deque<std::optional<uint16_t>> ones;
    std::deque<std::optional<uint32_t>> numbers;
    std::deque<bool> answers;
    std::deque<int32_t> menu;
    std::deque<std::optional<uint8_t>> influences;
    std::deque<std::optional<uint8_t>> countries;
    std::vector<std::string> log;
    std::vector<std::string> questions;
    std::vector<int32_t> titles;
    int32_t closes = 0;
    std::vector<std::vector<uint16_t>> tickedOnOpen;

    SPicked PickGenerals(int32_t titleKind, bool, int32_t, const std::vector<uint16_t>& ticked) override {
        log.push_back("pick");
        titles.push_back(titleKind);
        tickedOnOpen.push_back(ticked);
        return Next(picks, SPicked{true, {}});
    }
    std::optional<uint16_t> PickOneOf(const std::vector<uint16_t>&, int32_t) override {
        log.push_back("one");
        return Next(ones, std::optional<uint16_t>{});
    }
    std::optional<uint32_t> AskNumber(int32_t, uint32_t minimum, uint32_t maximum, uint32_t) override {
        log.push_back("number");
        range = {minimum, maximum};
        return Next(numbers, std::optional<uint32_t>{});
    }
    bool Ask(const std::string& text) override {
        log.push_back("ask");
        questions.push_back(text);
        return Next(answers, false);
    }
    void Notice(const std::string& text) override { log.push_back("notice:" + text); }
    int32_t PickBatchOperation() override {
        log.push_back("menu");
        return Next(menu, -1);
    }
    std::optional<uint8_t> PickInfluence() override {
        log.push_back("influence");
        return Next(influences, std::optional<uint8_t>{});
    }
    void CloseInfluencePicker() override { ++closes; }
    void ShowCountryMap(bool show) override { log.push_back(show ? "map" : "no map"); }
    std::optional<uint8_t> PickCountry() override {
        log.push_back("country");
        return Next(countries, std::optional<uint8_t>{});
    }
    // The line number stands for the message; counts and names follow it.
    std::string Message(int32_t line) override {
        switch (line) {
        case 2358: case 2360: case 2363: case 2365: case 2625: return std::to_string(line) + " %s";
        case 2271: case 2565: case 2605: case 2606: case 2607: case 2621: case 2622: case 2623:
            return std::to_string(line) + " %d";
        default: return std::to_string(line);
        }
    }
    std::pair<uint32_t, uint32_t> range{};

private:
    template <class T>
    static T Next(std::deque<T>& queue, T otherwise) {
        if (queue.empty())
            return otherwise;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

using Log = std::vector<std::string>;

class BatchOperations : public batch_test::BatchScenario {
protected:
    CScriptedScreens screens;
    CBatchGeneralOperations operations{screens, GetEditWorkingData(), kBatchBase};
};

TEST_F(BatchOperations, BirthShiftGoesBackAStepOnEachCancelAndNoAndAppliesOnYes) {
    // Ticked 12 and 21; the reference list cancelled once (back to the list); then 12 as reference, the
    // keypad cancelled (back to the reference), 12 again, 10 years later, "no" (the keypad again), yes.
    screens.picks = {{false, {12, 21}}};
    EXPECT_FALSE(operations.ShiftBirthYears()) << "a cancelled reference runs the list again";
    EXPECT_EQ(S(12).birthYear, kBatchBase - 30);

    screens.picks = {{false, {12, 21}}};
    screens.ones = {12, 12};
    screens.numbers = {std::nullopt, kBatchBase - 20, kBatchBase - 20};
    screens.answers = {false, true};
    screens.log.clear();
    EXPECT_TRUE(operations.ShiftBirthYears());
    EXPECT_EQ(screens.log, (Log{"pick", "one", "number", "one", "number", "ask", "number", "ask"}));
    EXPECT_EQ(screens.titles.back(), 16);
    EXPECT_EQ(screens.questions.back(), "2358 G12\n2359") << "nobody is affected: the plain question";
    EXPECT_EQ(S(12).birthYear, kBatchBase - 20);
    EXPECT_EQ(S(21).birthYear, kBatchBase - 20);
    EXPECT_EQ(S(30).birthYear, kBatchBase - 30) << "an unticked general keeps his year";
}

TEST_F(BatchOperations, BirthShiftMakingARulerUnbornAsksTheSummaryAndDeletesHisInfluence) {
    screens.picks = {{false, {20, 21}}};
    screens.ones = {20};
    screens.numbers = {kBatchBase + 5};
    screens.answers = {true};
    EXPECT_TRUE(operations.ShiftBirthYears());
    EXPECT_EQ(screens.questions, (std::vector<std::string>{"2620\n2621 2\n2605 1\n2143"}));
    EXPECT_EQ(S(20).status, GENERAL_STATUS_PENDING);
    EXPECT_EQ(GetScenarioTables().influences[1].ruler, nullptr) << "the unborn ruler's influence is gone";

    // The list cancelled at once: finished, nothing asked; nothing ticked: the list again.
    screens.questions.clear();
    screens.picks = {{true, {}}};
    EXPECT_TRUE(operations.ShiftBirthYears());
    screens.picks = {{false, {}}};
    EXPECT_FALSE(operations.ShiftBirthYears());
    EXPECT_TRUE(screens.questions.empty());
}

TEST_F(BatchOperations, YearShiftKeypadRangesKeepEveryTickedYearInside) {
    S(12).birthYear = 5;
    S(21).birthYear = 9990;
    GetEditWorkingData().FromScenarioTables();
    screens.picks = {{false, {12, 21}}};
    screens.ones = {21};
    EXPECT_FALSE(operations.ShiftBirthYears());
    EXPECT_EQ(screens.range, (std::pair<uint32_t, uint32_t>{9990 + 1 - 5, 9990 + 9999 - 9990}));
    screens.picks = {{false, {12, 21}}};
    screens.ones = {21};
    screens.numbers = {4000};
    screens.answers = {true};
    EXPECT_TRUE(operations.ShiftAppearanceYears());
    EXPECT_EQ(screens.range, (std::pair<uint32_t, uint32_t>{1, 9999}));
    EXPECT_EQ(screens.titles.back(), 18);
    EXPECT_EQ(S(21).appearYear, 4000);
    EXPECT_EQ(S(12).appearYear, 4000);
}

TEST_F(BatchOperations, InfluenceChangeAsksAgainAfterNoAndClosesThePickerEitherWay) {
    // 12 (influence 0) and 40 (free) into influence 1: one moves; "no" shows the picker again.
    screens.picks = {{false, {12, 40}}};
    screens.influences = {1, 1};
    screens.answers = {false, true};
    EXPECT_TRUE(operations.ChangeInfluence());
    EXPECT_EQ(screens.log, (Log{"pick", "influence", "ask", "influence", "ask"}));
    EXPECT_EQ(screens.questions.front(), "2620\n2622 1\n2143");
    EXPECT_EQ(screens.closes, 1);
    EXPECT_EQ(S(12).influence, 1);
    EXPECT_EQ(S(40).influence, 1);
    EXPECT_EQ(S(40).status, GENERAL_STATUS_SERVING);

    // No influence chosen: the picker closes and nothing is applied.
    screens.picks = {{false, {11}}};
    screens.influences = {std::nullopt};
    EXPECT_FALSE(operations.ChangeInfluence());
    EXPECT_EQ(screens.closes, 2);
    EXPECT_EQ(S(11).influence, 0);
}

TEST_F(BatchOperations, CountryChangeAsksToJoinOnlyWhenSomeoneCanJoin) {
    // The free general into country 2 (influence 1's): no one leaves, he can join: the plain question,
    // then the join question; "yes" makes him serve influence 1.
    screens.picks = {{false, {40}}};
    screens.countries = {2};
    screens.answers = {true, true};
    EXPECT_TRUE(operations.ChangeCountry());
    EXPECT_EQ(screens.questions, (std::vector<std::string>{"2365 C2\n2143", "2624\n2625 G20"}));
    EXPECT_EQ(S(40).country, 2);
    EXPECT_EQ(S(40).influence, 1);

    // Into unowned country 4 nobody can join: one question only, and the officer leaves his influence.
    screens.questions.clear();
    screens.picks = {{false, {12}}};
    screens.countries = {4};
    screens.answers = {true};
    EXPECT_TRUE(operations.ChangeCountry());
    EXPECT_EQ(screens.questions, (std::vector<std::string>{"2620\n2623 1\n2143"}));
    EXPECT_EQ(S(12).country, 4);
    EXPECT_EQ(S(12).influence, 255);

    // A cancelled country pick applies nothing.
    screens.picks = {{false, {11}}};
    screens.log.clear();
    EXPECT_FALSE(operations.ChangeCountry());
    EXPECT_EQ(S(11).country, 0);
    EXPECT_EQ(screens.log, (Log{"pick", "map", "country", "no map"})) << "the map under the picker, gone after";
}

TEST_F(BatchOperations, DeletePassesAskAndRunTheListAgainUntilItIsLeft) {
    // Pass 1: 31 ticked, "no" to the question (the list again); pass 2: 31, yes (no roles: no summary);
    // pass 3: ruler 20, yes, summary "no" (the list again); the list left.
    screens.picks = {{false, {31}}, {false, {31}}, {false, {20}}};
    screens.answers = {false, true, true, false};
    EXPECT_EQ(operations.DeleteGenerals(), 1);
    EXPECT_EQ(screens.log, (Log{"pick", "ask", "pick", "ask", "notice:2271 1", "pick", "ask", "ask", "pick"}));
    EXPECT_EQ(screens.questions.back(), "2537\n2605 1\n2143");
    EXPECT_EQ(S(31).name[0], '\0') << "the deleted general's record is cleared";
    EXPECT_EQ(S(20).influence, 1) << "the ruler whose summary was refused stays";
    using Ticks = std::vector<std::vector<uint16_t>>;
    EXPECT_EQ(screens.tickedOnOpen, (Ticks{{}, {31}, {}, {20}})) << "a no keeps the ticks, a delete clears them";
}

TEST_F(BatchOperations, BatchMenuEndsWhenAMoveIsAppliedAndShowsAgainOtherwise) {
    // The influence change cancelled (menu again), the birth shift cancelled at its list (menu again), then
    // an applied country change ends the menu.
    screens.menu = {2, 0, 3, 1};
    screens.picks = {{true, {}}, {true, {}}, {false, {40}}};
    screens.countries = {4};
    screens.answers = {true};
    operations.RunBatchMenu();
    EXPECT_EQ(screens.log, (Log{"menu", "pick", "menu", "pick", "menu", "pick", "map", "country", "ask", "no map"}));
    EXPECT_EQ(screens.menu.size(), 1u) << "the menu was not shown again";
}

}  // namespace
