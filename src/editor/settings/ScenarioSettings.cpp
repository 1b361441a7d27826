/*
 * Moves the scenario's header settings between the scenario copy and an edit struct, checks them
 * and prepares their rows and messages. It also works out what a new start year does to the
 * generals: FindStartYearConflicts only reads and collects numbers, StartYearQuestionLines words
 * the result, and then either ApplyStartYearConflicts or ShiftBirthYears changes the scenario
 * copy. The conflict lists hold general numbers, not pointers, so they can still be looked up
 * after the working data is rebuilt.
 */
#include "editor/settings/ScenarioSettings.h"

#include "data/CEditWorkingData.h"
#include "data/GameTables.h"
#include "data/NameRules.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioEditing.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes 0xA1 to 0xDF fall between the two ranges because Shift-JIS uses them for one-byte
// katakana.
bool IsSettingsLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The longest prefix of at most limit bytes that ends on a character boundary.
size_t SettingsCharacterCut(const std::string& text, size_t limit) {
    size_t at = 0;
    while (at < text.size()) {
        // A lead byte that ends the text counts as one byte, so the cut cannot pass the end. With
        // two two-byte characters and a limit of 3, the position goes from 0 to 2 and stops there,
        // because 2 + 2 exceeds 3.
        const size_t step = IsSettingsLeadByte(static_cast<uint8_t>(text[at])) && at + 1 < text.size() ? 2 : 1;
        if (at + step > limit)
            break;
        at += step;
    }
    return at;
}

}  // namespace

SScenarioSettings LoadScenarioSettings() {
    SScenarioSettings s;
    s.startYearBase = GetScenarioStartYearBase();
    s.monthIndex = GetScenarioCopy().header.monthIndex;
    s.endYear = GetScenarioEndYear();
    s.name = GetScenarioName();
    s.story = GetScenarioStory();
    s.importantCountry = GetScenarioImportantCountry();
    s.rewardItem = GetScenarioChoiceSetting();
    s.otherEdit = GetScenarioToggleSetting();
    return s;
}

void StoreScenarioSettings(const SScenarioSettings& s) {
    SetScenarioStartYearBase(s.startYearBase);
    SetScenarioEndYear(s.endYear);
    SetScenarioName(s.name.c_str());
    SetScenarioStory(s.story.c_str());
    SetScenarioImportantCountry(s.importantCountry);
    SetScenarioChoiceSetting(s.rewardItem);
    SetScenarioToggleSetting(static_cast<uint8_t>(s.otherEdit));
}

// The first fault found is returned, so a bad name hides a bad year.
ESettingsFault ValidateScenarioSettings(const SScenarioSettings& s) {
    if (!IsValidLongName(s.name))
        return SETTINGS_BAD_NAME;
    const int32_t start = ShownSettingsStartYear(s);
    // A stored 9999 with the 12th month is shown as 10000 and is refused here.
    if (start > 9999)
        return SETTINGS_START_TOO_LATE;
    // A stored 0 is exempted by name, while NO_END_YEAR (65535) passes because it is above any
    // start year still allowed here. An end year equal to the start is refused.
    if (s.endYear != 0 && s.endYear <= start)
        return SETTINGS_END_NOT_AFTER_START;
    return SETTINGS_VALID;
}

int32_t SettingsStatusCode(ESettingsFault fault) {
    switch (fault) {
    case SETTINGS_BAD_NAME: return 10;
    case SETTINGS_START_TOO_LATE: return 11;
    case SETTINGS_END_NOT_AFTER_START: return 12;
    default: return 13;
    }
}

uint32_t SettingsHelpMessage(int32_t rowOrCode) {
    // Rows 8 and 9 reuse the help of rows 3 and 5.
    static constexpr uint32_t kRows[10] = {1998, 1999, 2000, 2001, 2002, 2003, 2004, 2005, 2001, 2003};
    if (rowOrCode >= 0 && rowOrCode < 10)
        return kRows[rowOrCode];
    switch (rowOrCode) {
    case 10: return 2534;
    case 11: return 2535;
    case 12: return 2536;
    // The valid status 13 lands here, as does any unknown value.
    default: return 1997;
    }
}

// One meaning of the stored year everywhere: the game starts in it, and in the next one when the scenario
// starts in the 12th month (ShownStartYear); the editor shows and takes the year the game will show.
uint16_t StartYearBaseFromEntry(int32_t entered, uint8_t monthIndex) {
    // The clamp comes before the subtraction, so an entry of 0 in the 12th month becomes 1 and
    // then 0 instead of wrapping to 65535. An entry of 1500 is stored as 1499 when monthIndex is
    // 11, otherwise as 1500.
    return static_cast<uint16_t>(std::clamp(entered, 1, 9999) - (monthIndex == 11 ? 1 : 0));
}

int32_t ShownSettingsStartYear(const SScenarioSettings& settings) {
    return ShownStartYear(settings.startYearBase, settings.monthIndex);
}

uint16_t EndYearFromEntry(int32_t entered) {
    if (entered <= 0)
        return NO_END_YEAR;
    // The limit of 9999 also keeps a large entry from being stored as the NO_END_YEAR mark.
    return static_cast<uint16_t>(std::min(entered, 9999));
}

bool HasEndYear(uint16_t endYear) { return endYear >= 1 && endYear <= 9999; }

