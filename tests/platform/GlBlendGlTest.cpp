/*
 * Draws small quads through the device under one set of states at a time, reads the target back
 * after the scene has ended and compares single pixels. Blend words take two paths, into device
 * states and through the same arithmetic done on the CPU, and the results must agree within a
 * small tolerance. The other tests expect colours worked out by hand, often on both sides of an
 * edge, so that drawing too much fails as well as drawing too little. Surfaces and textures made
 * by a test are released by it once the pixels are checked.
 */
#include "GlDeviceFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::gfx::testing {
namespace {

using GlDrawingTest = GlDeviceFixture;

// The engine's packed blend word (operation and factor indices in nibbles) to device states, as the
// engine's value tables give them.
void ApplyBlendWord(IDevice* device, uint32_t word) {
    // Table order is the meaning of the word's nibbles, so entries must not be moved. The lookups
    // are unchecked: an operation nibble has to be 0 to 4 and a factor nibble 0 to 10.
    static const uint32_t kOps[] = {BLENDOP_ADD, BLENDOP_SUBTRACT, BLENDOP_REVSUBTRACT, BLENDOP_MIN, BLENDOP_MAX};
    static const uint32_t kFactors[] = {BLEND_ZERO, BLEND_ONE, BLEND_SRCCOLOR, BLEND_INVSRCCOLOR, BLEND_SRCALPHA,
                                        BLEND_INVSRCALPHA, BLEND_DESTCOLOR, BLEND_INVDESTCOLOR, BLEND_DESTALPHA,
                                        BLEND_INVDESTALPHA, BLEND_SRCALPHASAT};
    // Nibble 0 is the lowest. In 0x550400 nibble 2 is 4 and nibble 3 is 0, so colour takes its
    // source factor from source alpha while alpha takes zero.
    auto nibble = [word](int n) { return (word >> (4 * n)) & 0xF; };
    device->SetRenderState(RS_ALPHABLENDENABLE, 1);
    // Without this the alpha operation and factors set below would have no effect, and alpha would
    // follow the colour settings.
    device->SetRenderState(RS_SEPARATEALPHABLENDENABLE, 1);
    device->SetRenderState(RS_BLENDOP, kOps[nibble(0)]);
    device->SetRenderState(RS_BLENDOPALPHA, kOps[nibble(1)]);
    device->SetRenderState(RS_SRCBLEND, kFactors[nibble(2)]);
    device->SetRenderState(RS_SRCBLENDALPHA, kFactors[nibble(3)]);
    device->SetRenderState(RS_DESTBLEND, kFactors[nibble(4)]);
    device->SetRenderState(RS_DESTBLENDALPHA, kFactors[nibble(5)]);
}

// What the blend computes for ADD with the factors the word names (the only operation the words use).
uint32_t ExpectedBlend(uint32_t word, uint32_t src, uint32_t dst) {
    // Scales one 8-bit channel to 0..1, the range in which blend factors multiply.
    auto channel = [](uint32_t c, int shift) { return ((c >> shift) & 0xFF) / 255.0; };
    const double sa = channel(src, 24), da = channel(dst, 24);
    // The indices are those of kFactors in ApplyBlendWord, so the two must change together.
    // Factors 2, 3, 6 and 7 depend on the channel being computed, while 4, 5, 8 and 9 use the
    // alphas whatever the channel.
    auto factor = [&](uint32_t index, int shift) {
        const double s = channel(src, shift), d = channel(dst, shift);
        switch (index) {
        case 0: return 0.0;
        case 1: return 1.0;
        case 2: return s;
        case 3: return 1.0 - s;
        case 4: return sa;
        case 5: return 1.0 - sa;
        case 6: return d;
        case 7: return 1.0 - d;
        case 8: return da;
        case 9: return 1.0 - da;
        default: return 0.0;
        }
    };
    uint32_t result = 0;
    for (int shift : {0, 8, 16, 24}) {
        const bool alpha = shift == 24;
        // Shifts 8 and 16 pick nibbles 2 and 4 for the colour channels, 12 and 20 pick nibbles 3
        // and 5 for alpha, matching the states set from them in ApplyBlendWord.
        const uint32_t srcFactor = (word >> (alpha ? 12 : 8)) & 0xF, dstFactor = (word >> (alpha ? 20 : 16)) & 0xF;
        const double value = channel(src, shift) * factor(srcFactor, shift) + channel(dst, shift) * factor(dstFactor, shift);
        // The clamp keeps a sum above one from spilling into the next channel. With word 0x114400,
        // source 0xC0FF8000 and destination 0x80402010, red comes to 255 * 192/255 + 64 = 256 and
        // is held at 255, while green comes to 128 * 192/255 + 32 = 128.4 and is stored as 128.
        result |= static_cast<uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0)) << shift;
    }
    return result;
}

