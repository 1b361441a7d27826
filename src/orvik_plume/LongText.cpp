/*
 * Counts the characters of Shift-JIS text in one pass over its bytes.
 */
#include "orvik_plume/LongText.h"

#include "orvik_plume/ShiftJis.h"

namespace orvik_plume {

size_t CountSjisChars(const char* text) {
    if (text == nullptr) return 0;
    size_t count = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        ++count;
        // The c[1] test keeps a lead byte at the end from stepping over the terminator.
        if (IsShiftJisLeadByte(static_cast<uint8_t>(*c)) && c[1] != '\0') ++c;
    }
    return count;
}

}  // namespace orvik_plume
