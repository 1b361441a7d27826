#pragma once
#include <cstddef>
#include <cstdint>

namespace orvik_plume {

// First byte of a two-byte Shift-JIS (code page 932) character.
constexpr bool IsShiftJisLeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

// The longest prefix of text[0..length) that holds no more than maxBytes bytes and does not end inside a
// two-byte character.
size_t ShiftJisPrefixLength(const char* text, size_t length, size_t maxBytes);

// Copies text into a buffer of capacity bytes (capacity >= 1), cut at a character boundary when it does not
// fit, and always terminated. Returns false when the text was cut. A null text copies as the empty text.
bool CopyShiftJisText(char* destination, size_t capacity, const char* text);

}  // namespace orvik_plume
