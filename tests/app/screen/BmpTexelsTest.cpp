/*
 * Checks the conversion of BMP files in memory into rows of four-byte pixels, stored top row first
 * with blue as the lowest byte. Most pictures come from the tools' own writer, and the tests
 * compare the result with the picture that went in. Files that are damaged or of an unsupported
 * kind are made by editing or cutting a good one, and have to be refused with no pixels handed
 * out.
 */
#include "app/screen/BmpTexels.h"
#include "data/LittleEndian.h"
#include "tools/lib/PictureFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Converts a copy of exactly the given bytes, so a read past them is caught by the address sanitizer.
EBmpTexels ConvertCopy(const std::vector<uint8_t>& bytes, SBmpTexels* out) {
    auto copy = std::make_unique<uint8_t[]>(bytes.size());
    // An empty vector may return a null data pointer, which must not be passed to memcpy even for
    // zero bytes.
    if (!bytes.empty())
        std::memcpy(copy.get(), bytes.data(), bytes.size());
    return ConvertBmpToTexels(copy.get(), bytes.size(), out);
}

// Each entry differs from the others, so a wrong index shows up as a wrong colour: entry 0 is
// 0x102030 and entry 1 is 0x112335.
std::vector<uint32_t> Palette(size_t count) {
    std::vector<uint32_t> palette;
    for (size_t i = 0; i < count; ++i)
        palette.push_back(static_cast<uint32_t>(0x102030 + i * 0x010305));
    return palette;
}

}  // namespace

