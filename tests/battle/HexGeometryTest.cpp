/*
 * Pins down the hex grid's arithmetic and the layered battle map built on it. Steps between hexes
 * are checked at the edges first and then over the whole map, where each step must be undone by
 * direction 5 - d. The map tests write occupancy directly and check that markers, fire and
 * concealment, which share one value per hex, are kept apart when units move, fires go out or a
 * field is loaded.
 */
#include "battle/HexGeometry.h"
#include "battle/SBattleMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

// Lists the steps that stay on the map as direction and packed position, so (6, 5) appears as
// 0x65. It also checks that a refused step leaves column and row untouched, which callers that
// step in place depend on.
std::vector<std::pair<int, int>> Neighbours(uint8_t column, uint8_t row) {
    std::vector<std::pair<int, int>> out;
    for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
        uint8_t c = column;
        uint8_t r = row;
        if (GetHexNeighbour(c, r, d))
            out.emplace_back(d, c << 4 | r);
        else
            EXPECT_TRUE(c == column && r == row) << "a refused step moved the position";
    }
    return out;
}

TEST(HexGeometryTest, NeighboursAtTheEdgesAndCorners) {
    struct Case {
        uint8_t column, row;
        std::vector<std::pair<int, int>> expected;  // direction, column << 4 | row
    };
    // Odd columns lie half a hex lower than even ones. From (6, 5) direction 0 keeps the row and
    // gives 0x55, while from (7, 5) it goes down a row and gives 0x66.
    const Case cases[] = {
        {0, 0, {{1, 0x01}, {2, 0x10}}},
        {12, 0, {{0, 0xB0}, {1, 0xC1}}},
        {0, 11, {{2, 0x1B}, {4, 0x0A}, {5, 0x1A}}},            // even column: 5 goes up a row
        {12, 11, {{0, 0xBB}, {3, 0xBA}, {4, 0xCA}}},
        {1, 11, {{3, 0x0B}, {4, 0x1A}, {5, 0x2B}}},            // odd bottom: nothing below
        {1, 0, {{0, 0x01}, {1, 0x11}, {2, 0x21}, {3, 0x00}, {5, 0x20}}},
        {2, 0, {{0, 0x10}, {1, 0x21}, {2, 0x30}}},             // even top: none in 3, 4 or 5
        {6, 5, {{0, 0x55}, {1, 0x66}, {2, 0x75}, {3, 0x54}, {4, 0x64}, {5, 0x74}}},
        {7, 5, {{0, 0x66}, {1, 0x76}, {2, 0x86}, {3, 0x65}, {4, 0x74}, {5, 0x85}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Neighbours(c.column, c.row), c.expected) << int(c.column) << "," << int(c.row);
    uint8_t column = 3;
    uint8_t row = 3;
    // Valid directions run from 0 to 5, so 6 is refused even in the middle of the map.
    EXPECT_FALSE(GetHexNeighbour(column, row, 6));
}

TEST(HexGeometryTest, EveryNeighbourStepIsUndoneByTheOppositeDirectionAndNamedByTheDirectionBetween) {
    for (uint8_t column = 0; column < BATTLE_MAP_COLUMNS; ++column) {
        for (uint8_t row = 0; row < BATTLE_MAP_ROWS; ++row) {
            for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
                uint8_t c = column;
                uint8_t r = row;
                if (!GetHexNeighbour(c, r, d))
                    continue;
                EXPECT_EQ(GetHexDirection(column, row, c, r), d) << int(column) << "," << int(row) << " d" << int(d);
                // Fatal on failure, because c and r would not have moved back and the two
                // comparisons below would mean nothing.
                ASSERT_TRUE(GetHexNeighbour(c, r, static_cast<uint8_t>(5 - d)));
                EXPECT_EQ(c, column);
                EXPECT_EQ(r, row);
            }
        }
    }
}

TEST(HexGeometryTest, ClosenessOrdersRunFromTheDirectionToItsOppositeAndCalmUsesTheSharedOrder) {
    const uint8_t shared[HEX_DIRECTIONS] = {4, 2, 0, 5, 1, 3};
    for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
        std::set<uint8_t> seen;
        for (uint8_t rank = 0; rank < HEX_DIRECTIONS; ++rank)
            seen.insert(GetDirectionByCloseness(d, rank, shared));
        // Six different results for six ranks: no direction is repeated or left out.
        EXPECT_EQ(seen.size(), 6u);
        EXPECT_EQ(GetDirectionByCloseness(d, 0, shared), d);
        EXPECT_EQ(GetDirectionByCloseness(d, 5, shared), 5 - d);
        // In a calm there is no direction to be close to, so the rank, here d, simply picks from
        // the shared order.
        EXPECT_EQ(GetDirectionByCloseness(HEX_CALM, d, shared), shared[d]);
    }
    // Directions 1 and 5 lie beside 2, so 5 belongs to rank 1 or 2. Seen from 3 it lies two turns
    // away and belongs to rank 3 or 4.
    EXPECT_EQ(GetDirectionByCloseness(2, 2, shared), 5);
    EXPECT_EQ(GetDirectionByCloseness(3, 3, shared), 5);
}

