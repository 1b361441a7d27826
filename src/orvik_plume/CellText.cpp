/*
 * Shortens a cell's text to one line by adding whole Shift-JIS characters until the next one, with
 * the ellipsis behind it, would be too wide.
 */
#include "orvik_plume/CellText.h"

#include "orvik_plume/ShiftJis.h"

namespace orvik_plume {

std::string OneLineCellText(std::string_view text, int32_t width, const std::function<int32_t(const char*)>& measure) {
    std::string line(text.substr(0, text.find_first_of("\r\n")));
    if (width <= 0 || !measure || line.find_first_of("^~") != std::string::npos || measure(line.c_str()) <= width)
        return line;
    // The longest prefix of whole characters that still fits with the ellipsis after it.
    const std::string ellipsis = "\x81\x63";
    std::string fitting;
    for (size_t at = 0; at < line.size();) {
        // A lead byte at the very end has no second byte and counts as one, which keeps the step
        // inside the line.
        const size_t step = IsShiftJisLeadByte(static_cast<uint8_t>(line[at])) && at + 1 < line.size() ? 2 : 1;
        std::string longer = line.substr(0, at + step);
        // With 8 units per byte and width 40, "ABCDEF" (48) is too wide; "ABC" plus the two-byte
        // ellipsis gives 40 and fits, "ABCD" gives 48 and stops the loop. If not even one
        // character fits, the ellipsis stands alone.
        if (measure((longer + ellipsis).c_str()) > width)
            break;
        fitting = std::move(longer);
        at += step;
    }
    return fitting + ellipsis;
}

}  // namespace orvik_plume
