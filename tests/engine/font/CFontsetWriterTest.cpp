/*
 * Checks where the writer places glyph quads, comparing them with sums worked out from known
 * metrics. The fixture chains a font set, a cache mapper on fake textures and a writer with room
 * for 64 quads. Settings such as origin, scale and direction are made before Begin, which binds
 * the mapper and can lock its cache; strings then add quads and move the pen, and End gives up the
 * binding. The quads can be read while the writer is bound. The last tests cover saturation at
 * extreme values and the separate function that measures a text without placing it.
 */
#include "engine/font/CFontset.h"
#include "engine/font/CFontsetCacheMapper.h"
#include "engine/font/CFontsetWriter.h"
#include "engine/font/MeasureFontsetGlyphs.h"
#include "support/FontsetFixtures.h"
#include "support/ScopedEngineSystem.h"
#include "tools/lib/FontsetFileWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using test_support::FakeCacheTexture;

// 'A': 20 x 22, x offset 2, 18 above the baseline, advance 24; vertical: x 3, y 1, advance 26.
// 'i': 4 x 16, advance 8. Style 1 has 'A' only, with advance 12.
kvtools::FontsetGlyph GlyphA() {
    // The metrics set here differ from one another, so a layout that mixed up two of them would
    // give a wrong position.
    kvtools::FontsetGlyph glyph = test_support::SolidGlyph(20, 22, 9, 24);
    glyph.xOffset = 2;
    glyph.ascent = 18;
    glyph.verticalX = 3;
    glyph.verticalY = 1;
    glyph.verticalAdvance = 26;
    return glyph;
}

class FontsetWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvtools::FontsetSource source;
        source.styles.resize(2);
        source.styles[0].glyphs[u'A'] = GlyphA();
        source.styles[0].glyphs[u'i'] = test_support::SolidGlyph(4, 16, 2, 8);
        source.styles[1].glyphs[u'A'] = test_support::SolidGlyph(10, 11, 3, 12);
        source.palettes = {test_support::MarkedPalette(0x10)};
        const std::vector<uint8_t> file = kvtools::WriteFontsetFile(source);
        fontset = plume::CFontset::LoadFromMemory(file.data(), static_cast<uint32_t>(file.size()), system.allocator());
        ASSERT_NE(fontset, nullptr);
        mapper = plume::CFontsetCacheMapper::Create(fontset, 1024, system.allocator());
        ASSERT_NE(mapper, nullptr);
        mapper->SetCacheTextures(&textures[0], &textures[1], &textures[2]);
        writer = plume::CFontsetWriter::Create(64, system.allocator());
        ASSERT_NE(writer, nullptr);
    }
    // Released from user to used: the writer keeps its last mapper, and the mapper keeps the font
    // set.
    void TearDown() override {
        writer->Release();
        mapper->Release();
        fontset->Release();
        EXPECT_EQ(system.allocator()->GetUsedSizeByTag(plume::USAGE_TAG_FONT), 0u);
    }
    void Put(const std::u16string& text) {
        // The length is passed along, so a 0 inside the text reaches the writer and it is the
        // writer that stops there.
        writer->PutString(reinterpret_cast<const uint16_t*>(text.c_str()), static_cast<uint32_t>(text.size()));
    }

    test_support::ScopedEngineSystem system;
    FakeCacheTexture textures[3] = {{256, 256}, {256, 256}, {256, 256}};
    plume::CFontset* fontset = nullptr;
    plume::CFontsetCacheMapper* mapper = nullptr;
    plume::CFontsetWriter* writer = nullptr;
};