// Compares channel by channel, since a difference of one in a high channel would be huge if the
// packed values were subtracted. The tolerance is in steps of 1/255 and allows for rounding in the
// GL driver.
void ExpectNear(uint32_t actual, uint32_t expected, int tolerance, const char* what) {
    for (int shift : {0, 8, 16, 24}) {
        const int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        EXPECT_LE(std::abs(a - e), tolerance) << what << std::hex << ": got 0x" << actual << ", want 0x" << expected;
    }
}

// Runs each word through the device and through ExpectedBlend with the same source and
// destination.
TEST_F(GlDrawingTest, BlendWordsBlendColourAndAlphaSeparately) {
    // All four add. In order: ordinary alpha blending; the same with the source's alpha
    // contribution dropped; source added to the destination scaled by source alpha; and source
    // scaled by its alpha added to the whole destination.
    const uint32_t kWords[] = {0x554400, 0x550400, 0x441100, 0x114400};
    // Neither colour repeats a value among its four channels, so swapped channels would show up as
    // a mismatch.
    const uint32_t kDst = 0x80402010, kSrc = 0xC0FF8000;
    for (uint32_t word : kWords) {
        device->BeginScene();
        device->SetRenderState(RS_ALPHABLENDENABLE, 0);
        device->Clear(0, nullptr, CLEAR_TARGET, kDst, 1.0f, 0);
        ApplyBlendWord(device, word);
        device->SetTextureStageState(0, TSS_COLOROP, TOP_DISABLE);  // vertex colour and alpha only
        DrawQuad(0, 0, 8, 8, kSrc);
        device->EndScene();
        const auto pixels = ReadPixels();
        char what[32];
        std::snprintf(what, sizeof(what), "word 0x%06X", word);
        ExpectNear(Pixel(pixels, 4, 4), ExpectedBlend(word, kSrc, kDst), 2, what);
        // Lies outside the quad, so it must still hold the clear colour exactly, without
        // tolerance.
        EXPECT_EQ(Pixel(pixels, 12, 4), kDst) << what;
    }
}

// The two quads straddle the reference value by one step, which tells a strict comparison from one
// that also accepts equality.
TEST_F(GlDrawingTest, AlphaTestDropsPixelsThatFailTheReference) {
    device->BeginScene();
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->SetRenderState(RS_ALPHATESTENABLE, 1);
    device->SetRenderState(RS_ALPHAFUNC, CMP_GREATER);
    device->SetRenderState(RS_ALPHAREF, 100);
    device->SetTextureStageState(0, TSS_COLOROP, TOP_DISABLE);
    DrawQuad(0, 0, 8, 8, (100u << 24) | 0x00FFFFFF);   // alpha 100 is not greater than 100
    DrawQuad(8, 0, 16, 8, (101u << 24) | 0x00FFFFFF);  // alpha 101 is
    device->EndScene();
    const auto pixels = ReadPixels();
    EXPECT_EQ(Pixel(pixels, 4, 4), 0xFF000000u);
    // 0x65 is 101: the alpha that passed the test is also what gets written.
    EXPECT_EQ(Pixel(pixels, 12, 4), 0x65FFFFFFu);
}

