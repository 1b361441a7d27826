#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvik_plume {

// First byte of a two-byte Shift-JIS (code page 932) character.
constexpr bool IsShiftJisLeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

// The longest prefix of text[0..length) that holds no more than maxBytes bytes and does not end inside a
// two-byte character.
size_t ShiftJisPrefixLength(const char* text, size_t length, size_t maxBytes);

// Copies text into a buffer of capacity bytes (capacity >= 1), cut at a character boundary when it does not
// fit, and always terminated. Returns false when the text was cut. A null text copies as the empty text.
bool CopyShiftJisText(char* destination, size_t capacity, const char* text);

// Copies text into a buffer of size bytes as the text getters do: cut at a character boundary when it does
// not fit, always terminated; the bytes copied (0 without a buffer).
int CopyShiftJisPrefix(std::string_view text, char* buffer, int size);

}  // namespace orvik_plume