TEST_F(FontsetWriterTest, HorizontalLinesWrapAtTheLineWidth) {
    writer->SetOrigin(100, 50);
    ASSERT_TRUE(writer->Begin(mapper, true));
    Put(u"AAAAAAAAAAA");  // 10 x 24 = 240 fits in 256; the 11th would end at 264
    ASSERT_EQ(writer->GetQuadCount(), 11u);
    const plume::S_FONTSET_QUAD* quads = writer->GetQuads();
    for (int n = 0; n < 10; ++n) {
        // The glyph's x offset, the origin and the pen added up: the fourth quad starts at 2 + 100
        // + 72 = 174.
        EXPECT_EQ(quads[n].left, 2 + 100 + 24 * n);
        // The line's top, the baseline offset and the origin, less the ascent: 0 + 24 + 50 - 18 =
        // 56.
        EXPECT_EQ(quads[n].top, 0 + 24 + 50 - 18);
        EXPECT_EQ(quads[n].right, quads[n].left + 20);
        EXPECT_EQ(quads[n].bottom, quads[n].top + 22);
    }
    EXPECT_EQ(quads[10].left, 102);
    // The default line height is 32, so the wrapped glyph has its top at 88, 32 below the first
    // line's 56.
    EXPECT_EQ(quads[10].top, 32 + 24 + 50 - 18);
    // The pen is counted from the origin, so it reads 24 after one glyph on the second line and
    // not 124.
    EXPECT_EQ(writer->GetPenX(), 24);
    EXPECT_EQ(writer->GetPenY(), 32);
    // The same glyph is cached once and shared by the quads; colours and depth are the writer's.
    EXPECT_EQ(quads[0].glyph, quads[10].glyph);
    EXPECT_EQ(quads[3].colours[2], 0xFFFFFFFFu);
    EXPECT_EQ(quads[3].z, 0.0f);

    // A line feed starts a new line; codes after a 0 are not placed.
    const char16_t text[] = {u'i', 10, u'i', 0, u'A'};
    // All five codes are passed, and the 0 ends the placing: two quads join the eleven already
    // there.
    writer->PutString(reinterpret_cast<const uint16_t*>(text), 5);
    EXPECT_EQ(writer->GetQuadCount(), 13u);
    // A second string goes on from where the pen stood, 24 into the line, instead of starting a
    // new one.
    EXPECT_EQ(quads[11].left, 100 + 24);
    EXPECT_EQ(quads[12].left, 100);
    EXPECT_EQ(quads[12].top, 64 + 24 + 50 - 16);
    writer->End();
}

TEST_F(FontsetWriterTest, ScaleTruncatesEachMetric) {
    writer->SetScale(1.5f, 0.5f);
    ASSERT_TRUE(writer->Begin(mapper, true));
    Put(u"AA");
    const plume::S_FONTSET_QUAD* quads = writer->GetQuads();
    ASSERT_EQ(writer->GetQuadCount(), 2u);
    EXPECT_EQ(quads[0].left, 3);               // int(2 x 1.5)
    // The baseline offset of 24 is not scaled; only the glyph's own metrics are.
    EXPECT_EQ(quads[0].top, 24 - 9);           // baseline 24 - int(18 x 0.5)
    EXPECT_EQ(quads[0].right, 3 + 30);         // int(20 x 1.5)
    EXPECT_EQ(quads[0].bottom, 15 + 11);       // int(22 x 0.5)
    EXPECT_EQ(quads[1].left, 36 + 3);          // advance int(24 x 1.5)
    writer->End();
}

