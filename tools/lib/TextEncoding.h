#pragma once
#include <string>
#include <string_view>

namespace kvtools {

// UTF-8 to Shift-JIS (code page 932) and back, through iconv. Throws std::invalid_argument for text that
// the other encoding cannot hold or that is not valid in its own.
std::string Utf8ToCp932(std::string_view utf8);
std::string Cp932ToUtf8(std::string_view cp932);

}  // namespace kvtools
