// A two-glyph text drawn by the font renderer into its three targets on OpenGL (headless on Mesa), read back
// and checked pass by pass: where each glyph's quad lies, which colour its inked pixels have, and which passes
// leave it transparent.
#include "engine/font/CFontset.h"
#include "engine/font/CFontsetCacheMapper.h"
#include "engine/font/CFontsetWriter.h"
#include "engine/gfx/CDX9GraphicsDeviceTables.h"
#include "engine/gfx/CDX9Surface.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/scl/CFontRenderer.h"
#include "engine/system/CDX9System.h"
#include "support/GlEngineDeviceTest.h"
#include "tools/lib/FontsetFileWriter.h"
#include "tools/lib/FontsetGlyphRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace plume;
using plume::scl::S_SCL_QUEUE;
using plume::scl::S_TEXT_ELEMENT;
using plume::scl::prvt::CFontRenderer;
namespace gfx = platform::gfx;

constexpr uint32_t kTargetWidth = 96;
constexpr uint32_t kTargetHeight = 48;
// Engine colours (0xAABBGGRR).
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kYellow = 0xFF00FFFF;
// Red and blue sit the other way round than in the 0xAARRGGBB words ReadTarget returns: this value
// would be red there. ExpectPass therefore converts with ToD3DColour before it compares.
constexpr uint32_t kBlue = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kMagenta = 0xFFFF00FF;

// Builds a small fontset in memory and everything needed to draw from it: a mapper with three
// cache textures for the glyphs, a writer that places their quads, and a renderer that ties these
// to the device. The tests draw through Draw and check a target through ExpectPass.
class FontRendererGlTest : public test_support::GlEngineDeviceTest<128, 64> {
protected:
    void SetUp() override {
        GlEngineDeviceTest::SetUp();
        // A fatal assertion in the base class only leaves that function, so without this check the
        // code below would go on without a working device.
        if (HasFatalFailure())
            return;
        const std::vector<uint16_t> codes = {u'A', u'B', 0x3000};
        source.styles.push_back(kvtools::FontsetGlyphRenderer(kvtools::DEFAULT_FONTSET_FONT, 24).RenderStyle(codes));
        source.palettes = {kvtools::MakeAlphaRampPalette(0xFFFFFF)};
        file = kvtools::WriteFontsetFile(source);
        // The bytes are kept in a member, so they stay valid until after TearDown has released the
        // fontset.
        fontset = CFontset::LoadFromMemory(file.data(), static_cast<uint32_t>(file.size()), nullptr);
        ASSERT_NE(fontset, nullptr);
        mapper = CFontsetCacheMapper::Create(fontset, 256, nullptr);
        ASSERT_NE(mapper, nullptr);
        for (CDX9Texture*& cache : caches) {
            cache = device->CreateTexture(512, 512, 1, 1, 0);
            ASSERT_NE(cache, nullptr);
            cache->SetSamplerModes(0, 0, 0);
        }
        ASSERT_TRUE(mapper->SetTextures(caches[0], caches[1], caches[2]));
        writer = CFontsetWriter::Create(256, nullptr);
        ASSERT_NE(writer, nullptr);
        for (CDX9Texture*& target : targets) {
            target = device->CreateRenderTargetTexture(kTargetWidth, kTargetHeight, 1, 1, 0, 0);
            ASSERT_NE(target, nullptr);
        }
        renderer = CFontRenderer::Create(device, fontset, mapper, writer, system.allocator());
        ASSERT_NE(renderer, nullptr);
    }
    // Releases in the reverse order of creation, so users go before what they use, and the base
    // class comes last because the textures were made by its device. gtest calls TearDown even
    // when SetUp failed halfway, hence the null checks.
    void TearDown() override {
        if (renderer != nullptr)
            renderer->ReleaseRef();
        for (CDX9Texture* target : targets)
            if (target != nullptr)
                target->Release();
        if (writer != nullptr)
            writer->Release();
        if (mapper != nullptr)
            mapper->Release();
        for (CDX9Texture* cache : caches)
            if (cache != nullptr)
                cache->Release();
        if (fontset != nullptr)
            fontset->Release();
        GlEngineDeviceTest::TearDown();
    }

    // The four corners share one colour, so the expected colour of a pixel does not depend on its
    // place in the glyph. Fields not set here are zero: the shadow and outline switches start off,
    // and the style is index 0, the only one in the fontset.
    S_TEXT_ELEMENT Element() const {
        S_TEXT_ELEMENT element{};
        for (int i = 0; i < 4; ++i) {
            element.mainColors[i] = kRed;
            element.shadowColors[i] = kBlue;
        }
        element.outlineColor = kGreen;
        element.format.glyphWidth = 1.0f;
        element.format.glyphHeight = 1.0f;
        element.format.letterSpacing = 3;
        return element;
    }

