#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvtools {

class ArchiveWriter;

// One resource of an archive manifest: its index, how it is stored and the file that holds its bytes.
struct ArchiveManifestEntry {
    uint32_t index = 0;
    uint32_t blockSize = 0;  // 0: stored as it is; otherwise zlib blocks of this many uncompressed bytes
    std::string file;        // relative to the folder the archive is built from
    uint32_t line = 0;       // where the manifest gives it, for messages
};

// Reads an archive manifest: one resource a line, as "<index> stored <file>" or
// "<index> zlib <block size> <file>", fields separated by blanks; '#' starts a comment and blank lines are
// ignored. File names are relative to the folder the archive is built from and may not leave it (no
// leading '/', no ".." part). Throws std::invalid_argument naming the line for a malformed line, an index
// outside the archive or given twice, or a block size outside 1..1048576.
std::vector<ArchiveManifestEntry> ParseArchiveManifest(std::string_view text);

// Adds each entry's file, read from folder, to the writer. Throws std::runtime_error naming the file that
// cannot be read or that the writer refuses (an empty file, too many blocks).
void AddManifestEntries(ArchiveWriter& writer, const std::vector<ArchiveManifestEntry>& entries,
                        const std::string& folder);

}  // namespace kvtools