TEST(HexGeometryTest, TerrainTablesKeepHighMountainsAndRiversApart) {
    EXPECT_GT(kHexTerrainRules[HEX_HIGH_MOUNTAIN].entryThreshold, 6);  // more than any unit's points
    EXPECT_EQ(kHexTerrainRules[HEX_HIGH_MOUNTAIN].pathCost, COST_IMPASSABLE);
    EXPECT_EQ(kHexTerrainRules[HEX_RIVER].ignition, 0);
    EXPECT_EQ(GetHexDamageDivisor(HEX_CASTLE), 20);
    EXPECT_EQ(GetHexDamageDivisor(HEX_CASTLE_TARGET), 5);
}

TEST(BattleMapTest, MarkersMoveWithoutTheFireAndTheConcealment) {
    SBattleMap map;
    map.Occupancy(2, 2) = HEX_MARKER_ATTACKER | HEX_BURNING | HEX_CONCEALED;
    map.Occupancy(3, 2) = HEX_BURNING;
    // Only the marker travels. The fire stays on the hex that was left, the one already burning on
    // the target is kept, and the concealment is lost.
    map.MoveMarker(2, 2, 3, 2);
    EXPECT_EQ(map.Occupancy(2, 2), HEX_BURNING);  // left burning and empty
    EXPECT_EQ(map.Occupancy(3, 2), HEX_MARKER_ATTACKER | HEX_BURNING);
    map.Occupancy(4, 4) = HEX_MARKER_DEFENDER | HEX_CONCEALED;
    map.ClearMarker(4, 4);
    EXPECT_EQ(map.Occupancy(4, 4), 0);
    map.PutOutAllFires();
    EXPECT_EQ(map.Occupancy(3, 2), HEX_MARKER_ATTACKER);
}

TEST(BattleMapTest, EntryHexesCastleAndLoading) {
    SBattleFieldData field{};
    field.terrain[HexIndex(6, 5)] = HEX_CASTLE;
    field.terrain[HexIndex(2, 1)] = HEX_CASTLE;
    // Placement holds the country's index plus one, hence 9 for country 8.
    for (uint8_t row : {0, 4, 7})
        field.placement[HexIndex(0, row)] = 9;  // country 8
    SBattleMap map;
    // A leftover value that loading has to clear.
    map.occupancy[10] = 0x21;
    map.Load(&field);
    EXPECT_EQ(map.occupancy[10], 0);
    EXPECT_EQ(map.FindCastleHex(), HexPosition(6, 5));  // the last in index order
    EXPECT_EQ(map.FindLastEntryHex(8), HexPosition(0, 7));
    EXPECT_EQ(map.FindLastEntryHex(3), HEX_OFF_MAP);
    map.Occupancy(0, 0) = HEX_BURNING;
    map.Occupancy(0, 4) = HEX_MARKER_DEFENDER_ALLY;
    uint8_t list[BATTLE_MAP_CELLS];
    // Of the three entry hexes one burns and one is occupied, which leaves (0, 7). The list is
    // closed with 255 after the last entry.
    ASSERT_EQ(map.CollectFreeEntries(8, list), 1);
    EXPECT_EQ(list[0], HexPosition(0, 7));
    EXPECT_EQ(list[1], 255);
    EXPECT_TRUE(map.IsEntryBlocked(8, 0, 0));
    EXPECT_FALSE(map.IsEntryBlocked(8, 0, 7));
    // A country without a battlefield keeps the terrain and placement, but the occupancy is cleared.
    map.Occupancy(5, 5) = HEX_MARKER_ATTACKER;
    map.Load(nullptr);
    EXPECT_EQ(map.FindCastleHex(), HexPosition(6, 5));
    EXPECT_TRUE(map.IsEntryHexOf(8, 0, 4));
    EXPECT_EQ(map.Occupancy(5, 5), 0);
}

}  // namespace
