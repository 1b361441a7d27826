// The battlefield editor's painting without a screen: the undo ring's limits, strokes with each brush and
// what the display is told, a change of country, init, the stored record and the drag path.
#include "battle/HexGeometry.h"
#include "editor/battlefield/CBattleFieldPainter.h"
#include "editor/battlefield/CBattleFieldUndoRing.h"
#include "editor/battlefield/IBattleMapDisplay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <utility>

namespace {

// The display as a grid of chips and markers.
class CGridDisplay : public IBattleMapDisplay {
public:
    void ShowChip(int32_t column, int32_t row, uint8_t kind) override { chips[{column, row}] = kind; }
    void ShowMarker(int32_t column, int32_t row, uint8_t value) override { markers[{column, row}] = value; }
    // Erasing the key, not storing 0, lets the tests read an absent key as "no marker shown",
    // through count() or the size of the map.
    void RemoveMarker(int32_t column, int32_t row) override { markers.erase({column, row}); }
    void ClearMap() override {
        chips.clear();
        markers.clear();
    }
    std::map<std::pair<int32_t, int32_t>, uint8_t> chips, markers;
};

constexpr int32_t kCountry = 2;
// Country 5 sits in the first slot and country 8 in the fourth. The painting test relies on the
// first one: the MARK_LT brush has to resolve to country 5.
const NeighbourSlots kSlots{5, kNoNeighbour, kNoNeighbour, 8, kNoNeighbour, kNoNeighbour};

// Builds the map each painter test starts from. A placement holds a country's number plus one, so
// the zeroed cells mean no mark and country 2's castle carries 3. The forest at (1, 1) and country
// 5's mark at (2, 2) show later what a stroke or a change of country keeps or removes.
SBattleFieldData StoredMap() {
    SBattleFieldData record{};
    record.mapNumber = kCountry;
    record.country = kCountry;
    record.terrain[HexIndex(6, 6)] = HEX_CASTLE;
    record.placement[HexIndex(6, 6)] = kCountry + 1;
    record.terrain[HexIndex(1, 1)] = HEX_FOREST;
    record.placement[HexIndex(2, 2)] = 5 + 1;
    std::strcpy(record.name, "OLD");
    return record;
}

class Painter : public ::testing::Test {
protected:
    void SetUp() override { painter.Begin(StoredMap(), kCountry, kSlots); }
    // Declared before the painter, which is constructed on it and draws to it in every test, so
    // the display has to exist first and go last.
    CGridDisplay display;
    CBattleFieldPainter painter{display};
};

}  // namespace

TEST(BattleFieldUndoRing, TwelveStrokesLeaveTheLastTen) {
    CBattleFieldUndoRing ring;
    EXPECT_FALSE(ring.CanUndo());
    // Strokes 0 to 11 go into a ring that keeps ten, so 0 and 1 are overwritten and undo returns
    // 11 down to 2.
    for (uint8_t n = 0; n < 12; ++n)
        ring.Push(7, n, 0, n, 0);
    EXPECT_EQ(ring.Count(), 10);
    CBattleFieldUndoRing::SEntry entry;
    for (int n = 11; n >= 2; --n) {
        ASSERT_TRUE(ring.CanUndo()) << n;
        ASSERT_TRUE(ring.Undo(entry));
        EXPECT_EQ(entry.column, n);
    }
    EXPECT_FALSE(ring.CanUndo());
    EXPECT_FALSE(ring.Undo(entry)) << "the strokes before the last ten are gone";
}

