/*
 * Holds the working copy of one item while it is edited. Load fills it from a list row, the checks
 * decide whether OK is allowed and which help line fits, and Store writes it to the scenario copy
 * and the row. The static helpers and the free functions hold the rules for kinds, effect numbers
 * and picture filters that the pages share.
 */
#include "editor/items/CItemInformation.h"

#include "data/CopyCut.h"
#include "data/GameTables.h"
#include "data/NameRules.h"

#include <charconv>

void CItemInformation::Load(const SItemRow& row) {
    testName.clear();
    testReading.clear();
    const SItemData& item = row.item;
    // One of the three signs is enough. An empty slot's row carries placeholder texts, and
    // clearing the fields here keeps those out of the edited name.
    const bool empty = (item.name[0] == '\0' && item.reading[0] == '\0') || item.itemType == ITEM_TYPE_EMPTY ||
                       item.picture == NO_PICTURE;
    if (empty) {
        picture = NO_PICTURE;
        kind = 0;
        effect = 0;
        name.clear();
        reading.clear();
        return;
    }
    picture = item.picture;
    kind = item.itemType;
    effect = item.effect;
    // strnlen stops at the field's size, so a text that fills its field without a terminator is
    // not read past the end.
    name.assign(item.name, strnlen(item.name, sizeof(item.name)));
    reading.assign(item.reading, strnlen(item.reading, sizeof(item.reading)));
    testName = name;
    testReading = reading;
}

bool CItemInformation::IsOkEnabled() const {
    return !name.empty() && name.size() <= ITEM_NAME_MAX && !reading.empty() && reading.size() <= ITEM_READING_MAX &&
           IsValidName(name) && IsValidName(reading) && IsSingleByteNameText(reading) && picture != NO_PICTURE;
}

// The first failing test decides the line: with both the name and the picture missing it is 2304,
// not 2306.
uint32_t CItemInformation::OkHelpMessage() const {
    if (name.empty() || name.size() > ITEM_NAME_MAX || reading.empty() || reading.size() > ITEM_READING_MAX)
        return 2304;
    if (!IsSingleByteNameText(reading))
        return 2260;
    if (picture == NO_PICTURE)
        return 2306;
    return 2302;
}

bool CItemInformation::IsModified(const SItemRow& row) const {
    const SItemData& item = row.item;
    return picture != item.picture || effect != item.effect || kind != item.itemType ||
           testReading != std::string(item.reading, strnlen(item.reading, sizeof(item.reading))) ||
           testName != std::string(item.name, strnlen(item.name, sizeof(item.name)));
}

void CItemInformation::Store(SItemRow& row) const {
    // Starting from the row's record keeps the fields that are not edited here.
    SItemData stored = row.item;
    stored.picture = picture;
    stored.itemType = static_cast<uint8_t>(kind);
    stored.effect = static_cast<uint8_t>(effect);
    CopyCut(stored.name, sizeof(stored.name), name.c_str());
    CopyCut(stored.reading, sizeof(stored.reading), reading.c_str());
    if (row.number < ITEM_COUNT) {
        SItemData& target = GetScenarioTables().items[row.number];
        // The in-game flag is taken from the scenario copy, because it is set by the in-game list
        // and an edit must not change it.
        stored.inGame = target.inGame;
        target = stored;
    }
    row.item = stored;
}

bool CItemInformation::HasEffectNumber(int32_t k) { return k == 0 || k == 1 || k == 2 || k == 4; }
bool CItemInformation::ShowsAddMark(int32_t k) { return k >= 0 && k <= 3; }

int32_t CItemInformation::KindOfButton(int32_t button) {
    // The last two are crossed: button 4 sets kind 5 and button 5 sets kind 4, matching the order
    // of the lines in ItemKindMessage.
    static constexpr int32_t kKinds[6] = {0, 1, 2, 3, 5, 4};
    return button >= 0 && button < 6 ? kKinds[button] : 0;
}

// Leading spaces are skipped and parsing stops at the first character that is no digit: " 42"
// gives 42, "12x" gives 12, "250" and "-5" give 100, and a text without a number gives 0.
int32_t CItemInformation::ClampTypedEffect(const std::string& typed) {
    long long value = 0;
    const char* begin = typed.c_str();
    const char* end = begin + typed.size();
    while (begin < end && *begin == ' ')
        ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr == begin)
        value = 0;
    return value >= 0 && value <= EFFECT_MAX ? static_cast<int32_t>(value) : EFFECT_MAX;
}

std::string CItemInformation::EffectText(const std::string& placeholder) const {
    return HasEffectNumber(kind) ? std::to_string(effect) : placeholder;
}

std::vector<SItemPictureEntry> FilterItemPictures(const std::vector<SItemPictureEntry>& table, int32_t filter) {
    std::vector<SItemPictureEntry> out;
    for (const SItemPictureEntry& e : table) {
        // Type 5 has no button in the pull-down, so its pictures are reached through type 1 or
        // through all types.
        if (filter == -1 || e.type == filter || (filter == 1 && e.type == 5))
            out.push_back(e);
    }
    return out;
}

uint32_t ItemPictureFilterMessage(int32_t filter) {
    return filter >= 0 && filter <= 4 ? 2217 + static_cast<uint32_t>(filter) : 2483;
}
