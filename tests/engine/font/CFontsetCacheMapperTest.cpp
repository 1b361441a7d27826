/*
 * Checks how glyphs are packed into, found in and dropped from a cache texture, using fake
 * textures that count locks and references. The fixture writes a small font set in memory and
 * loads it, and each test then creates a mapper with the record limit it needs. The order of use
 * is to set the textures, lock, add glyphs, then unlock, which rotates the three textures. Records
 * are keyed by code, style and palette, and last until the next successful lock. The teardown
 * checks that textures and font memory were all given back.
 */
#include "engine/font/CFontset.h"
#include "engine/font/CFontsetCacheMapper.h"
#include "support/FontsetFixtures.h"
#include "support/ScopedEngineSystem.h"
#include "tools/lib/FontsetFileWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using test_support::FakeCacheTexture;
using test_support::SolidGlyph;

// Glyphs: codes 0x100 + n are 100 x (10 + n) of colour n % 16 in both styles; 'W' is wider than the cache.
class FontsetCacheMapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvtools::FontsetSource source;
        source.styles.resize(2);
        for (uint16_t n = 0; n < 12; ++n)
            for (auto& style : source.styles)
                style.glyphs[static_cast<uint16_t>(0x100 + n)] =
                    SolidGlyph(100, static_cast<uint8_t>(10 + n), static_cast<uint8_t>(n % 16));
        source.styles[0].glyphs[u'W'] = SolidGlyph(255, 4, 1);
        source.styles[1].glyphs[u'S'] = SolidGlyph(3, 2, 7);
        source.palettes = {test_support::MarkedPalette(0x10), test_support::MarkedPalette(0x20)};
        // The buffer dies at the end of this method while the tests go on using the font set, so
        // the fixture relies on a loaded font set not needing it.
        const std::vector<uint8_t> file = kvtools::WriteFontsetFile(source);
        fontset = plume::CFontset::LoadFromMemory(file.data(), static_cast<uint32_t>(file.size()), system.allocator());
        ASSERT_NE(fontset, nullptr);
    }
    // The mapper holds references to the textures and the font set, so it goes first. A test that
    // releases the mapper itself must set the pointer to null or it would be released twice here.
    void TearDown() override {
        if (mapper != nullptr)
            mapper->Release();
        if (fontset != nullptr)
            fontset->Release();
        EXPECT_EQ(textures[0].refs + textures[1].refs + textures[2].refs, 0);
        EXPECT_EQ(system.allocator()->GetUsedSizeByTag(plume::USAGE_TAG_FONT), 0u);
    }
    void MakeMapper(uint32_t maxGlyphs = 1024) {
        mapper = plume::CFontsetCacheMapper::Create(fontset, maxGlyphs, system.allocator());
        ASSERT_NE(mapper, nullptr);
        // The third texture is the current one, the first to be written. The first is the front
        // and the second the back.
        mapper->SetCacheTextures(&textures[0], &textures[1], &textures[2]);
    }

    // Declared first and so destroyed last, which keeps the allocator alive for the members that
    // follow.
    test_support::ScopedEngineSystem system;
    plume::CFontset* fontset = nullptr;
    plume::CFontsetCacheMapper* mapper = nullptr;
    // The third texture has a pitch of 600 pixels for a width of 512, so decoding that took the
    // width as the row step would put rows in the wrong place.
    FakeCacheTexture textures[3] = {{512, 512}, {512, 512}, {512, 512, 600}};
};

