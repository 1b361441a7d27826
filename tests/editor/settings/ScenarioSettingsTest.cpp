// The settings screen's rules: which settings may be decided, how the rows read, which generals a new start
// year makes unborn or too old and what a yes does to them, and the title picture's choice that never drops
// the picture the scenario had.
#include "data/CEditWorkingData.h"
#include "data/GameTables.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioEditing.h"
#include "editor/faces/ChosenPicture.h"
#include "editor/settings/ScenarioSettings.h"
#include "editor/settings/TitlePicturePick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Checks the scenario settings' rules by calling them directly, with no screen open. Settings are
// loaded into a plain struct, validated, and written back by an explicit store, while start year
// conflicts are found first and applied in a second call. Both work on one global scenario that
// the tests share, so SetUp empties its record tables and sets the stored start year to 200 before
// each test. The name, story and title picture are not reset there, so a test that depends on one
// sets it first.
class ScenarioSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SGameRecordTables& tables = GetScenarioTables();
        // The wipe has to come before the loops below, or it would erase what they write. The cast
        // to void* tells the compiler that overwriting the records' raw bytes is intended.
        std::memset(static_cast<void*>(&tables), 0, sizeof(tables));
        for (auto& g : tables.generals)
            ClearGeneralRecord(g);
        for (auto& c : tables.countries)
            c.owner = 255;
        for (auto& i : tables.influences) {
            i.ruler = nullptr;
        }
        // FindStartYearConflicts compares its argument with this stored value, so the tests below
        // pass other years, such as 300 or 260, to get an answer.
        SetScenarioStartYearBase(200);
    }
    // Fills record n in the global table and returns a reference to it, not a copy. A test can
    // therefore set more fields through it or point an influence's ruler at it.
    static SGeneralData& General(uint16_t n, uint8_t status, uint16_t birth) {
        SGeneralData& g = GetScenarioTables().generals[n];
        std::snprintf(g.name, sizeof(g.name), "G%u", static_cast<unsigned>(n));
        std::strcpy(g.reading, "G");
        g.status = status;
        g.birthYear = birth;
        return g;
    }
};

// Code 13 is the result when nothing is refused. The stored start year is one less than the year
// shown: base 199 reads as 200, so end year 201 passes while 200 and 150 give code 12. An end year
// of 0 or NO_END_YEAR means there is none and skips that comparison. Base 9998 reads as 9999, the
// highest year accepted.
TEST_F(ScenarioSettingsTest, DecideIsRefusedForEachFaultWithItsHelpLine) {
    struct Case {
        const char* name;
        uint16_t startBase;
        uint16_t endYear;
        int32_t code;
        uint32_t help;
    } cases[] = {
        {"Alpha", 199, 0, 13, 1997},
        {"Alpha", 199, NO_END_YEAR, 13, 1997},
        {"Alpha", 199, 201, 13, 1997},
        {"", 199, 0, 10, 2534},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", 199, 0, 10, 2534},  // 33 bytes
        {"Alpha", 9999, 0, 11, 2535},                             // shown as 10000
        {"Alpha", 9998, 0, 13, 1997},
        {"Alpha", 199, 200, 12, 2536},                            // the end year equals the start year
        {"Alpha", 199, 150, 12, 2536},
    };
    for (const Case& c : cases) {
        SScenarioSettings s;
        s.name = c.name;
        s.startYearBase = c.startBase;
        s.endYear = c.endYear;
        const int32_t code = SettingsStatusCode(ValidateScenarioSettings(s));
        EXPECT_EQ(code, c.code) << c.name << " " << c.startBase << " " << c.endYear;
        EXPECT_EQ(SettingsHelpMessage(code), c.help) << c.name << " " << c.startBase << " " << c.endYear;
    }
    EXPECT_EQ(SettingsHelpMessage(0), 1998u);
    EXPECT_EQ(SettingsHelpMessage(8), 2001u);
    EXPECT_EQ(SettingsHelpMessage(9), 2003u);
}

