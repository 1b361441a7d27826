#pragma once
#include <cstdint>

inline constexpr int COUNTRY_GRID_COLUMNS = 8;
inline constexpr int COUNTRY_GRID_ROWS = 9;

// The country at a grid cell, 255 for none or outside the grid.
uint8_t CountryAtGridCell(int column, int row);

// Steps the position one cell in the direction (0-5) and returns the country there (255 none). Outside the
// grid gives 255 and leaves the position.
uint8_t GridNeighbour(uint8_t& column, uint8_t& row, uint8_t direction);