TEST_F(FontsetCacheMapperTest, ShelvesHoldFiveGlyphsOfWidth100AndTheSixthStartsBelowTheTallest) {
    MakeMapper();
    ASSERT_TRUE(mapper->LockCache());
    std::vector<const plume::S_FONTSET_CACHE_GLYPH*> records;
    // Five glyphs end at 500 of 512 pixels; a sixth on the same shelf would end at 600.
    for (uint16_t n = 0; n < 6; ++n)
        records.push_back(mapper->FindOrAddGlyph(static_cast<uint16_t>(0x100 + n)));
    for (uint16_t n = 0; n < 5; ++n) {
        ASSERT_NE(records[n], nullptr);
        // Records hold texture coordinates, pixels divided by the texture size, so glyph 1 runs
        // from 100/512 to 200/512.
        EXPECT_FLOAT_EQ(records[n]->left, n * 100 / 512.0f);
        EXPECT_FLOAT_EQ(records[n]->top, 0.0f);
        EXPECT_FLOAT_EQ(records[n]->right, (n + 1) * 100 / 512.0f);
        EXPECT_FLOAT_EQ(records[n]->bottom, (10 + n) / 512.0f);
    }
    ASSERT_NE(records[5], nullptr);
    EXPECT_FLOAT_EQ(records[5]->left, 0.0f);
    EXPECT_FLOAT_EQ(records[5]->top, 14 / 512.0f);  // the tallest of the first shelf is 14 rows
    EXPECT_FLOAT_EQ(records[5]->bottom, (14 + 15) / 512.0f);

    // Pixels: glyph n is decoded with palette 0 at its place, through the texture's own pitch (600 pixels).
    const FakeCacheTexture& current = textures[2];
    // Colour n of the first marked palette has the marker 0x10 in its top byte and n in each of
    // the three lower ones, which tells both the palette and the index that were used.
    const uint32_t colour3 = 0x10000000 | 3 * 0x010101;
    EXPECT_EQ(current.At(300, 0), colour3);
    EXPECT_EQ(current.At(399, 12), colour3);
    EXPECT_EQ(current.At(399, 13), 0xDEADBEEF);  // below glyph 3's 13 rows
    // Glyph 5 opens the second shelf at row 14, directly below the tallest glyph of the first.
    EXPECT_EQ(current.At(0, 14), 0x10000000 | 5 * 0x010101);
    // The fifth glyph ends at column 499, so the rest of the shelf keeps its fill value.
    EXPECT_EQ(current.At(500, 0), 0xDEADBEEF);

    // Found again without growing the cache.
    EXPECT_EQ(mapper->FindOrAddGlyph(0x102), records[2]);
    EXPECT_EQ(mapper->FindGlyph(0x105), records[5]);
    EXPECT_EQ(mapper->GetRecordCount(), 6u);
}

TEST_F(FontsetCacheMapperTest, OneCodeInTwoStylesAndPalettesHasOneRecordEach) {
    MakeMapper();
    ASSERT_TRUE(mapper->LockCache());
    struct Combo {
        uint32_t style, palette;
    };
    const Combo combos[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const plume::S_FONTSET_CACHE_GLYPH* records[4];
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(mapper->SelectStyle(combos[i].style, combos[i].palette));
        records[i] = mapper->FindOrAddGlyph(0x107);
        ASSERT_NE(records[i], nullptr);
        // The code takes the low 16 bits, the style starts at bit 16 and the palette at bit 24:
        // code 0x107 in style 1 and palette 1 has the key 0x01010107.
        EXPECT_EQ(records[i]->key, 0x107u | combos[i].style << 16 | combos[i].palette << 24);
    }
    EXPECT_EQ(mapper->GetRecordCount(), 4u);
    // Looking up in reverse order shows that the result follows the selected style and palette,
    // not the record added last.
    for (int i = 3; i >= 0; --i) {
        ASSERT_TRUE(mapper->SelectStyle(combos[i].style, combos[i].palette));
        EXPECT_EQ(mapper->FindGlyph(0x107), records[i]);
    }
    EXPECT_FALSE(mapper->SelectStyle(2, 0));
    EXPECT_FALSE(mapper->SelectStyle(0, fontset->GetPaletteCount()));
    // Code 0 is an ordinary key too: the walk never treats the empty record 0 as a match or loops on it.
    ASSERT_TRUE(mapper->SelectStyle(1, 1));
    EXPECT_EQ(mapper->FindGlyph(0), nullptr);
    // The source defines no glyph for code 0, but adding it still gives a record of its own.
    const plume::S_FONTSET_CACHE_GLYPH* zero = mapper->FindOrAddGlyph(0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->key, 0x01010000u);
}

TEST_F(FontsetCacheMapperTest, FullCacheAndOversizedGlyphsGiveNull) {
    // A 200 x 200 cache with room for 3 records.
    FakeCacheTexture small(200, 200);
    MakeMapper(3);
    mapper->SetCacheTextures(nullptr, nullptr, &small);
    ASSERT_TRUE(mapper->LockCache());
    // The refusal must not use up a record, because the three glyphs that follow have to fit in a
    // table of exactly 3.
    EXPECT_EQ(mapper->FindOrAddGlyph(u'W'), nullptr) << "a glyph wider than the cache";
    for (uint16_t n = 0; n < 3; ++n)
        EXPECT_NE(mapper->FindOrAddGlyph(static_cast<uint16_t>(0x100 + n)), nullptr);
    // Two glyphs of width 100 fill the 200 pixels, so the third starts a new shelf below glyph 1,
    // which is 11 rows high.
    EXPECT_EQ(mapper->FindGlyph(0x102)->top, 11 / 200.0f);
    EXPECT_EQ(mapper->FindOrAddGlyph(0x103), nullptr) << "the record table is full";
    // Released while still locked: this has to unlock the texture and drop its reference before
    // the local texture goes away.
    mapper->Release();
    EXPECT_FALSE(small.locked);
    EXPECT_EQ(small.refs, 0);

    // A texture too short: 512 wide, 30 rows. The first shelf fits, the second does not.
    FakeCacheTexture shallow(512, 30);
    mapper = plume::CFontsetCacheMapper::Create(fontset, 100, system.allocator());
    mapper->SetCacheTextures(nullptr, nullptr, &shallow);
    ASSERT_TRUE(mapper->LockCache());
    for (uint16_t n = 0; n < 5; ++n)
        EXPECT_NE(mapper->FindOrAddGlyph(static_cast<uint16_t>(0x100 + n)), nullptr);
    EXPECT_EQ(mapper->FindOrAddGlyph(0x10B), nullptr);  // 21 rows below row 14 pass 30
    mapper->Release();
    mapper = nullptr;
    EXPECT_EQ(shallow.refs, 0);
}

