#pragma once
#include <string>
#include <string_view>

namespace platform {

// Conversions between the host's file-name encoding (UTF-8; it also stands in for the Windows ANSI code
// page, since Linux file names carry no other code page) and UTF-16. Both refuse malformed input
// (invalid or overlong UTF-8, lone surrogates) instead of guessing, so a caller can report the name as
// unconvertible.
bool Utf8ToUtf16(std::string_view text, std::u16string* out);
bool Utf16ToUtf8(std::u16string_view text, std::string* out);

}  // namespace platform
