// Writes a resource archive (LINKDATA.IDX and LINKDATA0.BIN) from files.
//
//   make_archive OUTPUT_FOLDER [--stored INDEX FILE] [--zlib INDEX FILE BLOCK_SIZE]
//                [--manifest MANIFEST FOLDER] ...
//
// --stored keeps the file's bytes as they are; --zlib stores them as zlib blocks of BLOCK_SIZE uncompressed
// bytes (1..1048576, at most 509 blocks); --manifest adds every resource a manifest lists (see
// tools/lib/ArchiveManifest.h), its files read from FOLDER.
#include "tools/lib/ArchiveManifest.h"
#include "tools/lib/ArchiveWriter.h"
#include "tools/lib/ReadWholeFile.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: make_archive OUTPUT_FOLDER [--stored INDEX FILE] [--zlib INDEX FILE BLOCK_SIZE]"
                         " [--manifest MANIFEST FOLDER] ...\n");
    return 2;
}

bool ParseNumber(const char* text, uint32_t& value) {
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0' || parsed > 0xFFFFFFFFull)
        return false;
    value = static_cast<uint32_t>(parsed);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    kvtools::ArchiveWriter writer;
    try {
        for (int i = 2; i < argc;) {
            const std::string option = argv[i];
            if (option == "--manifest") {
                if (i + 2 >= argc)
                    return Usage();
                std::vector<uint8_t> manifest;
                if (!kvtools::ReadWholeFile(argv[i + 1], manifest)) {
                    std::fprintf(stderr, "make_archive: cannot read %s\n", argv[i + 1]);
                    return 1;
                }
                const std::string text(manifest.begin(), manifest.end());
                kvtools::AddManifestEntries(writer, kvtools::ParseArchiveManifest(text), argv[i + 2]);
                i += 3;
                continue;
            }
            const bool zlib = option == "--zlib";
            const int operands = zlib ? 3 : 2;
            if ((!zlib && option != "--stored") || i + operands >= argc)
                return Usage();
            uint32_t index = 0;
            uint32_t blockSize = 0;
            std::vector<uint8_t> bytes;
            if (!ParseNumber(argv[i + 1], index) || (zlib && !ParseNumber(argv[i + 3], blockSize)))
                return Usage();
            if (!kvtools::ReadWholeFile(argv[i + 2], bytes)) {
                std::fprintf(stderr, "make_archive: cannot read %s\n", argv[i + 2]);
                return 1;
            }
            if (zlib)
                writer.AddCompressed(index, bytes, blockSize);
            else
                writer.AddStored(index, bytes);
            i += operands + 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_archive: %s\n", error.what());
        return 1;
    }
    if (!writer.WriteFiles(argv[1])) {
        std::fprintf(stderr, "make_archive: cannot write the archive into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