int32_t ToggleOtherEdit(int32_t value) {
    if (value == 0 || value == 2)
        return 1;
    if (value == 1)
        return 2;
    return value;
}

std::string AbbreviateStory(const std::string& story, const std::string& mark) {
    if (story.size() <= 241)
        return story.substr(0, SettingsCharacterCut(story, 240));
    // If a two-byte character starts at offset 237 it would end at 239, so the cut drops to 237
    // before the mark is added.
    return story.substr(0, SettingsCharacterCut(story, 238)) + mark;
}

std::string CutStory(const std::string& text) { return text.substr(0, SettingsCharacterCut(text, SCENARIO_STORY_MAX)); }

uint32_t RewardItemMessage(int32_t value) {
    static constexpr uint32_t kLines[6] = {2020, 2021, 2022, 2023, 2024, 1772};
    return value >= 0 && value < 6 ? kLines[value] : 0;
}

uint32_t OtherEditMessage(int32_t value) { return value == 1 ? 2025 : value == 2 ? 2026 : 0; }

SStartYearConflicts FindStartYearConflicts(uint16_t newBase) {
    SStartYearConflicts out;
    // An unchanged year raises no conflicts, even for generals who are already out of range.
    if (newBase == GetScenarioStartYearBase())
        return out;
    for (uint32_t i = 0; i < GENERAL_COUNT; ++i) {
        const SGeneralData* g = GetScenarioGeneralPtr(i);
        if (g == nullptr || g->status == GENERAL_STATUS_DEAD || g->status > GENERAL_STATUS_PENDING)
            continue;
        // Signed arithmetic lets a later birth give a negative age. For a new value of 1500, a
        // birth in 1500 gives 0 (unborn), 1403 gives 97 (kept) and 1402 gives 98 (too old).
        const int32_t age = static_cast<int32_t>(newBase) - g->birthYear;
        bool listed = false;
        // Pending generals are left out of this test, since pending is the status that
        // ApplyStartYearConflicts gives the unborn.
        if (g->status <= GENERAL_STATUS_HIDDEN && age <= 0) {
            out.unborn.push_back(static_cast<uint16_t>(i));
            listed = true;
        }
        if (age >= TOO_OLD_AGE) {
            out.tooOld.push_back(static_cast<uint16_t>(i));
            listed = true;
        }
        // Rulers are thus a subset of the other two lists, and a ruler's number appears twice in
        // the result.
        if (listed && IsInfluenceRuler(*g))
            out.rulers.push_back(static_cast<uint16_t>(i));
    }
    return out;
}

std::vector<SStartYearQuestionLine> StartYearQuestionLines(const SStartYearConflicts& c) {
    // Two unborn generals and no other conflict give {2537, -1}, {2538, 2}, {2143, -1}.
    std::vector<SStartYearQuestionLine> lines{{2537, -1}};
    if (!c.unborn.empty())
        lines.push_back({2538, static_cast<int32_t>(c.unborn.size())});
    if (!c.tooOld.empty())
        lines.push_back({2539, static_cast<int32_t>(c.tooOld.size())});
    if (!c.rulers.empty())
        lines.push_back({2540, static_cast<int32_t>(c.rulers.size())});
    lines.push_back({2143, -1});
    return lines;
}

void ApplyStartYearConflicts(const SStartYearConflicts& c) {
    CEditWorkingData& work = GetEditWorkingData();
    work.FromScenarioTables();
    // Every listed ruler's influence goes; a ruler who rules none is passed over, so that no later ruler
    // keeps ruling once he is unborn or dead.
    for (uint16_t number : c.rulers) {
        if (SWorkingInfluence* influence = work.FindInfluenceOfRuler(number))
            DeleteInfluence(*influence);
    }
    // A ruler is also in one of the other two lists, so once his influence is gone he is still
    // detached and given his new status here. Numbers that FindGeneral does not resolve are passed
    // over.
    auto settle = [&](uint16_t number, uint8_t status) {
        SWorkingGeneral* g = work.FindGeneral(number);
        if (g == nullptr)
            return;
        DetachWorkingGeneral(*g);
        g->status = status;
    };
    for (uint16_t number : c.unborn)
        settle(number, GENERAL_STATUS_PENDING);
    for (uint16_t number : c.tooOld)
        settle(number, GENERAL_STATUS_DEAD);
    work.ToScenarioTables();
}

void ShiftBirthYears(const std::vector<uint16_t>& generals, int32_t delta) {
    for (uint16_t number : generals) {
        SGeneralData record{};
        if (!GetScenarioGeneral(number, record))
            continue;
        // The sum is clamped as a signed value before it is narrowed: birth year 5 with delta -10
        // gives -5 and is stored as 1, not as a huge year. Clamped generals lose their distance to
        // the others, so callers should choose a delta that fits them all.
        record.birthYear = static_cast<uint16_t>(std::clamp<int32_t>(record.birthYear + delta, 1, 9999));
        SetScenarioGeneral(number, record);
    }
}

// Code 5, which TakeTitlePicture returns for a picture without pixels, has no case of its own and
// gets the general notice 2666.
uint32_t TitlePictureNoticeMessage(int32_t code) {
    switch (code) {
    case 0: return 0;
    case 1: return 2657;
    case 2: return 2663;
    case 3: return 2664;
    case 4: return 2665;
    case 6: return 3098;
    case 7: return 3099;
    default: return 2666;
    }
}
