// The start-year check's birth-year shift as the user goes through its screens: which generals come ticked,
// where a cancel or a "no" leads back to, the keypad's range, and which birth years move on a yes.
#include "data/GameTables.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioEditing.h"
#include "editor/settings/StartYearBirthShift.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>

namespace {

// Answers from scripts; what each screen was shown is kept.
class ScriptedShiftScreens : public IStartYearShiftScreens {
public:
    // Each entry answers one showing of the list, in order, and a nullopt entry plays a cancel.
    std::deque<std::optional<std::vector<uint16_t>>> lists;
    std::deque<std::optional<uint16_t>> references;
    std::deque<std::optional<uint32_t>> numbers;
    std::deque<bool> answers;

    std::vector<std::vector<uint16_t>> tickedShown;
    struct SKeypad {
        uint32_t minimum, maximum, initial;
    };
    std::vector<SKeypad> keypads;
    std::vector<std::string> questions;

    std::optional<std::vector<uint16_t>> PickGenerals(const std::vector<uint16_t>& ticked) override {
        // What a screen was shown is stored before the script answers, so it can be checked even
        // when the answer is a cancel.
        tickedShown.push_back(ticked);
        return Next(lists, std::optional<std::vector<uint16_t>>());
    }
    std::optional<uint16_t> PickReference(const std::vector<uint16_t>&) override {
        return Next(references, std::optional<uint16_t>());
    }
    std::optional<uint32_t> AskNumber(int32_t caption, uint32_t minimum, uint32_t maximum, uint32_t initial) override {
        EXPECT_EQ(caption, 2399);
        keypads.push_back({minimum, maximum, initial});
        return Next(numbers, std::optional<uint32_t>());
    }
    bool Ask(const std::string& text) override {
        questions.push_back(text);
        return Next(answers, false);
    }
    std::string Message(int32_t line) override { return line == 2358 ? "ref %s" : "m" + std::to_string(line); }

private:
    // Takes answers from the front. An empty script gives the fallback, a cancel or a "no", so a
    // case need not script the screens it expects to be left unanswered.
    template <class T>
    static T Next(std::deque<T>& script, T fallback) {
        if (script.empty())
            return fallback;
        T value = script.front();
        script.pop_front();
        return value;
    }
};

class StartYearBirthShiftTest : public ::testing::Test {
protected:
    // The tables live outside the fixture and keep what a test wrote, so they are wiped here. The
    // case loop below also calls this by hand to get the original birth years back between cases.
    void SetUp() override {
        SGameRecordTables& tables = GetScenarioTables();
        std::memset(static_cast<void*>(&tables), 0, sizeof(tables));
        for (auto& g : tables.generals)
            ClearGeneralRecord(g);
        SetScenarioStartYearBase(200);
        General(1, 190);
        General(2, 150);
        General(3, 40);
        General(4, 120);
    }
    static void General(uint16_t n, uint16_t birth) {
        SGeneralData& g = GetScenarioTables().generals[n];
        std::snprintf(g.name, sizeof(g.name), "G%u", static_cast<unsigned>(n));
        std::strcpy(g.reading, "G");
        g.status = GENERAL_STATUS_FREE;
        g.birthYear = birth;
    }
    static uint16_t Birth(uint16_t n) { return GetScenarioTables().generals[n].birthYear; }
};

// 5 and 9 each stand in two of the lists, and the lists are out of order, so both the merging of
// duplicates and the sorting are exercised.
TEST_F(StartYearBirthShiftTest, TheAffectedAreEveryListedGeneralOnceInNumberOrder) {
    SStartYearConflicts conflicts;
    conflicts.unborn = {7, 2};
    conflicts.tooOld = {5, 9};
    conflicts.rulers = {9, 5};
    EXPECT_EQ(StartYearAffectedGenerals(conflicts), (std::vector<uint16_t>{2, 5, 7, 9}));
}

TEST_F(StartYearBirthShiftTest, EachAnswerLeadsWhereItShould) {
    // Generals 2 (born 150) and 3 (born 40) ticked, 2 the reference: the keypad keeps both years in 1..9999.
    const std::vector<uint16_t> ticked{2, 3};
    // The shift is the keypad number minus the reference's birth year, added to each ticked
    // general. With 2 as reference, 130 means -20, so 150 and 40 become 130 and 20. With 3 as
    // reference, 30 means -10, giving 140 and 30. A 5 is raised to 111, which is -39 and brings
    // general 3 to year 1.
    struct Case {
        const char* what;
        std::deque<std::optional<std::vector<uint16_t>>> lists;
        std::deque<std::optional<uint16_t>> references;
        std::deque<std::optional<uint32_t>> numbers;
        std::deque<bool> answers;
        bool done;
        uint16_t birth2, birth3;
        // How many times the keypad came up: two where a "no" or a cancel brings it back, none
        // where no valid reference was chosen.
        size_t keypads;
    } cases[] = {
        {"list cancelled: done, nothing moves", {std::nullopt}, {}, {}, {}, true, 150, 40, 0},
        {"no reference: a new pass", {ticked}, {std::nullopt}, {}, {}, false, 150, 40, 0},
        {"yes shifts every ticked general", {ticked}, {2}, {130}, {true}, true, 130, 20, 1},
        {"no goes back to the keypad", {ticked}, {2}, {100, 160}, {false, true}, true, 160, 50, 2},
        {"a cancelled keypad goes back to the reference", {ticked}, {2, 3}, {std::nullopt, 30}, {true}, true, 140, 30, 2},
        {"a reference not ticked is not taken", {ticked}, {4}, {}, {}, false, 150, 40, 0},
        {"a number past the range is held to it", {ticked}, {2}, {5}, {true}, true, 111, 1, 1},
    };
    for (Case& c : cases) {
        SetUp();
        ScriptedShiftScreens screens;
        screens.lists = c.lists;
        screens.references = c.references;
        screens.numbers = c.numbers;
        screens.answers = c.answers;
        // Only general 3 is passed as affected, yet general 2 moves too: what shifts is the list
        // the user confirms, not the list that was proposed.
        EXPECT_EQ(ShiftBirthYearsOfAffected(screens, {3}), c.done) << c.what;
        EXPECT_EQ(Birth(2), c.birth2) << c.what;
        EXPECT_EQ(Birth(3), c.birth3) << c.what;
        EXPECT_EQ(Birth(1), 190) << c.what << ": a general not ticked never moves";
        EXPECT_EQ(screens.keypads.size(), c.keypads) << c.what;
        // Going back to the keypad or the reference must not show the list again. A false result
        // leaves it to the caller to start the new pass, so one call shows one list.
        ASSERT_EQ(screens.tickedShown.size(), 1u) << c.what;
        EXPECT_EQ(screens.tickedShown[0], std::vector<uint16_t>{3}) << c.what << ": the affected come ticked";
    }
}

TEST_F(StartYearBirthShiftTest, TheKeypadStartsAtTheReferenceWithinTheRangeAndTheQuestionNamesHim) {
    ScriptedShiftScreens screens;
    screens.lists = {std::vector<uint16_t>{2, 3}};
    screens.references = {2};
    // The number equals the reference's own birth year, a shift of 0. It is still put to the user
    // as a question and a yes still finishes the pass.
    screens.numbers = {150};
    screens.answers = {true};
    ASSERT_TRUE(ShiftBirthYearsOfAffected(screens, {2}));
    ASSERT_EQ(screens.keypads.size(), 1u);
    // Born 40 and 150, reference 150: down to 150 - 39, up to 150 + (9999 - 150).
    EXPECT_EQ(screens.keypads[0].minimum, 111u);
    EXPECT_EQ(screens.keypads[0].maximum, 9999u);
    EXPECT_EQ(screens.keypads[0].initial, 150u);
    ASSERT_EQ(screens.questions.size(), 1u);
    EXPECT_EQ(screens.questions[0], "ref G2\nm2359");
}

}  // namespace
