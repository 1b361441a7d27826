/*
 * Decides where a country's neighbours sit around it, which marks may be painted or erased, and
 * whether a battlefield map may be stored. The country table is first turned into plain places,
 * from which the neighbour slots are found; those slots then give both the brush values and the
 * zones the final check demands. A mark holds a country number plus one, which leaves 0 free for
 * an unmarked cell. The functions change nothing in the map they are given.
 */
#include "editor/battlefield/BattleFieldRules.h"

#include "battle/HexGeometry.h"
#include "data/GameTables.h"
#include "data/SCountryData.h"

namespace {

// (dx, dy) of each slot by the country's map-column parity: even, then odd.
constexpr int32_t kSlotOffsets[2][kNeighbourSlots][2] = {
    {{-1, -1}, {0, -1}, {-1, 0}, {1, -1}, {0, 1}, {1, 0}},
    {{-1, 0}, {0, -1}, {-1, 1}, {1, 0}, {0, 1}, {1, 1}},
};

}  // namespace

// Compares each neighbour's map offset with the six directions for the home column's parity. From
// (4, 3), an even column, a neighbour at (5, 3) has offset (1, 0) and goes into slot 5; from (5,
// 3), an odd column, the same offset is slot 3.
NeighbourSlots FindNeighbourSlots(const CountryPlaces& places, int32_t country) {
    NeighbourSlots slots;
    slots.fill(kNoNeighbour);
    // An unknown country gets six empty slots, not an error.
    if (country < 0 || country >= static_cast<int32_t>(places.size()))
        return slots;
    const SCountryPlace& home = places[static_cast<size_t>(country)];
    const int parity = home.mapX & 1;
    for (uint8_t neighbour : home.neighbours) {
        // This also skips empty border entries, as 255 lies beyond the table.
        if (neighbour >= places.size())
            continue;
        const int32_t dx = places[neighbour].mapX - home.mapX;
        const int32_t dy = places[neighbour].mapY - home.mapY;
        // A slot already taken is not overwritten, so of two neighbours with the same offset the
        // first listed stays.
        for (int slot = 0; slot < kNeighbourSlots; ++slot)
            if (slots[static_cast<size_t>(slot)] == kNoNeighbour && kSlotOffsets[parity][slot][0] == dx &&
                kSlotOffsets[parity][slot][1] == dy) {
                slots[static_cast<size_t>(slot)] = neighbour;
                break;
            }
    }
    return slots;
}

CountryPlaces CountryPlacesOfGame() {
    CountryPlaces places{};
    // A country without data keeps the default place, whose borders are all empty.
    for (uint32_t n = 0; n < places.size(); ++n)
        if (const SCountryData* country = GetCountryData(n)) {
            places[n].mapX = country->mapX;
            places[n].mapY = country->mapY;
            for (int slot = 0; slot < kNeighbourSlots; ++slot)
                places[n].neighbours[slot] = country->neighbours[slot];
        }
    return places;
}

// The palette has the centre in the middle, so positions after it are one ahead of their slots:
// position 4 reads slot 3. If that slot holds country 12 the mark is 13.
uint8_t MarkValueOf(int32_t position, int32_t country, const NeighbourSlots& slots) {
    static constexpr int kSlotOfPosition[MARK_POSITIONS] = {0, 1, 2, -1, 3, 4, 5};
    if (position < 0 || position >= MARK_POSITIONS)
        return 0;
    const int slot = kSlotOfPosition[position];
    if (slot < 0)
        return country < 0 ? 0 : static_cast<uint8_t>(country + 1);
    const uint8_t neighbour = slots[static_cast<size_t>(slot)];
    return neighbour == kNoNeighbour ? 0 : static_cast<uint8_t>(neighbour + 1);
}

bool CanPaintMark(const SBattleFieldWork& map, int32_t column, int32_t row, uint8_t value) {
    // The grid test comes first, so the cell is read only when it exists. Value 0 is refused
    // because it means no mark.
    if (!SBattleFieldWork::IsOnGrid(column, row) || value == 0)
        return false;
    const uint8_t chip = map.Chip(column, row);
    return chip != HEX_CASTLE && chip != HEX_HIGH_MOUNTAIN && map.Mark(column, row) != value;
}

bool CanEraseMark(const SBattleFieldWork& map, int32_t column, int32_t row) {
    // Unlike painting, erasing is allowed on a high mountain, so a mark already there can be taken
    // off.
    return SBattleFieldWork::IsOnGrid(column, row) && map.Chip(column, row) != HEX_CASTLE && map.Mark(column, row) != 0;
}

// The castle count is settled first, because the reachability walk needs exactly one starting
// point. The zone sizes come next and the walk last.
EBattleFieldCheck CheckBattleField(const SBattleFieldWork& map, const NeighbourSlots& slots) {
    int castles = 0;
    // The map is const, so the castle position found in the cells is put into a copy and the
    // stored position is not relied on.
    SBattleFieldWork located = map;
    for (int index = 0; index < BATTLE_MAP_CELLS; ++index)
        if (map.chips[index] == HEX_CASTLE) {
            ++castles;
            // Cells are numbered row by row: the index two full rows plus 3 is column 3, row 2.
            located.castleColumn = index % BATTLE_MAP_COLUMNS;
            located.castleRow = index / BATTLE_MAP_COLUMNS;
        }
    if (castles == 0)
        return CHECK_NO_CASTLE;
    if (castles > 1)
        return CHECK_TWO_CASTLES;
    if (!map.ZoneIsLargeEnough(map.country))
        return CHECK_OWN_ZONE_SMALL;
    for (uint8_t neighbour : slots)
        if (neighbour != kNoNeighbour && !map.ZoneIsLargeEnough(neighbour))
            return CHECK_NEIGHBOUR_ZONE_SMALL;
    // One walk from the castle answers for every marked cell.
    bool reached[BATTLE_MAP_CELLS];
    located.FindReachableCells(reached);
    // Only marked cells have to be reachable; an unmarked cell may be cut off from the castle.
    for (int index = 0; index < BATTLE_MAP_CELLS; ++index)
        if (map.marks[index] != 0 && !reached[index])
            return CHECK_UNREACHABLE;
    return CHECK_VALID;
}
