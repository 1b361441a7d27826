// The layout renderer on OpenGL (headless on Mesa) at 1280 x 720: a fixture layout of pictures with 0 to 3
// texture layers under a parent whose alpha they inherit, a nine-part window, a text box with shadow and
// outline, and a texel-exact picture in the top-left corner, drawn through the layout shader from assets/
// and compared at chosen pixels with what the shader's formula gives:
//     out = (A + (B - A) x t) x v x (1, 1, 1, alpha), blended over black with the source alpha.
#include "engine/font/CFontset.h"
#include "engine/font/CFontsetCacheMapper.h"
#include "engine/font/CFontsetWriter.h"
#include "engine/fs/CByteArrayInputStream.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/scl/CFontRenderer.h"
#include "engine/scl/CDrawnRegion.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CLayoutDisplayList.h"
#include "engine/scl/CLayoutDisplayListMaster.h"
#include "engine/scl/CLayoutRenderer.h"
#include "engine/scl/CLayoutShader.h"
#include "engine/scl/CLayoutSystem.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/CPerformReliablyJobQueueManager.h"
#include "engine/scl/PaneQuad.h"
#include "engine/shader/CShaderFile.h"
#include "support/FontsetFixtures.h"
#include "support/GlEngineDeviceTest.h"
#include "tools/lib/LayoutDescription.h"
#include "tools/lib/LayoutShaderBuilder.h"
#include "tools/lib/LcspWriter.h"
#include "tools/lib/ShaderFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace plume;
using namespace plume::scl;

constexpr int kW = 1280;
constexpr int kH = 720;

// Texels are A8R8G8B8 words; engine colours (pairs, vertex and text colours) are 0xAABBGGRR.
using Rgba = std::array<float, 4>;
Rgba FromTexel(uint32_t t) {
    return {((t >> 16) & 0xFF) / 255.0f, ((t >> 8) & 0xFF) / 255.0f, (t & 0xFF) / 255.0f, (t >> 24) / 255.0f};
}
Rgba FromEngine(uint32_t c) {
    return {(c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f, (c >> 24) / 255.0f};
}
Rgba Times(const Rgba& a, const Rgba& b) { return {a[0] * b[0], a[1] * b[1], a[2] * b[2], a[3] * b[3]}; }

// The shader's formula for one pixel, then the blend over black: the RGB bytes expected on screen.
std::array<int, 3> Expected(const std::vector<uint32_t>& texels, uint32_t pairA, uint32_t pairB, uint32_t vertex,
                            int alphaByte) {
    Rgba t = {1, 1, 1, 1};
    for (uint32_t texel : texels)
        t = Times(t, FromTexel(texel));
    const Rgba a = FromEngine(pairA), b = FromEngine(pairB), v = FromEngine(vertex);
    Rgba out;
    for (int i = 0; i < 4; ++i)
        out[i] = (a[i] + (b[i] - a[i]) * t[i]) * v[i];
    out[3] *= alphaByte / 255.0f;
    std::array<int, 3> rgb;
    for (int i = 0; i < 3; ++i)
        rgb[i] = static_cast<int>(std::lround(std::clamp(out[i], 0.0f, 1.0f) * std::clamp(out[3], 0.0f, 1.0f) * 255));
    return rgb;
}

std::array<int, 3> Rgb(uint32_t pixel) {
    return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
            static_cast<int>(pixel & 0xFF)};
}

bool IsNear(uint32_t pixel, const std::array<int, 3>& want, int tolerance) {
    const std::array<int, 3> got = Rgb(pixel);
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > tolerance)
            return false;
    return true;
}

// Pure red pixels (the main glyphs' colour).
int CountRed(const std::vector<uint32_t>& pixels) {
    int red = 0;
    for (uint32_t p : pixels)
        red += IsNear(p, {255, 0, 0}, 2) ? 1 : 0;
    return red;
}

::testing::AssertionResult Near(uint32_t pixel, const std::array<int, 3>& want, int tolerance = 3) {
    const std::array<int, 3> got = Rgb(pixel);
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > tolerance)
            return ::testing::AssertionFailure() << "got (" << got[0] << ", " << got[1] << ", " << got[2]
                                                 << "), expected (" << want[0] << ", " << want[1] << ", "
                                                 << want[2] << ")";
    return ::testing::AssertionSuccess();
}

// Layout position (centre of a pane of the given size, y up) to the screen rectangle's left and top pixel.
int Left(int x, int width) { return x - width / 2 + kW / 2; }
int Top(int y, int height) { return kH / 2 - (y + height / 2); }

// Solid textures.
constexpr uint32_t kOrange = 0xFFFF8000;
constexpr uint32_t kHalfWhite = 0x80FFFFFF;
constexpr uint32_t kCyan = 0xFF00FFFF;
// Engine colours.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlueOpaque = 0xFFFF0000;
constexpr uint32_t kGreenOpaque = 0xFF00FF00;
constexpr uint32_t kRedOpaque = 0xFF0000FF;
constexpr uint32_t kHalfBlueVertex = 0xFF80FFFF;  // R 1, G 1, B 0.5
constexpr uint8_t kParentAlpha = 128;

// Window part textures, one solid colour per part (1 to 9).
uint32_t PartTexel(int part) { return 0xFF000000u | static_cast<uint32_t>(part * 0x1C) << 16 | 0x4000u | (255 - part * 0x1C); }

const char* kFixture = R"(layout
texture T_ORANGE
texture T_HALF
texture T_CYAN
texture T_GRID
texture W1
texture W2
texture W3
texture W4
texture W5
texture W6
texture W7
texture W8
texture W9
pane null ROOT size=1280x720 alpha=128 inherit
  pane picture P0 size=100x100 pos=-500,250,0 pair=00000000,ff00ff00
  pane picture P1 size=100x100 pos=-350,250,0 pair=ffff0000,ffffffff colors=ff80ffff,ff80ffff,ff80ffff,ff80ffff
    layer tex=T_ORANGE
  pane picture P2 size=100x100 pos=-200,250,0 pair=00000000,ffffffff
    layer tex=T_ORANGE
    layer tex=T_HALF
  pane picture P3 size=100x100 pos=-50,250,0 pair=00000000,ffffffff
    layer tex=T_ORANGE
    layer tex=T_HALF
    layer tex=T_CYAN
