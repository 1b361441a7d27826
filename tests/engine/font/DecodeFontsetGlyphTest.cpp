/*
 * Checks plume::DecodeFontsetGlyph by decoding small hand-made bitmaps and comparing the pixels
 * with a known palette. Glyph packs the record, the fixture supplies sixteen colours both as bytes
 * for the decoder and as words for the comparison, and Canvas receives the result. The canvas
 * starts full of a sentinel value, so pixels the decoder left alone can be told from those it
 * wrote. The last argument of every decode is the row pitch in bytes, four per pixel.
 */
#include "engine/font/DecodeFontsetGlyph.h"
#include "support/FontsetFixtures.h"
#include "tools/lib/FontsetFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kSentinel = 0xDEADBEEF;

struct Canvas {
    Canvas(uint32_t w, uint32_t h) : width(w), pixels(static_cast<size_t>(w) * h, kSentinel) {}
    uint32_t At(uint32_t x, uint32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t width;
    std::vector<uint32_t> pixels;
};

// The encoding sits in the top four bits and the offset in the 28 below. Encoding 1 with offset
// 100 gives 0x10000064; an offset above 0x0FFFFFFF would spill into the encoding.
plume::S_FONTSET_GLYPH Glyph(uint8_t width, uint8_t height, uint32_t encoding, uint32_t offset = 0) {
    plume::S_FONTSET_GLYPH glyph{};
    glyph.width = width;
    glyph.height = height;
    glyph.bitmap = encoding << 28 | offset;
    return glyph;
}

class DecodeFontsetGlyphTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The returned palette dies with SetUp, so its 64 bytes are copied into the fixture and
        // the byte pointer refers to that copy.
        const kvtools::FontsetPalette colours = test_support::MarkedPalette(0xA0);
        std::memcpy(colours_, colours.data(), sizeof(colours_));
        palette = reinterpret_cast<const uint8_t*>(colours_);
    }
    uint32_t Colour(uint32_t index) const { return colours_[index]; }
    uint32_t colours_[16];
    const uint8_t* palette = nullptr;
};

TEST_F(DecodeFontsetGlyphTest, PackedOddWidthUsesPaddedRowsAndDrawsOnlyTheWidth) {
    // 9 pixels wide: 5 bytes per row, the 10th nibble is padding and is never drawn.
    std::vector<uint8_t> pixels(9 * 3);
    // The values cycle through 1 to 15 and skip 0, so a pixel wrongly left at colour 0 cannot
    // pass.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(1 + i % 15);
    const std::vector<uint8_t> bits = kvtools::EncodePacked4(pixels, 9, 3);
    ASSERT_EQ(bits.size(), 15u);
    std::vector<uint8_t> data = bits;
    for (int row = 0; row < 3; ++row)
        data[row * 5 + 4] |= 0x0F;  // a non-zero pad nibble

    Canvas canvas(12, 3);
    EXPECT_TRUE(plume::DecodeFontsetGlyph(Glyph(9, 3, 0), data.data(), static_cast<uint32_t>(data.size()), palette,
                                          canvas.pixels.data(), canvas.width * 4));
    for (uint32_t y = 0; y < 3; ++y) {
        for (uint32_t x = 0; x < 9; ++x)
            EXPECT_EQ(canvas.At(x, y), Colour(pixels[y * 9 + x])) << x << "," << y;
        // The pitch is 12 pixels for a glyph 9 wide, so columns 9 to 11 reveal a padding nibble
        // drawn by mistake.
        for (uint32_t x = 9; x < 12; ++x)
            EXPECT_EQ(canvas.At(x, y), kSentinel) << x << "," << y;
    }
}

TEST_F(DecodeFontsetGlyphTest, RunLengthRunsFillRowAfterRow) {
    // 0x3A: four pixels of colour 10; then 0x21 three of colour 1, crossing into the second row.
    const std::vector<uint8_t> data = {0x3A, 0x21, 0x0F, 0x7F};
    Canvas canvas(6, 2);
    EXPECT_TRUE(plume::DecodeFontsetGlyph(Glyph(5, 2, 1), data.data(), static_cast<uint32_t>(data.size()), palette,
                                          canvas.pixels.data(), canvas.width * 4));
    const uint32_t expected[2][5] = {{10, 10, 10, 10, 1}, {1, 1, 15, 15, 15}};
    for (uint32_t y = 0; y < 2; ++y) {
        for (uint32_t x = 0; x < 5; ++x)
            EXPECT_EQ(canvas.At(x, y), Colour(expected[y][x])) << x << "," << y;
        EXPECT_EQ(canvas.At(5, y), kSentinel);  // the last run is cut at width x height
    }
}

TEST_F(DecodeFontsetGlyphTest, DataEndingEarlyLeavesTheRestInColourZero) {
    // Both encodings stop at the end of the data; what they did not reach is colour 0, nothing stale.
    for (uint32_t encoding : {0u, 1u}) {
        // Packed, these bytes are the pixels 3, 5, 5, 5 and fill one row. As runs they are four
        // and then six pixels of colour 5. Both fall short of 16, so the corner at 3,3 is never
        // reached.
        const std::vector<uint8_t> data = {0x35, 0x55};
        Canvas canvas(4, 4);
        EXPECT_FALSE(plume::DecodeFontsetGlyph(Glyph(4, 4, encoding), data.data(), 2, palette, canvas.pixels.data(),
                                               16));
        EXPECT_EQ(canvas.At(3, 3), Colour(0)) << encoding;
        EXPECT_EQ(canvas.At(0, 0), Colour(encoding == 0 ? 3 : 5)) << encoding;
        // An offset past the data reads nothing at all.
        Canvas far(4, 4);
        EXPECT_FALSE(plume::DecodeFontsetGlyph(Glyph(4, 4, encoding, 100), data.data(), 2, palette,
                                               far.pixels.data(), 16));
        EXPECT_EQ(far.At(0, 0), Colour(0));
    }
}

TEST_F(DecodeFontsetGlyphTest, UnknownEncodingDrawsNothing) {
    const std::vector<uint8_t> data(64, 0x11);
    Canvas canvas(4, 4);
    // Unlike data that ends early, an unknown encoding does not even clear the glyph to colour 0.
    EXPECT_FALSE(plume::DecodeFontsetGlyph(Glyph(4, 4, 2), data.data(), 64, palette, canvas.pixels.data(), 16));
    for (uint32_t p : canvas.pixels)
        EXPECT_EQ(p, kSentinel);
}

}  // namespace