// Half grey is 0x80, and 2 * 128/255 is about 1.004, so texture times diffuse times two gives the
// texel back to within rounding. For instance 0x60, which is 96, becomes 96.4.
TEST_F(GlDrawingTest, Modulate2xWithHalfGreyKeepsTheTexture) {
    ITexture* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(1, 1, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture), D3D_OK);
    LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    const uint32_t texel = 0x80604020;
    std::memcpy(locked.bits, &texel, 4);
    texture->UnlockRect(0);
    device->BeginScene();
    // Cleared to zero, which is far from the texel in each channel, so a quad that was not drawn
    // cannot pass.
    device->Clear(0, nullptr, CLEAR_TARGET, 0x00000000, 1.0f, 0);
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE2X);
    device->SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    device->SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
    device->SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE2X);
    device->SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
    device->SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
    DrawQuad(0, 0, 8, 8, 0x80808080);
    device->EndScene();
    ExpectNear(Pixel(ReadPixels(), 4, 4), texel, 2, "modulate 2x");
    texture->Release();
}

// Builds a single compressed block by hand whose top row differs from the rest in both colour and
// alpha, so a wrong row order or bit order in either half is visible.
TEST_F(GlDrawingTest, Dxt5TextureDecodesColourAndAlpha) {
    ITexture* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, FMT_DXT5, POOL_MANAGED, &texture), D3D_OK);
    LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // For a block format the pitch counts a row of blocks, not of texels: 4 texels across make one
    // block of 16 bytes.
    EXPECT_EQ(locked.pitch, 16);
    // Alpha: endpoints 255 and 0, index 0 on the top row, 1 elsewhere (3 bits a texel, 48 bits).
    // Colour: endpoints red (565 0xF800) and blue (0x001F), index 0 on the top row, 1 elsewhere.
    uint8_t block[16] = {255, 0};
    uint64_t alphaBits = 0;
    // Sets the low bit of each 3-bit index from texel 4 on, giving index 1 to the lower three
    // rows. Texel 4 starts at bit 12, for example.
    for (int texel = 4; texel < 16; ++texel) alphaBits |= uint64_t{1} << (3 * texel);
    // The indices are stored lowest byte first, so bit 12 ends up as bit 4 of the second index
    // byte.
    for (int i = 0; i < 6; ++i) block[2 + i] = static_cast<uint8_t>(alphaBits >> (8 * i));
    // The two 565 endpoints are little-endian, so 0xF800 is written as 00 F8 and 0x001F as 1F 00.
    block[8] = 0x00;
    block[9] = 0xF8;
    block[10] = 0x1F;
    block[11] = 0x00;
    // One byte per row with 2 bits a texel: 0x00 is index 0 four times, 0x55 is binary 01010101,
    // index 1 four times.
    block[12] = 0x00;
    block[13] = block[14] = block[15] = 0x55;
    std::memcpy(locked.bits, block, sizeof(block));
    texture->UnlockRect(0);

    device->BeginScene();
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->SetTexture(0, texture);
    // Selecting one argument instead of multiplying lets the decoded texel through unchanged, so
    // exact comparison is possible.
    device->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    // Four pixels for four texels, so each pixel shows a single texel.
    DrawQuad(0, 0, 4, 4, 0xFFFFFFFF);
    device->EndScene();
    const auto pixels = ReadPixels();
    EXPECT_EQ(Pixel(pixels, 0, 0), 0xFFFF0000u);  // the target's first row and column are drawn too
    EXPECT_EQ(Pixel(pixels, 2, 0), 0xFFFF0000u);
    // Blue with alpha 0: the second endpoint of both halves.
    EXPECT_EQ(Pixel(pixels, 2, 2), 0x000000FFu);
    texture->Release();
}

