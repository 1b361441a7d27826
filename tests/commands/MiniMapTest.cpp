// The battle mini-map: which hex a point lands on, what picking marks and reports, the cursor following the
// mouse, and the whole field drawn with its terrain.
#include "commands/minimap/CWndMiniMap.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

using commands::CWndMiniMap;

namespace {

class RecordingMiniMapScreen : public commands::IMiniMapScreen {
public:
    // The map keeps the last chip of a hex, while drawOrder grows with every call, so drawing a
    // hex twice would show in its size.
    void SetChip(int32_t column, int32_t row, int32_t chip) override {
        chips[{column, row}] = chip;
        drawOrder.emplace_back(column, row);
    }
    void MoveCursor(int32_t column, int32_t row) override { cursor = {column, row}; }
    void ShowCursor(bool show) override { cursorShown = show; }
    void Redraw() override { ++redraws; }
    void GetMouse(int32_t* x, int32_t* y) override {
        *x = mouseX;
        *y = mouseY;
    }
    // Uses the map's real hit test, so the cursor tests follow the same grid as the clicks.
    bool HexFromScreenPoint(int32_t x, int32_t y, int32_t* column, int32_t* row) override {
        return CWndMiniMap::HitTest(x, y, column, row);
    }
    void PlaySe(int32_t id) override { sounds.push_back(id); }

