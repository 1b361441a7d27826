/*
 * Checks that a font set written by the tool library is read back with the same metrics and that
 * damaged files are refused. Each test builds a source of styles and palettes, writes it to bytes
 * and loads those bytes from memory, from a stream or both. The damage test changes one thing at a
 * time in a valid file, finding the places through the layout the writer reports. Font memory is
 * checked after loads that succeeded and loads that were refused, so a failed load must free what
 * it had taken.
 */
#include "engine/fs/CByteArrayInputStream.h"
#include "engine/font/CFontset.h"
#include "engine/font/S_FONTSET_GLYPH.h"
#include "support/FontsetFixtures.h"
#include "support/ScopedEngineSystem.h"
#include "tools/lib/FontsetFileWriter.h"
#include "tools/lib/FontsetGlyphRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using kvtools::FontsetLayout;

// Copies the bytes in the machine's own order and works at unaligned offsets. The caller must keep
// all four bytes inside the file.
void PutU32(std::vector<uint8_t>& file, size_t at, uint32_t value) { std::memcpy(file.data() + at, &value, 4); }
void PutU16(std::vector<uint8_t>& file, size_t at, uint16_t value) { std::memcpy(file.data() + at, &value, 2); }

class FontsetLoadTest : public ::testing::Test {
protected:
    plume::CFontset* Load(const std::vector<uint8_t>& file) {
        return plume::CFontset::LoadFromMemory(file.data(), static_cast<uint32_t>(file.size()), system.allocator());
    }
    test_support::ScopedEngineSystem system;
};

TEST_F(FontsetLoadTest, RenderedFontSetLoadsWithTheWritersMetrics) {
    const std::vector<uint16_t> codes = kvtools::Utf8ToUtf16Codes("漢字かなカナAg.、");
    kvtools::FontsetSource source;
    source.styles.push_back(kvtools::FontsetGlyphRenderer(kvtools::DEFAULT_FONTSET_FONT, 24).RenderStyle(codes));
    source.styles.push_back(kvtools::FontsetGlyphRenderer(kvtools::DEFAULT_FONTSET_FONT, 12).RenderStyle(codes));
    source.palettes = {kvtools::MakeAlphaRampPalette(0xFFFFFF), kvtools::MakeAlphaRampPalette(0)};
    const std::vector<uint8_t> file = kvtools::WriteFontsetFile(source);

    plume::CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(file.data(), 0, static_cast<uint32_t>(file.size())));
    plume::CFontset* fontset = plume::CFontset::Load(&stream, system.allocator());
    ASSERT_NE(fontset, nullptr);
    EXPECT_EQ(fontset->GetStyleCount(), 2u);
    EXPECT_EQ(fontset->GetPaletteCount(), 2u);
    for (uint32_t s = 0; s < 2; ++s) {
        // The test text repeats no character, so the two sizes match exactly when the font has a
        // glyph for each of them.
        ASSERT_EQ(source.styles[s].glyphs.size(), codes.size()) << "the font lacks a test character";
        const uint8_t* block = fontset->GetStyleBlock(s);
        ASSERT_NE(block, nullptr);
        for (uint16_t code : codes) {
            const kvtools::FontsetGlyph& written = source.styles[s].glyphs.at(code);
            const plume::S_FONTSET_GLYPH read = plume::ReadFontsetGlyph(block, code);
            SCOPED_TRACE("style " + std::to_string(s) + " code " + std::to_string(code));
            EXPECT_EQ(read.width, written.width);
            EXPECT_EQ(read.height, written.height);
            EXPECT_EQ(read.xOffset, written.xOffset);
            EXPECT_EQ(read.ascent, written.ascent);
            EXPECT_EQ(read.advance, written.advance);
            EXPECT_EQ(read.verticalX, written.verticalX);
            EXPECT_EQ(read.verticalY, written.verticalY);
            EXPECT_EQ(read.verticalAdvance, written.verticalAdvance);
            // Rendered glyphs are expected to use encoding 0 or 1; higher numbers are covered by a
            // test of their own below.
            EXPECT_LE(read.Encoding(), 1u);
        }
        // A kanji of a 24-pixel style is about one em; the style at half the size is smaller.
        const plume::S_FONTSET_GLYPH kan = plume::ReadFontsetGlyph(block, u'漢');
        EXPECT_EQ(kan.advance, s == 0 ? 24 : 12);
        // Codes without a glyph use the empty entry 0.
        const plume::S_FONTSET_GLYPH none = plume::ReadFontsetGlyph(block, 0x4E00 + 1);
        EXPECT_EQ(none.width, 0);
        EXPECT_EQ(none.advance, 0);
    }
    // The first index past the end gives null for styles and palettes alike.
    EXPECT_EQ(fontset->GetStyleBlock(2), nullptr);
    EXPECT_EQ(fontset->GetPalette(fontset->GetPaletteCount()), nullptr);
    uint32_t white[16];
    std::memcpy(white, fontset->GetPalette(0), sizeof(white));
    // The ramp keeps one colour and varies the alpha: index 0 is white with alpha 0, index 15 is
    // fully opaque white.
    EXPECT_EQ(white[0], 0x00FFFFFFu);
    EXPECT_EQ(white[15], 0xFFFFFFFFu);
    fontset->Release();
    EXPECT_EQ(system.allocator()->GetUsedSizeByTag(plume::USAGE_TAG_FONT), 0u);
}