pane picture GRID size=8x8 pos=-636,356,0 pair=00000000,ffffffff
  layer tex=T_GRID
pane window WIN size=300x200 pos=-100,-150,0 frame=20,20,20,20
  part 1
    layer tex=W1
  part 2
    layer tex=W2
  part 3
    layer tex=W3
  part 4
    layer tex=W4
  part 5
    layer tex=W5
  part 6
    layer tex=W6
  part 7
    layer tex=W7
  part 8
    layer tex=W8
  part 9
    layer tex=W9
pane text TEXT size=64x32 pos=400,-200,0 text="A" pair=00000000,ffffffff text_colors=ff0000ff,ff0000ff,ff0000ff,ff0000ff glyph=1,1 shadow=1
)";

class LayoutRendererGlTest : public test_support::GlEngineDeviceTest<kW, kH> {
protected:
    void SetUp() override {
        GlEngineDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        allocator = system.allocator();
        // The layout shader from assets/.
        const auto shaderBytes = kvtools::WriteShaderFile(kvtools::BuildLayoutShaderSpec(kvtools::ReadLayoutShaderSources(
            (std::filesystem::path(KV_SOURCE_DIR) / "assets" / "shaders").string())));
        CShaderFile* file = CShaderFile::LoadFromMemory(shaderBytes.data(), static_cast<uint32_t>(shaderBytes.size()),
                                                        allocator, allocator);
        ASSERT_NE(file, nullptr);
        shader = CDecoratedLayoutShader::Create(device, file, 0, nullptr, allocator, true, nullptr);
        ASSERT_NE(shader, nullptr);

        layouts = CLayoutSystem::Create(device, allocator, 1);
        ASSERT_NE(layouts, nullptr);
        // A font of one solid 12 x 16 glyph ('A'), opaque white.
        kvtools::FontsetSource source;
        source.styles.resize(1);
        source.styles[0].glyphs[u'A'] = test_support::SolidGlyph(12, 16, 15, 14);
        source.styles[0].glyphs[0x3000] = test_support::SolidGlyph(16, 16, 0, 16);
        source.palettes = {kvtools::MakeAlphaRampPalette(0xFFFFFF)};
        fontBytes = kvtools::WriteFontsetFile(source);
        fontset = CFontset::LoadFromMemory(fontBytes.data(), static_cast<uint32_t>(fontBytes.size()), nullptr);
        ASSERT_NE(fontset, nullptr);
        mapper = CFontsetCacheMapper::Create(fontset, 256, nullptr);
        ASSERT_NE(mapper, nullptr);
        for (CDX9Texture*& cache : caches) {
            cache = device->CreateTexture(256, 256, 1, 1, 0);
            ASSERT_NE(cache, nullptr);
        }
        ASSERT_TRUE(mapper->SetTextures(caches[0], caches[1], caches[2]));
        writer = CFontsetWriter::Create(256, nullptr);
        ASSERT_NE(writer, nullptr);
        ASSERT_TRUE(layouts->SetFontset(fontset, mapper, writer));
        fontRenderer = prvt::CFontRenderer::Create(device, fontset, mapper, writer, allocator);
        ASSERT_NE(fontRenderer, nullptr);

        renderer = CLayoutRenderer::Create(allocator);
        ASSERT_NE(renderer, nullptr);
        ASSERT_TRUE(renderer->Initialize(device, shader, layouts->GetViewContext(), layouts->GetVertexDeclaration(),
                                         kW, kH, CLayoutRenderer::kModeScreen, 0,
                                         static_cast<int32_t>(layouts->TakeRendererId())));
        renderer->SetFontRenderer(fontRenderer);
    }

    void TearDown() override {
        if (list != nullptr)
            list->Release();
        if (layout != nullptr)
            layout->ReleaseRef();
        for (CDX9Texture* texture : textures)
            texture->Release();
        if (renderer != nullptr) {
            EXPECT_EQ(renderer->ReleaseRef(), 0);
        }
        if (fontRenderer != nullptr)
            fontRenderer->ReleaseRef();
        if (layouts != nullptr) {
            EXPECT_EQ(layouts->ReleaseRef(), 0);
        }
        if (writer != nullptr)
            writer->Release();
        if (mapper != nullptr)
            mapper->Release();
        for (CDX9Texture* cache : caches)
            if (cache != nullptr)
                cache->Release();
        if (fontset != nullptr)
            fontset->Release();
        if (shader != nullptr) {
            EXPECT_EQ(shader->Release(), 0);
        }
        GlEngineDeviceTest::TearDown();
    }

    CDX9Texture* Texture(uint32_t width, uint32_t height, const std::vector<uint32_t>& texels) {
        CDX9Texture* texture = device->CreateTexture(width, height, 1, 1, 0);
        EXPECT_NE(texture, nullptr);
        if (texture == nullptr)
            return nullptr;
        void* bits = nullptr;
        const int32_t pitch = texture->Lock(&bits, 0, 1);
        EXPECT_GT(pitch, 0);
        for (uint32_t y = 0; y < height && pitch > 0; ++y)
            std::memcpy(static_cast<uint8_t*>(bits) + y * pitch, &texels[y * width], width * 4);
        texture->Unlock(0);
        textures.push_back(texture);
        return texture;
    }
    void Bind(const char* name, CDX9Texture* texture) { ASSERT_NE(layout->SetTexture(name, texture, true), 0xFFFF); }

    static uint32_t GridTexel(uint32_t x, uint32_t y) { return 0xFF000000u | (x * 32 + 16) << 16 | (y * 32 + 16) << 8 | 0x40; }

