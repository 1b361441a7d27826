#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace commands {

// The header-click rule of the game's lists: a second click on the column sorted last reverses it, a click
// on another column sorts it in its own direction. Kept per list.
struct SHeaderSort {
    int32_t lastColumn = -1;
    bool reversed = false;

    // The direction to sort a clicked column in.
    bool Click(int32_t column) {
        reversed = column == lastColumn ? !reversed : false;
        lastColumn = column;
        return reversed;
    }
};

// Sorts rows by a three-way comparison (negative: a first), reversed on request. Stable, so that ties keep
// the order the rows had (the candidate order after a filling).
template <class Row, class Compare>
void StableSortRows(std::vector<Row>& rows, bool reversed, Compare compare) {
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        const int order = compare(a, b);
        return (reversed ? -order : order) < 0;
    });
}

}  // namespace commands
