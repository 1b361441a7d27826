// The battlefield map model: the check's results in their order, the neighbour slots by map-column parity,
// the mark rules, and the reachability search against a plain breadth-first walk on random maps.
#include "battle/HexGeometry.h"
#include "editor/battlefield/BattleFieldRules.h"
#include "editor/battlefield/SBattleFieldWork.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

namespace {

// Marks store a country as its number plus one, with 0 for no mark. So country 4's own mark is 5,
// and country 0 still differs from an unmarked cell. Marks in these tests are therefore written
// kOwn + 1 or 7 + 1, while zone and slot queries take the bare country number.
constexpr int32_t kOwn = 4;  // the map's country
const NeighbourSlots kNoSlots{kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour};

SBattleFieldWork MapOf(int32_t country) {
    SBattleFieldWork map;
    map.country = country;
    return map;
}

// Marks `count` cells of a row, from a column on.
void MarkRow(SBattleFieldWork& map, int32_t row, int32_t fromColumn, int32_t count, uint8_t value) {
    // A value of 0 clears the cells instead, which the empty-slot case below uses to remove the
    // neighbour's zone.
    for (int32_t c = fromColumn; c < fromColumn + count; ++c)
        map.SetMarkValue(c, row, value);
}

// A valid map of country 4 with a neighbour 7 in slot R: the castle at (6, 6), ten own cells and five of
// the neighbour's.
SBattleFieldWork ValidMap(NeighbourSlots& slots) {
    // The caller's slots are overwritten in full, so they may be passed in unset.
    slots = kNoSlots;
    slots[3] = 7;
    SBattleFieldWork map = MapOf(kOwn);
    // Painting the castle also gives (6, 6) the own mark. With the nine cells of row 5 that makes
    // exactly ten, so losing any one own mark drops the zone below its minimum. The neighbour's
    // five cells leave no slack either.
    map.SetChip(6, 6, HEX_CASTLE, true);
    MarkRow(map, 5, 0, 9, kOwn + 1);
    MarkRow(map, 0, 0, 5, 7 + 1);
    return map;
}

// The six cells around (column, row) on the grid.
std::vector<std::pair<int, int>> Around(int column, int row) {
    std::vector<std::pair<int, int>> out;
    for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
        // The neighbour call changes c and r in place, so each direction starts again from the
        // given cell. A direction leading off the grid is skipped, so an edge or corner cell gives
        // fewer than six entries.
        uint8_t c = static_cast<uint8_t>(column), r = static_cast<uint8_t>(row);
        if (GetHexNeighbour(c, r, d))
            out.emplace_back(c, r);
    }
    return out;
}

// Plain breadth-first reference: every cell that is the castle or borders a cell walked to from it
// without entering a high mountain.
std::vector<bool> ReachableReference(const SBattleFieldWork& map) {
    // Two sets are needed because a high mountain can be reached but not walked through. With the
    // castle ringed by mountains, reached holds the castle and the ring, while walked holds the
    // castle alone. The map must already have its castle, since the walk starts from its stored
    // position.
    std::vector<bool> walked(BATTLE_MAP_CELLS, false), reached(BATTLE_MAP_CELLS, false);
    std::deque<std::pair<int, int>> queue;
    queue.emplace_back(map.castleColumn, map.castleRow);
    walked[static_cast<size_t>(map.castleRow * BATTLE_MAP_COLUMNS + map.castleColumn)] = true;
    reached[static_cast<size_t>(map.castleRow * BATTLE_MAP_COLUMNS + map.castleColumn)] = true;
    while (!queue.empty()) {
        auto [c, r] = queue.front();
        queue.pop_front();
        for (auto [nc, nr] : Around(c, r)) {
            const size_t index = static_cast<size_t>(nr * BATTLE_MAP_COLUMNS + nc);
            reached[index] = true;
            if (walked[index] || map.Chip(nc, nr) == HEX_HIGH_MOUNTAIN)
                continue;
            // Marked when queued rather than when taken out, so a cell seen from several sides
            // enters the queue once and the loop ends.
            walked[index] = true;
            queue.emplace_back(nc, nr);
        }
    }
    return reached;
}

}  // namespace