    // The target's pixels as 0xAARRGGBB words, row 0 first.
    std::vector<uint32_t> ReadTarget(CDX9Texture* target) {
        // A render target in video memory cannot simply be locked for reading, so its pixels are
        // first copied to a surface in system memory.
        gfx::IDevice* d = device->GetD3DDevice();
        gfx::ISurface* copy = nullptr;
        EXPECT_EQ(d->CreateOffscreenPlainSurface(kTargetWidth, kTargetHeight, gfx::FMT_A8R8G8B8, gfx::POOL_SYSTEMMEM,
                                                 &copy),
                  gfx::D3D_OK);
        EXPECT_EQ(d->GetRenderTargetData(target->GetLevelDesc(0)->GetD3DSurface(), copy), gfx::D3D_OK);
        std::vector<uint32_t> pixels(kTargetWidth * kTargetHeight);
        gfx::LockedRect locked;
        EXPECT_EQ(copy->LockRect(&locked, nullptr, gfx::LOCK_READONLY), gfx::D3D_OK);
        // Copied row by row because the surface's pitch may be larger than the 96 * 4 = 384 bytes
        // of a row.
        for (uint32_t y = 0; y < kTargetHeight; ++y)
            std::memcpy(&pixels[y * kTargetWidth], static_cast<uint8_t*>(locked.bits) + y * locked.pitch,
                        kTargetWidth * 4);
        copy->UnlockRect();
        copy->Release();
        return pixels;
    }

    // Draws the commands as one frame: glyphs added under the lock, drawn after it.
    void Draw(const std::vector<S_SCL_FONT_RENDER_CMD>& list, const S_TEXT_ELEMENT& element) {
        commands.SetAllocator(system.allocator());
        commands.Clear();
        // A failed ASSERT here or below returns from Draw only. The tests therefore ask
        // HasFatalFailure after the call, before they look at the quads.
        for (const S_SCL_FONT_RENDER_CMD& c : list)
            ASSERT_TRUE(commands.Push(c));
        ASSERT_TRUE(device->BeginScene(0, 0, 1.0f, 0));
        // PrepareGlyphs refuses to work while the cache is unlocked, so the lock has to come
        // first, and it is given back before the glyphs are drawn from the cache.
        ASSERT_TRUE(mapper->LockCache());
        ASSERT_TRUE(renderer->PrepareGlyphs(element, commands));
        mapper->UnlockAndRotate();
        ASSERT_TRUE(renderer->DrawText(targets[0], targets[1], targets[2], element, commands));
        device->EndScene();
        commands.Release();
    }

