#pragma once
#include <cstdint>

// The bounds the rules keep a country's stocks within.
inline constexpr uint16_t GOLD_CAP = 30000;
inline constexpr int32_t RICE_CAP = 3000000;
inline constexpr uint16_t SOLDIER_CAP = 10000;

// The unrest shield a country gets at its fullest (the two-bit level kept in the trade byte).
inline constexpr uint8_t UNREST_SHIELD_FULL = 3;
