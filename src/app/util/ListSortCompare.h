#pragma once
#include <cstdint>
#include <cstring>

// The shared comparisons of the lists' header sorts: -1 when the first value comes first, 0 when they are
// equal, 1 otherwise.

// Byte-wise order of two texts (as strcmp gives it), inverted when reversed.
inline int CompareTextForSort(const char* first, const char* second, bool reversed) {
    const int order = std::strcmp(first, second);
    const int sign = order < 0 ? -1 : order > 0 ? 1 : 0;
    return reversed ? -sign : sign;
}

// Numeric order of two values: the larger first with largerFirst, else the smaller; reversed inverts it.
inline int CompareNumbersForSort(int64_t first, int64_t second, bool largerFirst, bool reversed) {
    int sign = first < second ? -1 : first > second ? 1 : 0;
    if (largerFirst)
        sign = -sign;
    return reversed ? -sign : sign;
}