    // Per glyph quad (as the writer placed them in the last pass): the inked pixels found only in that quad,
    // each checked against the colour (engine colour; 0 = the quad must stay transparent). Pixels outside
    // every quad must be transparent black.
    void ExpectPass(CDX9Texture* target, const std::vector<uint32_t>& quadColours, const char* pass) {
        const std::vector<uint32_t> pixels = ReadTarget(target);
        // These are the quads of the last pass, yet they are used to check all three targets. That
        // works only because the passes place the glyphs at the same pens; a pass that strayed
        // would show ink outside them.
        const S_FONTSET_QUAD* quads = writer->GetQuads();
        ASSERT_EQ(writer->GetQuadCount(), quadColours.size());
        std::vector<int> inked(quadColours.size(), 0);
        // Counts all wrong pixels but reports only the first five, so that a completely wrong
        // target does not flood the log.
        int wrong = 0;
        for (uint32_t y = 0; y < kTargetHeight; ++y)
            for (uint32_t x = 0; x < kTargetWidth; ++x) {
                const uint32_t p = pixels[y * kTargetWidth + x];
                int owner = -1;
                int owners = 0;
                for (size_t q = 0; q < quadColours.size(); ++q)
                    if (int32_t(x) >= quads[q].left && int32_t(x) < quads[q].right && int32_t(y) >= quads[q].top &&
                        int32_t(y) < quads[q].bottom) {
                        owner = static_cast<int>(q);
                        ++owners;
                    }
                if (owners > 1)
                    continue;  // overlapping corners: the later glyph wins, not checked
                const uint32_t alpha = p >> 24;
                // The whole word must be 0 here, so colour left behind under a zero alpha also
                // counts as wrong.
                if (owner < 0 || quadColours[owner] == 0) {
                    if (p != 0 && ++wrong <= 5)
                        ADD_FAILURE() << pass << ": pixel " << x << "," << y << " is " << std::hex << p;
                    continue;
                }
                if (alpha < 0xF8)
                    continue;  // glyph edges: colour x coverage
                ++inked[owner];
                const uint32_t want = dx9tables::ToD3DColour(quadColours[owner]);
                // Blue, green and red are compared with a tolerance of 2; alpha was dealt with
                // above. The break makes a pixel with several wrong channels count once.
                for (int shift : {0, 8, 16})
                    if (std::abs(int((p >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 2) {
                        if (++wrong <= 5)
                            ADD_FAILURE() << pass << ": pixel " << x << "," << y << " is " << std::hex << p
                                          << ", expected " << want;
                        break;
                    }
            }
        EXPECT_EQ(wrong, 0) << pass;
        for (size_t q = 0; q < quadColours.size(); ++q) {
            if (quadColours[q] != 0) {
                // Pixels of low alpha are skipped above, so an empty target would pass without
                // this. At least 16 solid pixels prove that the glyph was drawn.
                EXPECT_GT(inked[q], 15) << pass << ": glyph " << q << " shows";
            }
        }
    }

    kvtools::FontsetSource source;
    std::vector<uint8_t> file;
    CFontset* fontset = nullptr;
    CFontsetCacheMapper* mapper = nullptr;
    CDX9Texture* caches[3] = {};
    CFontsetWriter* writer = nullptr;
    CDX9Texture* targets[3] = {};  // main, shadow, outline
    CFontRenderer* renderer = nullptr;
    S_SCL_QUEUE<S_SCL_FONT_RENDER_CMD> commands;
};

// The first number of a command selects what it does: 3 sets the pen, 0 draws a glyph, 4 sets the
// main colour, 8 the outline colour, and 11 switches the shadow. Each pass walks the same list and
// picks out what concerns it, so A is red with a green outline and no shadow, while B is yellow
// with a magenta outline and a blue shadow.
TEST_F(FontRendererGlTest, EachPassDrawsItsColoursAndSwitchesAtTheSamePens) {
    // Shadow off until the switch before B; the colour command recolours only the main pass, the
    // sub-colour only the outline pass.
    S_TEXT_ELEMENT element = Element();
    element.outlineSwitch = 1;
    Draw({{3, 5, 4}, {0, u'A', 0}, {4, int32_t(kYellow), 0}, {8, int32_t(kMagenta), 0}, {11, 1, 0}, {0, u'B', 0}},
         element);
    if (HasFatalFailure())
        return;
    // The pen: set to (5, 4), then A's advance plus the letter spacing.
    const kvtools::FontsetGlyph& a = source.styles[0].glyphs.at(u'A');
    const kvtools::FontsetGlyph& b = source.styles[0].glyphs.at(u'B');
    ASSERT_EQ(writer->GetQuadCount(), 2u);
    EXPECT_EQ(writer->GetQuads()[0].left, 5 + a.xOffset);
    // The 3 is the letter spacing from Element. The colour and switch commands between the two
    // glyphs must not move the pen.
    EXPECT_EQ(writer->GetQuads()[1].left, 5 + a.advance + 3 + b.xOffset);

    ExpectPass(targets[0], {kRed, kYellow}, "main");
    ExpectPass(targets[1], {0, kBlue}, "shadow");
    ExpectPass(targets[2], {kGreen, kMagenta}, "outline");

    // Restoring commands and the outline switch: the outline pass turns off, the main colour comes back.
    element.shadowSwitch = 1;
    // A is drawn after command 4 and is yellow. Command 5 takes that colour back, so B has the
    // element's red again. The element's outlineSwitch is still 1 from the first draw, which gives
    // A its green outline before the outline is turned off for B.
    Draw({{3, 5, 4}, {4, int32_t(kYellow), 0}, {0, u'A', 0}, {5, 0, 0}, {10, 0, 0}, {9, 0, 0}, {0, u'B', 0}},
         element);
    if (HasFatalFailure())
        return;
    ExpectPass(targets[0], {kYellow, kRed}, "main after pop");
    ExpectPass(targets[1], {kBlue, kBlue}, "shadow on from the start");
    ExpectPass(targets[2], {kGreen, 0}, "outline switched off");
}

// Goes through the reasons for a refusal one at a time: cache not locked, unknown style, no font
// system. A valid call follows the first two, to show that a refusal leaves the renderer usable.
TEST_F(FontRendererGlTest, GlyphsNeedTheCacheLockedAndAFontSystem) {
    commands.SetAllocator(system.allocator());
    ASSERT_TRUE(commands.Push({0, u'A', 0}));
    const S_TEXT_ELEMENT element = Element();
    EXPECT_FALSE(renderer->PrepareGlyphs(element, commands)) << "the cache is not locked";
    ASSERT_TRUE(mapper->LockCache());
    S_TEXT_ELEMENT badStyle = element;
    // The fontset was built with a single style, so index 7 does not exist.
    badStyle.format.styleIndex = 7;
    EXPECT_FALSE(renderer->PrepareGlyphs(badStyle, commands));
    EXPECT_TRUE(renderer->PrepareGlyphs(element, commands));
    mapper->UnlockAndRotate();

    // Taking the font system away is itself allowed; only drawing and preparing fail until one is
    // set again.
    ASSERT_TRUE(renderer->SetFontSystem(nullptr, nullptr));
    EXPECT_FALSE(renderer->DrawText(targets[0], targets[1], targets[2], element, commands));
    EXPECT_FALSE(renderer->PrepareGlyphs(element, commands));
    // Puts back the pair SetUp installed, which shows that the renderer accepts a font system
    // again after having had none.
    ASSERT_TRUE(renderer->SetFontSystem(fontset, mapper));
    commands.Release();
}

}  // namespace
