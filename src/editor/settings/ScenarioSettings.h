#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The scenario header values that the settings screen edits on its own copy and writes back on decide.
struct SScenarioSettings {
    uint16_t startYearBase = 0;        // the stored year: the year shown, less one when the month is the 12th
    uint8_t monthIndex = 11;           // the scenario's month (read, never written here)
    uint16_t endYear = 0;              // 1..9999, 0xFFFF (or a stored 0) for none
    std::string name;                  // Shift-JIS, at most 32 bytes
    std::string story;                 // Shift-JIS, at most 1,000 bytes
    uint8_t importantCountry = 255;    // 0..40, 255 none
    uint8_t rewardItem = 255;          // 0..4 as chosen (a stored 5 is shown too)
    int32_t otherEdit = 0;             // 1 anyone may edit, 2 only the author, 0 unset
};

inline constexpr uint16_t NO_END_YEAR = 0xFFFF;
inline constexpr size_t SCENARIO_STORY_MAX = 1000;

// Reads the settings from the editor's scenario copy, and writes them back (all but the title picture,
// which the screen changes in the copy at once).
SScenarioSettings LoadScenarioSettings();
void StoreScenarioSettings(const SScenarioSettings& settings);

enum ESettingsFault : int32_t {
    SETTINGS_VALID = 0,
    SETTINGS_BAD_NAME = 1,
    SETTINGS_START_TOO_LATE = 2,
    SETTINGS_END_NOT_AFTER_START = 3,
};
ESettingsFault ValidateScenarioSettings(const SScenarioSettings& settings);
// The dialog's status code of a fault: 13 valid, 10 bad name, 11 start too late, 12 end not after start.
int32_t SettingsStatusCode(ESettingsFault fault);
// The help line of a row 0..9 or of a status code 10..13 (the decide button's help).
uint32_t SettingsHelpMessage(int32_t rowOrCode);

// The stored start-year value of a keypad entry (1..9999), and the end year of one (0 removes it).
uint16_t StartYearBaseFromEntry(int32_t entered, uint8_t monthIndex = 11);
// The start year as the game and the scenario lists show it.
int32_t ShownSettingsStartYear(const SScenarioSettings& settings);
uint16_t EndYearFromEntry(int32_t entered);
bool HasEndYear(uint16_t endYear);
// 0 or 2 become 1, 1 becomes 2; anything else stays.
int32_t ToggleOtherEdit(int32_t value);
// The story's row: up to 241 bytes its first 240, else its first 238 and the mark. The cut never splits a
// two-byte character.
std::string AbbreviateStory(const std::string& story, const std::string& mark);
// A story as entered, cut to 1,000 bytes on a character boundary.
std::string CutStory(const std::string& text);
// The message line of the reward item row's value 0..5, 0 for others (an empty row).
uint32_t RewardItemMessage(int32_t value);
// The message line of the other-edit row's value, 0 for an empty row.
uint32_t OtherEditMessage(int32_t value);

// Generals that a new start year makes unborn or too old, by scenario general number, and those of them
// who rule an influence.
struct SStartYearConflicts {
    std::vector<uint16_t> unborn;
    std::vector<uint16_t> tooOld;
    std::vector<uint16_t> rulers;
    bool Empty() const { return unborn.empty() && tooOld.empty() && rulers.empty(); }
};
inline constexpr int32_t TOO_OLD_AGE = 98;
// Reads the scenario copy's generals against the new start-year value. Statuses 0..2 can be unborn (birth
// year not below the new value); statuses 0, 1, 2 and 4 can be too old (at least 98 years).
SStartYearConflicts FindStartYearConflicts(uint16_t newStartYearBase);
// The question's lines: the heading, then one line per non-empty list, then the closing line; each entry is
// {message, count} with count -1 for a line without a number.
struct SStartYearQuestionLine {
    uint32_t message;
    int32_t count;
};
std::vector<SStartYearQuestionLine> StartYearQuestionLines(const SStartYearConflicts& conflicts);
// The answer yes: the rulers' influences are deleted (a ruler without one is skipped, the others still
// go), the unborn become status 4 and the too old status 3, each leaving his posts; the working copy is
// rebuilt from the scenario copy first and written back after.
void ApplyStartYearConflicts(const SStartYearConflicts& conflicts);
// Shifts the given generals' birth years by delta in the scenario copy.
void ShiftBirthYears(const std::vector<uint16_t>& generals, int32_t delta);

// The notice of a title picture that could not be used (0: none, the picker opens again at once); the
// size notice takes the two numbers of the needed size.
uint32_t TitlePictureNoticeMessage(int32_t code);
