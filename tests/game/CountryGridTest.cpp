#include "game/CountryGrid.h"

#include <gtest/gtest.h>

#include <queue>
#include <set>

namespace {

TEST(CountryGridTest, EveryCountryOnceAndConnected) {
    std::set<uint8_t> seen;
    int startColumn = -1;
    int startRow = -1;
    for (int row = 0; row < COUNTRY_GRID_ROWS; ++row) {
        for (int column = 0; column < COUNTRY_GRID_COLUMNS; ++column) {
            const uint8_t c = CountryAtGridCell(column, row);
            if (c == 255)
                continue;
            EXPECT_LT(c, 41);
            EXPECT_TRUE(seen.insert(c).second) << int(c);
            if (c == 0) {
                startColumn = column;
                startRow = row;
            }
        }
    }
    EXPECT_EQ(seen.size(), 41u);
    // Every country is reachable over grid steps.
    std::set<uint8_t> reached{0};
    std::queue<std::pair<uint8_t, uint8_t>> open;
    open.push({static_cast<uint8_t>(startColumn), static_cast<uint8_t>(startRow)});
    while (!open.empty()) {
        const auto [column, row] = open.front();
        open.pop();
        for (uint8_t d = 0; d < 6; ++d) {
            uint8_t c = column;
            uint8_t r = row;
            const uint8_t country = GridNeighbour(c, r, d);
            if (country != 255 && reached.insert(country).second)
                open.push({c, r});
        }
    }
    EXPECT_EQ(reached.size(), 41u);
}

TEST(CountryGridTest, StepsByColumnParity) {
    struct Case {
        uint8_t column, row, direction;
        uint8_t country;
        uint8_t endColumn, endRow;
    };
    const Case cases[] = {
        {0, 3, 0, 255, 0, 3},   // off the left edge: none, position kept
        {0, 3, 4, 255, 0, 2},   // inside the grid on an empty cell: none, position moved
        {0, 3, 1, 13, 0, 4},    // country 14 down to 13
        {5, 0, 4, 255, 5, 0},   // off the top
        {4, 4, 3, 10, 3, 3},    // even column: direction 3 is (-1, -1)
        {3, 4, 0, 28, 2, 5},    // odd column: direction 0 is (-1, +1)
        {3, 4, 3, 11, 2, 4},    // odd column direction 3 is (-1, 0)
        {3, 4, 2, 20, 4, 5},    // odd column direction 2 is (+1, +1)
        {7, 3, 2, 255, 7, 3},   // off the right edge
        {2, 8, 1, 255, 2, 8},   // off the bottom
    };
    for (const Case& c : cases) {
        uint8_t column = c.column;
        uint8_t row = c.row;
        EXPECT_EQ(GridNeighbour(column, row, c.direction), c.country)
            << int(c.column) << "," << int(c.row) << " dir " << int(c.direction);
        EXPECT_EQ(column, c.endColumn);
        EXPECT_EQ(row, c.endRow);
    }
}

}  // namespace
