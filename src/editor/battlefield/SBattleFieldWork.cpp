/*
 * Holds a battlefield being edited as two flat grids, terrain chips and zone marks, stored row by
 * row, along with the castle's position. LoadLayers and SetChip keep that position, and the
 * searches start from it. A mark is the country's number plus one, so 0 means no zone.
 */
#include "editor/battlefield/SBattleFieldWork.h"

#include "battle/HexGeometry.h"

#include <cstring>

void SBattleFieldWork::Clear() {
    std::memset(chips, 0, sizeof(chips));
    std::memset(marks, 0, sizeof(marks));
    // A country of -1 would give a castle the mark 0, and a castle at -1 is off the grid, so the
    // searches find nothing.
    counter = 0;
    country = -1;
    castleColumn = -1;
    castleRow = -1;
}

bool SBattleFieldWork::IsOnGrid(int32_t column, int32_t row) {
    return column >= 0 && row >= 0 && column < BATTLE_MAP_COLUMNS && row < BATTLE_MAP_ROWS;
}

uint8_t SBattleFieldWork::Chip(int32_t column, int32_t row) const {
    return IsOnGrid(column, row) ? chips[row * BATTLE_MAP_COLUMNS + column] : 0;
}

uint8_t SBattleFieldWork::Mark(int32_t column, int32_t row) const {
    return IsOnGrid(column, row) ? marks[row * BATTLE_MAP_COLUMNS + column] : 0;
}

void SBattleFieldWork::SetMarkValue(int32_t column, int32_t row, uint8_t value) {
    if (IsOnGrid(column, row))
        marks[row * BATTLE_MAP_COLUMNS + column] = value;
}

bool SBattleFieldWork::SetChip(int32_t column, int32_t row, uint8_t kind, bool withCastleMark) {
    if (!IsOnGrid(column, row))
        return false;
    const int index = row * BATTLE_MAP_COLUMNS + column;
    // An unchanged chip returns before the castle and mark handling, so painting the same kind
    // again leaves the mark alone.
    if (chips[index] == kind)
        return false;
    // A castle can bring its own zone mark: country 5 writes 6. A high mountain removes the mark,
    // as no zone may lie on it.
    if (kind == HEX_CASTLE) {
        castleColumn = column;
        castleRow = row;
        if (withCastleMark)
            marks[index] = static_cast<uint8_t>(country + 1);
    } else if (kind == HEX_HIGH_MOUNTAIN) {
        marks[index] = 0;
    }
    chips[index] = kind;
    return true;
}

bool SBattleFieldWork::ZoneIsLargeEnough(int32_t zoneCountry) const {
    // The map's own country needs 10 marked cells, another one 5. For country 7 the cells with
    // value 8 are counted, and the loop stops once there are enough.
    const int needed = zoneCountry == country ? 10 : 5;
    const uint8_t value = static_cast<uint8_t>(zoneCountry + 1);
    int count = 0;
    for (uint8_t mark : marks)
        if (mark == value && ++count >= needed)
            return true;
    return false;
}

bool SBattleFieldWork::IsReachableFromCastle(int32_t column, int32_t row, int32_t* queued) const {
    if (queued != nullptr)
        *queued = 0;
    if (!IsOnGrid(column, row) || !IsOnGrid(castleColumn, castleRow))
        return false;
    return SearchFromCastle(row * BATTLE_MAP_COLUMNS + column, nullptr, queued);
}

void SBattleFieldWork::FindReachableCells(bool reached[BATTLE_MAP_CELLS]) const {
    // Filled even without a castle, so the caller then gets all false.
    for (int index = 0; index < BATTLE_MAP_CELLS; ++index)
        reached[index] = false;
    if (IsOnGrid(castleColumn, castleRow))
        SearchFromCastle(-1, reached, nullptr);
}

// Both callers make sure the castle is on the grid, since its index is used unchecked. A target of
// -1 matches no cell, so the search then covers everything it can reach.
bool SBattleFieldWork::SearchFromCastle(int32_t target, bool* reached, int32_t* queued) const {
    const int castle = castleRow * BATTLE_MAP_COLUMNS + castleColumn;
    if (reached != nullptr)
        reached[castle] = true;
    if (castle == target)
        return true;
    // A cheapest-first search whose queue stays sorted by accumulated cost. Each cell is marked when it is
    // queued, not only when it is expanded, so no cell is queued twice and the queue never holds more than
    // the map's cells.
    struct SQueued {
        uint8_t column, row;
        int cost;
    };
    SQueued queue[BATTLE_MAP_CELLS];
    bool seen[BATTLE_MAP_CELLS] = {};
    int head = 0;
    int tail = 0;
    queue[tail++] = {static_cast<uint8_t>(castleColumn), static_cast<uint8_t>(castleRow), 0};
    seen[castle] = true;
    while (head < tail) {
        const SQueued current = queue[head++];
        for (uint8_t direction = 0; direction < HEX_DIRECTIONS; ++direction) {
            uint8_t c = current.column;
            uint8_t r = current.row;
            if (!GetHexNeighbour(c, r, direction))
                continue;
            const int index = r * BATTLE_MAP_COLUMNS + c;
            // Tested before the terrain, so a high mountain next to a reached cell counts as
            // reached itself, though no path leads on through it.
            if (index == target)
                return true;
            if (reached != nullptr)
                reached[index] = true;
            if (seen[index])
                continue;
            // An unknown chip value counts as plain, which keeps the index into kHexTerrainRules
            // in range.
            const uint8_t chip = chips[index] < HEX_TERRAIN_COUNT ? chips[index] : uint8_t{HEX_PLAIN};
            if (chip == HEX_HIGH_MOUNTAIN)
                continue;
            seen[index] = true;
            const int cost = current.cost + kHexTerrainRules[chip].pathCost;
            // Sorted insert behind every cell of the same or a lower cost.
            int at = tail;
            // With costs 1, 2, 2, 4 waiting, a new 2 shifts the 4 and lands behind the second 2.
            // The order affects how many cells are queued before a target is found, not whether it
            // is found.
            while (at > head && queue[at - 1].cost > cost) {
                queue[at] = queue[at - 1];
                --at;
            }
            queue[at] = {c, r, cost};
            ++tail;
            if (queued != nullptr)
                ++*queued;
        }
    }
    return false;
}

// Country and counter are left as they were. The castle's position is worked out from the chips;
// with several castles the last one in the grid wins.
void SBattleFieldWork::LoadLayers(const SBattleFieldData& record) {
    std::memcpy(chips, record.terrain, sizeof(chips));
    std::memcpy(marks, record.placement, sizeof(marks));
    castleColumn = -1;
    castleRow = -1;
    for (int index = 0; index < BATTLE_MAP_CELLS; ++index)
        if (chips[index] == HEX_CASTLE) {
            castleColumn = index % BATTLE_MAP_COLUMNS;
            castleRow = index / BATTLE_MAP_COLUMNS;
        }
}

// Writes just the two grids; the record's other fields are left to the caller.
void SBattleFieldWork::StoreLayers(SBattleFieldData& record) const {
    std::memcpy(record.terrain, chips, sizeof(chips));
    std::memcpy(record.placement, marks, sizeof(marks));
}
