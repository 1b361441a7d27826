#pragma once
#include "editor/battlefield/SBattleFieldWork.h"

#include <array>
#include <cstdint>

// The battlefield editor's rules on a working map: the six neighbour positions of a country, the mark each
// brush position paints, and the check a map must pass before it is stored.

inline constexpr uint8_t kNoNeighbour = 255;
inline constexpr int32_t kNeighbourSlots = 6;   // LT, RT, L, R, LB, RB
using NeighbourSlots = std::array<uint8_t, kNeighbourSlots>;

// Mark brush positions, in the palette's order; the centre is the map's own country.
enum EMarkPosition : int32_t {
    MARK_LT = 0,
    MARK_RT = 1,
    MARK_L = 2,
    MARK_C = 3,
    MARK_R = 4,
    MARK_LB = 5,
    MARK_RB = 6,
    MARK_POSITIONS = 7,
};

// Results of the check, each with its guide text; the first failure decides.
enum EBattleFieldCheck : int32_t {
    CHECK_VALID = 5,
    CHECK_NO_CASTLE = 6,
    CHECK_TWO_CASTLES = 7,
    CHECK_OWN_ZONE_SMALL = 8,
    CHECK_NEIGHBOUR_ZONE_SMALL = 9,
    CHECK_UNREACHABLE = 10,
};

// Where a country lies on the world map and which countries border it (41 and above: none).
struct SCountryPlace {
    int32_t mapX = 0;
    int32_t mapY = 0;
    uint8_t neighbours[kNeighbourSlots] = {kNoNeighbour, kNoNeighbour, kNoNeighbour,
                                           kNoNeighbour, kNoNeighbour, kNoNeighbour};
};
using CountryPlaces = std::array<SCountryPlace, 41>;

// Every bordering country goes into the first slot whose direction matches its offset on the map, read by
// the parity of the country's map column; a border that matches no direction is left out.
NeighbourSlots FindNeighbourSlots(const CountryPlaces& places, int32_t country);
// The places of the game's country table.
CountryPlaces CountryPlacesOfGame();

// The mark a brush position paints: the map's own country + 1 at the centre, else the slot's country + 1
// (0 for an empty slot, which cannot be chosen).
uint8_t MarkValueOf(int32_t position, int32_t country, const NeighbourSlots& slots);

// A mark paints on any cell but a castle or a high mountain; false when the cell already had it.
bool CanPaintMark(const SBattleFieldWork& map, int32_t column, int32_t row, uint8_t value);
// Erasing takes a mark off any cell but the castle; false when there is nothing to take.
bool CanEraseMark(const SBattleFieldWork& map, int32_t column, int32_t row);

// The check of a map (its castle found afresh, so that a castle painted over does not linger).
EBattleFieldCheck CheckBattleField(const SBattleFieldWork& map, const NeighbourSlots& slots);