// GL counts rows from the bottom while this interface counts from the top, so the target is given
// a green band on top and is checked both when sampled and when locked.
TEST_F(GlDrawingTest, RenderTargetTextureIsDrawnIntoAndSampled) {
    ITexture* target = nullptr;
    ASSERT_EQ(device->CreateTexture(16, 16, 1, USAGE_RENDERTARGET, FMT_A8R8G8B8, POOL_DEFAULT, &target), D3D_OK);
    ISurface* level = nullptr;
    ASSERT_EQ(target->GetSurfaceLevel(0, &level), D3D_OK);
    ISurface* back = nullptr;
    device->GetBackBuffer(0, 0, &back);

    device->BeginScene();
    ASSERT_EQ(device->SetRenderTarget(0, level), D3D_OK);
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    DrawQuad(0, 0, 16, 4, 0xFF00FF00);  // the top four rows green
    // The texture has to stop being the render target before it is sampled, as GL leaves reading
    // from the texture being drawn into undefined.
    ASSERT_EQ(device->SetRenderTarget(0, back), D3D_OK);
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->SetTexture(0, target);
    // The quad is 16 by 16 like the texture, so row 33 shows texture row 1 and row 44 shows row
    // 12.
    DrawQuad(32, 32, 48, 48, 0xFFFFFFFF);
    device->SetTexture(0, nullptr);
    device->EndScene();

    const auto pixels = ReadPixels();
    EXPECT_EQ(Pixel(pixels, 40, 33), 0xFF00FF00u);  // row 0 of the target stays on top
    EXPECT_EQ(Pixel(pixels, 40, 44), 0xFFFF0000u);

    // The target can be read through its texture too.
    LockedRect locked;
    ASSERT_EQ(target->LockRect(0, &locked, nullptr, LOCK_READONLY), D3D_OK);
    uint32_t top, bottom;
    // Column 8 at 4 bytes a pixel, in row 0. The next copy steps down 12 rows by the returned
    // pitch, which need not equal the row's width in bytes.
    std::memcpy(&top, static_cast<uint8_t*>(locked.bits) + 8 * 4, 4);
    std::memcpy(&bottom, static_cast<uint8_t*>(locked.bits) + 12 * locked.pitch + 8 * 4, 4);
    target->UnlockRect(0);
    EXPECT_EQ(top, 0xFF00FF00u);
    EXPECT_EQ(bottom, 0xFFFF0000u);
    back->Release();
    level->Release();
    target->Release();
}

// A texture's storage is made at its first use, and whatever that use is, the texture holds zeros until written:
// drawn with (transparent, so a blended quad leaves what lies under it), copied from, read back, or drawn into.
TEST_F(GlDrawingTest, ATextureNeverWrittenIsTransparentBlackToEveryFirstUse) {
    ISurface* back = nullptr;
    device->GetBackBuffer(0, 0, &back);
    // Creates a target without clearing or filling it. The check is non-fatal because a fatal one
    // needs a function returning void, and this one returns the texture.
    const auto unwritten = [this] {
        ITexture* texture = nullptr;
        EXPECT_EQ(device->CreateTexture(16, 16, 1, USAGE_RENDERTARGET, FMT_A8R8G8B8, POOL_DEFAULT, &texture), D3D_OK);
        return texture;
    };

    ITexture* drawnWith = unwritten();
    device->BeginScene();
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    // With source alpha 0 the result is 0 * source + 1 * destination, so the red underneath must
    // survive unchanged.
    device->SetRenderState(RS_ALPHABLENDENABLE, 1);
    device->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    device->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    device->SetTexture(0, drawnWith);
    DrawQuad(0, 0, 16, 16, 0xFFFFFFFF);
    device->SetTexture(0, nullptr);
    device->SetRenderState(RS_ALPHABLENDENABLE, 0);
    device->EndScene();
    EXPECT_EQ(Pixel(ReadPixels(), 8, 8), 0xFFFF0000u) << "an unwritten texture drawn over red";

    ITexture* copiedFrom = unwritten();
    ISurface* level = nullptr;
    ASSERT_EQ(copiedFrom->GetSurfaceLevel(0, &level), D3D_OK);
    const Rect place{32, 32, 48, 48};
    EXPECT_EQ(device->StretchRect(level, nullptr, back, &place, TEXF_NONE), D3D_OK);
    // The back buffer was red here after the first part, so zero shows that the copy really wrote.
    EXPECT_EQ(Pixel(ReadPixels(), 40, 40), 0x00000000u) << "copied from";
    EXPECT_EQ(Pixel(ReadPixels(level), 3, 3, 16), 0x00000000u) << "read back";
    level->Release();

    ITexture* drawnInto = unwritten();
    ASSERT_EQ(drawnInto->GetSurfaceLevel(0, &level), D3D_OK);
    device->BeginScene();
    ASSERT_EQ(device->SetRenderTarget(0, level), D3D_OK);
    // No Clear comes before this draw on purpose: it would fill the storage and hide what the
    // untouched rows started with.
    DrawQuad(0, 0, 16, 4, 0xFF00FF00);  // only the top four rows
    ASSERT_EQ(device->SetRenderTarget(0, back), D3D_OK);
    device->EndScene();
    const auto drawn = ReadPixels(level);
    EXPECT_EQ(Pixel(drawn, 8, 1, 16), 0xFF00FF00u);
    EXPECT_EQ(Pixel(drawn, 8, 12, 16), 0x00000000u) << "drawn into, below what was drawn";
    level->Release();

    drawnWith->Release();
    copiedFrom->Release();
    drawnInto->Release();
    back->Release();
}

