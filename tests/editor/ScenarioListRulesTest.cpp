/*
 * Checks the scenario editor's decision rules as plain function calls, with no screen or dialog.
 * Two small builders make built-in and user entries, which the filter, menu and removal tests pass
 * to the rules together with the current user's id. The other tests compare new file names, sort
 * direction, help lines, question text and the general menu's flags with fixed expected values.
 * Most are tables, so a changed rule shows up as the one row that no longer agrees.
 */
#include "editor/kit/EditorQuestions.h"
#include "editor/scenario/ScenarioListRules.h"
#include "editor/scenario/ScenarioMenuRules.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr uint64_t kMe = 1001;
constexpr uint64_t kOther = 2002;

SScenarioListEntry BuiltIn(int32_t index, int32_t setting) {
    SScenarioListEntry e;
    e.builtInIndex = index;
    e.setting = setting;  // the list fills a built-in entry's setting from its image
    return e;
}

// The author id matters only together with the setting: a file with setting 2 is editable by its
// own author alone, while one with setting 1 is editable by others too.
SScenarioListEntry UserFile(const char* name, int32_t setting, uint64_t author) {
    SScenarioListEntry e;
    std::strncpy(e.fileName, name, sizeof(e.fileName) - 1);
    e.setting = setting;
    e.userId = author;
    return e;
}

TEST(EditorScenarioFilter, TableOfEntriesAndFilters) {
    struct Case {
        const char* what;
        SScenarioListEntry entry;
        bool builtIn, user, editable;
    };
    // Each row is put through all three filters. The last one has neither a built-in index nor a
    // file name, so it must pass none of them, even though its author is the current user.
    const Case cases[] = {
        {"built-in with setting 1", BuiltIn(1, 1), true, false, false},
        {"built-in with setting 2", BuiltIn(1, 2), true, false, false},
        {"open file by another user", UserFile("ScnData_a.dat", 1, kOther), false, true, true},
        {"closed file by another user", UserFile("ScnData_b.dat", 2, kOther), false, true, false},
        {"closed file of mine", UserFile("ScnData_c.dat", 2, kMe), false, true, true},
        {"index -1 without a file name", UserFile("", 1, kMe), false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PassesScenarioFilter(c.entry, SCENARIO_FILTER_BUILT_IN, kMe), c.builtIn) << c.what;
        EXPECT_EQ(PassesScenarioFilter(c.entry, SCENARIO_FILTER_USER, kMe), c.user) << c.what;
        EXPECT_EQ(PassesScenarioFilter(c.entry, SCENARIO_FILTER_EDITABLE, kMe), c.editable) << c.what;
    }
}

TEST(EditorScenarioFilter, TopMenuOffersEditAndDeleteOnlyForListedUserScenarios) {
    std::vector<SScenarioListEntry> list{BuiltIn(1, 1)};
    EXPECT_FALSE(HasListedScenario(list, false, kMe));
    EXPECT_FALSE(HasListedScenario(list, true, kMe));  // built-in scenarios are never deleted
    list.push_back(UserFile("ScnData_b.dat", 2, kOther));
    // The flag selects the question: false asks for a scenario this user may edit, true for one
    // that can be deleted. Another user's closed file therefore answers only the second, and
    // adding a file of one's own answers the first.
    EXPECT_FALSE(HasListedScenario(list, false, kMe));
    EXPECT_TRUE(HasListedScenario(list, true, kMe));
    list.push_back(UserFile("ScnData_c.dat", 2, kMe));
    EXPECT_TRUE(HasListedScenario(list, false, kMe));
}

TEST(EditorScenarioFilter, RemovesOnlyTheNamedUserEntry) {
    std::vector<SScenarioListEntry> list{BuiltIn(1, 1), UserFile("ScnData_a.dat", 1, kMe), UserFile("ScnData_b.dat", 1, kMe)};
    // The built-in entry was given no file name, so an empty name must be refused and not matched
    // against it.
    EXPECT_FALSE(RemoveScenarioEntry(list, ""));
    EXPECT_TRUE(RemoveScenarioEntry(list, "ScnData_a.dat"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_STREQ(list[1].fileName, "ScnData_b.dat");
}

TEST(EditorScenarioFilter, NewNameAndSortDirection) {
    // Every part after the year is padded to two digits: month 3 and day 4 become 0304, and
    // 5:06:07 becomes 050607.
    EXPECT_EQ(NewScenarioFileName(2026, 3, 4, 5, 6, 7), "ScnData_20260304_050607.dat");
    CScenarioSortState a;
    CScenarioSortState b;
    bool descending = false;
    EXPECT_FALSE(a.Click(2, descending));
    EXPECT_TRUE(a.Click(2, descending));   // the same column again turns round
    EXPECT_FALSE(a.Click(0, descending));  // another column sorts ascending
    EXPECT_TRUE(a.Click(0, descending));
    EXPECT_FALSE(b.Click(0, descending));  // each list keeps its own last column
}

TEST(EditorSaveHelp, CheckCodeTable) {
    const int32_t want[][2] = {{0, 2650}, {1, 2230}, {2, 2572}, {3, 2573}, {4, 3105}, {5, 3106}, {6, 3107}};
    for (const auto& w : want)
        EXPECT_EQ(SaveHelpLine(w[0], false), w[1]) << w[0];
    EXPECT_EQ(SaveHelpLine(0, true), 2651);
}

TEST(EditorQuestions, JoinedLinesAreBoundedAndNeverCutInsideACharacter) {
    EXPECT_EQ(JoinQuestionLines({"a", "b"}), "a\nb");
    // 254 single bytes then a two-byte character: the character would end past the bound.
    const std::string text = JoinQuestionLines({std::string(254, 'x') + "\x82\xa0"});
    // A cut that counted bytes alone would keep the lead byte \x82 and give 255; the whole
    // character is dropped instead.
    EXPECT_EQ(text.size(), 254u);
}

}  // namespace

namespace {

TEST(EditorGeneralMenu, AllowFlagsFollowTheScenarioAndRegisteredGenerals) {
    struct SCase {
        int32_t scenario, registered;
        bool allowed[6];
    };
    // With no generals only the first and last buttons work. The fourth and fifth also need a
    // registered general, as the row {1, 0} shows, and the fifth goes off again at 999 generals
    // while 998 still allows it.
    const SCase cases[] = {
        {0, 0, {true, false, false, false, false, true}},
        {1, 0, {true, true, true, false, false, true}},
        {2, 1, {true, true, true, true, true, true}},
        {998, 5, {true, true, true, true, true, true}},
        {999, 5, {true, true, true, true, false, true}},
    };
    for (const SCase& c : cases) {
        const SGeneralMenuAllowed allowed = GeneralMenuAllowed(c.scenario, c.registered);
        for (int b = 0; b < 6; ++b)
            EXPECT_EQ(allowed.button[b], c.allowed[b]) << c.scenario << " generals, " << c.registered << " registered, button "
                                                       << b + 1;
    }
}

}  // namespace
