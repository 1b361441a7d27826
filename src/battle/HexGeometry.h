#pragma once
#include "data/SBattleFieldData.h"

#include <cstdint>

// The 13 x 12 hex map: cells, position bytes, the six directions and the per-terrain tables. Odd columns
// sit half a hex lower than even ones, which the neighbour rule assumes.

enum EHexTerrain : uint8_t {
    HEX_PLAIN = 0,
    HEX_FOREST = 1,
    HEX_LOW_MOUNTAIN = 2,
    HEX_HIGH_MOUNTAIN = 3,
    HEX_RIVER = 4,
    HEX_FORT = 5,
    HEX_CASTLE = 6,
};
inline constexpr uint8_t HEX_TERRAIN_COUNT = 7;
// Damage divisor index of a target that stands on the castle.
inline constexpr uint8_t HEX_CASTLE_TARGET = 7;

inline constexpr uint8_t HEX_OFF_MAP = 255;   // position byte of a unit not on the map
inline constexpr uint8_t HEX_DIRECTIONS = 6;
inline constexpr uint8_t HEX_CALM = 6;        // the calm wind: the shared shuffled order instead of a direction

// Position byte column << 4 | row.
constexpr uint8_t HexPosition(uint8_t column, uint8_t row) { return static_cast<uint8_t>(column << 4 | row); }
constexpr uint8_t HexColumn(uint8_t position) { return static_cast<uint8_t>(position >> 4); }
constexpr uint8_t HexRow(uint8_t position) { return static_cast<uint8_t>(position & 0x0F); }
constexpr bool IsOnHexMap(uint8_t column, uint8_t row) { return column < BATTLE_MAP_COLUMNS && row < BATTLE_MAP_ROWS; }
// Index in every layer: row x 13 + column.
constexpr int HexIndex(uint8_t column, uint8_t row) { return row * BATTLE_MAP_COLUMNS + column; }

// Moves the position to its neighbour in the direction; false, the position unchanged, when the neighbour
// would leave the map (or the direction is not 0-5).
bool GetHexNeighbour(uint8_t& column, uint8_t& row, uint8_t direction);
// The direction from hex a towards hex b.
uint8_t GetHexDirection(uint8_t columnA, uint8_t rowA, uint8_t columnB, uint8_t rowB);
// The rank-th (0-5) direction by closeness to the direction; for 6, the rank-th entry of the shared order.
uint8_t GetDirectionByCloseness(uint8_t direction, uint8_t rank, const uint8_t sharedOrder[HEX_DIRECTIONS]);

// Row step + 1 by direction: even columns first, then odd ones.
extern const uint8_t kHexRowSteps[2][HEX_DIRECTIONS];
// Each direction's six directions from the closest to the opposite one.
extern const uint8_t kHexClosenessOrder[HEX_DIRECTIONS][HEX_DIRECTIONS];

struct SHexTerrainRule {
    uint8_t entryThreshold;   // movement points a computer move needs to enter
    uint8_t computerMoveCost;
    uint8_t playerMoveCost;   // 255: never enterable by the player
    uint8_t pathCost;         // 251: impassable for the path search
    uint8_t ignition;         // percent
    uint8_t damageDivisor;
    int16_t moveSe;           // -1 none
};
extern const SHexTerrainRule kHexTerrainRules[HEX_TERRAIN_COUNT];
// Damage divisor by terrain index, with index 7 for a target on the castle.
uint8_t GetHexDamageDivisor(uint8_t terrainIndex);
