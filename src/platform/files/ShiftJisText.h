#pragma once
#include <string>
#include <string_view>

namespace platform {

// Shift-JIS (code page 932) game text to UTF-8 for what the desktop shows (window titles, message boxes).
// A byte sequence that code page 932 does not hold (a damaged text, a lone lead byte at the end) becomes
// U+FFFD and the conversion goes on after it, so no text is refused.
std::string ShiftJisToUtf8(std::string_view text);

// UTF-8 to Shift-JIS (code page 932) for texts the game shows; a character the code page lacks, or a
// malformed UTF-8 sequence, becomes "?".
std::string Utf8ToShiftJis(std::string_view text);

}  // namespace platform
