#pragma once
#include "editor/items/ItemRows.h"

#include <cstdint>
#include <string>
#include <vector>

// The item being edited on the information page: loaded from its row, checked for OK, compared with the
// row for the leave question and written into the scenario copy and the row.
class CItemInformation {
public:
    static constexpr size_t ITEM_NAME_MAX = 12;
    static constexpr size_t ITEM_READING_MAX = 18;
    static constexpr int32_t EFFECT_MAX = 100;

    // An empty slot starts as kind 0, effect 0, no picture and empty texts; a real item with its values.
    void Load(const SItemRow& row);

    bool IsOkEnabled() const;
    // The help line over OK: why it is refused, else 2302.
    uint32_t OkHelpMessage() const;
    bool IsModified(const SItemRow& row) const;
    // Writes the item into the scenario copy's record of the row's number and into the row; the texts are
    // cut to their fields and always terminated.
    void Store(SItemRow& row) const;

    // The effect number is edited for kinds 0, 1, 2 and 4; kinds 0 to 3 show the add mark.
    static bool HasEffectNumber(int32_t kind);
    static bool ShowsAddMark(int32_t kind);
    // The kind set by kind button 0..5 (the labels follow the kind texts): 0, 1, 2, 3, 5, 4.
    static int32_t KindOfButton(int32_t button);
    // A typed effect number: 0..100 kept, anything else (negative too) becomes 100.
    static int32_t ClampTypedEffect(const std::string& typed);

    // The effect row's text: the number for kinds with one, else the placeholder.
    std::string EffectText(const std::string& placeholder) const;

    std::string name;
    std::string reading;
    int32_t kind = 0;
    int32_t effect = 0;
    uint16_t picture = NO_PICTURE;
    // The name and reading the modification test compares; cleared on each activation of the page.
    std::string testName;
    std::string testReading;
};

// One entry of the item picture table and the pictures the picture page lists for a type filter (-1 all;
// type 1 also lists type 5).
struct SItemPictureEntry {
    uint16_t picture = 0;
    uint8_t type = 0;
};
std::vector<SItemPictureEntry> FilterItemPictures(const std::vector<SItemPictureEntry>& table, int32_t filter);
// The type filter's text: types 0..4 messages 2217..2221, all 2483.
uint32_t ItemPictureFilterMessage(int32_t filter);
