/*
 * Reads the text manifest of an archive and feeds the files it names to an ArchiveWriter.
 * ParseArchiveManifest checks the whole text first and throws std::invalid_argument with the line
 * number at the first bad line, so no file is opened for a faulty manifest. AddManifestEntries
 * then reads the files in manifest order, and its own failures come as std::runtime_error with the
 * path.
 */
#include "tools/lib/ArchiveManifest.h"

#include "tools/lib/ArchiveWriter.h"
#include "tools/lib/ReadWholeFile.h"

#include <charconv>
#include <set>
#include <stdexcept>

namespace kvtools {
namespace {

// Splits at runs of blanks, tabs and carriage returns, so lines ending in CR LF work too. The
// fields are views into the line and last only as long as its text.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r'))
            ++at;
        const size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r')
            ++at;
        // Blanks at the end of a line leave start equal to at, and no empty field is added.
        if (at > start)
            fields.push_back(line.substr(start, at - start));
    }
    return fields;
}

// The number has to fill the whole field: "12" passes, while "12x", "-1" and a value too large for
// 32 bits are refused.
bool ParseNumber(std::string_view text, uint32_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// A name relative to the build folder that stays inside it.
bool IsInsideFolder(std::string_view file) {
    if (file.empty() || file.front() == '/')
        return false;
    size_t start = 0;
    // Compares whole path parts, so "a/../b" is refused and "a..b" is allowed. After the last part
    // start becomes size + 1, which ends the loop.
    while (start <= file.size()) {
        const size_t slash = std::min(file.find('/', start), file.size());
        if (file.substr(start, slash - start) == "..")
            return false;
        start = slash + 1;
    }
    return true;
}

[[noreturn]] void Fail(uint32_t line, const std::string& what) {
    throw std::invalid_argument("archive manifest line " + std::to_string(line) + ": " + what);
}

}  // namespace

std::vector<ArchiveManifestEntry> ParseArchiveManifest(std::string_view text) {
    std::vector<ArchiveManifestEntry> entries;
    std::set<uint32_t> seen;
    uint32_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // A comment may start anywhere in a line, so a file name cannot contain '#', nor can it
        // contain blanks.
        line = line.substr(0, std::min(line.find('#'), line.size()));
        const std::vector<std::string_view> fields = SplitFields(line);
        if (fields.empty())
            continue;

        ArchiveManifestEntry entry;
        entry.line = lineNumber;
        const bool zlib = fields.size() == 4 && fields[1] == "zlib";
        if (!zlib && !(fields.size() == 3 && fields[1] == "stored"))
            Fail(lineNumber, "expected \"<index> stored <file>\" or \"<index> zlib <block size> <file>\"");
        if (!ParseNumber(fields[0], entry.index) || entry.index >= ArchiveWriter::ENTRY_COUNT)
            Fail(lineNumber, "the index must be 0 to " + std::to_string(ArchiveWriter::ENTRY_COUNT - 1));
        if (!seen.insert(entry.index).second)
            Fail(lineNumber, "index " + std::to_string(entry.index) + " is given twice");
        // Zero is refused because AddManifestEntries takes a block size of 0 to mean a stored
        // entry.
        if (zlib && (!ParseNumber(fields[2], entry.blockSize) || entry.blockSize == 0 ||
                     entry.blockSize > ArchiveWriter::MAX_BLOCK_SIZE))
            Fail(lineNumber, "the block size must be 1 to " + std::to_string(ArchiveWriter::MAX_BLOCK_SIZE));
        entry.file = std::string(fields.back());
        if (!IsInsideFolder(entry.file))
            Fail(lineNumber, "the file must be named relative to the build folder, without \"..\"");
        entries.push_back(std::move(entry));
    }
    return entries;
}

void AddManifestEntries(ArchiveWriter& writer, const std::vector<ArchiveManifestEntry>& entries,
                        const std::string& folder) {
    for (const ArchiveManifestEntry& entry : entries) {
        const std::string path = folder + "/" + entry.file;
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(path, bytes))
            throw std::runtime_error("cannot read " + path);
        // The writer's refusal does not know the file, so the path is put in front of it. Entries
        // added before the failure stay in the writer.
        try {
            if (entry.blockSize == 0)
                writer.AddStored(entry.index, bytes);
            else
                writer.AddCompressed(entry.index, bytes, entry.blockSize);
        } catch (const std::invalid_argument& error) {
            throw std::runtime_error(path + ": " + error.what());
        }
    }
}

}  // namespace kvtools
