#pragma once
#include "orvik_plume/CheckedPrintf.h"

#include <cstddef>
#include <cstring>

namespace orvik_plume {

constexpr size_t kLongTextSize = 2048;

// Number of Shift-JIS characters in a terminated text: a lead byte and its trail count once (a lead byte
// at the very end counts once too). Null counts 0.
size_t CountSjisChars(const char* text);

// Clears the 2,048-byte buffer and formats into it with checked conversions; false when the text (with its
// terminator) did not fit and was cut.
template <class... Args>
bool FormatLongText(char (&out)[kLongTextSize], const char* format, const Args&... args) {
    std::memset(out, 0, sizeof(out));
    const size_t stored = CheckedPrintf(out, sizeof(out), format, args...);
    return stored + 1 < sizeof(out);
}

}  // namespace orvik_plume