    // Loads the fixture, binds its textures and makes the display list for it.
    void LoadFixture() {
        tools::LayoutDesc desc;
        std::string error;
        ASSERT_TRUE(tools::ParseLayoutDescription(kFixture, &desc, &error)) << error;
        ASSERT_TRUE(tools::WriteLayoutFile(desc, 31, &layoutBytes, &error, true)) << error;
        CByteArrayInputStream stream;
        ASSERT_TRUE(stream.Open(layoutBytes.data(), 0, static_cast<uint32_t>(layoutBytes.size())));
        layout = layouts->LoadLayout(&stream);
        ASSERT_NE(layout, nullptr);
        Bind("T_ORANGE", Texture(2, 2, std::vector<uint32_t>(4, kOrange)));
        Bind("T_HALF", Texture(2, 2, std::vector<uint32_t>(4, kHalfWhite)));
        Bind("T_CYAN", Texture(2, 2, std::vector<uint32_t>(4, kCyan)));
        std::vector<uint32_t> grid(64);
        for (uint32_t y = 0; y < 8; ++y)
            for (uint32_t x = 0; x < 8; ++x)
                grid[y * 8 + x] = GridTexel(x, y);
        Bind("T_GRID", Texture(8, 8, grid));
        for (int part = 1; part <= 9; ++part)
            Bind(("W" + std::to_string(part)).c_str(), Texture(2, 2, std::vector<uint32_t>(4, PartTexel(part))));

        // Outline and shadow: green outline 3 glyph units out, blue shadow 8 units below.
        CPaneBase* text = layout->FindPane("TEXT");
        ASSERT_NE(text, nullptr);
        S_TEXT_STYLE* style = text->GetTextStyle();
        ASSERT_NE(style, nullptr);
        style->outlineSwitch = 1;
        style->outlineMode = 0;
        style->outlineFactor = 3.0f;
        style->outlineColor = kGreenOpaque;
        style->shadowSwitch = 1;
        style->shadowFactor[0] = 0.0f;
        style->shadowFactor[1] = 8.0f;
        for (uint32_t& c : style->shadowColors)
            c = kBlueOpaque;

        uint32_t sizes[5];
        layout->CountDrawResources(sizes);
        list = layouts->CreateDisplayList(2, sizes[0], sizes[1], sizes[3], sizes[2], 64);
        ASSERT_NE(list, nullptr);
    }

    // Builds a frame of the layout on the main thread's side and hands it over.
    void BuildFrame() {
        layout->Update(nullptr);
        CLayoutDisplayListMaster* buffer = list->AcquireUpdateBuffer();
        ASSERT_NE(buffer, nullptr);
        ASSERT_TRUE(buffer->BeginFrame());
        ASSERT_TRUE(buffer->AddLayout(*layout));
        buffer->CreateDrawTextJobs();
        list->CommitUpdateBuffer();
    }

    // Draws the frame behind the write head into the cleared back buffer and reads it back; with a scissor,
    // under the device's scissor rectangle set before Render (as the screen manager sets it for its clear).
    std::vector<uint32_t> DrawFrame(bool* rendered = nullptr, const S_PIXEL_RECT* scissor = nullptr) {
        EXPECT_TRUE(device->BeginScene(DX9_CLEAR_COLOUR | DX9_CLEAR_DEPTH, 0xFF000000, 1.0f, 0));
        CLayoutDisplayListMaster* buffer = list->AcquireRenderBuffer();
        EXPECT_NE(buffer, nullptr);
        renderer->SetTargetSize(kW, kH);
        renderer->UpdateView();
        if (scissor != nullptr) {
            const platform::gfx::Rect rect{scissor->left, scissor->top, scissor->right, scissor->bottom};
            device->SetViewportScissor(&rect);
        }
        const bool ok = renderer->Render(buffer);
        if (scissor != nullptr)
            device->SetViewportScissor(nullptr);
        if (rendered != nullptr)
            *rendered = ok;
        else
            EXPECT_TRUE(ok);
        list->ReleaseRenderBuffer();
        device->EndScene();
        return ReadBackBuffer();
    }

    IMemoryAllocator* allocator = nullptr;
    CLayoutShader* shader = nullptr;
    CLayoutSystem* layouts = nullptr;
    std::vector<uint8_t> fontBytes;
    CFontset* fontset = nullptr;
    CFontsetCacheMapper* mapper = nullptr;
    CDX9Texture* caches[3] = {};
    CFontsetWriter* writer = nullptr;
    prvt::CFontRenderer* fontRenderer = nullptr;
    CLayoutRenderer* renderer = nullptr;
    std::vector<uint8_t> layoutBytes;
    CLayout* layout = nullptr;
    CLayoutDisplayList* list = nullptr;
    std::vector<CDX9Texture*> textures;
};

