/*
 * Cuts Shift-JIS text to a byte limit without splitting a character; both copy functions reserve
 * one byte for the terminator and leave the length of the rest to the prefix walk.
 */
#include "orvik_plume/ShiftJis.h"

#include <cstring>

namespace orvik_plume {

size_t ShiftJisPrefixLength(const char* text, size_t length, size_t maxBytes) {
    if (length <= maxBytes)
        return length;
    // Walk whole characters so that a trail byte that happens to look like a lead byte is not misread.
    size_t position = 0;
    while (position < maxBytes) {
        const size_t step = IsShiftJisLeadByte(static_cast<uint8_t>(text[position])) ? 2 : 1;
        // With maxBytes 3 and two two-byte characters the walk stops at 2, since 2 + 2 exceeds 3,
        // and one byte stays unused.
        if (position + step > maxBytes)
            break;
        position += step;
    }
    return position;
}

bool CopyShiftJisText(char* destination, size_t capacity, const char* text) {
    if (capacity == 0)
        return false;
    if (text == nullptr)
        text = "";
    const size_t length = std::strlen(text);
    const size_t kept = ShiftJisPrefixLength(text, length, capacity - 1);
    // memmove, so text may overlap destination.
    std::memmove(destination, text, kept);
    destination[kept] = '\0';
    return kept == length;
}

int CopyShiftJisPrefix(std::string_view text, char* buffer, int size) {
    if (buffer == nullptr || size <= 0)
        return 0;
    const size_t kept = ShiftJisPrefixLength(text.data(), text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), kept);
    buffer[kept] = '\0';
    return static_cast<int>(kept);
}

}  // namespace orvik_plume
