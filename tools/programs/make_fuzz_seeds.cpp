// Writes the seed corpora of the fuzz targets that read our data formats.
//
//   make_fuzz_seeds FUZZ_FOLDER
//
// fuzz/archive_index/corpus: index entry (32 bytes) + part to read (u32 offset, u32 size) + data file.
// fuzz/xl_table/corpus: XL tables.
#include "tools/lib/ArchiveWriter.h"
#include "tools/lib/XlTableWriter.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Fills a buffer with the same bytes on every run. The compressible kind repeats runs of five
// equal letters, "aaaaabbbbb" up to "ggggg", every 35 bytes. The other takes bits 16 to 23 of a
// linear congruential generator that wraps at 32 bits, because the low bits of such a generator
// repeat after short periods.
Bytes Pattern(size_t size, bool compressible) {
    Bytes bytes(size);
    uint32_t state = 12345;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = compressible ? static_cast<uint8_t>('a' + (i / 5) % 7) : static_cast<uint8_t>(state >> 16);
    }
    return bytes;
}

// Joins index entry, part to read and data into one seed; a block size of 0 means the content is
// stored as it is. The entry needs both sizes, so compression comes first.
Bytes ArchiveSeed(const Bytes& content, uint32_t blockSize, uint32_t partOffset, uint32_t partSize) {
    const Bytes data = blockSize == 0 ? content : kvtools::ArchiveWriter::CompressEntry(content, blockSize);
    Bytes seed = kvtools::ArchiveWriter::EncodeIndexEntry(0, static_cast<uint32_t>(content.size()),
                                                          static_cast<uint32_t>(data.size()), blockSize != 0);
    // Lowest byte first: an offset of 16 becomes 10 00 00 00 in hex and a size of 100 becomes 64
    // 00 00 00.
    for (uint32_t value : {partOffset, partSize})
        for (int i = 0; i < 4; ++i)
            seed.push_back(static_cast<uint8_t>(value >> (8 * i)));
    seed.insert(seed.end(), data.begin(), data.end());
    return seed;
}

bool Write(const std::string& path, const Bytes& bytes) {
    if (!kvtools::WriteWholeFile(path, bytes)) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds FUZZ_FOLDER\n");
        return 2;
    }
    const std::string archive = std::string(argv[1]) + "/archive_index/corpus/";
    const std::string xl = std::string(argv[1]) + "/xl_table/corpus/";
    // The sizes pick the block cases: 900 bytes fit in one block of 4096, 2,577 make five blocks
    // of 512 and a rest of 17, 1,024 fill four blocks of 256 with no rest, and 773 bytes of noise
    // give zlib almost nothing to shrink.
    bool ok = Write(archive + "stored", ArchiveSeed(Pattern(700, false), 0, 16, 100)) &&
              Write(archive + "one_block", ArchiveSeed(Pattern(900, true), 4096, 0, 0)) &&
              Write(archive + "many_blocks", ArchiveSeed(Pattern(5 * 512 + 17, true), 512, 0, 0)) &&
              Write(archive + "exact_multiple", ArchiveSeed(Pattern(4 * 256, true), 256, 0, 0)) &&
              Write(archive + "raw_blocks", ArchiveSeed(Pattern(3 * 256 + 5, false), 256, 0, 0));

    kvtools::XlTableWriter mixed({0, 3, 2, 1, 4, 7, 5, 6, 8});
    mixed.AddRow({std::string("name"), 1u, 2u, 3u, 4u, 5u, 6u, 7u, 0u});
    // An empty string next to the largest values of one, two and four bytes, in the columns of
    // types 3, 2 and 1.
    mixed.AddRow({std::string(""), 255u, 65535u, 0xFFFFFFFFu, 0u, 1u, 2u, 3u, 0u});
    kvtools::XlTableWriter strings({0});
    // Rows 0 to 29 hold text and the last 20 are empty strings.
    for (int row = 0; row < 50; ++row)
        strings.AddRow({row < 30 ? "line " + std::to_string(row) : std::string()});
    kvtools::XlTableWriter faces({1, 4, 4, 1, 0, 0});
    faces.AddRow({12u, 3u, 7u, 131u, std::string("face"), std::string("reading")});
    // The face table is written twice from the same row, the second time with 18 passed to Build.
    ok = ok && Write(xl + "mixed", mixed.Build()) && Write(xl + "application_strings", strings.Build()) &&
         Write(xl + "face_row", faces.Build()) && Write(xl + "version_18", faces.Build(18));
    return ok ? 0 : 1;
}
