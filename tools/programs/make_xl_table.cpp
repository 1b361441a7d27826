// Writes an XL table from a tab-separated text file: one line per row, one field per column.
//
//   make_xl_table COLUMN_TYPES INPUT.tsv OUTPUT
//
// COLUMN_TYPES lists the type of each column, comma-separated (0 text, 1 integer, 2/5 16-bit, 3/6 8-bit,
// 4 second integer, 7 32-bit). Texts are copied as bytes, so the input should already be Shift-JIS;
// numbers are decimal (negative numbers are stored in two's complement).
#include "tools/lib/ArchiveWriter.h"
#include "tools/lib/XlTableWriter.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream stream(text);
    while (std::getline(stream, field, separator))
        fields.push_back(field);
    // getline yields nothing after a final separator, so the last empty field is added here:
    // "a,b," gives "a", "b" and "". Empty text gives no fields.
    if (!text.empty() && text.back() == separator)
        fields.emplace_back();
    return fields;
}

// Accepts signed and unsigned 32-bit decimals alike; value is left untouched on failure.
bool ParseInteger(const std::string& text, uint32_t& value) {
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // Empty text needs its own test, since strtoll then leaves end on the terminator as if all had
    // been read. A number too long for long long comes back clamped to its limit, which the range
    // test refuses.
    if (text.empty() || *end != '\0' || parsed < -2147483648LL || parsed > 0xFFFFFFFFLL)
        return false;
    // Negative numbers wrap modulo 2^32: -1 becomes 4294967295.
    value = static_cast<uint32_t>(parsed);
    return true;
}

}  // namespace

// Returns 2 for bad arguments or column types, 1 for failures in reading, converting or writing, 0
// once the table is written.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_xl_table COLUMN_TYPES INPUT.tsv OUTPUT\n");
        return 2;
    }
    std::vector<uint8_t> types;
    for (const std::string& type : Split(argv[1], ',')) {
        uint32_t value = 0;
        // A negative type fails here too: -1 has become 4294967295, which is over 255.
        if (!ParseInteger(type, value) || value > 255) {
            std::fprintf(stderr, "make_xl_table: bad column type '%s'\n", type.c_str());
            return 2;
        }
        types.push_back(static_cast<uint8_t>(value));
    }
    // Binary mode hands the text bytes over unchanged, so a CRLF line keeps its CR until it is
    // taken off below.
    std::ifstream input(argv[2], std::ios::binary);
    if (!input) {
        std::fprintf(stderr, "make_xl_table: cannot read %s\n", argv[2]);
        return 1;
    }
    try {
        kvtools::XlTableWriter writer(types);
        std::string line;
        int lineNumber = 0;
        while (std::getline(input, line)) {
            ++lineNumber;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const std::vector<std::string> fields = Split(line, '\t');
            // With at least one column, a blank line fails here, since it splits into no fields.
            if (fields.size() != types.size()) {
                std::fprintf(stderr, "make_xl_table: line %d has %zu fields, %zu expected\n", lineNumber,
                             fields.size(), types.size());
                return 1;
            }
            std::vector<kvtools::XlCell> cells;
            for (size_t c = 0; c < fields.size(); ++c) {
                uint32_t value = 0;
                if (types[c] == 0) {
                    cells.emplace_back(fields[c]);
                } else if (ParseInteger(fields[c], value)) {
                    cells.emplace_back(value);
                } else {
                    std::fprintf(stderr, "make_xl_table: line %d column %zu is not a number\n", lineNumber, c);
                    return 1;
                }
            }
            writer.AddRow(std::move(cells));
        }
        // The output is first touched here, after the last row was accepted, so a bad line leaves
        // an earlier file as it was.
        const std::vector<uint8_t> table = writer.Build();
        if (!kvtools::WriteWholeFile(argv[3], table)) {
            std::fprintf(stderr, "make_xl_table: cannot write %s\n", argv[3]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_xl_table: %s\n", error.what());
        return 1;
    }
    return 0;
}
