#pragma once
#include "battle/HexGeometry.h"

#include <cstdint>

// Occupancy byte of a hex: the marker of the coalition a unit there fights for, and the fire bits.
enum EHexOccupancy : uint8_t {
    HEX_MARKER_MASK = 0x0F,
    HEX_MARKER_DEFENDER = 0x01,         // side 0
    HEX_MARKER_DEFENDER_ALLY = 0x02,    // an ally fighting in the defender's coalition
    HEX_MARKER_ATTACKER = 0x04,         // side 2
    HEX_MARKER_ATTACKER_ALLY = 0x08,    // an ally fighting in the attacker's coalition
    HEX_BURNING = 0x20,
    HEX_CATCHING_FIRE = 0x40,
    HEX_CONCEALED = 0x80,
};

inline constexpr uint8_t COST_UNVISITED = 250;
inline constexpr uint8_t COST_IMPASSABLE = 251;

// The four layers of the battle map, one byte per cell in row-major order.
struct SBattleMap {
    uint8_t terrain[BATTLE_MAP_CELLS] = {};    // EHexTerrain
    uint8_t placement[BATTLE_MAP_CELLS] = {};  // 0, or the country number + 1 whose troops enter here
    uint8_t occupancy[BATTLE_MAP_CELLS] = {};  // EHexOccupancy
    uint8_t cost[BATTLE_MAP_CELLS] = {};       // the path search's scratch distances

    uint8_t& Occupancy(uint8_t column, uint8_t row) { return occupancy[HexIndex(column, row)]; }
    bool IsTerrain(uint8_t column, uint8_t row, uint8_t kind) const {
        return IsOnHexMap(column, row) && terrain[HexIndex(column, row)] == kind;
    }
    bool IsBurning(uint8_t column, uint8_t row) const {
        return IsOnHexMap(column, row) && (occupancy[HexIndex(column, row)] & HEX_BURNING) != 0;
    }
    uint8_t MarkerAt(uint8_t column, uint8_t row) const {
        return IsOnHexMap(column, row) ? occupancy[HexIndex(column, row)] & HEX_MARKER_MASK : 0;
    }
    // Placement code = the country's number + 1.
    bool IsEntryHexOf(uint8_t country, uint8_t column, uint8_t row) const {
        return IsOnHexMap(column, row) && placement[HexIndex(column, row)] == country + 1;
    }
    // True unless the hex is an entry hex of the country that neither burns nor holds a unit.
    bool IsEntryBlocked(uint8_t country, uint8_t column, uint8_t row) const;
    // Appends the position byte of every free entry hex of the country, in index order, to a list of 156
    // filled with 255; returns the count.
    int CollectFreeEntries(uint8_t country, uint8_t list[BATTLE_MAP_CELLS]) const;
    // A marker moves: the destination keeps its high bits and takes the origin's nibble (concealed in a
    // forest), the origin keeps only its burning bit.
    void MoveMarker(uint8_t fromColumn, uint8_t fromRow, uint8_t toColumn, uint8_t toRow);
    // A unit shown on a forest hex is concealed there until an attack reveals it (the mark is set wherever
    // a unit's marker is put on the map: placed or moved).
    void ConcealInForest(uint8_t column, uint8_t row);
    // A unit leaves the hex: only the burning bit stays.
    void ClearMarker(uint8_t column, uint8_t row);
    // The last hex in index order with castle terrain; 255 when there is none.
    uint8_t FindCastleHex() const;
    // The last hex in index order whose placement code is the country's number + 1; 255 when none.
    uint8_t FindLastEntryHex(uint8_t country) const;
    // Clears the burning bit everywhere.
    void PutOutAllFires();
    // Copies the battlefield's terrain and placement (a null field keeps the previous layers) and clears
    // the occupancy layer.
    void Load(const SBattleFieldData* field);
};