// The screen's finished picture reaches the back buffer as a copy: rows keep their order, a smaller
// destination rectangle scales, and neither the scissor rectangle nor the write masks apply.
TEST_F(GlDrawingTest, StretchRectCopiesBetweenTargetsWithoutTheDrawingStates) {
    ITexture* target = nullptr;
    ASSERT_EQ(device->CreateTexture(16, 16, 1, USAGE_RENDERTARGET, FMT_A8R8G8B8, POOL_DEFAULT, &target), D3D_OK);
    ISurface* level = nullptr;
    ASSERT_EQ(target->GetSurfaceLevel(0, &level), D3D_OK);
    ISurface* back = nullptr;
    device->GetBackBuffer(0, 0, &back);
    ISurface* plain = nullptr;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(16, 16, FMT_A8R8G8B8, POOL_SYSTEMMEM, &plain), D3D_OK);

    device->BeginScene();
    ASSERT_EQ(device->SetRenderTarget(0, level), D3D_OK);
    // Half alpha in the cleared part makes it visible whether the copy carries alpha along.
    device->Clear(0, nullptr, CLEAR_TARGET, 0x80FF0000, 1.0f, 0);
    DrawQuad(0, 0, 16, 4, 0xFF00FF00);  // the top four rows green
    ASSERT_EQ(device->SetRenderTarget(0, back), D3D_OK);
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // Both copy destinations below lie entirely outside this rectangle, so a copy that obeyed the
    // scissor would leave nothing there.
    const Rect scissor{0, 0, 2, 2};
    device->SetScissorRect(&scissor);
    device->SetRenderState(RS_SCISSORTESTENABLE, 1);
    device->SetRenderState(RS_COLORWRITEENABLE, 0);
    DrawQuad(0, 0, 1, 1, 0xFFFFFFFF);  // puts both states in force
    const Rect whole{32, 0, 48, 16};
    EXPECT_EQ(device->StretchRect(level, nullptr, back, &whole, TEXF_NONE), D3D_OK);
    // Rows 0 to 7 of the source, 16 by 8, go to a 32 by 16 area, twice the size each way. Point
    // filtering keeps the border between green and red sharp.
    const Rect topHalf{0, 0, 16, 8}, doubled{0, 32, 32, 48};
    EXPECT_EQ(device->StretchRect(level, &topHalf, back, &doubled, TEXF_POINT), D3D_OK);
    // Refused: the same surface, rectangles outside or empty, a surface that is not a target.
    const Rect outside{8, 8, 24, 24}, empty{4, 4, 4, 8};
    // The target holds only green and red, so the black pixels checked at the end also show that
    // no refused call painted over the back buffer.
    EXPECT_EQ(device->StretchRect(back, nullptr, back, &whole, TEXF_NONE), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->StretchRect(level, &outside, back, nullptr, TEXF_NONE), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->StretchRect(level, &empty, back, nullptr, TEXF_NONE), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->StretchRect(plain, nullptr, back, &whole, TEXF_NONE), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->StretchRect(level, nullptr, plain, nullptr, TEXF_NONE), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->StretchRect(nullptr, nullptr, back, nullptr, TEXF_NONE), D3DERR_INVALIDCALL);
    device->SetRenderState(RS_COLORWRITEENABLE, 0xF);
    device->SetRenderState(RS_SCISSORTESTENABLE, 0);
    device->EndScene();

    const auto pixels = ReadPixels();
    EXPECT_EQ(Pixel(pixels, 40, 1), 0xFF00FF00u);  // row 0 of the target stays on top
    EXPECT_EQ(Pixel(pixels, 40, 12), 0x80FF0000u);  // alpha is copied too
    // Right and bottom edges are exclusive: column 48 is the first one past the copy that covers
    // 32 to 47.
    EXPECT_EQ(Pixel(pixels, 48, 12), 0xFF000000u);
    EXPECT_EQ(Pixel(pixels, 16, 39), 0xFF00FF00u);  // target rows 0-3 become rows 32-39
    EXPECT_EQ(Pixel(pixels, 16, 40), 0x80FF0000u);
    EXPECT_EQ(Pixel(pixels, 31, 47), 0x80FF0000u);
    EXPECT_EQ(Pixel(pixels, 32, 40), 0xFF000000u);
    EXPECT_EQ(Pixel(pixels, 16, 48), 0xFF000000u);
    plain->Release();
    back->Release();
    level->Release();
    target->Release();
}

