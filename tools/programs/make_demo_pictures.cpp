// Writes the demo data set's BMP packs: the still pictures (resource 138, 13 pictures in records of 534,584
// bytes: the event scenes of tools/lib/StillArt) and the item pictures (resource 137, records of 43,254
// bytes: the demo world's items), 24-bit pictures each padded with zeros to its record size; and the closing
// still (resource 148), one 1280 x 720 picture.
//
//   make_demo_pictures STILLS_OUT ITEMS_OUT [ITEM_COUNT [CLOSING_OUT]]
#include "tools/lib/PictureFileWriter.h"
#include "tools/lib/StillArt.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

template <class Draw>
bool WritePack(const std::string& path, size_t record, int count, Draw draw) {
    std::vector<uint8_t> pack;
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> bmp = kvtools::WriteBmp(draw(i).Rgb(), 24, false);
        if (bmp.size() > record)
            return false;
        bmp.resize(record, 0);
        pack.insert(pack.end(), bmp.begin(), bmp.end());
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
    return static_cast<bool>(out);
}

bool WriteClosingPicture(const std::string& path) {
    const std::vector<uint8_t> bmp = kvtools::WriteBmp(kvtools::DrawClosingStill(1280, 720).Rgb(), 24, false);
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
    const int items = argc >= 4 ? std::atoi(argv[3]) : 10;
    // 464 x 384 x 3 bytes and a 54-byte header fill 534,582 of a still's 534,584 bytes; 120 x 120 items fill
    // theirs exactly.
    if (items < 1 || items > 367 ||
        !WritePack(argv[1], 534584, 13, [](int i) { return kvtools::DrawEventStill(i, 464, 384); }) ||
        !WritePack(argv[2], 43254, items, [](int i) { return kvtools::DrawItemPicture(i, 120); }) ||
        (argc == 5 && !WriteClosingPicture(argv[4]))) {
        std::fprintf(stderr, "make_demo_pictures: cannot write the pictures\n");
        return 1;
    }
    return 0;
}
