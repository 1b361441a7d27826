/*
 * Turns a direction number into a step on the hex map and back, and keeps the terrain figures
 * other battle code looks up. Directions 0-2 keep or raise the row, 3-5 keep or lower it, and
 * direction % 3 picks the column side. The row table, the neighbour step and the reverse lookup
 * all depend on this numbering.
 */
#include "battle/HexGeometry.h"

const uint8_t kHexRowSteps[2][HEX_DIRECTIONS] = {
    {1, 2, 1, 0, 0, 0},
    {2, 2, 2, 1, 0, 1},
};

const uint8_t kHexClosenessOrder[HEX_DIRECTIONS][HEX_DIRECTIONS] = {
    {0, 1, 3, 2, 4, 5}, {1, 0, 2, 3, 5, 4}, {2, 1, 5, 0, 4, 3},
    {3, 4, 0, 5, 1, 2}, {4, 3, 5, 0, 2, 1}, {5, 4, 2, 3, 1, 0},
};

const SHexTerrainRule kHexTerrainRules[HEX_TERRAIN_COUNT] = {
    {2, 2, 2, 1, 80, 10, 47},    // plain
    {3, 3, 3, 2, 90, 10, 48},    // forest: its sound only when coming from another terrain
    {3, 3, 3, 2, 70, 12, 49},    // low mountain
    {7, 7, 255, 251, 60, 10, 49},  // high mountain
    {5, 5, 5, 3, 0, 8, 50},      // river
    {3, 3, 3, 1, 50, 15, 51},    // fort
    {3, 3, 3, 2, 20, 20, 52},    // castle
};

bool GetHexNeighbour(uint8_t& column, uint8_t& row, uint8_t direction) {
    if (direction >= HEX_DIRECTIONS)
        return false;
    // Both steps are taken on bytes offset by one, so that -1 wraps to 255 and fails with the far edge.
    const uint8_t newColumn = static_cast<uint8_t>(column + direction % 3);
    // From column 3, row 5, direction 0 gives 3 and 7, which is column 2, row 6; from column 4 the
    // same direction keeps row 5.
    const uint8_t newRow = static_cast<uint8_t>(row + kHexRowSteps[column & 1][direction]);
    if (newColumn == 0 || newRow == 0 || newColumn > BATTLE_MAP_COLUMNS || newRow > BATTLE_MAP_ROWS)
        return false;
    column = static_cast<uint8_t>(newColumn - 1);
    row = static_cast<uint8_t>(newRow - 1);
    return true;
}

uint8_t GetHexDirection(uint8_t columnA, uint8_t rowA, uint8_t columnB, uint8_t rowB) {
    const bool odd = (columnA & 1) != 0;
    if (columnB == columnA)
        return rowB < rowA ? 4 : 1;
    // On equal rows the parity decides: the side neighbour sharing the row is the upper one (3 or
    // 5) from an odd column, the lower one (0 or 2) from an even column.
    if (columnB < columnA) {
        if (odd)
            return rowA < rowB ? 0 : 3;
        return rowB < rowA ? 3 : 0;
    }
    if (odd)
        return rowA < rowB ? 2 : 5;
    return rowB < rowA ? 5 : 2;
}

uint8_t GetDirectionByCloseness(uint8_t direction, uint8_t rank, const uint8_t sharedOrder[HEX_DIRECTIONS]) {
    rank = static_cast<uint8_t>(rank % HEX_DIRECTIONS);
    if (direction >= HEX_DIRECTIONS)
        return sharedOrder[rank];
    return kHexClosenessOrder[direction][rank];
}

uint8_t GetHexDamageDivisor(uint8_t terrainIndex) {
    // Index 7 lies past the end of the terrain table, so it is answered before the lookup.
    if (terrainIndex == HEX_CASTLE_TARGET)
        return 5;
    return terrainIndex < HEX_TERRAIN_COUNT ? kHexTerrainRules[terrainIndex].damageDivisor : 10;
}
