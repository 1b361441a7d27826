/*
 * Fills rows of the scenario list, either blank for a user file or from an image, and copies them
 * with their texts ended.
 */
#include "data/SScenarioListEntry.h"

#include "data/CScenarioImage.h"

#include <algorithm>
#include <cstring>

void SScenarioListEntry::ResetForFile() {
    *this = SScenarioListEntry{};
    setting = 2;
}

void SScenarioListEntry::SetFromImage(const CScenarioImage& image) {
    firstYear = GetImageStartYear(image);
    const std::string_view imageName = GetImageName(image);
    // Zeroed first, so that a name of up to 32 bytes is always followed by a zero and nothing of
    // an older name remains.
    std::memset(name, 0, sizeof(name));
    std::memcpy(name, imageName.data(), std::min(imageName.size(), sizeof(name) - 1));
    for (uint32_t i = 0; i < sizeof(countries); ++i)
        countries[i] = GetImageCountryOwnerColour(image, i);
    setting = GetImageToggleSetting(image);
}

void SScenarioListEntry::SetBuiltIn(const CScenarioImage& image, int32_t index) {
    SetFromImage(image);
    builtInIndex = index;
    std::memset(fileName, 0, sizeof(fileName));
}

void CopyScenarioListEntry(SScenarioListEntry& to, const SScenarioListEntry& from) {
    if (&to == &from)
        return;
    to = from;
    to.name[sizeof(to.name) - 1] = 0;
    to.fileName[sizeof(to.fileName) - 1] = 0;
}