TEST_F(LayoutRendererGlTest, FixtureLayoutMatchesTheShaderFormula) {
    LoadFixture();
    if (HasFatalFailure())
        return;
    BuildFrame();
    const std::vector<uint32_t> pixels = DrawFrame();
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * kW + x]; };

    // Pictures under the parent (alpha 128, inherited): 0 to 3 layers, sampled at their centres and near
    // their corners.
    const struct {
        const char* name;
        int x, y;
        std::vector<uint32_t> texels;
        uint32_t pairA, pairB, vertex;
    } pictures[] = {
        {"no layer", -500, 250, {}, 0, kGreenOpaque, kWhite},
        {"one layer", -350, 250, {kOrange}, kBlueOpaque, kWhite, kHalfBlueVertex},
        {"two layers", -200, 250, {kOrange, kHalfWhite}, 0, kWhite, kWhite},
        {"three layers", -50, 250, {kOrange, kHalfWhite, kCyan}, 0, kWhite, kWhite},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        const auto want = Expected(p.texels, p.pairA, p.pairB, p.vertex, kParentAlpha);
        const int left = Left(p.x, 100), top = Top(p.y, 100);
        for (const auto& [dx, dy] : {std::pair{50, 50}, std::pair{1, 1}, std::pair{98, 98}, std::pair{98, 1}})
            EXPECT_TRUE(Near(at(left + dx, top + dy), want)) << dx << "," << dy;
        EXPECT_TRUE(Near(at(left - 2, top + 50), {0, 0, 0}, 0)) << "left of it";
        EXPECT_TRUE(Near(at(left + 50, top + 101), {0, 0, 0}, 0)) << "below it";
    }

    // The window's nine parts, 20-pixel borders, parts numbered by column.
    const int wl = Left(-100, 300), wt = Top(-150, 200);
    const int columns[3] = {wl + 10, wl + 150, wl + 290};
    const int rows[3] = {wt + 10, wt + 100, wt + 190};
    for (int part = 1; part <= 9; ++part) {
        const int column = (part - 1) / 3, row = (part - 1) % 3;
        EXPECT_TRUE(Near(at(columns[column], rows[row]), Expected({PartTexel(part)}, 0, kWhite, kWhite, 255)))
            << "part " << part;
    }
    EXPECT_TRUE(Near(at(wl + 19, wt + 100), Expected({PartTexel(2)}, 0, kWhite, kWhite, 255))) << "left border";
    EXPECT_TRUE(Near(at(wl + 21, wt + 100), Expected({PartTexel(5)}, 0, kWhite, kWhite, 255))) << "centre";

    // The text: its main glyph (red, 12 x 16) found in the box, the outline (green) 3 pixels around it and
    // the shadow (blue) 8 pixels below, drawn in that order so that the main glyph covers the others.
    const int bl = Left(400, 64), bt = Top(-200, 32);
    int minX = kW, minY = kH, maxX = -1, maxY = -1;
    for (int y = bt - 16; y < bt + 48; ++y)
        for (int x = bl - 16; x < bl + 80; ++x)
            if (IsNear(at(x, y), {255, 0, 0}, 2)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0) << "no main glyph";
    EXPECT_EQ(maxX - minX + 1, 12);
    EXPECT_EQ(maxY - minY + 1, 16);
    const int cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    const std::array<int, 3> green = {0, 255, 0}, blue = {0, 0, 255}, black = {0, 0, 0};
    // The four straight passes reach 3 pixels out; 2 pixels out the diagonal passes (moved by 1.5 pixels)
    // blend their filtered, half-transparent edges over it, so only 1 and 3 pixels out are pure outline.
    for (int d : {1, 3}) {
        EXPECT_TRUE(Near(at(maxX + d, cy), green)) << "outline right " << d;
        EXPECT_TRUE(Near(at(minX - d, cy), green)) << "outline left " << d;
        EXPECT_TRUE(Near(at(cx, minY - d), green)) << "outline above " << d;
        EXPECT_TRUE(Near(at(cx, maxY + d), green)) << "outline below " << d;
    }
    EXPECT_TRUE(Near(at(maxX + 4, cy), black, 0)) << "beyond the outline";
    EXPECT_TRUE(Near(at(cx, maxY + 6), blue)) << "shadow below the outline";
    EXPECT_TRUE(Near(at(cx, maxY + 10), black, 0)) << "beyond the shadow";
    EXPECT_TRUE(Near(at(cx, minY - 5), black, 0)) << "no shadow above";
    // One quad for the shadow, eight for the outline, one for the text.
    EXPECT_EQ(renderer->GetLastDrawCount(), 4u + 1u + 9u + 10u);
}

TEST_F(LayoutRendererGlTest, OneUnitIsOnePixelWithTexelCentresOnPixelCentresAndYUp) {
    LoadFixture();
    if (HasFatalFailure())
        return;
    BuildFrame();
    const std::vector<uint32_t> pixels = DrawFrame();
    // The 8 x 8 picture at (-636, 356) fills the top-left 8 x 8 pixels, texel row 0 at the top: each pixel
    // is exactly its texel (a half-pixel error would blend neighbours under linear filtering).
    int wrong = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const auto want = Expected({GridTexel(x, y)}, 0, kWhite, kWhite, 255);
            if (!Near(pixels[static_cast<size_t>(y) * kW + x], want, 1) && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": "
                              << Near(pixels[static_cast<size_t>(y) * kW + x], want, 1).message();
        }
    EXPECT_EQ(wrong, 0);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(Near(pixels[8 + static_cast<size_t>(i) * kW], {0, 0, 0}, 0)) << "column 8, row " << i;
        EXPECT_TRUE(Near(pixels[8 * kW + static_cast<size_t>(i)], {0, 0, 0}, 0)) << "row 8, column " << i;
    }
}

// The drawn region of a frame covers every pixel the frame changed: pictures, the window's parts, a pane
// turned and scaled, and the text's outline and its shadow moved well below its box.
TEST_F(LayoutRendererGlTest, TheDrawnRegionCoversEveryPixelTheFrameChanged) {
    LoadFixture();
    if (HasFatalFailure())
        return;
    CPaneBase* turned = layout->FindPane("P0");
    ASSERT_NE(turned, nullptr);
    turned->SetRotation(0.0f, 0.0f, 30.0f);
    turned->SetScale(1.5f, 0.7f);
    CPaneBase* text = layout->FindPane("TEXT");
    ASSERT_NE(text, nullptr);
    text->GetTextStyle()->shadowFactor[1] = 40.0f;
    BuildFrame();
    const std::vector<uint32_t> pixels = DrawFrame();
    const CDrawnRegion& region = renderer->GetLastDrawnRegion();
    ASSERT_FALSE(region.IsEmpty());
    EXPECT_LT(region.Area(), int64_t{kW} * kH / 2) << "a region that says little of what was drawn";
    for (uint32_t i = 0; i < region.GetCount(); ++i)
        for (uint32_t j = i + 1; j < region.GetCount(); ++j) {
            const S_PIXEL_RECT& a = region.Get(i);
            const S_PIXEL_RECT& b = region.Get(j);
            EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                << "rectangles " << i << " and " << j << " overlap";
        }
    int outside = 0, drawn = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if ((pixels[static_cast<size_t>(y) * kW + x] & 0xFFFFFFu) == 0)
                continue;
            ++drawn;
            bool inside = false;
            for (uint32_t i = 0; i < region.GetCount() && !inside; ++i) {
                const S_PIXEL_RECT& r = region.Get(i);
                inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            }
            if (!inside && ++outside <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " was drawn outside the region";
        }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(outside, 0);
}