TEST(BattleFieldCheck, ResultsInTheirOrder) {
    struct SCase {
        const char* name;
        // A plain function pointer, so the lambdas in the table can't capture. They work only on
        // the map and slots passed in and on constants.
        void (*change)(SBattleFieldWork&, NeighbourSlots&);
        EBattleFieldCheck expected;
    };
    const SCase cases[] = {
        {"valid", [](SBattleFieldWork&, NeighbourSlots&) {}, CHECK_VALID},
        {"no castle", [](SBattleFieldWork& m, NeighbourSlots&) { m.SetChip(6, 6, HEX_PLAIN, false); }, CHECK_NO_CASTLE},
        {"two castles, all else right",
         [](SBattleFieldWork& m, NeighbourSlots&) { m.SetChip(2, 2, HEX_CASTLE, true); }, CHECK_TWO_CASTLES},
        {"nine own cells",
         [](SBattleFieldWork& m, NeighbourSlots&) {
             // Takes away the mark the castle brought, leaving the nine of row 5.
             m.SetMarkValue(6, 6, 0);
         },
         CHECK_OWN_ZONE_SMALL},
        {"the castle's own mark counts: nine marked plus the castle",
         [](SBattleFieldWork&, NeighbourSlots&) {}, CHECK_VALID},
        {"a filled neighbour slot with four cells",
         [](SBattleFieldWork& m, NeighbourSlots&) { m.SetMarkValue(4, 0, 0); }, CHECK_NEIGHBOUR_ZONE_SMALL},
        {"an empty slot needs no zone",
         [](SBattleFieldWork& m, NeighbourSlots& s) {
             MarkRow(m, 0, 0, 5, 0);
             // The slot is emptied together with its zone. With the slot still filled, the missing
             // marks would count as a zone that is too small.
             s[3] = kNoNeighbour;
         },
         CHECK_VALID},
        {"a second filled slot without a zone",
         [](SBattleFieldWork&, NeighbourSlots& s) { s[0] = 9; }, CHECK_NEIGHBOUR_ZONE_SMALL},
        {"a mark walled off by high mountains",
         [](SBattleFieldWork& m, NeighbourSlots&) {
             for (auto [c, r] : Around(11, 10))
                 m.SetChip(c, r, HEX_HIGH_MOUNTAIN, false);
             // This own mark only adds to the zone, and the ring lies away from rows 0 and 5, so
             // both zone sizes still pass and only the walled-off mark is left to report.
             m.SetMarkValue(11, 10, kOwn + 1);
         },
         CHECK_UNREACHABLE},
        {"castle ringed by high mountains, a mark outside",
         [](SBattleFieldWork& m, NeighbourSlots&) {
             for (auto [c, r] : Around(6, 6))
                 m.SetChip(c, r, HEX_HIGH_MOUNTAIN, false);
             // The ring takes cells of row 5, and a high mountain carries no mark. The nine marks
             // here plus the castle's own make ten without row 5, so the case doesn't turn into
             // one about zone size.
             MarkRow(m, 9, 0, 9, kOwn + 1);  // the zone stays large enough outside the ring
         },
         CHECK_UNREACHABLE},
        {"a castle painted over after a second one was painted",
         [](SBattleFieldWork& m, NeighbourSlots&) {
             // The later castle at (11, 10) is painted over and walled in: the check walks from (6, 6).
             m.SetChip(11, 10, HEX_CASTLE, true);
             m.SetChip(11, 10, HEX_FOREST, false);
             // Clears the own mark that the second castle brought. Left there, it would be sealed
             // in by the mountains painted next, and the result would be CHECK_UNREACHABLE.
             m.SetMarkValue(11, 10, 0);
             for (auto [c, r] : Around(11, 10))
                 m.SetChip(c, r, HEX_HIGH_MOUNTAIN, false);
         },
         CHECK_VALID},
    };
    for (const SCase& c : cases) {
        NeighbourSlots slots;
        // Each case starts from a fresh valid map, so a case's changes never carry over to the
        // next.
        SBattleFieldWork map = ValidMap(slots);
        c.change(map, slots);
        EXPECT_EQ(CheckBattleField(map, slots), c.expected) << c.name;
    }
}

TEST(BattleFieldCheck, ZoneSizesOwnTenNeighbourFive) {
    SBattleFieldWork map = MapOf(kOwn);
    MarkRow(map, 3, 0, 9, kOwn + 1);
    MarkRow(map, 4, 0, 4, 2 + 1);
    EXPECT_FALSE(map.ZoneIsLargeEnough(kOwn));
    EXPECT_FALSE(map.ZoneIsLargeEnough(2));
    // The tenth own cell, and below it the neighbour's fifth, stand apart from their rows at
    // column 12. They count all the same, so a zone is a number of cells and needn't be connected.
    // No castle is needed for the count either.
    map.SetMarkValue(12, 3, kOwn + 1);
    map.SetMarkValue(12, 4, 2 + 1);
    EXPECT_TRUE(map.ZoneIsLargeEnough(kOwn));
    EXPECT_TRUE(map.ZoneIsLargeEnough(2));
}