// A typed start year is stored less one, so 1 becomes 0, while an end year is kept as typed except
// that 0 becomes NO_END_YEAR. The other-edit toggle swaps 1 and 2, brings an unset 0 to 1 and
// leaves the unknown value 3 alone. Message 0 stands for a value that has no text.
TEST_F(ScenarioSettingsTest, EntriesRowsAndToggles) {
    EXPECT_EQ(StartYearBaseFromEntry(1), 0);
    EXPECT_EQ(StartYearBaseFromEntry(9999), 9998);
    EXPECT_EQ(EndYearFromEntry(0), NO_END_YEAR);
    EXPECT_EQ(EndYearFromEntry(250), 250);
    EXPECT_FALSE(HasEndYear(NO_END_YEAR));
    EXPECT_FALSE(HasEndYear(0));
    EXPECT_TRUE(HasEndYear(9999));
    const int32_t toggles[][2] = {{0, 1}, {1, 2}, {2, 1}, {3, 3}};
    for (const auto& t : toggles)
        EXPECT_EQ(ToggleOtherEdit(t[0]), t[1]) << t[0];
    EXPECT_EQ(RewardItemMessage(0), 2020u);
    EXPECT_EQ(RewardItemMessage(5), 1772u);
    EXPECT_EQ(RewardItemMessage(6), 0u);
    EXPECT_EQ(OtherEditMessage(0), 0u);
    EXPECT_EQ(OtherEditMessage(2), 2026u);
}

TEST_F(ScenarioSettingsTest, TheStoryRowIsCutAtItsLimitsAndNeverInsideACharacter) {
    // One byte over 240 is dropped without a mark. From two bytes over, the text is cut to 238
    // bytes and the mark is added, so 242 bytes become 238 and "~".
    EXPECT_EQ(AbbreviateStory(std::string(241, 'a'), "~"), std::string(240, 'a'));
    EXPECT_EQ(AbbreviateStory(std::string(242, 'a'), "~"), std::string(238, 'a') + "~");
    EXPECT_EQ(AbbreviateStory("short", "~"), "short");
    // A two-byte character across byte 238 is left out whole.
    const std::string sjis = std::string(237, 'a') + "\x82\xA0" + std::string(10, 'b');
    EXPECT_EQ(AbbreviateStory(sjis, "~"), std::string(237, 'a') + "~");
    // The story limit is 1000 bytes. Here the two-byte character takes bytes 1000 and 1001, so
    // keeping its first half would leave a broken character, and the cut falls back to 999.
    const std::string longStory = std::string(999, 'a') + "\x82\xA0";
    EXPECT_EQ(CutStory(longStory), std::string(999, 'a'));
    EXPECT_EQ(CutStory(std::string(1200, 'x')).size(), 1000u);
}

TEST_F(ScenarioSettingsTest, SettingsGoBackToTheScenarioOnlyWhenStored) {
    SetScenarioName("Old");
    SScenarioSettings s = LoadScenarioSettings();
    EXPECT_EQ(s.name, "Old");
    s.name = "New";
    s.startYearBase = 300;
    s.endYear = 400;
    s.importantCountry = 7;
    s.rewardItem = 3;
    s.otherEdit = 2;
    s.story = "Once";
    // The struct is a copy: the edits above leave the scenario's name at "Old" until
    // StoreScenarioSettings runs. This is what lets a screen be cancelled without undoing
    // anything.
    EXPECT_STREQ(GetScenarioName(), "Old");
    StoreScenarioSettings(s);
    EXPECT_STREQ(GetScenarioName(), "New");
    EXPECT_EQ(GetScenarioStartYearBase(), 300);
    EXPECT_EQ(GetScenarioEndYear(), 400);
    EXPECT_EQ(GetScenarioImportantCountry(), 7);
    EXPECT_EQ(GetScenarioChoiceSetting(), 3);
    EXPECT_EQ(GetScenarioToggleSetting(), 2);
    EXPECT_STREQ(GetScenarioStory(), "Once");
}

