#pragma once
#include <string_view>

// Rules for the names users type (Shift-JIS). Allowed single bytes: ASCII digits and letters, space, line
// feed, carriage return and '#', and 0x28, 0x29, 0xA2, 0xA3, 0xA5..0xDF (half-width katakana and marks);
// a lead byte (0x81..0x9F, 0xE0..0xFC) starts a double-byte character together with the next byte, and
// any other byte (a control byte such as ESC or BEL, other punctuation) is not allowed.
bool IsNameAsciiChar(unsigned char c);
bool IsNameKanaChar(unsigned char c);
// Not empty, and at least one character is neither the half-width nor the full-width space.
bool IsValidName(std::string_view text);
bool IsValidGeneralName(std::string_view text);  // and at most 12 bytes
bool IsValidLongName(std::string_view text);     // and at most 32 bytes (scenario names)
// Every byte is an allowed single byte (readings).
bool IsSingleByteNameText(std::string_view text);
