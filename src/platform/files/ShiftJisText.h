#pragma once
#include <string>
#include <string_view>

namespace platform {

// Shift-JIS (code page 932) game text to UTF-8 for what the desktop shows (window titles, message boxes).
// A byte sequence that code page 932 does not hold (a damaged text, a lone lead byte at the end) becomes
// U+FFFD and the conversion goes on after it, so no text is refused.
std::string ShiftJisToUtf8(std::string_view text);

}  // namespace platform
