/*
 * Glyph pixels with values from 0 to 15 are followed from the font renderer's output to the bytes
 * of a fontset file. The two bitmap encoders are checked alone, then the file writer is checked by
 * reading its header, tables and bitmap back at the offsets it reports. Other tests cover the
 * character set, the UTF-8 conversion and the renderer, whose glyph measures must suit a line one
 * em high.
 */
#include "tools/lib/FontsetFileWriter.h"
#include "tools/lib/FontsetGlyphRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

TEST(FontsetFileWriterTest, EncodersPackNibblesAndCapRunsAtSixteen) {
    const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The left pixel goes into the high four bits, and each row starts on a new byte. A row of
    // three pixels therefore takes two bytes with the last half left 0, which makes six bytes here
    // and not five.
    EXPECT_EQ(kvtools::EncodePacked4(pixels, 3, 3), (std::vector<uint8_t>{0x12, 0x30, 0x45, 0x60, 0x78, 0x90}));
    std::vector<uint8_t> flat(40, 7);
    flat.back() = 2;
    // 39 pixels of 7 are runs of 16, 16 and 7; then one of 2.
    EXPECT_EQ(kvtools::EncodeRunLength(flat, 8, 5), (std::vector<uint8_t>{0xF7, 0xF7, 0x67, 0x02}));
}

TEST(FontsetFileWriterTest, HeaderAndTablesLieWhereTheLayoutSays) {
    kvtools::FontsetSource source;
    source.styles.resize(2);
    kvtools::FontsetGlyph glyph;
    glyph.width = 2;
    glyph.height = 1;
    glyph.advance = 3;
    glyph.pixels = {15, 0};
    source.styles[1].glyphs[0x3042] = glyph;
    source.palettes = {kvtools::MakeAlphaRampPalette(0x123456)};
    kvtools::FontsetLayout layout;
    const std::vector<uint8_t> file = kvtools::WriteFontsetFile(source, &layout);
    // Copies the bytes because an offset into the file need not be aligned for a uint32_t. The
    // value is taken in the host's byte order.
    auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, file.data() + at, 4);
        return v;
    };
    EXPECT_EQ(std::string(file.begin(), file.begin() + 8), "_N1G0000");
    EXPECT_EQ(u32(8), file.size());
    EXPECT_EQ(u32(20), layout.bitmapStart);
    EXPECT_EQ(u32(28), 2u);
    EXPECT_EQ(u32(32), layout.styleOffsets[0]);
    EXPECT_EQ(u32(36), layout.styleOffsets[1]);
    // Two style offsets of four bytes follow offset 32, so the palettes begin at 40. Another style
    // would move them on by four.
    EXPECT_EQ(layout.paletteStart, 40u);
    EXPECT_EQ(u32(40 + 15 * 4), 0xFF123456u);
    // Style 1: code 0x3042 is glyph 1, whose entry points at the first bitmap bytes.
    const size_t block = layout.styleOffsets[1];
    // The code table has two bytes per character code, and the low one is enough for glyph number
    // 1.
    EXPECT_EQ(file[block + 2 * 0x3042], 1);
    // Glyph entries follow the code table and take 12 bytes each. Skipping one entry, that of
    // glyph 0, leads to glyph 1.
    const size_t entry = block + kvtools::FONTSET_CODE_INDEX_SIZE + 12;
    EXPECT_EQ(file[entry + 4], 3);
    // The low 28 bits are the offset from the start of the bitmaps. The top four are masked off
    // because they are not part of it.
    EXPECT_EQ(u32(entry + 8) & 0x0FFFFFFF, 0u);
    EXPECT_EQ(file[layout.bitmapStart], 0xF0);  // packed: one byte, smaller than two runs
}

TEST(FontsetFileWriterTest, BadGlyphsAreRefused) {
    kvtools::FontsetSource source;
    EXPECT_THROW(kvtools::WriteFontsetFile(source), std::invalid_argument) << "no style";
    source.styles.resize(1);
    kvtools::FontsetGlyph glyph;
    glyph.width = 2;
    glyph.height = 2;
    glyph.pixels = {1, 2, 3};
    source.styles[0].glyphs['x'] = glyph;
    EXPECT_THROW(kvtools::WriteFontsetFile(source), std::invalid_argument) << "pixel count";
    // The pixel count is now right for 2 by 2, so the value 16, which does not fit in four bits,
    // is the one fault left.
    source.styles[0].glyphs['x'].pixels = {1, 2, 3, 16};
    EXPECT_THROW(kvtools::WriteFontsetFile(source), std::invalid_argument) << "index above 15";
}