// With a clip rectangle, only the quads that reach it are drawn, and a pixel inside it comes out as the
// whole frame has it: a target drawn again inside a part sends no more than that part needs.
TEST_F(LayoutRendererGlTest, AClipRectDrawsOnlyTheQuadsThatReachIt) {
    LoadFixture();
    if (HasFatalFailure())
        return;
    BuildFrame();
    const std::vector<uint32_t> whole = DrawFrame();
    const uint32_t allDraws = renderer->GetLastDrawCount();
    size_t at = 0;
    while (at < whole.size() && (whole[at] & 0xFFFFFFu) == 0)
        ++at;
    ASSERT_LT(at, whole.size()) << "the fixture draws something";
    const int32_t x = static_cast<int32_t>(at % kW), y = static_cast<int32_t>(at / kW);
    const S_PIXEL_RECT clip{x, y, x + 1, y + 1};
    renderer->SetClipRect(&clip);
    const std::vector<uint32_t> clipped = DrawFrame();
    const uint32_t clippedDraws = renderer->GetLastDrawCount();
    renderer->SetClipRect(nullptr);
    EXPECT_GT(clippedDraws, 0u);
    EXPECT_LT(clippedDraws, allDraws);
    EXPECT_EQ(clipped[at], whole[at]) << std::hex << clipped[at] << " " << whole[at];
    // Let go, the clip draws everything again.
    DrawFrame();
    EXPECT_EQ(renderer->GetLastDrawCount(), allDraws);
}

// A target drawn again inside a part changes no pixel outside it, also in a frame that first draws a changed
// text into the text's own target: binding that target resets the device's scissor rectangle, which the
// part's drawing must not lose (the map's pulse once drew the whole sea over every state plate it skipped).
TEST_F(LayoutRendererGlTest, AClippedFrameChangesNoPixelOutsideTheClipAlsoWhenItDrawsATextFirst) {
    LoadFixture();
    if (HasFatalFailure())
        return;
    BuildFrame();
    const std::vector<uint32_t> whole = DrawFrame();
    size_t at = 0;
    while (at < whole.size() && (whole[at] & 0xFFFFFFu) == 0)
        ++at;
    ASSERT_LT(at, whole.size()) << "the fixture draws something";
    const int32_t x = static_cast<int32_t>(at % kW), y = static_cast<int32_t>(at / kW);
    const S_PIXEL_RECT clip{x, y, std::min<int32_t>(x + 4, kW), std::min<int32_t>(y + 4, kH)};
    for (const bool textChanged : {false, true}) {
        SCOPED_TRACE(textChanged ? "a text drawn first" : "no text drawn");
        if (textChanged) {
            ASSERT_TRUE(layout->FindPane("TEXT")->SetText(u"AA", 2));
        }
        BuildFrame();
        renderer->SetClipRect(&clip);
        const std::vector<uint32_t> clipped = DrawFrame(nullptr, &clip);
        renderer->SetClipRect(nullptr);
        ASSERT_EQ(clipped.size(), whole.size());
        EXPECT_EQ(clipped[at], whole[at]) << std::hex << clipped[at] << " " << whole[at];
        int outside = 0;
        for (int32_t py = 0; py < kH; ++py)
            for (int32_t px = 0; px < kW; ++px) {
                const bool inside = px >= clip.left && px < clip.right && py >= clip.top && py < clip.bottom;
                if (!inside && (clipped[static_cast<size_t>(py) * kW + px] & 0xFFFFFFu) != 0)
                    ++outside;
            }
        EXPECT_EQ(outside, 0) << "pixels drawn outside the clip";
    }
}

// Parts of the texture that the 8 x 8 grid picture shows texel for texel.
class GridParts final : public ITextureParts {
public:
    const CDrawnRegion* FindDrawnPart(const S_DX9_TEX_BINDING* texture) const override {
        return texture != nullptr && texture->texture == grid ? &part : nullptr;
    }
    const void* grid = nullptr;
    CDrawnRegion part;
};

// A quad that shows a texture with a known part plainly, texel for texel, is drawn over that part only,
// to the pixel; one that scales the texture, or is not plain, is drawn whole.
TEST_F(LayoutRendererGlTest, AQuadShowingATextureWithAKnownPartIsCutToItTexelForTexel) {
    LoadFixture();
    if (HasFatalFailure())
        return;
    GridParts parts;
    CPaneBase* grid = layout->FindPane("GRID");
    ASSERT_NE(grid, nullptr);
    for (const CDX9Texture* texture : textures)
        if (texture->Binding().width == 8)
            parts.grid = texture->Binding().texture;
    ASSERT_NE(parts.grid, nullptr);
    const auto inside = [&](int x, int y) {
        for (uint32_t i = 0; i < parts.part.GetCount(); ++i) {
            const S_PIXEL_RECT& r = parts.part.Get(i);
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                return true;
        }
        return false;
    };
    const struct {
        const char* what;
        std::vector<S_PIXEL_RECT> rects;
    } cases[] = {
        {"two rectangles", {{1, 2, 4, 3}, {5, 0, 8, 8}}},
        {"one texel", {{7, 7, 8, 8}}},
        {"nothing drawn", {}},
    };
    renderer->SetTextureParts(&parts);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        parts.part.Clear();
        for (const S_PIXEL_RECT& r : c.rects)
            parts.part.Add(r);
        BuildFrame();
        const std::vector<uint32_t> pixels = DrawFrame();
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                const uint32_t pixel = pixels[static_cast<size_t>(y) * kW + x];
                const auto want = x < 8 && y < 8 && inside(x, y) ? Expected({GridTexel(x, y)}, 0, kWhite, kWhite, 255)
                                                                 : std::array<int, 3>{0, 0, 0};
                EXPECT_TRUE(Near(pixel, want, 1)) << "pixel " << x << "," << y;
            }
        // The other pictures show other textures: drawn as ever.
        EXPECT_TRUE(Near(pixels[static_cast<size_t>(Top(250, 100) + 50) * kW + Left(-500, 100) + 50],
                         Expected({}, 0, kGreenOpaque, kWhite, kParentAlpha)));
    }

    // Scaled to twice its size the grid is no longer texel for texel: drawn whole.
    parts.part.Clear();
    parts.part.Add({0, 0, 1, 1});
    grid->SetScale(2.0f, 2.0f);
    BuildFrame();
    std::vector<uint32_t> pixels = DrawFrame();
    EXPECT_FALSE(Near(pixels[static_cast<size_t>(3) * kW + 3], {0, 0, 0}, 0)) << "scaled: drawn whole";
    // Half transparent it is not shown plainly: drawn whole.
    grid->SetScale(1.0f, 1.0f);
    if (S_PANE_MATERIAL* material = grid->GetMaterial(0))
        material->alpha = 128;
    BuildFrame();
    pixels = DrawFrame();
    EXPECT_FALSE(Near(pixels[static_cast<size_t>(5) * kW + 5], {0, 0, 0}, 0)) << "faded: drawn whole";
    renderer->SetTextureParts(nullptr);
}