// The white quad covers far more than the scissor rectangle and the blue clear then covers the
// white, so blue inside proves the clear ran and black outside proves that both were limited.
TEST_F(GlDrawingTest, ScissorRectangleLimitsDrawingAndClearing) {
    device->BeginScene();
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    const Rect scissor{4, 8, 12, 16};
    device->SetScissorRect(&scissor);
    device->SetRenderState(RS_SCISSORTESTENABLE, 1);
    device->SetTextureStageState(0, TSS_COLOROP, TOP_DISABLE);
    DrawQuad(0, 0, 32, 32, 0xFFFFFFFF);
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF0000FF, 1.0f, 0);  // only inside the scissor rectangle
    device->SetRenderState(RS_SCISSORTESTENABLE, 0);
    // Placed outside the scissor rectangle, so it appears only if switching the test off took
    // effect.
    DrawQuad(20, 20, 24, 24, 0xFF00FF00);
    device->EndScene();
    const auto pixels = ReadPixels();
    EXPECT_EQ(Pixel(pixels, 4, 8), 0xFF0000FFu);
    // Last pixel inside, as the rectangle spans columns 4 to 11 and rows 8 to 15. The three checks
    // after it sit one pixel beyond the left, right and bottom edges.
    EXPECT_EQ(Pixel(pixels, 11, 15), 0xFF0000FFu);
    EXPECT_EQ(Pixel(pixels, 3, 8), 0xFF000000u);
    EXPECT_EQ(Pixel(pixels, 12, 15), 0xFF000000u);
    EXPECT_EQ(Pixel(pixels, 4, 16), 0xFF000000u);
    EXPECT_EQ(Pixel(pixels, 22, 22), 0xFF00FF00u);
}

// The nearer quad is drawn first, so plain drawing order would leave red in the overlap and only
// the depth test can keep it blue.
TEST_F(GlDrawingTest, DepthTestKeepsTheNearerQuad) {
    ISurface* depth = nullptr;
    ASSERT_EQ(device->CreateDepthStencilSurface(kWidth, kHeight, FMT_D24S8, MULTISAMPLE_NONE, 0, false, &depth), D3D_OK);
    device->BeginScene();
    // Bound before the Clear, which would otherwise have no depth buffer to set to 1.0.
    device->SetDepthStencilSurface(depth);
    device->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device->SetRenderState(RS_ZENABLE, 1);
    device->SetRenderState(RS_ZWRITEENABLE, 1);
    device->SetRenderState(RS_ZFUNC, CMP_LESSEQUAL);
    DrawQuad(0, 0, 16, 16, 0xFF0000FF, 0, 0, 1, 1, 0.25f);
    DrawQuad(8, 8, 24, 24, 0xFFFF0000, 0, 0, 1, 1, 0.75f);  // behind the blue one where they overlap
    device->EndScene();
    const auto pixels = ReadPixels();
    EXPECT_EQ(Pixel(pixels, 12, 12), 0xFF0000FFu);
    // Outside the overlap the red quad meets the cleared depth, and 0.75 <= 1.0 lets it through.
    EXPECT_EQ(Pixel(pixels, 20, 20), 0xFFFF0000u);
    // Unbound before the release so the device does not go on drawing with it.
    device->SetDepthStencilSurface(nullptr);
    depth->Release();
}

}  // namespace
}  // namespace platform::gfx::testing