TEST(BattleFieldWork, ChipRulesForCastleAndHighMountain) {
    SBattleFieldWork map = MapOf(kOwn);
    // The grid has columns 0 to 12 and rows 0 to 11, so these try the first column and row past
    // the end and one before the start.
    EXPECT_FALSE(map.SetChip(13, 0, HEX_FOREST, true));
    EXPECT_FALSE(map.SetChip(0, 12, HEX_FOREST, true));
    EXPECT_FALSE(map.SetChip(-1, 0, HEX_FOREST, true));
    EXPECT_FALSE(map.SetChip(3, 3, HEX_PLAIN, true)) << "the same kind changes nothing";

    EXPECT_TRUE(map.SetChip(3, 3, HEX_CASTLE, true));
    EXPECT_EQ(map.Mark(3, 3), kOwn + 1) << "painting a castle gives its cell the own mark at once";
    EXPECT_EQ(map.castleColumn, 3);
    EXPECT_EQ(map.castleRow, 3);

    // A mark is set first so that its removal by the high mountain can be seen.
    map.SetMarkValue(5, 5, 9);
    EXPECT_TRUE(map.SetChip(5, 5, HEX_HIGH_MOUNTAIN, true));
    EXPECT_EQ(map.Mark(5, 5), 0) << "a high mountain carries no mark";

    EXPECT_FALSE(CanPaintMark(map, 5, 5, kOwn + 1)) << "no mark on a high mountain";
    // Mark 2 differs from the castle's own mark 5, so the refusal comes from the castle and not
    // from repeating the same mark.
    EXPECT_FALSE(CanPaintMark(map, 3, 3, 2)) << "no mark on the castle";
    EXPECT_FALSE(CanEraseMark(map, 3, 3)) << "the castle keeps its mark";
    EXPECT_TRUE(CanPaintMark(map, 4, 4, 2));
    map.SetMarkValue(4, 4, 2);
    EXPECT_FALSE(CanPaintMark(map, 4, 4, 2)) << "the same mark again changes nothing";
    EXPECT_TRUE(CanEraseMark(map, 4, 4));
    EXPECT_FALSE(CanEraseMark(map, 6, 6)) << "nothing to erase";
    EXPECT_FALSE(CanPaintMark(map, 4, 4, 0)) << "an empty slot paints nothing";
}

TEST(BattleFieldNeighbours, SlotsByColumnParity) {
    // Country 0 at an even and at an odd map column, with a neighbour at each of the six offsets.
    struct SCase {
        int32_t homeX;
        int32_t offsets[6][2];  // in slot order
    };
    // The side neighbours shift by one row with the parity of the home column. For slot 0, a home
    // at (4, 10) has its neighbour at (3, 9), but a home at (5, 10) has it at (4, 10). Slots 1 and
    // 4, straight above and below, are the same for both.
    const SCase cases[] = {
        {4, {{-1, -1}, {0, -1}, {-1, 0}, {1, -1}, {0, 1}, {1, 0}}},
        {5, {{-1, 0}, {0, -1}, {-1, 1}, {1, 0}, {0, 1}, {1, 1}}},
    };
    for (const SCase& c : cases) {
        CountryPlaces places{};
        places[0].mapX = c.homeX;
        places[0].mapY = 10;
        // Neighbours listed in reverse, so that the slots come from the offsets and not the order.
        for (int slot = 0; slot < 6; ++slot) {
            const uint8_t n = static_cast<uint8_t>(10 + slot);
            places[n].mapX = c.homeX + c.offsets[slot][0];
            places[n].mapY = 10 + c.offsets[slot][1];
            places[0].neighbours[5 - slot] = n;
        }
        const NeighbourSlots slots = FindNeighbourSlots(places, 0);
        for (int slot = 0; slot < 6; ++slot)
            EXPECT_EQ(slots[static_cast<size_t>(slot)], 10 + slot) << "home x " << c.homeX << " slot " << slot;
    }
    // A border that matches no direction, a duplicate direction and a none entry.
    CountryPlaces places{};
    // Country 2 lies two columns away and matches no direction. Country 3 lies at offset (0, -1)
    // and takes slot 1. The entries 41, 255 and none leave their slots empty.
    places[1] = SCountryPlace{6, 6, {2, 3, 41, 255, kNoNeighbour, kNoNeighbour}};
    places[2] = SCountryPlace{8, 6, {}};
    places[3] = SCountryPlace{6, 5, {}};
    const NeighbourSlots slots = FindNeighbourSlots(places, 1);
    EXPECT_EQ(slots, (NeighbourSlots{kNoNeighbour, 3, kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour}));
    EXPECT_EQ(FindNeighbourSlots(places, 41), kNoSlots);
}