// Changed texels of one texture, for finding where they show.
class ChangedTexels final : public ITextureChanges {
public:
    bool FindChangedTexels(const S_DX9_TEX_BINDING* texture, S_PIXEL_RECT* out) const override {
        if (texture == nullptr || texture->texture != changed)
            return false;
        *out = texels;
        return true;
    }
    const void* changed = nullptr;
    S_PIXEL_RECT texels{};
};

// A frame is described record by record: drawn again unchanged it is described alike, and a quad moved or faded
// makes it another. Where changed texels show is found on the target: shown texel for texel, on their own pixels
// and one more on each side; scaled, over all the quad covers; a texture no quad shows, nowhere. A frame with a
// text is neither described nor placed.
TEST_F(LayoutRendererGlTest, AFramesDescriptionAndThePixelsItsChangedTexelsShowOnAreFound) {
    LoadFixture();
    if (HasFatalFailure())
        return;
    CPaneBase* text = layout->FindPane("TEXT");
    CPaneBase* grid = layout->FindPane("GRID");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(grid, nullptr);
    text->SetVisible(false);
    ChangedTexels changes;
    for (const CDX9Texture* texture : textures)
        if (texture->Binding().width == 8)
            changes.changed = texture->Binding().texture;
    ASSERT_NE(changes.changed, nullptr);
    renderer->SetTargetSize(kW, kH);
    renderer->UpdateView();
    // The built frame's description, and the pixels that show the changed texels (false: cannot be placed).
    const auto look = [&](std::vector<uint8_t>* description, S_PIXEL_RECT* box, bool* any) {
        BuildFrame();
        CLayoutDisplayListMaster* buffer = list->AcquireRenderBuffer();
        EXPECT_NE(buffer, nullptr);
        const bool described = buffer != nullptr && renderer->DescribeFrame(*buffer, description);
        const bool placed = buffer != nullptr && renderer->FindChangedPixels(*buffer, changes, box, any);
        list->ReleaseRenderBuffer();
        return described && placed;
    };
    std::vector<uint8_t> first, again;
    S_PIXEL_RECT box{};
    bool any = false;
    changes.texels = {1, 2, 4, 3};
    ASSERT_TRUE(look(&first, &box, &any));
    EXPECT_TRUE(any);
    EXPECT_EQ(std::make_tuple(box.left, box.top, box.right, box.bottom), std::make_tuple(0, 1, 5, 4))
        << "texel for texel: the texels' pixels and one more on each side";
    ASSERT_TRUE(look(&again, &box, &any));
    EXPECT_EQ(first, again) << "the same frame built again";

    const void* gridTexture = changes.changed;
    changes.changed = nullptr;
    ASSERT_TRUE(look(&again, &box, &any));
    EXPECT_FALSE(any) << "no quad shows a changed texel";
    changes.changed = gridTexture;

    const float* at = grid->GetTranslation();
    const float x = at[0], y = at[1], z = at[2];
    const struct {
        const char* what;
        std::function<void()> change, undo;
    } others[] = {
        {"a quad moved by a pixel", [&] { grid->SetTranslate(x + 1.0f, y, z); }, [&] { grid->SetTranslate(x, y, z); }},
        {"a quad faded",
         [&] { grid->GetMaterial(0)->alpha = 128; }, [&] { grid->GetMaterial(0)->alpha = 255; }},
    };
    ASSERT_NE(grid->GetMaterial(0), nullptr);
    for (const auto& c : others) {
        SCOPED_TRACE(c.what);
        c.change();
        ASSERT_TRUE(look(&again, &box, &any));
        EXPECT_NE(first, again);
        c.undo();
        ASSERT_TRUE(look(&again, &box, &any));
        EXPECT_EQ(first, again) << "as it was";
    }

    // Scaled, the box holds every pixel the grid covers on the target, with at most two to spare on each side.
    grid->SetScale(2.0f, 2.0f);
    ASSERT_TRUE(look(&again, &box, &any));
    EXPECT_TRUE(any);
    const std::vector<uint32_t> pixels = DrawFrame();
    int left = kW, top = kH, right = -1, bottom = -1;
    for (int py = 0; py < 40; ++py)
        for (int px = 0; px < 40; ++px)
            if ((pixels[static_cast<size_t>(py) * kW + px] & 0xFFFFFFu) != 0) {
                left = std::min(left, px), top = std::min(top, py);
                right = std::max(right, px + 1), bottom = std::max(bottom, py + 1);
            }
    ASSERT_GT(right, 8) << "the grid drawn twice its size";
    // On the target: the quad reaches past its top-left corner.
    box = {std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, kW), std::min(box.bottom, kH)};
    EXPECT_TRUE(box.left <= left && box.top <= top && box.right >= right && box.bottom >= bottom &&
                box.left >= left - 2 && box.top >= top - 2 && box.right <= right + 2 && box.bottom <= bottom + 2)
        << "drawn " << left << "," << top << " - " << right << "," << bottom << "; found " << box.left << ","
        << box.top << " - " << box.right << "," << box.bottom;
    grid->SetScale(1.0f, 1.0f);

    text->SetVisible(true);
    EXPECT_FALSE(look(&again, &box, &any)) << "a frame with a text";
}