// The rows sit on both sides of each limit: age 0 is unborn and age 1 is not, age 97 passes and
// age 98 is too old. Row i becomes general i, so the index found in a list leads back to its row.
TEST_F(ScenarioSettingsTest, TheStartYearCheckListsTheRightGenerals) {
    // New start-year value 300: age = 300 - birth.
    struct Case {
        uint8_t status;
        uint16_t birth;
        bool unborn;
        bool tooOld;
    } cases[] = {
        {GENERAL_STATUS_SERVING, 300, true, false},  // age 0
        {GENERAL_STATUS_FREE, 320, true, false},
        {GENERAL_STATUS_HIDDEN, 299, false, false},  // age 1
        {GENERAL_STATUS_PENDING, 310, false, false}, // status 4 is never unborn
        {GENERAL_STATUS_PENDING, 202, false, true},  // age 98
        {GENERAL_STATUS_SERVING, 203, false, false}, // age 97
        {GENERAL_STATUS_HIDDEN, 150, false, true},
        {GENERAL_STATUS_DEAD, 100, false, false},    // status 3 is never listed
        {GENERAL_STATUS_DEAD, 400, false, false},
    };
    uint16_t n = 0;
    for (const Case& c : cases)
        General(n++, c.status, c.birth);
    const SStartYearConflicts found = FindStartYearConflicts(300);
    for (uint16_t i = 0; i < n; ++i) {
        const bool unborn = std::find(found.unborn.begin(), found.unborn.end(), i) != found.unborn.end();
        const bool tooOld = std::find(found.tooOld.begin(), found.tooOld.end(), i) != found.tooOld.end();
        EXPECT_EQ(unborn, cases[i].unborn) << "general " << i;
        EXPECT_EQ(tooOld, cases[i].tooOld) << "general " << i;
    }
    EXPECT_TRUE(found.rulers.empty());
    // The same start year as stored asks nothing.
    EXPECT_TRUE(FindStartYearConflicts(200).Empty());
}

TEST_F(ScenarioSettingsTest, ATooOldRulerIsAskedAboutAndYesEndsHisInfluence) {
    SGameRecordTables& tables = GetScenarioTables();
    SGeneralData& ruler = General(5, GENERAL_STATUS_SERVING, 150);
    ruler.influence = 2;
    ruler.country = 4;
    tables.influences[2].ruler = &ruler;
    tables.countries[4].owner = 2;
    General(6, GENERAL_STATUS_FREE, 330);
    const SStartYearConflicts found = FindStartYearConflicts(260);  // the ruler is 110, general 6 unborn
    // A ruler who is too old appears in both lists: rulers adds the question about his influence,
    // and tooOld is what marks him for death.
    ASSERT_EQ(found.rulers, std::vector<uint16_t>{5});
    ASSERT_EQ(found.tooOld, std::vector<uint16_t>{5});
    ASSERT_EQ(found.unborn, std::vector<uint16_t>{6});
    const auto lines = StartYearQuestionLines(found);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].message, 2537u);
    EXPECT_EQ(lines[1].message, 2538u);
    EXPECT_EQ(lines[1].count, 1);
    EXPECT_EQ(lines[2].message, 2539u);
    EXPECT_EQ(lines[3].message, 2540u);
    EXPECT_EQ(lines[4].message, 2143u);

    // Applying turns the too old into dead and the unborn into pending, the status that is never
    // listed as unborn. It also clears the influence's pointer to the ruler, which would otherwise
    // still name a dead general.
    ApplyStartYearConflicts(found);
    EXPECT_EQ(tables.generals[5].status, GENERAL_STATUS_DEAD);
    EXPECT_EQ(tables.generals[6].status, GENERAL_STATUS_PENDING);
    EXPECT_EQ(tables.influences[2].ruler, nullptr);
    EXPECT_FALSE(IsInfluenceRuler(tables.generals[5]));
}

TEST_F(ScenarioSettingsTest, ShiftingBirthYearsMovesOnlyTheGivenGenerals) {
    General(1, GENERAL_STATUS_FREE, 190);
    General(2, GENERAL_STATUS_FREE, 195);
    ShiftBirthYears({1}, -20);
    EXPECT_EQ(GetScenarioTables().generals[1].birthYear, 170);
    EXPECT_EQ(GetScenarioTables().generals[2].birthYear, 195);
}