TEST_F(FontsetWriterTest, VerticalColumnsStepLeftAtTheColumnHeight) {
    writer->SetVertical(true);
    writer->SetOrigin(600, 10);
    writer->SetLineWidth(40);   // column step
    writer->SetLineHeight(60);  // column height: two advances of 26 fit, the third would end at 78
    ASSERT_TRUE(writer->Begin(mapper, true));
    Put(u"AAA");
    ASSERT_EQ(writer->GetQuadCount(), 3u);
    const plume::S_FONTSET_QUAD* quads = writer->GetQuads();
    EXPECT_EQ(quads[0].left, 3 + 0 + 600 - 24);
    EXPECT_EQ(quads[0].top, 1 + 10 + 0);
    EXPECT_EQ(quads[1].top, 1 + 10 + 26);
    // The second column lies 40 further left, at 539 where the first was at 579, and its pen
    // starts again at the top.
    EXPECT_EQ(quads[2].left, 3 - 40 + 600 - 24);
    EXPECT_EQ(quads[2].top, 1 + 10);
    EXPECT_EQ(quads[2].bottom, quads[2].top + 22);
    const char16_t feed[] = {10, u'A'};
    writer->PutString(reinterpret_cast<const uint16_t*>(feed), 2);
    // A line feed in vertical text moves one column step left, so the third column is 80 from the
    // first.
    EXPECT_EQ(writer->GetQuads()[3].left, 3 - 80 + 600 - 24);
    writer->End();
}

TEST_F(FontsetWriterTest, OnlyQuadsMeetingTheClipRectangleCount) {
    // A quad counts while its left is below 100 and its right is at least 10, and likewise for top
    // and bottom. Touching the clip's left or top edge is therefore enough, while touching its
    // right or bottom edge is not.
    writer->SetClipRect(10, 10, 100, 100);
    struct Case {
        int32_t x, y;
        bool counted;
    };
    // 'A' at origin (x, y) covers x + 2 .. x + 22 and y + 6 .. y + 28.
    const Case cases[] = {
        {98, 50, false},   // left edge 100 = clip right: outside
        {97, 50, true},    // left edge 99
        {-12, 50, true},   // right edge 10 = clip left: meets
        {-13, 50, false},  // right edge 9
        {50, 94, false},   // top 100 = clip bottom
        {50, -18, true},   // bottom 10 = clip top
        {50, -19, false},
    };
    for (const Case& c : cases) {
        writer->SetOrigin(c.x, c.y);
        // Begin empties the quad list, so each case counts its own glyph alone.
        ASSERT_TRUE(writer->Begin(mapper, true));
        Put(u"A");
        EXPECT_EQ(writer->GetQuadCount(), c.counted ? 1u : 0u) << c.x << "," << c.y;
        writer->End();
    }
}

TEST_F(FontsetWriterTest, CapacityBindingAndLockingRules) {
    plume::CFontsetWriter* small = plume::CFontsetWriter::Create(2, system.allocator());
    ASSERT_TRUE(small->Begin(mapper, true));
    EXPECT_FALSE(small->Begin(mapper, true)) << "already bound";
    const std::u16string text = u"iiii";
    small->PutString(reinterpret_cast<const uint16_t*>(text.c_str()), 4);
    EXPECT_EQ(small->GetQuadCount(), 2u);
    // Four advances of 8 make 32, although just two quads were kept. The pen stays right for
    // whatever reads it after the writer is full.
    EXPECT_EQ(small->GetPenX(), 32) << "the layout goes on beyond the capacity";
    small->End();
    EXPECT_FALSE(mapper->IsLocked());
    EXPECT_EQ(small->GetLastMapper(), mapper);
    // The test's own reference and the one the small writer keeps as its last mapper after End.
    EXPECT_EQ(mapper->GetRefCount(), 2);

    // Without lockNow the writer only finds glyphs someone else added to the locked cache.
    ASSERT_TRUE(mapper->LockCache());
    ASSERT_NE(mapper->FindOrAddGlyph(u'A'), nullptr);
    ASSERT_TRUE(writer->Begin(mapper, false));
    Put(u"Ai");
    EXPECT_EQ(writer->GetQuadCount(), 1u) << "'i' is not in the cache and is dropped";
    writer->End();
    EXPECT_TRUE(mapper->IsLocked()) << "the writer did not lock, so it does not unlock";
    mapper->UnlockAndRotate();

    // A style or palette the font set lacks is refused before anything is locked.
    writer->SetStyle(2);
    EXPECT_FALSE(writer->Begin(mapper, true));
    EXPECT_FALSE(mapper->IsLocked());
    writer->SetStyle(1);
    // Style 1 exists but the font set has a single palette, so this time the palette is the cause
    // of the refusal.
    writer->SetPalette(1);
    EXPECT_FALSE(writer->Begin(mapper, true));
    writer->SetPalette(0);
    ASSERT_TRUE(writer->Begin(mapper, true));
    Put(u"AA");
    EXPECT_EQ(writer->GetQuads()[1].left, 12) << "style 1's advance";
    writer->End();

    small->Release();
    // Before the release there were three references; the test's own and the writer's remain.
    EXPECT_EQ(mapper->GetRefCount(), 2) << "the writer still holds its last mapper";
}