TEST(BattleFieldUndoRing, ANewStrokeDropsTheUndoneOnes) {
    CBattleFieldUndoRing ring;
    // Push's fourth argument comes back as the entry's column, so here it serves as the stroke's
    // number.
    for (uint8_t n = 0; n < 4; ++n)
        ring.Push(7, 0, 0, n, 0);
    CBattleFieldUndoRing::SEntry entry;
    ASSERT_TRUE(ring.Undo(entry));
    ASSERT_TRUE(ring.Undo(entry));
    // Undo has taken back 3 and 2. The new stroke takes their place after 0 and 1, so the count is
    // 3 and not 5.
    ring.Push(8, 0, 0, 9, 9);
    EXPECT_EQ(ring.Count(), 3);
    const int expected[] = {9, 1, 0};
    for (int column : expected) {
        ASSERT_TRUE(ring.Undo(entry));
        EXPECT_EQ(entry.column, column);
    }
    EXPECT_FALSE(ring.CanUndo());

    // The same after the ring has wrapped.
    CBattleFieldUndoRing full;
    // Fifteen strokes leave 5 to 14 in the ring. Three undos take back 14, 13 and 12, so 5 to 11
    // remain below the new stroke.
    for (uint8_t n = 0; n < 15; ++n)
        full.Push(7, 0, 0, n, 0);
    for (int n = 0; n < 3; ++n)
        ASSERT_TRUE(full.Undo(entry));
    full.Push(7, 0, 0, 99, 0);
    int undone = 0;
    while (full.Undo(entry))
        ++undone;
    EXPECT_EQ(undone, 8) << "seven kept strokes and the new one";
}

TEST_F(Painter, ChipMarkAndEraseStrokes) {
    // Begin has already sent the whole map to the display, plain cells included, since the grid
    // holds one entry per cell shown.
    EXPECT_EQ(display.chips.size(), static_cast<size_t>(BATTLE_MAP_CELLS));
    EXPECT_EQ(display.markers.at({6, 6}), kCountry + 1);

    painter.SetBrush(kBrushFirstChip + HEX_RIVER);
    EXPECT_EQ(painter.PaintAt(3, 4), PAINT_CHANGED);
    EXPECT_EQ(painter.PaintAt(3, 4), PAINT_NOTHING) << "the same chip again";
    EXPECT_EQ(display.chips.at({3, 4}), HEX_RIVER);

    painter.SetBrush(kBrushFirstMark + MARK_LT);
    EXPECT_EQ(painter.PaintAt(3, 4), PAINT_CHANGED);
    EXPECT_EQ(painter.Edited().Mark(3, 4), 5 + 1);
    EXPECT_EQ(display.markers.at({3, 4}), 5 + 1);
    EXPECT_EQ(painter.PaintAt(6, 6), PAINT_NOTHING) << "no mark on the castle";

    painter.SetBrush(kBrushFirstChip + HEX_HIGH_MOUNTAIN);
    // The stored map has country 5's mark on this hex, so a single stroke changes both chip and
    // mark, and one undo has to bring both back.
    EXPECT_EQ(painter.PaintAt(2, 2), PAINT_CHANGED);
    EXPECT_EQ(painter.Edited().Mark(2, 2), 0);
    EXPECT_EQ(display.markers.count({2, 2}), 0u) << "a high mountain takes the marker off";

    painter.SetBrush(kBrushErase);
    EXPECT_EQ(painter.PaintAt(3, 4), PAINT_ERASED);
    EXPECT_EQ(painter.PaintAt(6, 6), PAINT_NOTHING) << "the castle's mark stays";
    EXPECT_EQ(display.markers.count({3, 4}), 0u);

    // Undo walks back: the mark, the mountain (with the mark it covered), the mark, the river.
    ASSERT_TRUE(painter.Undo());
    EXPECT_EQ(display.markers.at({3, 4}), 5 + 1);
    ASSERT_TRUE(painter.Undo());
    EXPECT_EQ(painter.Edited().Chip(2, 2), HEX_PLAIN);
    EXPECT_EQ(display.markers.at({2, 2}), 5 + 1);
    ASSERT_TRUE(painter.Undo());
    EXPECT_EQ(painter.Edited().Mark(3, 4), 0);
    ASSERT_TRUE(painter.Undo());
    EXPECT_EQ(display.chips.at({3, 4}), HEX_PLAIN);
    // Four undos empty the history, so the three strokes that returned PAINT_NOTHING left no entry
    // in it.
    EXPECT_FALSE(painter.CanUndo());
    EXPECT_EQ(std::memcmp(painter.Edited().chips, painter.Starting().chips, BATTLE_MAP_CELLS), 0);
    EXPECT_EQ(std::memcmp(painter.Edited().marks, painter.Starting().marks, BATTLE_MAP_CELLS), 0);
}

