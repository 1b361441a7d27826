/*
 * Checks which calls the graphics device passes on to the layer below, and which it holds back,
 * for render states, render targets, textures and batched 2-D quads. Most tests run inside an open
 * scene: they empty the log, change something, and compare the recorded calls with an exact list
 * or count. The numbers in the expected strings are Direct3D 9 enumeration values. Because quads
 * are queued, a draw shows up only after a flush, which a state change, a full batch or End2D can
 * cause.
 */
#include "CDX9GraphicsDeviceFixture.h"

#include "engine/gfx/CDX9Surface.h"
#include "engine/gfx/CDX9Texture.h"

#include <gmock/gmock.h>

#include <cstring>

namespace {

using namespace plume;
namespace gfx = platform::gfx;
using test_support::GraphicsDeviceTest;
using ::testing::ElementsAre;

// Starts each test in an open scene with the default render states set and an empty log.
class GraphicsDeviceSceneTest : public GraphicsDeviceTest {
protected:
    void SetUp() override {
        GraphicsDeviceTest::SetUp();
        device->SetDefaultRenderStates();
        ASSERT_TRUE(device->BeginScene(15, 0, 1.0f, 0));
        Calls();
    }
    void TearDown() override {
        // The scene ends first, which unbinds the texture stages, then the textures go, and the
        // base class drops the device last. A test may already have ended the scene itself.
        if (device != nullptr && device->IsInScene())
            device->EndScene();
        for (CDX9Texture* texture : textures)
            texture->Release();
        GraphicsDeviceTest::TearDown();
    }
    // The texture stays in the list until TearDown, so callers use the returned surface without
    // releasing anything.
    CDX9Surface* Target(uint32_t width = 128, uint32_t height = 64) {
        textures.push_back(device->CreateRenderTargetTexture(width, height, 1, 1, 0, 0));
        return textures.back()->GetLevelDesc(0);
    }
    // GetRenderTarget adds a reference, which is given back at once; the result serves only for
    // comparing pointers. Null means that the slot is empty.
    gfx::ISurface* Bound(uint32_t slot) {
        gfx::ISurface* surface = nullptr;
        if (gfx::Failed(Layer()->GetRenderTarget(slot, &surface)))
            return nullptr;
        surface->Release();
        return surface;
    }
    std::vector<CDX9Texture*> textures;
};

TEST_F(GraphicsDeviceSceneTest, UnchangedStatesSendNothingAndKeepQueuedQuads) {
    ASSERT_TRUE(device->Begin2D());
    Quad(0, 0);
    Calls();
    // These values equal the ones in force since SetUp, so each setter finds nothing to change and
    // leaves the queue alone.
    device->SetBlendState(DX9_BLEND_ALPHA);
    device->SetAlphaBlendEnable(true);
    device->SetAlphaTest(4, 100);
    device->SetDepthWrite(true);
    device->SetColourWriteMask(0, true, true);
    device->SetTextureMode(3, nullptr);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(device->GetQueuedQuadVertices(), 4u);
    Quad(16, 0);
    device->End2D();
    const auto calls = Calls();
    // Both quads go out in one triangle-list draw: 8 vertices from vertex 0, and 4 triangles from
    // index 0.
    EXPECT_THAT(Starting(calls, "DrawIndexedPrimitive"), ElementsAre("DrawIndexedPrimitive(4,0,0,8,0,4)"));
}

TEST_F(GraphicsDeviceSceneTest, BlendChangeBetweenQuadsSplitsTheBatchAndSendsOnlyChangedParts) {
    ASSERT_TRUE(device->Begin2D());
    Quad(0, 0);
    device->SetBlendState(0x554100);  // colour source ONE instead of SRCALPHA
    Quad(16, 0);
    // The same value again, so the third quad joins the second one's batch and there are two draws
    // instead of three.
    device->SetBlendState(0x554100);
    Quad(32, 0);
    device->End2D();
    const auto calls = Calls();
    EXPECT_EQ(Count(calls, "DrawIndexedPrimitive"), 2u);
    // State 19 is the source blend factor and 2 is ONE.
    EXPECT_EQ(Starting(calls, "SetRenderState(19,"), std::vector<std::string>{"SetRenderState(19,2)"});
    EXPECT_EQ(Count(calls, "SetRenderState(20,"), 0u);   // destination unchanged
    EXPECT_EQ(Count(calls, "SetRenderState(207,"), 0u);  // alpha source unchanged
}

TEST_F(GraphicsDeviceTest, WithoutSeparateAlphaBlendingOnlyColourBlendStatesAreSent) {
    // SetUp has already built a device, and MakeDevice would overwrite its pointers.
    DropDevice();
    gfx::Caps caps;
    // The other capabilities keep their defaults, and separate alpha blending is not switched on.
    caps.numSimultaneousRTs = 4;
    ASSERT_TRUE(MakeDevice(1, 0, 0x40, 0, &caps));
    device->SetBlendState(0x114400);
    const auto calls = Calls();
    EXPECT_TRUE(Has(calls, "SetRenderState(20,2)"));
    EXPECT_EQ(Count(calls, "SetRenderState(208,"), 0u);
    // States 207 and 208 are the separate alpha blend factors, which this device must not receive.
    EXPECT_EQ(Count(calls, "SetRenderState(207,"), 0u);
}

TEST_F(GraphicsDeviceSceneTest, PushesBindLazilyAndPopsRestoreThePreviousTargets) {
    CDX9Surface* a = Target();
    CDX9Surface* b = Target();
    CDX9Surface* pair[2] = {a, b};
    ASSERT_TRUE(device->PushRenderTargetsAndClear(pair, 2, true, 0, 0));
    EXPECT_EQ(Count(Calls(), "SetRenderTarget"), 0u);  // nothing bound before a draw or clear
    device->ApplyRenderTargets();
    EXPECT_EQ(Bound(0), a->GetD3DSurface());
    EXPECT_EQ(Bound(1), b->GetD3DSurface());
    Calls();

    // b moves from slot 1 to slot 0: slot 1 is unbound before b is set into slot 0.
    CDX9Surface* swapped[2] = {b, a};
    ASSERT_TRUE(device->PushRenderTargetsAndClear(swapped, 2, true, 0, 0));
    device->ApplyRenderTargets();
    // Three calls for two slots: without the first one, b would sit in slots 0 and 1 at the same
    // time for a moment.
    EXPECT_THAT(Starting(Calls(), "SetRenderTarget"),
                ElementsAre("SetRenderTarget(1,null)", "SetRenderTarget(0,surface)", "SetRenderTarget(1,surface)"));
    EXPECT_EQ(Bound(0), b->GetD3DSurface());
    EXPECT_EQ(Bound(1), a->GetD3DSurface());

    // A pop returns the first colour target of the record that becomes current: a from the first
    // push, then the back buffer.
    EXPECT_EQ(device->PopRenderTargets(), a);
    EXPECT_EQ(device->PopRenderTargets(), device->GetBackBuffer(0));
    // The record left over is the one BeginScene made.
    EXPECT_EQ(device->GetRenderTargetDepth(), 1u);
    device->ApplyRenderTargets();
    EXPECT_EQ(Bound(0), device->GetBackBuffer(0)->GetD3DSurface());
    // The scene's record has a single target, so slot 1 has to be emptied and not just left as it
    // was.
    EXPECT_EQ(Bound(1), nullptr);
}

TEST_F(GraphicsDeviceSceneTest, PushesAreRefusedInside2DAndWhenTheStackIsFull) {
    CDX9Surface* a = Target();
    ASSERT_TRUE(device->Begin2D());
    EXPECT_FALSE(device->PushRenderTargetsAndClear(&a, 1, true, 0, 0));
    device->End2D();
    uint32_t pushed = 0;
    // Relies on the refusal of a push on a full stack to end the loop.
    while (device->PushRenderTargetsAndClear(&a, 1, false, 0, 0))
        ++pushed;
    // 256 words, one sentinel, the scene's record of 5 words, then records of 5 words each.
    EXPECT_EQ(pushed, (256u - 1 - 5) / 5);
    // Each record holds one reference to its target: 50 of them plus the one that was there
    // before. The refused push must not leave an extra one.
    EXPECT_EQ(a->GetRefCount(), static_cast<int32_t>(pushed) + 1);
    for (uint32_t i = 0; i < pushed; ++i)
        device->PopRenderTargets();
    EXPECT_EQ(a->GetRefCount(), 1);
}

TEST_F(GraphicsDeviceSceneTest, ColourlessRecordTurnsColourWritesOffAndBackOn) {
    device->ApplyRenderTargets();
    Calls();
    // A record with neither a colour nor a depth surface; the clear is requested here but reaches
    // the layer only with ApplyRenderTargets.
    ASSERT_TRUE(device->PushDepthTargetAndClear(nullptr, true, DX9_CLEAR_DEPTH, 1.0f, 0));
    device->SetColourWriteMask(0, true, false);  // only the wish while there is no colour target
    device->ApplyRenderTargets();
    auto calls = Calls();
    // State 168 is the colour write mask. It is sent once as 0, and the mask asked for above does
    // not get through yet.
    EXPECT_THAT(Starting(calls, "SetRenderState(168,"), ElementsAre("SetRenderState(168,0)"));
    EXPECT_TRUE(Has(calls, "Clear(0,2,0x00000000,1,0)"));
    device->PopRenderTargets();
    device->ApplyRenderTargets();
    // The remembered wish is applied now that there is a colour target again: 1 + 2 + 4 for red,
    // green and blue, without 8 for alpha.
    EXPECT_THAT(Starting(Calls(), "SetRenderState(168,"), ElementsAre("SetRenderState(168,7)"));
}

TEST_F(GraphicsDeviceSceneTest, TwoDSectionHoldsDepthOffAndRestoresTheWish) {
    device->ApplyRenderTargets();
    Calls();
    ASSERT_TRUE(device->Begin2D());
    auto calls = Calls();
    // State 7 is the depth test and 14 is depth writing.
    EXPECT_TRUE(Has(calls, "SetRenderState(7,0)"));
    EXPECT_TRUE(Has(calls, "SetRenderState(14,0)"));
    device->SetDepthTest(true);  // the wish stays; the section keeps depth off
    Quad();
    device->End2D();
    calls = Calls();
    EXPECT_EQ(Count(calls, "SetRenderState(7,0)"), 0u);
    // End2D sends the remembered values, and both were on.
    EXPECT_TRUE(Has(calls, "SetRenderState(7,1)"));
    EXPECT_TRUE(Has(calls, "SetRenderState(14,1)"));
}

TEST_F(GraphicsDeviceSceneTest, SameTextureBindingIsSentOnce) {
    CDX9Texture* texture = device->CreateTexture(16, 16, 1, 1, 0);
    ASSERT_NE(texture, nullptr);
    device->SetTexture(0, &texture->Binding());
    device->SetTexture(0, &texture->Binding());
    auto calls = Calls();
    EXPECT_EQ(Count(calls, "SetTexture(0,texture)"), 1u);
    EXPECT_TRUE(Has(calls, "SetSamplerState(0,1,3)"));  // clamp
    // The binding stays the same, but its sampler settings no longer match what was sent, so the
    // next SetTexture sends only those.
    texture->SetSamplerModes(0, 0, 0);
    device->SetTexture(0, &texture->Binding());
    calls = Calls();
    EXPECT_EQ(Count(calls, "SetTexture("), 0u);
    // States 5, 6 and 7 are the magnification, minification and mip filters; 1 is point sampling
    // and 0 means no mip filtering.
    EXPECT_THAT(Starting(calls, "SetSamplerState"),
                ElementsAre("SetSamplerState(0,5,1)", "SetSamplerState(0,6,1)", "SetSamplerState(0,7,0)"));
    device->EndScene();
    EXPECT_TRUE(Has(Calls(), "SetTexture(0,null)"));
    texture->Release();
}

// Nothing inside a scene (render-target pushes and pops, 2-D sections, their flushes, texture-mode
// changes) drops or rebinds a stage. EndScene unbinds every stage and clears the stage records with it,
// so the same binding set in the next scene is sent again; the layer kept the sampler states, and the
// record's copy of them still matches, so none is sent.
TEST_F(GraphicsDeviceSceneTest, StageStaysBoundThroughTheSceneAndIsSentAgainAfterEndScene) {
    CDX9Texture* texture = device->CreateTexture(16, 16, 1, 1, 0);
    ASSERT_NE(texture, nullptr);
    device->SetTexture(0, &texture->Binding());
    Calls();
    CDX9Surface* level = Target();
    ASSERT_TRUE(device->PushRenderTargetsAndClear(&level, 1, true, 8, 0));
    ASSERT_TRUE(device->Begin2D());
    Quad();
    // A quad is waiting, so the mode change flushes it. That makes two draws in the pushed target
    // and a third after the pop.
    device->SetTextureMode(0, nullptr);
    Quad(16);
    device->End2D();
    device->PopRenderTargets();
    ASSERT_TRUE(device->Begin2D());
    device->SetTextureMode(3, nullptr);
    Quad();
    device->End2D();
    device->SetTexture(0, &texture->Binding());
    auto calls = Calls();
    EXPECT_EQ(Count(calls, "DrawIndexedPrimitive"), 3u);
    EXPECT_EQ(Count(calls, "SetTexture("), 0u);

    device->EndScene();
    device->Present(nullptr);
    ASSERT_TRUE(device->BeginScene(15, 0, 1.0f, 0));
    // The log was not read since before EndScene, so this single unbind covers EndScene, Present
    // and BeginScene together.
    EXPECT_THAT(Starting(Calls(), "SetTexture("), ElementsAre("SetTexture(0,null)"));
    device->SetTexture(0, &texture->Binding());
    calls = Calls();
    EXPECT_THAT(Starting(calls, "SetTexture("), ElementsAre("SetTexture(0,texture)"));
    EXPECT_EQ(Count(calls, "SetSamplerState"), 0u);
    texture->Release();
}

TEST_F(GraphicsDeviceSceneTest, TooManyQuadsForOneBatchGiveTwoDrawsAndRestartTheRing) {
    ASSERT_TRUE(device->Begin2D());
    for (int i = 0; i < 300; ++i)
        Quad(i % 64, i / 64);
    device->End2D();
    // A batch holds 255 quads, which is 1020 vertices and 510 triangles. The other 45 give 180
    // vertices and 90 triangles, and start again at vertex 0 and index 0.
    EXPECT_THAT(Starting(Calls(), "DrawIndexedPrimitive"),
                ElementsAre("DrawIndexedPrimitive(4,0,0,1020,0,510)", "DrawIndexedPrimitive(4,0,0,180,0,90)"));
    EXPECT_EQ(device->GetDrawCalls2D(), 2u);
}

TEST_F(GraphicsDeviceSceneTest, BatchesBetweenFlushesContinueTheRing) {
    ASSERT_TRUE(device->Begin2D());
    Quad();
    device->FlushBatch();
    Quad();
    Quad();
    device->End2D();
    // The first quad used vertices 0 to 3 and indices 0 to 5, so the next batch starts at vertex 4
    // and index 6 with 8 vertices and 4 triangles.
    EXPECT_THAT(Starting(Calls(), "DrawIndexedPrimitive"),
                ElementsAre("DrawIndexedPrimitive(4,0,0,4,0,2)", "DrawIndexedPrimitive(4,0,4,8,6,4)"));
}

TEST_F(GraphicsDeviceSceneTest, QuadCornersSitHalfAPixelUpAndLeftWithSwappedColour) {
    ASSERT_TRUE(device->Begin2D());
    const int32_t rect[4] = {0, 0, 16, 16};
    const float uv[4] = {0, 0, 1, 1};
    device->DrawQuad2DInt(rect, uv, 0x80112233, 0.25f);
    device->End2D();
    gfx::IVertexBuffer* buffer = device->GetBatchVertexBuffer();
    float* data = nullptr;
    // Four vertices of 28 bytes, or seven floats each. This is the first batch of a new device, so
    // it lies at the start of the buffer.
    ASSERT_EQ(buffer->Lock(0, 4 * 28, reinterpret_cast<void**>(&data), gfx::LOCK_READONLY), gfx::D3D_OK);
    // Top left, top right, bottom left, bottom right. Direct3D 9 puts pixel centres on whole
    // coordinates, so the half-pixel shift lines the quad's edges up with pixel edges.
    const float expected[4][2] = {{-0.5f, -0.5f}, {15.5f, -0.5f}, {-0.5f, 15.5f}, {15.5f, 15.5f}};
    for (int i = 0; i < 4; ++i) {
        const float* v = data + 7 * i;
        EXPECT_FLOAT_EQ(v[0], expected[i][0]);
        EXPECT_FLOAT_EQ(v[1], expected[i][1]);
        EXPECT_FLOAT_EQ(v[2], 0.25f);
        EXPECT_FLOAT_EQ(v[3], 1.0f);
        uint32_t colour;
        // The colour is stored as raw bits in a float's place, so it is copied out and not
        // converted.
        std::memcpy(&colour, v + 4, 4);
        // 0x80112233 with red and blue exchanged; alpha and green keep their places.
        EXPECT_EQ(colour, 0x80332211u);
    }
    buffer->Unlock();
}

TEST_F(GraphicsDeviceSceneTest, ViewportOffsetDrawsThroughTheWorldMatrixElsePretransformed) {
    ASSERT_TRUE(device->Begin2D());
    Quad();
    device->End2D();
    EXPECT_EQ(Count(Calls(), "SetTransform("), 0u);

    CDX9Surface* target = Target(256, 256);
    ASSERT_TRUE(device->PushRenderTargetsAndClear(&target, 1, true, 0, 0));
    // Width and height come first, then the position: 64 x 32 pixels at (100, 50). The recorded
    // SetViewport call lists the position first.
    const S_DX9_VIEWPORT_RECT viewport{64, 32, 100, 50};
    target->SetViewport(&viewport);
    device->ApplyViewport();
    ASSERT_TRUE(device->Begin2D());
    Quad();
    device->End2D();
    const auto calls = Calls();
    // 2, 3 and 256 are the view, projection and world matrices. The first quad, drawn without an
    // offset, needed none of them.
    EXPECT_THAT(Starting(calls, "SetTransform("), ElementsAre("SetTransform(2)", "SetTransform(3)", "SetTransform(256)"));
    EXPECT_TRUE(Has(calls, "SetRenderState(137,0)"));  // lighting off
    EXPECT_TRUE(Has(calls, "SetViewport(100,50,64,32,0,1)"));
}

TEST_F(GraphicsDeviceSceneTest, TextureModesSetTheFirstStage) {
    ASSERT_TRUE(device->Begin2D());
    device->SetTextureMode(4, nullptr);
    Quad();
    // The first quad is still queued and must be drawn before the mode changes, or it would be
    // drawn with mode 0 too; hence the two draws expected below.
    device->SetTextureMode(0, nullptr);
    Quad();
    device->End2D();
    const auto calls = Calls();
    EXPECT_TRUE(Has(calls, "SetTextureStageState(0,1,5)"));  // MODULATE2X
    EXPECT_TRUE(Has(calls, "SetTextureStageState(0,1,1)"));  // DISABLE
    EXPECT_EQ(Count(calls, "DrawIndexedPrimitive"), 2u);
}

}  // namespace
