// Writes a stream set file from track files (Ogg Vorbis, RIFF WAVE or RIFF XWMA streams), in order.
//
//   make_streamset OUTPUT TRACK...
#include "tools/lib/ArchiveWriter.h"
#include "tools/lib/ReadWholeFile.h"
#include "tools/lib/StreamsetWriter.h"

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_streamset OUTPUT TRACK...\n");
        return 2;
    }
    std::vector<std::vector<uint8_t>> tracks;
    for (int i = 2; i < argc; ++i) {
        std::vector<uint8_t> bytes;
        if (!kvtools::ReadWholeFile(argv[i], bytes)) {
            std::fprintf(stderr, "make_streamset: cannot read %s\n", argv[i]);
            return 1;
        }
        tracks.push_back(std::move(bytes));
    }
    if (!kvtools::WriteWholeFile(argv[1], kvtools::BuildStreamset(tracks))) {
        std::fprintf(stderr, "make_streamset: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
