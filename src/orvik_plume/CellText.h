#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orvik_plume {

// The text a list cell shows: one line only, cut at a character boundary and ended with an ellipsis so that
// it fits the cell's width (a text box wraps what is wider than itself, and a cell only has room for one
// line, so a wrapped text would show the middle of two lines). The text ends at its first line break. measure gives the drawn
// width of a text; width 0 or less, or a text with mark-up tags, is only cut at its line break.
std::string OneLineCellText(std::string_view text, int32_t width, const std::function<int32_t(const char*)>& measure);

}  // namespace orvik_plume
