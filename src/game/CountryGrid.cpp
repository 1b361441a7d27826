/*
 * Holds the map as a fixed grid of country numbers and answers which country lies in a cell or one
 * step away from it.
 */
#include "game/CountryGrid.h"

namespace {

constexpr uint8_t X = 255;

// Rows top to bottom, columns left to right.
constexpr uint8_t kCountryGrid[COUNTRY_GRID_ROWS][COUNTRY_GRID_COLUMNS] = {
    {X, X, X, X, X, 1, 0, X},
    {X, X, X, 3, 2, 5, X, X},
    {X, X, X, 4, 6, 8, 7, X},
    {14, X, X, 10, 9, 16, 15, 23},
    {13, 12, 11, 19, 18, 27, 17, 24},
    {X, 29, 28, 30, 20, 21, 26, 25},
    {X, 32, 31, 39, 22, 37, 36, X},
    {X, 34, 33, 40, 38, X, X, X},
    {X, X, 35, X, X, X, X, X},
};

struct SOffset {
    int column;
    int row;
};

// Odd columns sit half a cell lower, so their diagonal steps differ.
constexpr SOffset kEvenColumnSteps[6] = {{-1, 0}, {0, 1}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
// Direction 2 from country 12 at column 1, row 4 leads down to column 2, row 5, country 28. From
// an even column the same direction stays in its row.
constexpr SOffset kOddColumnSteps[6] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {0, -1}, {1, 0}};

}  // namespace

uint8_t CountryAtGridCell(int column, int row) {
    if (column < 0 || column >= COUNTRY_GRID_COLUMNS || row < 0 || row >= COUNTRY_GRID_ROWS)
        return X;
    return kCountryGrid[row][column];
}

uint8_t GridNeighbour(uint8_t& column, uint8_t& row, uint8_t direction) {
    if (direction >= 6)
        return X;
    const SOffset step = (column % 2 == 0) ? kEvenColumnSteps[direction] : kOddColumnSteps[direction];
    const int newColumn = column + step.column;
    const int newRow = row + step.row;
    if (newColumn < 0 || newColumn >= COUNTRY_GRID_COLUMNS || newRow < 0 || newRow >= COUNTRY_GRID_ROWS)
        return X;
    // An empty cell inside the grid also moves the position, so a result of 255 alone does not
    // tell whether it changed.
    column = static_cast<uint8_t>(newColumn);
    row = static_cast<uint8_t>(newRow);
    return kCountryGrid[newRow][newColumn];
}
