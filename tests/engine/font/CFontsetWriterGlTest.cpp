// A short Japanese and ASCII text laid out by the font-set writer, its glyphs decoded into a device cache
// texture and drawn on OpenGL (headless on Mesa), read back and compared with the glyphs' own pixels.
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9Surface.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/font/CFontset.h"
#include "engine/font/CFontsetCacheMapper.h"
#include "engine/font/CFontsetWriter.h"
#include "engine/font/IFontsetCacheTexture.h"
#include "platform/gfx/IDevice.h"
#include "platform/window/VideoSubsystem.h"
#include "platform/window/Window.h"
#include "support/GlEngineDeviceTest.h"
#include "tools/lib/FontsetFileWriter.h"
#include "tools/lib/FontsetGlyphRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace plume;
namespace gfx = platform::gfx;

constexpr int kWidth = 320;
constexpr int kHeight = 96;

// The base class provides the device and the reading back of the drawn picture at this size.
class FontsetWriterGlTest : public test_support::GlEngineDeviceTest<kWidth, kHeight> {};

TEST_F(FontsetWriterGlTest, JapaneseAndAsciiTextShowsGlyphPixelsWhereTheLayoutPutsThem) {
    const std::vector<uint16_t> text = kvtools::Utf8ToUtf16Codes("漢字かなカナ Ag!\n日本語 xyz");
    kvtools::FontsetSource source;
    source.styles.push_back(kvtools::FontsetGlyphRenderer(kvtools::DEFAULT_FONTSET_FONT, 24).RenderStyle(text));
    source.palettes = {kvtools::MakeAlphaRampPalette(0xFFFFFF)};
    const std::vector<uint8_t> file = kvtools::WriteFontsetFile(source);
    CFontset* fontset = CFontset::LoadFromMemory(file.data(), static_cast<uint32_t>(file.size()), nullptr);
    ASSERT_NE(fontset, nullptr);
    CFontsetCacheMapper* mapper = CFontsetCacheMapper::Create(fontset, 1024, nullptr);
    ASSERT_NE(mapper, nullptr);
    CDX9Texture* caches[3];
    for (CDX9Texture*& cache : caches) {
        cache = device->CreateTexture(512, 512, 1, 1, 0);
        ASSERT_NE(cache, nullptr);
        cache->SetSamplerModes(0, 0, 0);  // point sampling: one texel per pixel
    }
    // The third texture is written first, so it is the one the check after End expects to draw
    // from.
    ASSERT_TRUE(mapper->SetTextures(caches[0], caches[1], caches[2]));
    CFontsetWriter* writer = CFontsetWriter::Create(1024, nullptr);
    ASSERT_NE(writer, nullptr);
    writer->SetOrigin(8, 4);
    writer->SetLineWidth(300);
    writer->SetClipRect(0, 0, kWidth, kHeight);

    // The true makes the writer lock the cache itself, so glyphs are added as the text is placed.
    // End then unlocks and rotates, and has to come before the drawing because the quads are drawn
    // from the back texture.
    ASSERT_TRUE(writer->Begin(mapper, true));
    writer->PutString(text.data(), static_cast<uint32_t>(text.size()));
    writer->End();
    ASSERT_EQ(mapper->GetBackTexture()->GetBinding(), &caches[2]->Binding()) << "drawn from the texture just written";
    // Every character except the line feed has a quad (the spaces' quads are transparent).
    ASSERT_EQ(writer->GetQuadCount(), text.size() - 1);

    // The scene is cleared to opaque black, which the expected grey values rely on.
    ASSERT_TRUE(device->BeginScene(15, 0xFF000000, 1.0f, 0));
    ASSERT_TRUE(device->Begin2D());
    device->SetTextureMode(3, nullptr);
    device->SetAlphaBlendEnable(true);
    device->SetBlendState(DX9_BLEND_ALPHA);
    device->SetDepthTest(false);
    EXPECT_TRUE(writer->Draw(device, 0, 1024));
    device->End2D();
    device->EndScene();
    const std::vector<uint32_t> pixels = ReadBackBuffer();

    // The expected picture: each glyph's coverage (index i = alpha i x 17 of white over black) at its quad.
    std::vector<int> expected(kWidth * kHeight, 0);
    const S_FONTSET_QUAD* quads = writer->GetQuads();
    // Quads stand in text order and the line feed has none, so this index moves on only for codes
    // that have a quad.
    uint32_t q = 0;
    int inked = 0;
    for (uint16_t code : text) {
        if (code == 10)
            continue;
        const kvtools::FontsetGlyph& glyph = source.styles[0].glyphs.at(code);
        const S_FONTSET_QUAD& quad = quads[q++];
        ASSERT_EQ(quad.right - quad.left, glyph.width);
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x) {
                const int px = quad.left + x;
                const int py = quad.top + y;
                // Keeps the index into the expected picture in range; a glyph laid out beyond the
                // window stops the test here.
                ASSERT_TRUE(px >= 0 && px < kWidth && py >= 0 && py < kHeight);
                // Coverage runs from 0 to 15, and 15 x 17 = 255 gives full white.
                const int value = glyph.pixels[y * glyph.width + x] * 17;
                // Quads may overlap. The larger value equals the blended one wherever at most one
                // of them has ink.
                expected[py * kWidth + px] = std::max(expected[py * kWidth + px], value);
                inked += value > 0 ? 1 : 0;
            }
    }
    // Without enough ink, an empty picture would match an empty expectation and the comparison
    // would pass for nothing.
    ASSERT_GT(inked, 500);
    int mismatches = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = pixels[y * kWidth + x];
            const int red = (p >> 16) & 0xFF;
            const int green = (p >> 8) & 0xFF;
            const int blue = p & 0xFF;
            const int want = expected[y * kWidth + x];
            // Each channel may be off by 2 of 255, which leaves room for rounding in the blending.
            if (std::abs(red - want) > 2 || std::abs(green - want) > 2 || std::abs(blue - want) > 2) {
                // The first ten mismatches are reported one by one, while the count goes on for
                // the rest.
                if (++mismatches <= 10)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << p << ", expected grey " << std::dec
                                  << want;
            }
        }
    EXPECT_EQ(mismatches, 0);

    // The writer holds its last mapper and the mapper holds the textures, so they are released in
    // that order; only then can the test's own release bring each texture to 0.
    writer->Release();
    mapper->Release();
    for (CDX9Texture* cache : caches)
        EXPECT_EQ(cache->Release(), 0) << "the mapper dropped its references";
    fontset->Release();
}

}  // namespace
