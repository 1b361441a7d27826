#pragma once
#include "data/SBattleFieldData.h"

#include <cstdint>

// The battlefield as the editor holds it while painting: the chip (terrain) layer and the mark layer
// (0, or the id + 1 of the country whose deployment zone the cell is), indexed row x 13 + column, with the
// map's country and the castle's cell.
struct SBattleFieldWork {
    uint8_t chips[BATTLE_MAP_CELLS];
    uint8_t marks[BATTLE_MAP_CELLS];
    int32_t counter;
    int32_t country;        // -1 none
    int32_t castleColumn;   // -1 none
    int32_t castleRow;

    SBattleFieldWork() { Clear(); }
    void Clear();

    static bool IsOnGrid(int32_t column, int32_t row);
    uint8_t Chip(int32_t column, int32_t row) const;   // 0 off the grid
    uint8_t Mark(int32_t column, int32_t row) const;   // 0 off the grid
    void SetMarkValue(int32_t column, int32_t row, uint8_t value);

    // A new chip: a castle becomes the castle cell and, when asked, carries the map's own mark; a high
    // mountain loses its mark. False (nothing changed) off the grid or when the kind is already there.
    bool SetChip(int32_t column, int32_t row, uint8_t kind, bool withCastleMark);

    // Whether enough cells carry the country's mark: 10 for the map's own country, 5 for a neighbour.
    bool ZoneIsLargeEnough(int32_t zoneCountry) const;
    // Whether an army can walk from the castle to the cell: over the hex neighbours, never into a high
    // mountain. False off the grid or without a castle. `queued`, when given, counts the cells the search
    // put in its queue (never more than the map's cells).
    bool IsReachableFromCastle(int32_t column, int32_t row, int32_t* queued = nullptr) const;
    // Every cell the same search reaches, in one walk (the whole map's check).
    void FindReachableCells(bool reached[BATTLE_MAP_CELLS]) const;

    // The layers from a stored record (the castle found on it) and into one.
    void LoadLayers(const SBattleFieldData& record);
    void StoreLayers(SBattleFieldData& record) const;

private:
    // The castle's search: true once the target cell (-1: none) is seen; every seen cell set in `reached`.
    bool SearchFromCastle(int32_t target, bool* reached, int32_t* queued) const;
};
