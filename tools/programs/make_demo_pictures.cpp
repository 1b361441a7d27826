// Writes the demo data set's BMP packs: the still pictures (resource 138, 13 pictures in records of 534,584
// bytes) and the item pictures (resource 137, records of 43,254 bytes), 24-bit pictures of our own simple
// patterns, each padded with zeros to its record size; and the closing still (resource 148), one 1280 x 720
// picture of the same kind.
//
//   make_demo_pictures STILLS_OUT ITEMS_OUT [ITEM_COUNT [CLOSING_OUT]]
#include "tools/lib/PictureFileWriter.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool WritePack(const std::string& path, int32_t width, int32_t height, size_t record, int count, uint32_t seed) {
    std::vector<uint8_t> pack;
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> bmp =
            kvtools::WriteBmp(kvtools::MakePatternPicture(width, height, seed + static_cast<uint32_t>(i)), 24, false);
        if (bmp.size() > record)
            return false;
        bmp.resize(record, 0);
        pack.insert(pack.end(), bmp.begin(), bmp.end());
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
    return static_cast<bool>(out);
}

bool WritePicture(const std::string& path, int32_t width, int32_t height, uint32_t seed) {
    const std::vector<uint8_t> bmp = kvtools::WriteBmp(kvtools::MakePatternPicture(width, height, seed), 24, false);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: make_demo_pictures STILLS_OUT ITEMS_OUT [ITEM_COUNT [CLOSING_OUT]]\n");
        return 2;
    }
    const int items = argc >= 4 ? std::atoi(argv[3]) : 8;
    // 464 x 384 x 3 bytes and a 54-byte header fill 534,582 of a still's 534,584 bytes; 120 x 120 items fill
    // theirs exactly.
    if (items < 1 || items > 367 || !WritePack(argv[1], 464, 384, 534584, 13, 1) ||
        !WritePack(argv[2], 120, 120, 43254, items, 100) ||
        (argc == 5 && !WritePicture(argv[4], 1280, 720, 148))) {
        std::fprintf(stderr, "make_demo_pictures: cannot write the pictures\n");
        return 1;
    }
    return 0;
}