TEST_F(FontsetLoadTest, IdeographicSpaceHasAnEmCell) {
    // The layout system measures lines by the ideographic space's cell, so blank glyphs get one.
    kvtools::FontsetGlyphRenderer renderer(kvtools::DEFAULT_FONTSET_FONT, 24);
    const std::optional<kvtools::FontsetGlyph> space = renderer.Render(0x3000);
    ASSERT_TRUE(space.has_value());
    // The cell is the full 24 x 24 of the style, although nothing is drawn in it.
    EXPECT_EQ(space->width, 24);
    EXPECT_EQ(space->height, 24);
    EXPECT_EQ(space->advance, 24);
}

// Damage done to a small valid font set, each of which must make the loader refuse the file.
struct Damage {
    const char* what;
    // Gets a copy of the good file to change, and the layout, so that offsets follow the writer
    // instead of being fixed numbers.
    std::function<void(std::vector<uint8_t>&, const FontsetLayout&)> apply;
};

TEST_F(FontsetLoadTest, DamagedFontSetsAreRefused) {
    kvtools::FontsetSource source;
    source.styles.resize(2);
    source.styles[0].glyphs[u'A'] = test_support::SolidGlyph(9, 4, 3);
    // The encodings are set by hand so that the damage below reaches the bounds checks of packed
    // and of run-length bitmaps, whatever the writer would have chosen.
    source.styles[0].glyphs[u'A'].encoding = kvtools::GlyphEncoding::Packed4;
    source.styles[0].glyphs[u'B'] = test_support::SolidGlyph(20, 20, 5);
    source.styles[0].glyphs[u'B'].encoding = kvtools::GlyphEncoding::RunLength;
    source.styles[1].glyphs[u'C'] = test_support::SolidGlyph(4, 4, 1);
    source.palettes = {test_support::MarkedPalette(1)};
    FontsetLayout layout;
    const std::vector<uint8_t> good = kvtools::WriteFontsetFile(source, &layout);
    {
        // The untouched file has to load, or the refusals below would prove nothing about the
        // damage.
        plume::CFontset* fontset = Load(good);
        ASSERT_NE(fontset, nullptr);
        fontset->Release();
    }
    // Glyph A is entry 1 and B entry 2 of style 0 (codes in order); bitmaps: A's packed rows, then B's runs.
    const size_t entryA = layout.styleOffsets[0] + kvtools::FONTSET_CODE_INDEX_SIZE + 12;
    const size_t entryB = entryA + 12;
    // An entry's word at offset 8 holds the encoding in its top four bits and the bitmap offset in
    // the lower 28, which is why B's value keeps 1 << 28. Pointing A 10 bytes before the end is
    // too short, as 9 x 4 pixels at four bits need at least 18. The block offset 0xFFFFFFF0 lies
    // so near the 32-bit limit that adding a block size to it wraps to a small number, which a
    // plain comparison of the sum would let through.
    const std::vector<Damage> damages = {
        {"short header", [](auto& f, auto&) { f.resize(31); }},
        {"wrong magic", [](auto& f, auto&) { f[0] = 'X'; }},
        {"version not 0000", [](auto& f, auto&) { f[7] = '1'; }},
        {"total size beyond the bytes", [](auto& f, auto& l) { PutU32(f, 8, l.totalSize + 1); }},
        {"file cut short", [](auto& f, auto&) { f.resize(f.size() - 1); }},
        {"total size below the header", [](auto& f, auto&) { PutU32(f, 8, 16); }},
        {"style table beyond the end", [](auto& f, auto&) { PutU32(f, 28, 0x40000000); }},
        {"bitmap data beyond the end", [](auto& f, auto& l) { PutU32(f, 20, l.totalSize + 1); }},
        {"style block beyond the end", [](auto& f, auto& l) { PutU32(f, 32, l.totalSize - 100); }},
        {"style block offset wraps", [](auto& f, auto&) { PutU32(f, 36, 0xFFFFFFF0); }},
        {"glyph number beyond the entries",
         [](auto& f, auto& l) { PutU16(f, l.styleOffsets[1] + 2 * 'C', 0xFFFF); }},
        {"packed bitmap beyond the end",
         [entryA](auto& f, auto& l) { PutU32(f, entryA + 8, l.totalSize - l.bitmapStart - 10); }},
        {"run-length runs beyond the end",
         [entryB](auto& f, auto& l) { PutU32(f, entryB + 8, 1u << 28 | (l.totalSize - l.bitmapStart - 2)); }},
        {"bitmap offset far beyond the end", [entryA](auto& f, auto&) { PutU32(f, entryA + 8, 0x0FFFFFFF); }},
        {"glyph grown past its bitmap", [entryA](auto& f, auto&) { f[entryA + 1] = 255; f[entryA] = 255; }},
    };
    for (const Damage& damage : damages) {
        // Each case starts from a new copy, so damage does not add up.
        std::vector<uint8_t> file = good;
        damage.apply(file, layout);
        plume::CFontset* fontset = Load(file);
        EXPECT_EQ(fontset, nullptr) << damage.what;
        // A file that loads against expectation is still released, so that one failure does not
        // also upset the memory check at the end.
        if (fontset != nullptr)
            fontset->Release();
        // The same through a stream.
        plume::CByteArrayInputStream stream;
        ASSERT_TRUE(stream.Open(file.data(), 0, static_cast<uint32_t>(file.size())));
        // Loading through a stream must come to the same refusal as loading from memory.
        fontset = plume::CFontset::Load(&stream, system.allocator());
        EXPECT_EQ(fontset, nullptr) << damage.what << " (stream)";
        if (fontset != nullptr)
            fontset->Release();
    }
    EXPECT_EQ(plume::CFontset::LoadFromMemory(nullptr, 100, system.allocator()), nullptr);
    EXPECT_EQ(system.allocator()->GetUsedSizeByTag(plume::USAGE_TAG_FONT), 0u);
}

TEST_F(FontsetLoadTest, UnknownEncodingsAndExtraBytesAreAccepted) {
    kvtools::FontsetSource source;
    source.styles.resize(1);
    source.styles[0].glyphs[u'Z'] = test_support::SolidGlyph(8, 8, 2);
    // An encoding number outside the known ones is no reason to refuse the file; the glyph keeps
    // it and reports 7.
    source.styles[0].glyphs[u'Z'].rawEncoding = 7;
    source.palettes = {test_support::MarkedPalette(1)};
    std::vector<uint8_t> file = kvtools::WriteFontsetFile(source);
    file.resize(file.size() + 50, 0xAA);
    plume::CFontset* fontset = Load(file);
    ASSERT_NE(fontset, nullptr);
    // The size comes from the header and not from the buffer, so the 50 bytes added at the end are
    // left out.
    EXPECT_EQ(fontset->GetFileSize(), file.size() - 50);
    EXPECT_EQ(plume::ReadFontsetGlyph(fontset->GetStyleBlock(0), u'Z').Encoding(), 7u);
    fontset->Release();
}

}  // namespace