    std::map<std::pair<int32_t, int32_t>, int32_t> chips;
    std::vector<std::pair<int32_t, int32_t>> drawOrder;
    // No hex has the coordinates -1, -1, so they mean the cursor has not been moved yet.
    std::pair<int32_t, int32_t> cursor{-1, -1};
    bool cursorShown = false;
    int redraws = 0;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    std::vector<int32_t> sounds;
};

// Terrain value = (column + row) % 5, so both pickable (0-2) and unpickable (3-4) hexes appear.
CWndMiniMap::Cells Field() {
    // Cells lie row by row: column 3 of row 1 is at index 1 * 13 + 3 = 16 and holds terrain 4.
    CWndMiniMap::Cells cells{};
    for (int32_t row = 0; row < CWndMiniMap::kRows; ++row)
        for (int32_t column = 0; column < CWndMiniMap::kColumns; ++column)
            cells[static_cast<size_t>(row * CWndMiniMap::kColumns + column)] = static_cast<uint8_t>((column + row) % 5);
    return cells;
}

// Hexes are 48 pixels apart from 22, 22, and odd columns start 24 pixels lower, at y 46. For 70,
// 70 the column is (70 - 22) / 48 = 1 and the row is (70 - 46) / 48 = 0. Column 12 ends at x 645,
// so x 646 is already off the grid.
TEST(MiniMap, HitTestFollowsTheHexGridAndMissesOffIt) {
    struct Case {
        int32_t x, y;
        bool hit;
        int32_t column, row;
    };
    const Case cases[] = {
        {22, 22, true, 0, 0},      // the grid's corner
        {21, 30, false, 0, 0},     // one pixel left of it wraps far away
        {30, 21, false, 0, 0},     // above an even column
        {70, 70, true, 1, 0},      // odd column, 24 pixels lower
        {70, 45, false, 0, 0},     // above the odd column's first row
        {69, 69, true, 0, 0},      // last pixel of column 0, row 0
        {22 + 12 * 48 + 47, 22 + 11 * 48, true, 12, 11},
        {22 + 13 * 48, 100, false, 0, 0},  // column 13
        {30, 22 + 12 * 48, false, 0, 0},   // row 12 in an even column
        {22 + 48, 46 + 11 * 48 + 47, true, 1, 11},
        {-5, -5, false, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t column = -1;
        int32_t row = -1;
        EXPECT_EQ(CWndMiniMap::HitTest(c.x, c.y, &column, &row), c.hit) << c.x << "," << c.y;
        // The outputs are compared only on a hit; a miss promises nothing about them.
        if (c.hit) {
            EXPECT_EQ(column, c.column) << c.x << "," << c.y;
            EXPECT_EQ(row, c.row) << c.x << "," << c.y;
        }
    }
}

TEST(MiniMap, DrawsEveryHexWithItsTerrainRowByRow) {
    RecordingMiniMapScreen screen;
    const CWndMiniMap::Cells cells = Field();
    CWndMiniMap map(screen, cells);
    map.DrawMiniMap();
    ASSERT_EQ(screen.drawOrder.size(), static_cast<size_t>(CWndMiniMap::kCells));
    EXPECT_EQ(screen.drawOrder[1], std::make_pair(1, 0));
    // Thirteen columns make up a row, so entry 13 is the first hex of the second row.
    EXPECT_EQ(screen.drawOrder[13], std::make_pair(0, 1));
    EXPECT_EQ(screen.drawOrder.back(), std::make_pair(12, 11));
    for (const auto& [hex, chip] : screen.chips)
        EXPECT_EQ(chip, (hex.first + hex.second) % 5);
}

TEST(MiniMap, ClickPicksOnlyInPickingModeAndMarksTheHex) {
    RecordingMiniMapScreen screen;
    const CWndMiniMap::Cells cells = Field();
    CWndMiniMap map(screen, cells);

    map.OnClick(70, 70);  // not picking: nothing
    EXPECT_TRUE(screen.chips.empty());
    EXPECT_EQ(map.PickedColumn(), -1);

    map.StartPicking();
    // A miss must not use up the pick: the map stays in picking mode until a click lands on a hex.
    map.OnClick(21, 70);                // off the grid: ignored, still picking
    map.OnClick(22 + 13 * 48 + 5, 70);  // column 13: ignored
    EXPECT_TRUE(map.IsPicking());
    EXPECT_TRUE(screen.chips.empty());

    map.OnClick(70, 70);
    // A successful pick ends the mode by itself, so another pick needs StartPicking again.
    EXPECT_FALSE(map.IsPicking());
    EXPECT_EQ(map.PickedColumn(), 1);
    EXPECT_EQ(map.PickedRow(), 0);
    EXPECT_TRUE(map.PickedHexAllowed());  // terrain 1
    // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ((screen.chips[{1, 0}]), CWndMiniMap::kPickedChip);
    EXPECT_EQ(screen.cursor, std::make_pair(1, 0));
    EXPECT_TRUE(screen.cursorShown);

    map.RestorePickedHex();
    // The mark replaced the terrain chip, so restoring has to draw the hex's own value again, (1 +
    // 0) % 5 = 1.
    EXPECT_EQ((screen.chips[{1, 0}]), 1);

    map.HideBattleMapMarker();
    EXPECT_FALSE(screen.cursorShown);
    // The count covers the whole test: picking, restoring and hiding together cause one redraw.
    EXPECT_EQ(screen.redraws, 1);
}

TEST(MiniMap, AHexOfTerrainThreeOrMoreIsPickedButNotAllowed) {
    RecordingMiniMapScreen screen;
    const CWndMiniMap::Cells cells = Field();
    CWndMiniMap map(screen, cells);
    map.StartPicking();
    // x is 176, giving (176 - 22) / 48 = 3, and y gives (60 - 46) / 48 = 0. The hex is still
    // marked and stored; only the allowed flag tells the caller that its terrain is too high.
    map.OnClick(22 + 3 * 48 + 10, 60);  // column 3 (odd), row 0: terrain 3
    EXPECT_EQ(map.PickedColumn(), 3);
    EXPECT_EQ(map.PickedRow(), 0);
    EXPECT_FALSE(map.PickedHexAllowed());
    EXPECT_EQ((screen.chips[{3, 0}]), CWndMiniMap::kPickedChip);
}

TEST(MiniMap, TheCursorFollowsTheMouseAndTicksOncePerHex) {
    RecordingMiniMapScreen screen;
    const CWndMiniMap::Cells cells = Field();
    CWndMiniMap map(screen, cells);
    screen.mouseX = 30;
    screen.mouseY = 30;
    map.OnFrame();  // not picking
    EXPECT_TRUE(screen.sounds.empty());

    map.StartPicking();
    // The first frame of picking enters hex 0, 0 and so makes the first tick.
    map.OnFrame();
    screen.mouseX = 60;  // same hex
    screen.mouseY = 60;
    map.OnFrame();
    // 60, 60 is still inside hex 0, 0, since (60 - 22) / 48 = 0, so the second frame adds no
    // sound.
    EXPECT_EQ(screen.sounds, std::vector<int32_t>{CWndMiniMap::kTickSe});
    EXPECT_EQ(screen.cursor, std::make_pair(0, 0));

    // y stays at 60, which is row 0 in the odd column as well: (60 - 46) / 48 = 0.
    screen.mouseX = 75;  // column 1
    map.OnFrame();
    EXPECT_EQ(screen.sounds.size(), 2u);
    EXPECT_EQ(screen.cursor, std::make_pair(1, 0));

    // Leaving the map neither ticks nor resets the cursor, which keeps the last hex it was on.
    screen.mouseX = 5;  // off the map: the cursor stays
    map.OnFrame();
    EXPECT_EQ(screen.sounds.size(), 2u);
    EXPECT_EQ(screen.cursor, std::make_pair(1, 0));
}

}  // namespace