TEST_F(FontsetWriterTest, ExtremeLayoutValuesSaturateInsteadOfOverflowing) {
    // Origin, line sizes and scale come from layout files; absurd ones must not overflow.
    writer->SetScale(1e30f, std::numeric_limits<float>::quiet_NaN());
    writer->SetOrigin(INT32_MAX, INT32_MIN);
    writer->SetLineWidth(INT32_MAX);
    writer->SetLineHeight(INT32_MAX);
    writer->SetBaselineOffset(INT32_MIN);
    // The widest possible clip keeps quads with extreme positions from being dropped before they
    // can be checked.
    writer->SetClipRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    for (bool vertical : {false, true}) {
        writer->SetVertical(vertical);
        ASSERT_TRUE(writer->Begin(mapper, true));
        const char16_t text[] = {u'A', u'A', 10, 10, 10, u'A', u'i'};
        writer->PutString(reinterpret_cast<const uint16_t*>(text), 7);
        for (uint32_t q = 0; q < writer->GetQuadCount(); ++q) {
            const plume::S_FONTSET_QUAD& quad = writer->GetQuads()[q];
            // Positions may be held at the limits, but a sum that wrapped would put a right edge
            // left of its left edge.
            EXPECT_LE(quad.left, quad.right);
            EXPECT_LE(quad.top, quad.bottom);
        }
        writer->End();
    }
    const char16_t text[] = {u'A', u'A', u'A'};
    // 24 x 1e30 is held to INT32_MAX and adding further advances keeps it there. A scale that is
    // not a number makes each advance 0, so the sum is 0.
    EXPECT_EQ(plume::MeasureFontsetGlyphs(fontset->GetStyleBlock(0), false, 1e30f,
                                          reinterpret_cast<const uint16_t*>(text), 3),
              INT32_MAX);
    EXPECT_EQ(plume::MeasureFontsetGlyphs(fontset->GetStyleBlock(0), false, std::nanf(""),
                                          reinterpret_cast<const uint16_t*>(text), 3),
              0);
}

TEST_F(FontsetWriterTest, MeasureSumsTruncatedAdvances) {
    const uint8_t* style = fontset->GetStyleBlock(0);
    const char16_t text[] = {u'A', u'i', u'A', 0, u'A'};
    const auto* codes = reinterpret_cast<const uint16_t*>(text);
    // 24 + 8 + 24 = 56; the 0 ends the text, so the last A is not measured although the count
    // includes it.
    EXPECT_EQ(plume::MeasureFontsetGlyphs(style, false, 1.0f, codes, 5), 56);
    EXPECT_EQ(plume::MeasureFontsetGlyphs(style, false, 1.0f, codes, 2), 32);
    // Each advance is cut down before adding: 16.8 becomes 16 and 5.6 becomes 5, which makes 37.
    // Cutting the total of 39.2 would give 39 and disagree with where the writer puts the glyphs.
    EXPECT_EQ(plume::MeasureFontsetGlyphs(style, false, 0.7f, codes, 5), 16 + 5 + 16);
    // Vertical measuring adds the vertical advance, 26 for A, in place of the horizontal 24.
    EXPECT_EQ(plume::MeasureFontsetGlyphs(style, true, 1.0f, codes, 1), 26);
}

}  // namespace