TEST_F(LayoutRendererGlTest, RenderLeavesTheDeviceStatesAsItFoundThem) {
    LoadFixture();
    if (HasFatalFailure())
        return;
    BuildFrame();
    const struct {
        bool blend;
        uint32_t blendWord;
        bool test;
        uint32_t function, reference;
    } cases[] = {{false, 0x114400, false, 3, 7}, {true, 0x554400, true, 4, 100}, {true, 0x551100, false, 6, 255}};
    for (const auto& c : cases) {
        device->SetAlphaBlendEnable(c.blend);
        device->SetBlendState(c.blendWord);
        device->SetAlphaTestEnable(c.test);
        device->SetAlphaTest(c.function, c.reference);
        ASSERT_TRUE(device->BeginScene(DX9_CLEAR_COLOUR | DX9_CLEAR_DEPTH, 0xFF000000, 1.0f, 0));
        CLayoutDisplayListMaster* buffer = list->AcquireRenderBuffer();
        ASSERT_NE(buffer, nullptr);
        EXPECT_TRUE(renderer->Render(buffer));
        list->ReleaseRenderBuffer();
        device->EndScene();
        EXPECT_EQ(device->GetCachedAlphaBlendEnable(), c.blend);
        EXPECT_EQ(device->GetCachedBlendWord(), c.blendWord);
        EXPECT_EQ(device->GetCachedAlphaTestEnable(), c.test);
        EXPECT_EQ(device->GetCachedAlphaFunc(), c.function);
        EXPECT_EQ(device->GetCachedAlphaRef(), c.reference);
        EXPECT_EQ(renderer->GetRenderState(), CLayoutRenderer::kIdle);
    }
}

// A draw info of any kind over a 20 x 20 quad at a position, sampling nothing (colour pair B white).
class KindDrawInfo final : public IDrawInfo {
public:
    KindDrawInfo(int32_t kind, float x, float y) : m_kind(kind), m_world(Matrix4::Translation(x, y, 0)) {}
    const Matrix4& GetWorldMatrix() const override { return m_world; }
    IDrawInfo* CreateSnapshot(void*) const override { return nullptr; }
    uint32_t GetSnapshotSize() const override { return 0; }
    int32_t GetDrawType() const override { return m_kind; }
    uint32_t GetLayerCount() const override { return 0; }
    void GetColorPair(S_COLOR_PAIR* out) const override { *out = S_COLOR_PAIR{0, kWhite}; }
    void GetDrawState(S_DRAW_STATE* out) const override { *out = S_DRAW_STATE{0x554400, 7, 0, 0, 0, 255}; }
    bool GetLayerTexture(uint32_t, S_LAYER_TEXTURE*) const override { return false; }
    void GetShaderParams(S_SHADER_PARAMS* out) const override { *out = S_SHADER_PARAMS{}; }

private:
    int32_t m_kind;
    Matrix4 m_world;
};

S_QUAD_GEOMETRY WhiteQuad() {
    S_QUAD_GEOMETRY g{};
    g.width = 20;
    g.height = 20;
    g.vertexCount = 4;
    g.origin = 0x11;
    for (uint32_t& c : g.colors)
        c = kWhite;
    return g;
}

TEST_F(LayoutRendererGlTest, ADrawInfoOfUnknownKindStopsTheFrame) {
    CLayoutDisplayListMaster* buffer = CLayoutDisplayListMaster::Create(
        allocator, device, nullptr, nullptr, 3 * kQuadVertexBytes, 3 * kQuadIndexBytes, 3, 0, 16, false);
    ASSERT_NE(buffer, nullptr);
    const CSnapshotDrawingData data(WhiteQuad());
    const KindDrawInfo first(DRAW_TYPE_SPRITE, -100, 0), odd(7, 0, 0), third(DRAW_TYPE_SPRITE, 100, 0);
    ASSERT_TRUE(buffer->BeginFrame());
    for (const IDrawInfo* info : {static_cast<const IDrawInfo*>(&first), static_cast<const IDrawInfo*>(&odd),
                                  static_cast<const IDrawInfo*>(&third)})
        ASSERT_TRUE(buffer->AddDrawInfo(&data, info, false));
    buffer->CreateDrawTextJobs();

    ASSERT_TRUE(device->BeginScene(DX9_CLEAR_COLOUR | DX9_CLEAR_DEPTH, 0xFF000000, 1.0f, 0));
    EXPECT_FALSE(renderer->Render(buffer));
    device->EndScene();
    const std::vector<uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(renderer->GetLastDrawCount(), 1u);
    EXPECT_TRUE(Near(pixels[360 * kW + 540], {255, 255, 255}, 1)) << "the quad before it";
    EXPECT_TRUE(Near(pixels[360 * kW + 640], {0, 0, 0}, 0)) << "the odd one";
    EXPECT_TRUE(Near(pixels[360 * kW + 740], {0, 0, 0}, 0)) << "the quad after it";
    EXPECT_EQ(renderer->GetRenderState(), CLayoutRenderer::kIdle);
    buffer->ReleaseRef();
}

