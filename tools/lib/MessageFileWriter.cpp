/*
 * Converts between numbered messages, the bytes of a message file and an editable UTF-8 source.
 * ParseMessageSource yields lines already in the encoding that WriteMessageFile expects, and
 * ReadMessageFile splits written bytes back into the same lines. A message's number is its
 * position in the vector throughout, so messages without text must stay in place as empty strings.
 */
#include "tools/lib/MessageFileWriter.h"

#include "tools/lib/TextEncoding.h"

#include <charconv>
#include <stdexcept>

namespace kvtools {

std::vector<uint8_t> WriteMessageFile(const std::vector<std::string>& lines) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // The explicit length 3 makes the NUL part of the searched set. A CR LF inside a line
        // would split it on reading and shift the number of each later message.
        if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            throw std::invalid_argument("message line " + std::to_string(i) + " holds CR, LF or NUL");
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    return bytes;
}

std::vector<std::string> ReadMessageFile(std::span<const uint8_t> bytes) {
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Only the pair ends a line; a CR or LF on its own stays in the text. The bytes of "a", CR
        // LF, CR LF, "b" give three lines: "a", an empty one and "b".
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            lines.push_back(std::move(current));
            current.clear();
            ++i;
        } else {
            current.push_back(static_cast<char>(bytes[i]));
        }
    }
    // A file that ends in CR LF has nothing left here and gets no extra empty line.
    if (!current.empty())
        lines.push_back(std::move(current));
    return lines;
}

std::vector<std::string> ParseMessageSource(std::string_view utf8Source, uint32_t lineCount) {
    std::vector<std::string> lines(lineCount);
    std::vector<bool> given(lineCount, false);
    size_t start = 0;
    uint32_t sourceLine = 0;
    while (start < utf8Source.size()) {
        size_t end = utf8Source.find('\n', start);
        if (end == std::string_view::npos)
            end = utf8Source.size();
        std::string_view line = utf8Source.substr(start, end - start);
        start = end + 1;
        ++sourceLine;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const auto where = [&] { return "message source line " + std::to_string(sourceLine) + ": "; };
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            throw std::invalid_argument(where() + "expected <id><TAB><text>");
        uint32_t id = 0;
        // An empty id, a sign or a leading space fails in from_chars, as does a value beyond 32
        // bits; the pointer check refuses digits followed by something else, such as "12x".
        const auto result = std::from_chars(line.data(), line.data() + tab, id);
        if (result.ec != std::errc() || result.ptr != line.data() + tab)
            throw std::invalid_argument(where() + "the id is not a number");
        if (id >= lineCount)
            throw std::invalid_argument(where() + "id " + std::to_string(id) + " is beyond the last line");
        if (given[id])
            throw std::invalid_argument(where() + "id " + std::to_string(id) + " is given twice");
        given[id] = true;
        try {
            // Only the first tab separates, so further tabs belong to the text.
            lines[id] = Utf8ToCp932(line.substr(tab + 1));
        } catch (const std::invalid_argument&) {
            throw std::invalid_argument(where() + "the text cannot be written in Shift-JIS");
        }
    }
    return lines;
}

}  // namespace kvtools