TEST(FontsetFileWriterTest, ShiftJisCharacterSetAndUtf8Codes) {
    const std::vector<uint16_t> codes = kvtools::Cp932Codes();
    // binary_search needs the codes in ascending order, so an unsorted list could fail here even
    // with every character present.
    for (uint16_t expected : {uint16_t{'A'}, uint16_t{u'あ'}, uint16_t{u'ン'}, uint16_t{u'漢'}, uint16_t{0xFF71},
                              uint16_t{0x3000}, uint16_t{u'ー'}})
        EXPECT_TRUE(std::binary_search(codes.begin(), codes.end(), expected)) << expected;
    for (uint16_t absent : {uint16_t{0x00E9}, uint16_t{0x0100}, uint16_t{0x1F}})
        EXPECT_FALSE(std::binary_search(codes.begin(), codes.end(), absent)) << absent;
    EXPECT_GT(codes.size(), 7000u);

    EXPECT_EQ(kvtools::Utf8ToUtf16Codes("Aあ\n"), (std::vector<uint16_t>{'A', 0x3042, 10}));
    // These four bytes encode U+1F600, which does not fit in one 16-bit code. The next input is a
    // three-byte sequence that stops after two.
    EXPECT_THROW(kvtools::Utf8ToUtf16Codes("\xF0\x9F\x98\x80"), std::invalid_argument);
    EXPECT_THROW(kvtools::Utf8ToUtf16Codes("\xE3\x81"), std::invalid_argument);
}

TEST(FontsetFileWriterTest, RendererGivesCoverageInSixteenLevels) {
    kvtools::FontsetGlyphRenderer renderer(kvtools::DEFAULT_FONTSET_FONT, 24);
    const std::optional<kvtools::FontsetGlyph> kanji = renderer.Render(u'田');
    ASSERT_TRUE(kanji.has_value());
    EXPECT_GT(kanji->width, 16);
    EXPECT_GT(kanji->ascent, 16);
    EXPECT_EQ(kanji->advance, 24);
    EXPECT_EQ(kanji->verticalAdvance, 24);
    EXPECT_EQ(*std::max_element(kanji->pixels.begin(), kanji->pixels.end()), 15);
    EXPECT_EQ(*std::min_element(kanji->pixels.begin(), kanji->pixels.end()), 0);
    const std::optional<kvtools::FontsetGlyph> letter = renderer.Render(U'i');
    ASSERT_TRUE(letter.has_value());
    EXPECT_EQ(letter->advance, 12) << "IPA Gothic sets Latin letters half width";
    // This code lies outside the range that is given framed glyphs, so the result is empty and not
    // a frame.
    EXPECT_FALSE(renderer.Render(0xE800).has_value()) << "a private-use code the font lacks";
    // The user-defined characters of Shift-JIS (0xF040 on, U+E000 on) get framed glyphs of their own.
    const std::optional<kvtools::FontsetGlyph> userDefined = renderer.Render(0xE000);
    ASSERT_TRUE(userDefined.has_value());
    EXPECT_EQ(userDefined->width, 24);
    EXPECT_EQ(userDefined->advance, 24);
    EXPECT_EQ(userDefined->pixels.front(), 15) << "the frame's corner";
    EXPECT_THROW(kvtools::FontsetGlyphRenderer("/nonexistent/font.ttf", 24), std::runtime_error);
}

// The program draws a line's glyphs on a baseline one em below the line's top (the ideographic space's cell
// height) and clips a text to its box: a glyph that reaches below that baseline or above the line's top loses
// rows in a box one line high. Ideographs with lower strokes, Latin descenders and the comma must fit.
TEST(FontsetFileWriterTest, EveryGlyphLiesInsideItsLineOfOneEm) {
    const std::vector<uint16_t> codes =
        kvtools::Utf8ToUtf16Codes("金君主待機計略機能通常斉射火計突撃田gjpqy,;_()Farrowby　、。「」");
    for (uint32_t em : {24u, 16u}) {
        kvtools::FontsetGlyphRenderer renderer(kvtools::DEFAULT_FONTSET_FONT, em);
        for (uint16_t code : codes) {
            const std::optional<kvtools::FontsetGlyph> glyph = renderer.Render(code);
            ASSERT_TRUE(glyph.has_value()) << code;
            // The ascent counts rows from the baseline up to the glyph's top, so ascent less
            // height is where its bottom lies. An ascent of 18 with a height of 23 gives -5, which
            // is five rows that would be cut off.
            EXPECT_GE(glyph->ascent - glyph->height, 0) << "lower rows below the baseline: code " << code << " at " << em;
            EXPECT_LE(glyph->ascent, static_cast<int>(em)) << "upper rows above the line: code " << code << " at " << em;
        }
        const std::optional<kvtools::FontsetGlyph> space = renderer.Render(0x3000);
        ASSERT_TRUE(space.has_value());
        EXPECT_EQ(space->height, em);
        EXPECT_EQ(space->ascent, static_cast<int>(em)) << "the ideographic space's cell is the line";
    }
}

}  // namespace
