/*
 * Holds the editor's single scenario copy and gives access to its values. The record tables live
 * apart, in GetScenarioTables(), so packing and unpacking join those tables with the header and
 * start state kept here. The setters store numbers without a range check.
 */
#include "data/ScenarioCopy.h"
#include "data/CopyCut.h"

#include "data/GameTables.h"
#include "data/ListRebuild.h"

#include <algorithm>
#include <cstring>

namespace {

SScenarioCopy g_scenarioCopy;


}  // namespace

SScenarioCopy& GetScenarioCopy() { return g_scenarioCopy; }

uint8_t PackScenarioCopy(CScenarioImage& image) {
    // The title picture and the file name are not passed on, so they do not become part of the
    // image here.
    return image.Pack(GetScenarioTables(), g_scenarioCopy.header, g_scenarioCopy.startState);
}

EImageFault UnpackIntoScenarioCopy(const CScenarioImage& image) {
    // Checked before anything is written, which is what leaves the copy whole when an image is
    // refused.
    if (const EImageFault fault = CheckScenarioImage(image); fault != EImageFault::None)
        return fault;
    image.Unpack(GetScenarioTables(), g_scenarioCopy.header, g_scenarioCopy.startState);
    // The lists are derived from the records, so this must follow the unpacking.
    RebuildRecordLists(GetScenarioTables());
    return EImageFault::None;
}

uint16_t GetScenarioStartYear() {
    // With a base of 189, month index 0 gives 189 and month index 11 gives 190.
    return ShownStartYear(g_scenarioCopy.header.startYearBase, g_scenarioCopy.header.monthIndex);
}
uint16_t GetScenarioStartYearBase() { return g_scenarioCopy.header.startYearBase; }
void SetScenarioStartYearBase(uint16_t year) { g_scenarioCopy.header.startYearBase = year; }
uint16_t GetScenarioEndYear() { return g_scenarioCopy.header.endYear; }
void SetScenarioEndYear(uint16_t year) { g_scenarioCopy.header.endYear = year; }
uint8_t GetScenarioImportantCountry() { return g_scenarioCopy.header.importantCountry; }
void SetScenarioImportantCountry(uint8_t country) { g_scenarioCopy.header.importantCountry = country; }
uint8_t GetScenarioChoiceSetting() { return g_scenarioCopy.header.itemRule; }
void SetScenarioChoiceSetting(uint8_t rule) { g_scenarioCopy.header.itemRule = rule; }
uint8_t GetScenarioToggleSetting() { return g_scenarioCopy.header.toggleSetting; }
void SetScenarioToggleSetting(uint8_t setting) { g_scenarioCopy.header.toggleSetting = setting; }
// This pointer leads into the copy itself: writing through it changes the scenario without the cut
// that SetScenarioName makes.
char* GetScenarioName() { return g_scenarioCopy.header.name; }
void SetScenarioName(const char* text) { CopyCut(g_scenarioCopy.header.name, sizeof(g_scenarioCopy.header.name), text); }
char* GetScenarioStory() { return g_scenarioCopy.header.story; }
void SetScenarioStory(const char* text) {
    CopyCut(g_scenarioCopy.header.story, sizeof(g_scenarioCopy.header.story), text);
}
uint8_t* GetScenarioTitleImage() { return g_scenarioCopy.titleImage; }
uint8_t GetScenarioHasTitleImage() { return g_scenarioCopy.hasTitleImage; }
void SetScenarioHasTitleImage(uint8_t has) { g_scenarioCopy.hasTitleImage = has; }
char* GetEditedScenarioFileName() { return g_scenarioCopy.fileName; }
void SetEditedScenarioFileName(const char* text) {
    CopyCut(g_scenarioCopy.fileName, sizeof(g_scenarioCopy.fileName), text);
}

// For a = 200, b = 190 this gives 9989; with the two exchanged, 10009 is cut to 9999.
int ClampYearHigh(int a, int b) { return std::clamp(b + 9999 - a, 1, 9999); }
// For a = 190, b = 200 this gives 11; with the two exchanged, -9 is raised to 1.
int ClampYearLow(int a, int b) { return std::clamp(b + 1 - a, 1, 9999); }
