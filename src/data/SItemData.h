#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr uint8_t ITEM_COUNT = 100;
inline constexpr uint8_t ITEM_TYPE_EMPTY = 255;
inline constexpr uint8_t ITEM_KIND_LAST = 5;  // kinds 0..5
inline constexpr uint16_t NO_PICTURE = 0xFFFF;

// One item. The game-state image stores this record byte for byte (38 bytes, little-endian).
struct SItemData {
    uint8_t itemType;   // 0..5, 255 for an emptied record
    uint8_t effect;     // amount of the bonus
    uint16_t picture;   // picture number in the item-picture pack, 0xFFFF none
    uint8_t inGame;     // 1: takes part in the game and can be found
    char name[13];      // Shift-JIS, zero-terminated
    char reading[19];   // zero-terminated
    uint8_t reserved;
};
static_assert(sizeof(SItemData) == 38);
static_assert(offsetof(SItemData, picture) == 2);
static_assert(offsetof(SItemData, inGame) == 4);
static_assert(offsetof(SItemData, name) == 5);
static_assert(offsetof(SItemData, reading) == 18);
static_assert(offsetof(SItemData, reserved) == 37);

// An item is empty when it has neither name nor reading, or is marked empty by its kind or picture.
inline bool IsItemEmpty(const SItemData& item) {
    return (item.name[0] == '\0' && item.reading[0] == '\0') || item.itemType == ITEM_TYPE_EMPTY ||
           item.picture == NO_PICTURE;
}

inline void EmptyItem(SItemData& item) {
    item = SItemData{};
    item.itemType = ITEM_TYPE_EMPTY;
    item.picture = NO_PICTURE;
}