// For 33 pixels of 1 bit, 33 bits round up to 5 bytes and then to 8. For 5 pixels of 24 bits, 15
// bytes become 16.
TEST(BmpTexelsTest, RowStrideRoundsBitsToBytesBeforeFourByteGroups) {
    const struct {
        uint32_t bits, width;
        size_t stride;
    } cases[] = {{1, 33, 8}, {4, 9, 8}, {1, 32, 4}, {1, 1, 4}, {4, 8, 4}, {8, 5, 8}, {24, 5, 16}, {32, 3, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(BmpRowStride(c.bits, c.width), c.stride) << c.bits << " bits x " << c.width;
}

TEST(BmpTexelsTest, IndexedPicturesReadBackAsTheWriterWroteThem) {
    const struct {
        int bits;
        int32_t width, height;
        uint32_t coloursUsed;
    } cases[] = {{1, 33, 3, 0}, {4, 9, 4, 0}, {4, 3, 2, 5}, {8, 7, 3, 0}, {8, 2, 2, 3}, {1, 8, 1, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.width << " x " << c.height);
        const size_t full = size_t{1} << c.bits;
        // A colour count of 0, or one above what the depth can name, means a full palette. So 1000
        // colours at 1 bit give 2 entries, while 5 colours at 4 bits give just 5.
        const size_t count = c.coloursUsed == 0 || c.coloursUsed > full ? full : c.coloursUsed;
        const std::vector<uint32_t> palette = Palette(count);
        std::vector<uint8_t> indices(static_cast<size_t>(c.width) * c.height);
        // The remainder keeps each index inside the palette, since a pixel beyond it would make
        // the whole file count as damaged.
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<uint8_t>((i * 7 + i / 3) % count);
        const std::vector<uint8_t> file = kvtools::WriteIndexedBmp(c.width, c.height, c.bits, palette, indices,
                                                                   c.coloursUsed);
        SBmpTexels texels;
        ASSERT_EQ(ConvertCopy(file, &texels), EBmpTexels::Ok);
        ASSERT_EQ(texels.width, c.width);
        ASSERT_EQ(texels.height, c.height);
        for (size_t i = 0; i < indices.size(); ++i) {
            const uint32_t rgb = palette[indices[i]];
            EXPECT_EQ(LoadLe32(&texels.bgra[i * 4]), 0xFF000000u | rgb) << "pixel " << i;
        }
    }
}

TEST(BmpTexelsTest, DirectColourPicturesKeepRowsTopDownAndMagentaRules) {
    // Five pixels of 24 bits fill 15 bytes of a 16-byte row, so a reader that ignored the padding
    // would go wrong from the second row it reads.
    kvtools::RgbPicture picture = kvtools::MakePatternPicture(5, 3, 4);
    // Top-left pixel pure magenta.
    picture.rgb[0] = 255;
    picture.rgb[1] = 0;
    picture.rgb[2] = 255;
    SBmpTexels texels;
    ASSERT_EQ(ConvertCopy(kvtools::WriteBmp(picture, 24, false), &texels), EBmpTexels::Ok);
    EXPECT_EQ(LoadLe32(&texels.bgra[0]), 0u);  // transparent black
    for (size_t i = 1; i < 15; ++i) {
        const uint8_t* p = &picture.rgb[i * 3];
        const uint32_t expected = 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        EXPECT_EQ(LoadLe32(&texels.bgra[i * 4]), expected) << "pixel " << i;
    }
    // 32 bits: magenta keeps its colour and alpha, and every alpha is kept.
    const std::vector<uint8_t> bgra = {255, 0, 255, 77, 1, 2, 3, 0, 4, 5, 6, 128, 7, 8, 9, 255};
    ASSERT_EQ(ConvertCopy(kvtools::WriteBgraBmp(2, 2, bgra), &texels), EBmpTexels::Ok);
    EXPECT_EQ(texels.bgra, bgra);
}

TEST(BmpTexelsTest, RefusesWhatItCannotReadWholly) {
    // Nine pixels of 4 bits take 8 bytes a row, 24 for the three rows. A fourth row would need 32
    // bytes. Width 17 is the first to need more than 8 bytes a row, as 16 pixels still fit; it
    // rounds up to 12, or 36 in all.
    const std::vector<uint8_t> good = kvtools::WriteIndexedBmp(9, 3, 4, Palette(16), std::vector<uint8_t>(27, 5));
    using Edit = void (*)(std::vector<uint8_t>&);
    const struct {
        const char* what;
        Edit edit;
        EBmpTexels expected;
    } cases[] = {
        {"no BM", [](auto& b) { b[1] = 'X'; }, EBmpTexels::NotBmp},
        {"short header", [](auto& b) { b.resize(53); }, EBmpTexels::NotBmp},
        {"16 bits", [](auto& b) { StoreLe16(&b[28], 16); }, EBmpTexels::BadDepth},
        {"width 0", [](auto& b) { StoreLe32(&b[18], 0); }, EBmpTexels::BadSize},
        {"negative height", [](auto& b) { StoreLe32(&b[22], 0xFFFFFFFDu); }, EBmpTexels::BadSize},
        {"more rows than the file holds", [](auto& b) { StoreLe32(&b[22], 4); }, EBmpTexels::Damaged},
        {"wider rows than the file holds", [](auto& b) { StoreLe32(&b[18], 17); }, EBmpTexels::Damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        c.edit(bytes);
        SBmpTexels texels;
        EXPECT_EQ(ConvertCopy(bytes, &texels), c.expected);
        EXPECT_TRUE(texels.bgra.empty());
    }
    // Tries each shorter length, from the empty file to one byte missing, so that cuts in the
    // header, the palette and the pixels are all covered.
    for (size_t size = 0; size < good.size(); ++size) {
        SBmpTexels texels;
        EXPECT_NE(ConvertCopy(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)),
                              &texels),
                  EBmpTexels::Ok)
            << size;
    }
}

// Eight bits can name 256 colours, but this palette has 3. Index 3 is refused although the file is
// complete, and index 2, the last entry, is accepted.
TEST(BmpTexelsTest, RefusesAPixelNamingAColourThePaletteLacks) {
    std::vector<uint8_t> indices(6, 1);
    indices[4] = 3;  // beyond a palette of 3 entries
    SBmpTexels texels;
    EXPECT_EQ(ConvertCopy(kvtools::WriteIndexedBmp(3, 2, 8, Palette(3), indices, 3), &texels), EBmpTexels::Damaged);
    EXPECT_TRUE(texels.bgra.empty());
    indices[4] = 2;
    EXPECT_EQ(ConvertCopy(kvtools::WriteIndexedBmp(3, 2, 8, Palette(3), indices, 3), &texels), EBmpTexels::Ok);
}
