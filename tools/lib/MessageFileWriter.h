#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvtools {

// The message file: Shift-JIS lines, each ending in CR LF; line n is message n. The game reads 3,109 lines.
inline constexpr uint32_t MESSAGE_LINE_COUNT = 3109;

// Writes the lines (already Shift-JIS) as a message file. Throws std::invalid_argument for a line holding
// CR, LF or NUL.
std::vector<uint8_t> WriteMessageFile(const std::vector<std::string>& lines);

// Splits a message file into its lines; a last line without CR LF is kept, an empty file has no line.
std::vector<std::string> ReadMessageFile(std::span<const uint8_t> bytes);

// Reads the text source of a message file: UTF-8, one message per line as "<id><TAB><text>", with empty
// lines and lines starting with '#' ignored. Returns lineCount lines in Shift-JIS, the ones not given
// empty. Throws std::invalid_argument naming the source line for a malformed line, an id at or above
// lineCount, an id given twice, or text that Shift-JIS cannot hold. The text is taken as it stands (the
// message mark-up codes are plain characters).
std::vector<std::string> ParseMessageSource(std::string_view utf8Source, uint32_t lineCount = MESSAGE_LINE_COUNT);

}  // namespace kvtools
