/*
 * Builds, sorts and applies the rows that the item lists show. Rows are copies of the scenario's
 * records, so a change has to be written to the scenario tables to count. DeleteItemRows updates
 * both sides, while ApplyItemsInGame writes the tables alone and leaves the rows' flags as they
 * were until they are loaded again. The selection is a separate vector matched to the rows by
 * index.
 */
#include "editor/items/ItemRows.h"

#include "app/util/ListSortCompare.h"
#include "data/CopyCut.h"
#include "data/GameTables.h"

bool IsRealItem(const SItemData& item) { return !IsItemEmpty(item); }

SItemRow MakeItemRow(uint16_t number, const SItemData& item, const std::string& placeholder) {
    SItemRow row;
    row.number = number;
    if (IsRealItem(item)) {
        row.item = item;
        return row;
    }
    // The slot is emptied before the placeholder goes in. Its kind and picture stay those of an
    // empty slot, so IsRealItem still refuses the row although it now has a name.
    EmptyItem(row.item);
    CopyCut(row.item.name, sizeof(row.item.name), placeholder.c_str());
    CopyCut(row.item.reading, sizeof(row.item.reading), placeholder.c_str());
    return row;
}

std::vector<SItemRow> LoadItemRows(const std::string& placeholder) {
    std::vector<SItemRow> rows;
    rows.reserve(ITEM_COUNT);
    const SGameRecordTables& tables = GetScenarioTables();
    for (uint16_t i = 0; i < ITEM_COUNT; ++i)
        rows.push_back(MakeItemRow(i, tables.items[i], placeholder));
    return rows;
}

uint32_t CountRealItems(const std::vector<SItemRow>& rows) {
    uint32_t count = 0;
    for (const SItemRow& row : rows)
        count += IsRealItem(row.item) ? 1 : 0;
    return count;
}

bool ScenarioHasRealItems() {
    for (const SItemData& item : GetScenarioTables().items) {
        if (IsRealItem(item))
            return true;
    }
    return false;
}

uint32_t ItemKindMessage(int32_t kind) {
    static constexpr uint32_t kLines[6] = {1893, 1894, 1895, 1896, 1898, 1897};
    return kind >= 0 && kind <= ITEM_KIND_LAST ? kLines[kind] : ITEM_PLACEHOLDER_MESSAGE;
}

int CompareItemRows(const SItemRow& a, bool aSelected, const SItemRow& b, bool bSelected, int32_t kind,
                    bool reversed) {
    switch (kind) {
    case -1: return CompareNumbersForSort(a.number, b.number, false, false);
    case ITEM_COLUMN_NUMBER: return CompareNumbersForSort(a.number, b.number, true, reversed);
    case ITEM_COLUMN_IN_GAME: return CompareNumbersForSort(a.item.inGame, b.item.inGame, true, reversed);
    case ITEM_COLUMN_NAME:
    case ITEM_COLUMN_READING: {
        const bool aEmpty = a.item.picture == NO_PICTURE;
        const bool bEmpty = b.item.picture == NO_PICTURE;
        // Emptiness is settled before any text is compared, since an empty row's placeholder would
        // otherwise sort among the real names. Two empty rows are equal.
        if (aEmpty || bEmpty) {
            if (aEmpty == bEmpty)
                return 0;
            const int sign = aEmpty ? 1 : -1;
            return reversed ? -sign : sign;
        }
        return kind == ITEM_COLUMN_NAME ? CompareTextForSort(a.item.name, b.item.name, reversed)
                                        : CompareTextForSort(a.item.reading, b.item.reading, reversed);
    }
    case ITEM_COLUMN_ADD:
    // The add column sorts by kind, too.
    case ITEM_COLUMN_KIND: return CompareNumbersForSort(a.item.itemType, b.item.itemType, false, reversed);
    case ITEM_COLUMN_EFFECT: return CompareNumbersForSort(a.item.effect, b.item.effect, true, reversed);
    // A ticked row counts as 0 and an unticked one as 1, which makes ticked the smaller key.
    case ITEM_COLUMN_CHECK: return CompareNumbersForSort(aSelected ? 0 : 1, bSelected ? 0 : 1, false, reversed);
    default: return 0;
    }
}

// Three clicks on one column give false, true, false, and a click on another column starts at
// false. As the flag is shared, a click in one list also changes what the next click on the same
// column of another list gives.
bool CItemListSort::Click(int32_t column) {
    s_reversed = column == m_lastColumn && !s_reversed;
    m_lastColumn = column;
    return s_reversed;
}

void DeleteItemRows(std::vector<SItemRow>& rows, const std::vector<bool>& selected, const std::string& placeholder) {
    SGameRecordTables& tables = GetScenarioTables();
    for (size_t i = 0; i < rows.size() && i < selected.size(); ++i) {
        if (!selected[i] || !IsRealItem(rows[i].item) || rows[i].number >= ITEM_COUNT)
            continue;
        // The record is emptied first because the row is then rebuilt from it.
        EmptyItem(tables.items[rows[i].number]);
        rows[i] = MakeItemRow(rows[i].number, tables.items[rows[i].number], placeholder);
    }
}

void ApplyItemsInGame(const std::vector<SItemRow>& rows, const std::vector<bool>& selected) {
    SGameRecordTables& tables = GetScenarioTables();
    // Clearing everything first is what takes unticked items out of the game; the loop below only
    // sets flags.
    for (SItemData& item : tables.items)
        item.inGame = 0;
    for (size_t i = 0; i < rows.size() && i < selected.size(); ++i) {
        if (selected[i] && rows[i].number < ITEM_COUNT && IsRealItem(rows[i].item))
            tables.items[rows[i].number].inGame = 1;
    }
}
