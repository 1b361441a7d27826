// Writes the seed corpora of the texture-pack and BMP-picture fuzz targets.
//
//   make_picture_fuzz_seeds FUZZ_FOLDER
//
// fuzz/texture_pack/corpus: packs of every record type; fuzz/bmp_picture/corpus: BMPs of every depth.
#include "tools/lib/PictureFileWriter.h"
#include "tools/lib/ArchiveWriter.h"
#include "tools/lib/TexturePackWriter.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Builds small texture packs and bitmaps in memory and stores each under a fixed name in its
// target's corpus folder. The packs come first, then the indexed bitmaps, then the 24-bit and
// 32-bit ones. Write reports a failure itself, and main folds the results into one flag that
// decides the exit status.
bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (!kvtools::WriteWholeFile(path, bytes)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_picture_fuzz_seeds FUZZ_FOLDER\n");
        return 2;
    }
    const std::string root = argv[1];
    bool ok = true;

    std::vector<kvtools::PackTexture> textures;
    textures.push_back(kvtools::MakeFlatTexture("flat", 4, 2, 0xFF336699));
    textures.push_back(kvtools::MakeFlatDxtTexture("dxt1", 1, 4, 4, 0xFF00FF00));
    textures.push_back(kvtools::MakeFlatDxtTexture("dxt3", 2, 8, 4, 0x80FF0000));
    textures.push_back(kvtools::MakeFlatDxtTexture("dxt5", 3, 4, 8, 0x400000FF));
    kvtools::PackTexture block;
    block.name = "block";
    block.type = 4;
    block.width = 2;
    block.height = 2;
    block.data.assign(16, 0x5A);
    textures.push_back(block);
    // The &= does not short-circuit, so one failed file does not keep the later seeds from being
    // tried.
    ok &= Write(root + "/texture_pack/corpus/every_type", kvtools::WriteTexturePack(textures));
    ok &= Write(root + "/texture_pack/corpus/one_texture",
                kvtools::WriteTexturePack({kvtools::MakeFlatTexture("one", 1, 1, 0xFFFFFFFF)}));
    ok &= Write(root + "/texture_pack/corpus/empty", kvtools::WriteTexturePack({}));

    std::vector<uint32_t> palette;
    // Repeats i in the three low bytes, giving a grey ramp: 128 becomes 0x808080, and 255 becomes
    // 0xFFFFFF without a carry.
    for (uint32_t i = 0; i < 256; ++i)
        palette.push_back(i * 0x010101u);
    for (int bits : {1, 4, 8}) {
        // These widths make rows that need padding to BMP's 4-byte boundary: 33 pixels of 1 bit
        // take 5 bytes, 9 of 4 bits take 5, and 9 of 8 bits take 9.
        const int32_t width = bits == 1 ? 33 : 9;
        std::vector<uint8_t> indices(static_cast<size_t>(width) * 3);
        // The modulo keeps each index within the depth: 1 bit alternates 0 and 1, 4 bits wraps
        // after 15.
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<uint8_t>(i % (1u << bits));
        ok &= Write(root + "/bmp_picture/corpus/bmp" + std::to_string(bits),
                    kvtools::WriteIndexedBmp(width, 3, bits, palette, indices));
    }
    const kvtools::RgbPicture picture = kvtools::MakePatternPicture(5, 4, 3);
    ok &= Write(root + "/bmp_picture/corpus/bmp24", kvtools::WriteBmp(picture, 24, false));
    ok &= Write(root + "/bmp_picture/corpus/bmp32", kvtools::WriteBgraBmp(2, 1, {1, 2, 3, 4, 255, 0, 255, 9}));
    return ok ? 0 : 1;
}
