#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr int BATTLE_MAP_COLUMNS = 13;
inline constexpr int BATTLE_MAP_ROWS = 12;
inline constexpr int BATTLE_MAP_CELLS = BATTLE_MAP_COLUMNS * BATTLE_MAP_ROWS;

// One hex battlefield of 13 columns by 12 rows. Also a file format: 327 bytes stored byte for byte.
struct SBattleFieldData {
    uint8_t mapNumber;                   // 0..40 a country's map, 100..199 a custom map
    uint8_t country;                     // owner country; 255 marks an empty custom slot
    uint8_t terrain[BATTLE_MAP_CELLS];   // row by row
    uint8_t placement[BATTLE_MAP_CELLS]; // 0, or a country number + 1 for its entry hexes
    char name[13];                       // Shift-JIS, zero-terminated
};
static_assert(sizeof(SBattleFieldData) == 327);
static_assert(alignof(SBattleFieldData) == 1);
static_assert(offsetof(SBattleFieldData, terrain) == 2);
static_assert(offsetof(SBattleFieldData, placement) == 158);
static_assert(offsetof(SBattleFieldData, name) == 314);

inline constexpr uint8_t BATTLE_FIELD_COUNT = 141;        // running game: 41 country maps + 100 custom
inline constexpr uint8_t SCENARIO_BATTLE_FIELD_COUNT = 41;
inline constexpr uint8_t CUSTOM_MAP_FIRST = 100;
inline constexpr uint8_t CUSTOM_MAP_LAST = 199;