TEST_F(Painter, CountryChangeKeepsTerrainAndInitRestoresAll) {
    painter.SetBrush(kBrushFirstChip + HEX_FORT);
    painter.PaintAt(9, 9);
    const NeighbourSlots otherSlots{kNoNeighbour, 1, kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour};
    // The castle's mark is rewritten from 3 to 8, and with every other mark removed it is the only
    // marker left on the display.
    painter.ChangeCountry(7, otherSlots);
    EXPECT_EQ(painter.Edited().Chip(9, 9), HEX_FORT) << "the terrain stays";
    EXPECT_EQ(painter.Edited().Chip(1, 1), HEX_FOREST);
    EXPECT_EQ(painter.Edited().Mark(2, 2), 0) << "every zone goes";
    EXPECT_EQ(painter.Edited().Mark(6, 6), 7 + 1) << "the castle carries the new country's mark";
    EXPECT_EQ(display.markers.size(), 1u);
    EXPECT_EQ(painter.Brush(), -1);

    // Init returns to the map given to Begin, country included, and empties the undo history. The
    // neighbour slots are passed in again because the change of country replaced them.
    EXPECT_TRUE(painter.Init(kSlots));
    EXPECT_EQ(painter.Country(), kCountry);
    EXPECT_EQ(painter.Slots(), kSlots);
    EXPECT_EQ(painter.Edited().Chip(9, 9), HEX_PLAIN);
    EXPECT_EQ(painter.Edited().Mark(2, 2), 5 + 1);
    EXPECT_EQ(display.markers.at({6, 6}), kCountry + 1);
    EXPECT_FALSE(painter.CanUndo());
}

TEST_F(Painter, RecordCarriesCountryIdAndATerminatedName) {
    painter.SetBrush(kBrushFirstChip + HEX_CASTLE);
    // Painting a castle also sets the painter's own country mark on the hex, with no separate mark
    // stroke.
    painter.PaintAt(0, 0);
    // BuildRecord does not depend on the check: it returns a record although this map has two
    // castles. The sixteen-letter name is cut to twelve plus its terminator.
    const SBattleFieldData record = painter.BuildRecord(117, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(record.mapNumber, 117);
    EXPECT_EQ(record.country, kCountry);
    EXPECT_EQ(record.terrain[HexIndex(0, 0)], HEX_CASTLE);
    EXPECT_EQ(record.placement[HexIndex(0, 0)], kCountry + 1);
    EXPECT_STREQ(record.name, "ABCDEFGHIJKL");
    EXPECT_EQ(painter.Check(), CHECK_TWO_CASTLES);
}

TEST(BattleFieldDrag, PathStepsEachAxisToItsTarget) {
    using Points = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(DragPathPoints(100, 100, 100, 100), Points{});
    // A distance of 40 is less than one step of 48, so there is no point between the ends.
    EXPECT_EQ(DragPathPoints(100, 100, 140, 100), Points{});
    // Points lie 48 apart and stop at 244, where the 6 left are less than a step. The target
    // itself is not in the path.
    EXPECT_EQ(DragPathPoints(100, 100, 250, 100), (Points{{148, 100}, {196, 100}, {244, 100}}));
    // Each axis moves by up to 48 on its own. From (204, 196), x still has 54 to go and takes a
    // full step, while y has 24 left and lands on 220 without passing it.
    EXPECT_EQ(DragPathPoints(300, 100, 150, 220), (Points{{252, 148}, {204, 196}, {156, 220}}));
}