TEST_F(FontsetCacheMapperTest, LockingRotatesThreeTexturesAndEmptiesTheCache) {
    // With textures 0, 1 and 2 as front, back and current, a rotation makes the current one the
    // back, the front the current and the back the front.
    MakeMapper();
    EXPECT_EQ(mapper->FindOrAddGlyph(0x100), nullptr) << "nothing is added while unlocked";
    ASSERT_TRUE(mapper->LockCache());
    EXPECT_FALSE(mapper->LockCache()) << "already locked";
    ASSERT_NE(mapper->FindOrAddGlyph(0x100), nullptr);
    mapper->UnlockAndRotate();
    // The texture just written is drawn from (back); the old front is written next.
    EXPECT_EQ(mapper->GetBackTexture(), &textures[2]);
    EXPECT_EQ(mapper->GetCurrentTexture(), &textures[0]);
    EXPECT_EQ(mapper->GetFrontTexture(), &textures[1]);
    EXPECT_NE(mapper->FindGlyph(0x100), nullptr) << "records stay until the next lock";

    ASSERT_TRUE(mapper->LockCache());
    EXPECT_EQ(mapper->FindGlyph(0x100), nullptr) << "every lock starts an empty cache";
    mapper->UnlockAndRotate();
    ASSERT_TRUE(mapper->LockCache());
    mapper->UnlockAndRotate();
    // The current texture goes 2, 0, 1 and then 2 again.
    EXPECT_EQ(mapper->GetCurrentTexture(), &textures[2]) << "after 3 rotations the first texture is current";
    // The refused second lock never reached a texture, so three successful locks count as three.
    EXPECT_EQ(textures[0].locks + textures[1].locks + textures[2].locks, 3);
    EXPECT_EQ(textures[0].unlocks + textures[1].unlocks + textures[2].unlocks, 3);

    // Texture 2 is current again, so this is the one the next lock tries. After the failure the
    // mapper must stay unlocked and able to lock later.
    textures[2].failLock = true;
    EXPECT_FALSE(mapper->LockCache());
    EXPECT_FALSE(mapper->IsLocked());
    textures[2].failLock = false;

    // Destroying a locked mapper unlocks it.
    ASSERT_TRUE(mapper->LockCache());
    mapper->Release();
    mapper = nullptr;
    EXPECT_FALSE(textures[2].locked);
}

TEST_F(FontsetCacheMapperTest, CreateRefusesTooManyGlyphsAndHoldsTheFontSet) {
    EXPECT_EQ(plume::CFontsetCacheMapper::Create(fontset, 0x10000, system.allocator()), nullptr);
    EXPECT_EQ(plume::CFontsetCacheMapper::Create(nullptr, 16, system.allocator()), nullptr);
    // 0xFFFF is the largest record count accepted, one below the refused value above.
    MakeMapper(0xFFFF);
    // One reference is the fixture's and one the mapper's.
    EXPECT_EQ(fontset->GetRefCount(), 2);
    EXPECT_EQ(textures[1].refs, 1);
    FakeCacheTexture a(64, 64);
    // One texture may fill all three places and is then counted three times, while the textures it
    // replaces are let go.
    mapper->SetCacheTextures(&a, &a, &a);
    EXPECT_EQ(textures[1].refs, 0);
    EXPECT_EQ(a.refs, 3);
    mapper->SetCacheTextures(nullptr, nullptr, nullptr);
    EXPECT_EQ(a.refs, 0);
    EXPECT_FALSE(mapper->LockCache()) << "no current texture";
}

TEST_F(FontsetCacheMapperTest, PitchTooSmallForTheWidthIsRefused) {
    FakeCacheTexture narrow(512, 64);
    narrow.pitch = 100;  // the lock answers 400 bytes for 512 pixels
    MakeMapper();
    mapper->SetCacheTextures(nullptr, nullptr, &narrow);
    EXPECT_FALSE(mapper->LockCache());
    // The lock itself succeeds and the pitch is checked afterwards, so the refusal has to undo the
    // lock.
    EXPECT_FALSE(narrow.locked);
    // The texture is local to the test, so the mapper must let go of it before the teardown
    // releases the mapper.
    mapper->SetCacheTextures(nullptr, nullptr, nullptr);
}

}  // namespace
