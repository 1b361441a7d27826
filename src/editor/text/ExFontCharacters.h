#pragma once
#include <cstdint>
#include <string>

// The extended-character panel's characters: 124 user-defined Shift-JIS characters with lead byte 0xF0
// that the input method cannot produce, on the panel's buttons 0-123 (commands 0x10001002 + i).
inline constexpr int32_t kExFontCommandKill = 0x10001001;
inline constexpr int32_t kExFontCommandFirst = 0x10001002;
inline constexpr int32_t kExFontButtons = 128;
inline constexpr int32_t kExFontCharacters = 124;

// The two-byte character of the command; "" for any id that is not a character button.
std::string GetExFontCharacter(int32_t command);