TEST_F(LayoutRendererGlTest, ScreenAndPerspectiveViews) {
    // Screen mode at 1280 x 720: the origin at the centre, y up, one unit a pixel, half a pixel left and up.
    const CCamera& camera = renderer->GetCamera();
    float p[4];
    auto project = [&](float x, float y) {
        const float* m = camera.viewProjection;
        for (int c = 0; c < 4; ++c)
            p[c] = x * m[c] + y * m[4 + c] + m[12 + c];
        // Clip space to D3D pixel coordinates (pixel centres at integers).
        return std::pair{(p[0] / p[3] + 1.0f) * 0.5f * kW, (1.0f - p[1] / p[3]) * 0.5f * kH};
    };
    const auto [x0, y0] = project(0, 0);
    EXPECT_NEAR(x0, 639.5f, 1e-3f);
    EXPECT_NEAR(y0, 359.5f, 1e-3f);
    const auto [x1, y1] = project(-640, 360);
    EXPECT_NEAR(x1, -0.5f, 1e-3f);
    EXPECT_NEAR(y1, -0.5f, 1e-3f);

    // A new size is taken only by UpdateView.
    renderer->SetTargetSize(640, 480);
    EXPECT_TRUE(renderer->IsViewDirty());
    EXPECT_NEAR(project(-320, 240).first, 319.5f, 1e-3f);
    renderer->UpdateView();
    EXPECT_FALSE(renderer->IsViewDirty());
    const auto [x2, y2] = project(-320, 240);
    EXPECT_NEAR(x2 * 640.0f / kW, -0.5f, 1e-3f);
    EXPECT_NEAR(y2 * 480.0f / kH, -0.5f, 1e-3f);

    // Perspective mode: the eye stands where the target's height fills the field of view (pi / 4) at z 0.
    CLayoutRenderer* perspective = CLayoutRenderer::Create(allocator);
    ASSERT_NE(perspective, nullptr);
    ASSERT_TRUE(perspective->Initialize(device, shader, layouts->GetViewContext(), layouts->GetVertexDeclaration(),
                                        kW, kH, CLayoutRenderer::kModePerspective, 0, 7));
    EXPECT_NEAR(perspective->GetCamera().eye[2], 360.0f / std::tan(3.14159265f / 8.0f), 1e-2f);
    EXPECT_FALSE(perspective->GetCamera().IsOrthographic());
    EXPECT_FLOAT_EQ(perspective->GetZoomRatio(), 1.0f);
    perspective->SetTargetSize(720, 1280);  // narrower than high: the aspect narrows the angle
    perspective->UpdateView();
    const float aspect = 720.0f / 1280.0f;
    EXPECT_NEAR(perspective->GetCamera().eye[2], 640.0f / std::tan(aspect * 3.14159265f / 8.0f), 1e-1f);
    EXPECT_NEAR(perspective->GetZoomRatio(),
                (640.0f / std::tan(aspect * 3.14159265f / 8.0f)) / (360.0f / std::tan(3.14159265f / 8.0f)), 1e-4f);
    EXPECT_EQ(perspective->ReleaseRef(), 0);
}

TEST_F(LayoutRendererGlTest, JobsForAnotherRendererWaitAndATextTheFontCannotDrawLeavesNoLock) {
    LoadFixture();
    if (HasFatalFailure())
        return;
    // A font-system job addressed to renderer 5 stays queued; ours is renderer 0.
    prvt::S_RESET_FONTSYSTEM_JOB_CREATE_CTX context;
    context.ownerId = 5;
    context.fontset = fontset;
    context.cacheMapper = mapper;
    prvt::IPerformReliablyJob* job =
        layouts->GetJobCreationContext().Create(prvt::JOB_CREATOR_RESET_FONT_SYSTEM, context);
    ASSERT_NE(job, nullptr);
    ASSERT_TRUE(layouts->GetJobQueue()->QueueJob(job));
    // A style the font set lacks: the glyphs cannot be prepared.
    layout->FindPane("TEXT")->GetTextStyle()->styleIndex = 3;
    BuildFrame();
    const std::vector<uint32_t> before = DrawFrame();
    EXPECT_TRUE(Near(before[0], Expected({GridTexel(0, 0)}, 0, kWhite, kWhite, 255)));
    EXPECT_FALSE(mapper->IsLocked()) << "the glyph cache was left locked";
    EXPECT_FALSE(fontRenderer->IsCacheLocked());
    prvt::JobQueue* active = list->TakeActiveQueue();
    ASSERT_NE(active, nullptr);
    ASSERT_EQ(active->GetCount(), 1u) << "only the other renderer's job is left";
    EXPECT_EQ((*active)[0], job);
    list->ReturnActiveQueue();

    // The next text can be drawn: the cache takes its glyphs again, and the layout quads after it are drawn
    // with the layout shader's programs again (the text's 2-D drawing changed the device's vertex shader).
    layout->FindPane("TEXT")->GetTextStyle()->styleIndex = 0;
    ASSERT_TRUE(layout->FindPane("TEXT")->SetText(u"A", 1));
    BuildFrame();
    const std::vector<uint32_t> pixels = DrawFrame();
    EXPECT_EQ(CountRed(pixels), 12 * 16);
    EXPECT_TRUE(Near(pixels[0], Expected({GridTexel(0, 0)}, 0, kWhite, kWhite, 255)));
}

TEST_F(LayoutRendererGlTest, SystemRenderersTakeIdsInOrderAndDrawTheirTexts) {
    CLayoutSystem* withShader = CLayoutSystem::Create(device, shader, allocator, 1);
    ASSERT_NE(withShader, nullptr);
    ASSERT_TRUE(withShader->SetFontset(fontset, mapper, writer));
    CLayoutRenderer* first = withShader->CreateRenderer(CLayoutRenderer::kModeScreen);
    CLayoutRenderer* second = withShader->CreateRenderer(CLayoutRenderer::kModePerspective);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetRendererId(), 0);
    EXPECT_EQ(second->GetRendererId(), 1);
    EXPECT_EQ(first->GetRefCount(), 2);
    EXPECT_EQ(withShader->GetRendererCount(), 2u);
    EXPECT_EQ(first->GetWidth(), uint32_t(kW));
    EXPECT_EQ(first->GetHeight(), uint32_t(kH));
    EXPECT_EQ(second->GetMode(), CLayoutRenderer::kModePerspective);

    // The system's own renderer draws the fixture's text with the font renderer it was given.
    std::swap(layouts, withShader);
    std::swap(renderer, first);
    LoadFixture();
    if (!HasFatalFailure()) {
        BuildFrame();
        const std::vector<uint32_t> pixels = DrawFrame();
        EXPECT_EQ(CountRed(pixels), 12 * 16);
    }
    // The fixture's layout and list belong to this system: they go before it.
    list->Release();
    list = nullptr;
    layout->ReleaseRef();
    layout = nullptr;
    std::swap(layouts, withShader);
    std::swap(renderer, first);
    first->ReleaseRef();
    second->ReleaseRef();
    EXPECT_EQ(withShader->ReleaseRef(), 0);
}

}  // namespace
