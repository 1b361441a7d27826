#pragma once
#include "data/SItemData.h"

#include <cstdint>
#include <string>
#include <vector>

// One row of the item lists: the item's number and a copy of its record. An empty slot's row reads as
// kind 255, no picture, not in the game, with the placeholder text as name and reading.
struct SItemRow {
    uint16_t number = 0;
    SItemData item{};
};

inline constexpr uint32_t ITEM_PLACEHOLDER_MESSAGE = 1763;

// The 100 rows of the scenario copy's items in item order.
std::vector<SItemRow> LoadItemRows(const std::string& placeholder);
SItemRow MakeItemRow(uint16_t number, const SItemData& item, const std::string& placeholder);
// A real item has a name or a reading, a kind other than 255 and a picture.
bool IsRealItem(const SItemData& item);
uint32_t CountRealItems(const std::vector<SItemRow>& rows);
// Whether any item of the scenario copy is real (the item menu restricts itself without one).
bool ScenarioHasRealItems();

// Column kinds of the item lists, in the order the pages show them; 999 is the check-all header.
enum EItemColumn : int32_t {
    ITEM_COLUMN_NUMBER = 1,
    ITEM_COLUMN_IN_GAME = 2,
    ITEM_COLUMN_NAME = 4,
    ITEM_COLUMN_READING = 8,
    ITEM_COLUMN_ADD = 16,
    ITEM_COLUMN_EFFECT = 32,
    ITEM_COLUMN_KIND = 64,
    ITEM_COLUMN_CHECK = 999,
};
// The message line of a kind's name (0..5), 1763 for others.
uint32_t ItemKindMessage(int32_t kind);
// The sort of two rows by a column kind (key -1: item numbers ascending): -1 first before second, 0 equal,
// 1 after. Empty slots go after real items in the text columns (before them when reversed).
int CompareItemRows(const SItemRow& first, bool firstSelected, const SItemRow& second, bool secondSelected,
                    int32_t kind, bool reversed);

// The sort state of the item lists: one reversed flag shared by all of them, and each list's last column.
class CItemListSort {
public:
    // reversed := (column is the last sorted one) and not reversed; the column becomes the last sorted.
    bool Click(int32_t column);
    bool Reversed() const { return s_reversed; }
    static void ResetShared() { s_reversed = false; }

private:
    static inline bool s_reversed = false;
    int32_t m_lastColumn = -1;
};

// Empties the scenario's items of the selected rows (kind 255, no picture, not in the game, no texts) and
// their rows (placeholder texts); rows whose item is not real are left alone.
void DeleteItemRows(std::vector<SItemRow>& rows, const std::vector<bool>& selected, const std::string& placeholder);
// Every item leaves the game; then the selected rows' real items enter it.
void ApplyItemsInGame(const std::vector<SItemRow>& rows, const std::vector<bool>& selected);