// Stands in for the picture decoder. A nonzero status returns early with an emptied picture;
// otherwise the size is reported, and pixels can be withheld to imitate a decode that yielded
// none. Every byte is 0x40, so a test can recognise the picture without knowing the order of rows
// or colours.
class FakeTitleSource : public ITitlePictureSource {
public:
    int32_t status = 0;
    int32_t width = 1280;
    int32_t height = 720;
    bool pixels = true;
    int32_t Load(const char*, SChosenPicture& out) override {
        out = SChosenPicture{};
        if (status != 0)
            return status;
        out.width = width;
        out.height = height;
        if (pixels)
            out.bgra.assign(static_cast<size_t>(width) * height * 4, 0x40);
        return 0;
    }
};

// A loader's status comes back unchanged as the code. Missing pixels are checked before the size,
// since 0 by 0 gives 5 and not the wrong-size code 1. The marker byte 0x11 shows that a failed try
// does not write into the old picture.
TEST_F(ScenarioSettingsTest, ATitlePictureThatIsNotTakenLeavesTheOldOneInPlace) {
    struct Case {
        int32_t status;
        int32_t width;
        int32_t height;
        bool pixels;
        int32_t code;
    } cases[] = {
        {4, 1280, 720, true, 4},
        {7, 1280, 720, true, 7},
        {0, 1920, 1080, true, 1},
        {0, 1280, 720, false, 5},  // decoded but no pixels came
        {0, 0, 0, false, 5},
    };
    for (const Case& c : cases) {
        SetScenarioHasTitleImage(1);
        GetScenarioTitleImage()[0] = 0x11;
        FakeTitleSource source;
        source.status = c.status;
        source.width = c.width;
        source.height = c.height;
        source.pixels = c.pixels;
        bool modified = false;
        EXPECT_EQ(TakeTitlePicture(source, "x.bmp", modified), c.code) << c.width << " " << c.status;
        EXPECT_EQ(GetScenarioHasTitleImage(), 1) << c.width << " " << c.status;
        EXPECT_EQ(GetScenarioTitleImage()[0], 0x11);
        EXPECT_TRUE(modified);  // there was a picture before the try
    }
    // With no picture beforehand, a refused one leaves the flag false, so the flag does not tell
    // whether the new picture was taken; the return value does.
    SetScenarioHasTitleImage(0);
    FakeTitleSource wrong;
    wrong.width = 1920;
    bool modified = false;
    EXPECT_EQ(TakeTitlePicture(wrong, "x.bmp", modified), 1);
    EXPECT_FALSE(modified);
    EXPECT_EQ(GetScenarioHasTitleImage(), 0);

    FakeTitleSource good;
    // Success is -1, because 0 and up are used for codes. The flag is still false from the refused
    // try, so this call must be what sets it. Checking the first and last bytes shows that the
    // copy reaches both ends of the image.
    EXPECT_EQ(TakeTitlePicture(good, "x.bmp", modified), -1);
    EXPECT_TRUE(modified);
    EXPECT_EQ(GetScenarioHasTitleImage(), 1);
    EXPECT_EQ(GetScenarioTitleImage()[0], 0x40);
    EXPECT_EQ(GetScenarioTitleImage()[TITLE_IMAGE_BYTES - 1], 0x40);
}

// Code 0 has no notice. The value -1 gives the same message as 5, so a caller has to recognise
// success before it asks for a notice.
TEST_F(ScenarioSettingsTest, TitlePictureNoticesFollowTheirCodes) {
    const std::pair<int32_t, uint32_t> table[] = {{0, 0},    {1, 2657}, {2, 2663}, {3, 2664}, {4, 2665},
                                                  {5, 2666}, {6, 3098}, {7, 3099}, {-1, 2666}};
    for (const auto& [code, message] : table)
        EXPECT_EQ(TitlePictureNoticeMessage(code), message) << code;
}

}  // namespace