TEST(BattleFieldNeighbours, MarkValueOfEachPosition) {
    const NeighbourSlots slots{0, 1, 2, 3, kNoNeighbour, 5};
    // Position 3 is the map's own country, so positions 4 to 6 read slots 3 to 5. Position 4 gives
    // slot 3's country 3 as mark 4, and position 5 meets the empty slot 4 and gives 0.
    const uint8_t expected[MARK_POSITIONS] = {1, 2, 3, kOwn + 1, 4, 0, 6};
    for (int32_t position = 0; position < MARK_POSITIONS; ++position)
        EXPECT_EQ(MarkValueOf(position, kOwn, slots), expected[position]) << position;
    EXPECT_EQ(MarkValueOf(7, kOwn, slots), 0);
    EXPECT_EQ(MarkValueOf(-1, kOwn, slots), 0);
}

TEST(BattleFieldReach, MatchesABreadthFirstWalkOnRandomMaps) {
    // The fixed seed gives the same maps on each run, so a failing trial number can be reproduced.
    std::mt19937 random(60);
    for (int trial = 0; trial < 300; ++trial) {
        SBattleFieldWork map = MapOf(kOwn);
        // Dense mountains on some maps, so that walled-off parts are common.
        const int mountainPercent = static_cast<int>(random() % 60);
        for (int index = 0; index < BATTLE_MAP_CELLS; ++index) {
            const bool mountain = static_cast<int>(random() % 100) < mountainPercent;
            map.chips[index] = mountain ? uint8_t{HEX_HIGH_MOUNTAIN} : static_cast<uint8_t>(random() % 6 == 3 ? 4 : random() % 6);
        }
        const int castle = static_cast<int>(random() % BATTLE_MAP_CELLS);
        // The chips were written directly, past SetChip and its rules. Making this cell plain
        // first ensures that painting the castle is a change of kind, since SetChip refuses the
        // kind already there.
        map.chips[castle] = HEX_PLAIN;
        // Turns the cell index back into column and row: index 30 is column 4, row 2, as 30 = 2 *
        // 13 + 4. SetChip also records the castle's position, which both searches start from.
        map.SetChip(castle % BATTLE_MAP_COLUMNS, castle / BATTLE_MAP_COLUMNS, HEX_CASTLE, true);
        const std::vector<bool> reference = ReachableReference(map);
        // Left unset on purpose of the comparison: each entry is read below, so FindReachableCells
        // has to write the unreachable cells too.
        bool reached[BATTLE_MAP_CELLS];
        map.FindReachableCells(reached);
        for (int index = 0; index < BATTLE_MAP_CELLS; ++index)
            ASSERT_EQ(reached[index], static_cast<bool>(reference[static_cast<size_t>(index)])) << trial;
        // The single-cell query is held to the same reference as the whole-map fill, so the two
        // can't drift apart.
        for (int index = 0; index < BATTLE_MAP_CELLS; ++index)
            ASSERT_EQ(map.IsReachableFromCastle(index % BATTLE_MAP_COLUMNS, index / BATTLE_MAP_COLUMNS),
                      static_cast<bool>(reference[static_cast<size_t>(index)]))
                << "trial " << trial << " cell " << index;
    }
}

TEST(BattleFieldReach, OffTheGridOrWithoutCastle) {
    SBattleFieldWork map = MapOf(kOwn);
    EXPECT_FALSE(map.IsReachableFromCastle(3, 3)) << "no castle";
    map.SetChip(0, 0, HEX_CASTLE, true);
    // The corner farthest from the castle, across an open map.
    EXPECT_TRUE(map.IsReachableFromCastle(12, 11));
    EXPECT_TRUE(map.IsReachableFromCastle(0, 0));
    EXPECT_FALSE(map.IsReachableFromCastle(13, 0));
    EXPECT_FALSE(map.IsReachableFromCastle(0, -1));
}

TEST(BattleFieldReach, QueueNeverHoldsACellTwice) {
    // An open map searched for a walled-in cell: every cell is seen from several sides.
    SBattleFieldWork map = MapOf(kOwn);
    for (int index = 0; index < BATTLE_MAP_CELLS; ++index)
        map.chips[index] = static_cast<uint8_t>(index % 3 == 0 ? HEX_RIVER : HEX_FOREST);
    map.SetChip(0, 0, HEX_CASTLE, true);
    // With its neighbours blocked, the target can't be found, so the search can't stop early and
    // has to use up the open part of the map.
    for (auto [c, r] : Around(12, 11))
        map.SetChip(c, r, HEX_HIGH_MOUNTAIN, false);
    map.SetChip(12, 11, HEX_PLAIN, false);
    int32_t queued = 0;
    EXPECT_FALSE(map.IsReachableFromCastle(12, 11, &queued));
    // The lower bound shows that the search really spread over the map. The upper bound, 13 * 12 =
    // 156, would be passed if cells were queued again from each side they are seen from.
    EXPECT_GT(queued, 100);
    EXPECT_LE(queued, BATTLE_MAP_CELLS);
}
