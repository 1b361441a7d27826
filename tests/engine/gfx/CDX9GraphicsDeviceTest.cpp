/*
 * Exercises the DX9 device's life cycle: configuration, lookup tables, creation, scenes,
 * presenting, loss and reset, and final release. Tests on the fixture start with a ready device
 * whose graphics layer records each call as text. Calls() hands over the text gathered since it
 * was last called, so a test often calls it once just to discard what the setup recorded. Results
 * are judged by return values, reference counts and those recorded calls. The two creation tests
 * at the end build their own engine system, because they compare allocator usage before and after.
 */
#include "CDX9GraphicsDeviceFixture.h"

#include "engine/gfx/CDX9GraphicsDeviceTables.h"
#include "engine/memory/CMemoryAllocator.h"
#include "engine/gfx/CDX9Surface.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/gfx/CDX9VertexStream.h"

#include <gmock/gmock.h>

namespace {

using namespace plume;
namespace gfx = platform::gfx;
using test_support::GraphicsDeviceTest;
using ::testing::ElementsAre;

// One input with its swap effect, next to the five fields that vary in the result. The depth
// format and the reserved field are left out because the loop expects the same values, 5 and 9,
// for each row.
struct NormaliseCase {
    S_DX9_PRESENT_CONFIG in;
    uint32_t swapEffect;
    int32_t count, format, interval, depthWidth, depthHeight;
};

// Every field gets a value. The depth format 20 and the reserved 0 differ from the 5 and 9
// expected back, so a normaliser that left either of them alone would fail.
S_DX9_PRESENT_CONFIG Config(int32_t width, int32_t height, int32_t count, int32_t format, int32_t interval,
                            int32_t depthWidth = 0, int32_t depthHeight = 0) {
    S_DX9_PRESENT_CONFIG c;
    c.width = width;
    c.height = height;
    c.backBufferCount = count;
    c.backBufferFormat = format;
    c.presentInterval = interval;
    c.depthWidth = depthWidth;
    c.depthHeight = depthHeight;
    c.depthFormat = 20;
    c.reserved0 = 0;
    return c;
}

TEST(PresentConfig, NormalisesCountFormatIntervalAndDepthSize) {
    // The second row asks for a 2048x100 depth buffer behind a 1280x720 back buffer and gets
    // 2048x720: each side is raised to the back buffer's size on its own, and a larger side is
    // kept.
    const NormaliseCase cases[] = {
        {Config(1280, 720, 0, 7, 1), 1, 2, 1, 1, 1280, 720},          // count 0 -> 2, format 7 -> A8R8G8B8
        {Config(1280, 720, 3, 33, 2, 2048, 100), 1, 3, 33, 2, 2048, 720},
        {Config(1280, 720, 2, 1, 3), 3, 1, 1, 3, 1280, 720},          // COPY swap effect -> one buffer
        {Config(640, 480, -5, 0, 0), 1, 2, 1, 0, 640, 480},
        {Config(640, 480, 1, 33, 9), 1, 1, 33, 4, 640, 480},          // intervals beyond 4 are the slowest
    };
    for (const NormaliseCase& c : cases) {
        const S_DX9_PRESENT_CONFIG n = NormalisePresentConfig(c.in, c.swapEffect);
        EXPECT_EQ(n.backBufferCount, c.count);
        EXPECT_EQ(n.backBufferFormat, c.format);
        EXPECT_EQ(n.presentInterval, c.interval);
        EXPECT_EQ(n.depthWidth, c.depthWidth);
        EXPECT_EQ(n.depthHeight, c.depthHeight);
        EXPECT_EQ(n.depthFormat, 5);
        EXPECT_EQ(n.reserved0, 9);
    }
    // From 1 to 4 the result is a single bit, 1 << (n - 1), so 3 gives 4 and 4 gives 8. Zero and
    // negative values both give the immediate interval, 0x80000000.
    const std::pair<int32_t, uint32_t> intervals[] = {{0, 0x80000000u}, {1, 1}, {2, 2}, {3, 4}, {4, 8}, {-1, 0x80000000u}};
    for (const auto& [value, expected] : intervals)
        EXPECT_EQ(PresentationIntervalOf(value), expected) << value;
}

TEST(GraphicsTables, MapEngineIndicesToLayerValues) {
    EXPECT_EQ(dx9tables::FormatOf(1), gfx::FMT_A8R8G8B8);
    EXPECT_EQ(dx9tables::FormatOf(33), gfx::FMT_X8R8G8B8);
    EXPECT_EQ(dx9tables::FormatOf(8), gfx::FMT_DXT5);
    // Index 16 is a hole among the valid indices and 200 lies past the 0 to 127 walked below. Both
    // must give FMT_UNKNOWN, so callers can test for one value.
    EXPECT_EQ(dx9tables::FormatOf(16), gfx::FMT_UNKNOWN);
    EXPECT_EQ(dx9tables::FormatOf(200), gfx::FMT_UNKNOWN);
    EXPECT_EQ(dx9tables::BitsPerPixelOf(24), 8u);
    // Walking the whole range checks both directions: a colour format reported as depth fails just
    // as a missed depth format does.
    for (uint32_t index = 0; index < 128; ++index) {
        const bool depth = index == 5 || index == 19 || index == 20 || index == 21 || index == 31 || index == 32 ||
                           index == 47 || index == 48 || index == 74 || index == 75 || index == 78 || index == 79 ||
                           index == 108 || index == 109 || index == 110;
        EXPECT_EQ(dx9tables::IsDepthStencilFormat(index), depth) << index;
    }
    // Red and blue change places while alpha and green stay: bytes 80 11 22 33 become 80 33 22 11.
    EXPECT_EQ(dx9tables::ToD3DColour(0x80112233u), 0x80332211u);
    uint8_t type = 0;
    EXPECT_TRUE(dx9tables::VertexElementTypeOf(14, &type));
    EXPECT_EQ(type, gfx::DECLTYPE_D3DCOLOR);
    EXPECT_TRUE(dx9tables::VertexElementTypeOf(13, &type));
    EXPECT_EQ(type, gfx::DECLTYPE_UBYTE4N);
    // These element types have no declaration type. The caller has to look at the return value,
    // since nothing is promised here about the output after a refusal.
    for (uint8_t invalid : {4, 8, 9, 12, 15, 30, 31})
        EXPECT_FALSE(dx9tables::VertexElementTypeOf(invalid, &type)) << int{invalid};
}

TEST_F(GraphicsDeviceTest, SecondCreateSharesTheDevice) {
    // With a device already alive, Create needs no description: it returns the same object with
    // one more reference. The Release below therefore leaves 1, the fixture's own.
    CDX9GraphicsDevice* second = CDX9GraphicsDevice::Create(nullptr);
    EXPECT_EQ(second, device);
    EXPECT_EQ(device->GetRefCount(), 2);
    EXPECT_EQ(second->Release(), 1);
}

TEST_F(GraphicsDeviceTest, AdapterMinusOneSelectsTheLastAdapter) {
    // The fixture's device has to go first, because Create would hand back the living one instead
    // of choosing an adapter. With three adapters, -1 becomes 3 - 1 = 2.
    DropDevice();
    ASSERT_TRUE(MakeDevice(3, -1));
    EXPECT_EQ(direct3D->LastAdapter(), 2u);
    EXPECT_EQ(device->GetAdapter(), 2u);
}

TEST_F(GraphicsDeviceTest, ResetKeepsTheNormalisedConfigurationAndMakesTheDefaultTargets) {
    const S_DX9_PRESENT_CONFIG& kept = device->GetPresentConfig();
    EXPECT_EQ(kept.backBufferCount, 2);
    EXPECT_EQ(kept.depthWidth, 1280);
    EXPECT_EQ(kept.depthHeight, 720);
    ASSERT_NE(device->GetBackBuffer(0), nullptr);
    ASSERT_NE(device->GetBackBuffer(1), nullptr);
    // Two back buffers were kept, so index 2 is the first one out of range and gives null instead
    // of failing.
    EXPECT_EQ(device->GetBackBuffer(2), nullptr);
    ASSERT_NE(device->GetDefaultDepthSurface(), nullptr);
    // Format 5 is what normalising puts in place of any requested depth format, and the surface is
    // made from the normalised copy.
    EXPECT_EQ(device->GetDefaultDepthSurface()->GetFormat(), 5u);
    EXPECT_EQ(device->GetDefaultDepthSurface()->GetWidth(), 1280u);
}

TEST_F(GraphicsDeviceTest, BeginSceneWithFlags15ClearsColourDepthAndStencil) {
    ASSERT_TRUE(device->BeginScene(15, 0x00000000, 1.0f, 0));
    const auto calls = Calls();
    // The engine's flags 15 reach the layer as 7, which in Direct3D 9 is target 1, depth 2 and
    // stencil 4 together.
    EXPECT_TRUE(Has(calls, "Clear(0,7,0x00000000,1,0)"));
    EXPECT_FALSE(device->BeginScene(15, 0, 1.0f, 0));  // a scene is open
    device->EndScene();
}

TEST_F(GraphicsDeviceTest, ColourOnlyClearAlsoClearsTheRecordsDepthToTheFarPlane) {
    ASSERT_TRUE(device->BeginScene(0, 0, 1.0f, 0));
    // Drops the calls recorded by BeginScene, so that the exact match below sees only the clear
    // made by the push.
    Calls();
    // PushRenderTargetsAndClear passes depth 0: a depth clear to 0 would hide everything drawn later.
    CDX9Surface* back = device->GetBackBuffer(0);
    ASSERT_TRUE(device->PushRenderTargetsAndClear(&back, 1, true, DX9_CLEAR_COLOUR, 0xFF102030));
    // Flags 7 and depth 1 arrive although only colour was asked for, and 0xFF102030 has its red
    // and blue swapped to 0xFF302010. The match also demands that there is just one clear.
    EXPECT_THAT(Starting(Calls(), "Clear("), ElementsAre("Clear(0,7,0xFF302010,1,0)"));
    device->EndScene();
}

TEST_F(GraphicsDeviceTest, ZeroWidthSourceRectangleOnlyTestsTheDevice) {
    // Left and right are both 5, so the rectangle is 10 high but has no width.
    const gfx::Rect empty{5, 0, 5, 10};
    S_DX9_PRESENT_ARGS args;
    args.source = &empty;
    device->Present(&args);
    const auto calls = Calls();
    EXPECT_EQ(Count(calls, "Present("), 0u);
    EXPECT_EQ(Count(calls, "TestCooperativeLevel("), 1u);
    // Null arguments are a plain full present, which shows that the empty rectangle alone held
    // back the first one.
    device->Present(nullptr);
    EXPECT_EQ(Count(Calls(), "Present("), 1u);
}

// Keeps the notifications in the order they arrive, so a test can check both their sequence and
// that none is repeated.
class RecordingListener : public IDX9DeviceListener {
public:
    void OnDeviceLost(CDX9GraphicsDevice*) override { events.push_back("lost"); }
    void OnDeviceReset(CDX9GraphicsDevice*) override { events.push_back("reset"); }
    std::vector<std::string> events;
};

TEST_F(GraphicsDeviceTest, LostDeviceIsResetByPresentAndKeepsItsEngineObjects) {
    RecordingListener listener;
    device->CurrentWindowSettings().listener = &listener;
    CDX9Texture* target = device->CreateRenderTargetTexture(256, 128, 1, 1, 0, 0);
    CDX9Surface* surface = device->CreateSurface(64, 64, 1, 0, 0, true);
    // Null data makes the buffer without initial contents. Both streams are of the dynamic kind,
    // and the test later expects their layer buffers to exist again after the reset.
    const S_DX9_VERTEX_STREAM_DESC vertexDesc{nullptr, 4096, dx9stream::kKindDynamic};
    CDX9VertexStream* vertices = device->CreateVertexStream(vertexDesc);
    const S_DX9_INDEX_STREAM_DESC indexDesc{nullptr, 1024, 2, dx9stream::kKindDynamic};
    CDX9IndexStream* indices = device->CreateIndexStream(indexDesc);
    ASSERT_TRUE(target && surface && vertices && indices);
    // These two addresses are kept to prove after the reset that the engine objects were refilled
    // in place and not replaced.
    CDX9Surface* level = target->GetLevelDesc(0);
    CDX9Surface* back = device->GetBackBuffer(0);

    // A frame that binds the render target and the streams, so that the reset must drop those bindings.
    ASSERT_TRUE(device->BeginScene(15, 0, 1.0f, 0));
    ASSERT_TRUE(device->PushRenderTargetsAndClear(&level, 1, true, 15, 0));
    device->SetTexture(1, &target->Binding());
    device->SetVertexStream(0, vertices, 16, 0);
    device->SetIndexStream(indices);
    // The render target is popped here, but texture stage 1, stream 0 and the index stream stay
    // bound while the device is lost. Direct3D 9 refuses a reset while default-pool objects are
    // still referenced, so the device must let go of them itself.
    device->PopRenderTargets();
    device->EndScene();

    Layer()->SimulateDeviceLoss();
    // One Present does the whole recovery: it notices the loss, tells the listener, resets the
    // layer and reports the reset. The single Reset call checked below shows that it succeeds at
    // the first try.
    device->Present(nullptr);
    EXPECT_THAT(listener.events, ElementsAre("lost", "reset"));
    EXPECT_FALSE(device->IsLost());
    EXPECT_EQ(Count(Calls(), "Reset("), 1u);

    // Same engine objects, each with a new graphics-layer object.
    EXPECT_EQ(device->GetBackBuffer(0), back);
    EXPECT_NE(back->GetD3DSurface(), nullptr);
    EXPECT_EQ(target->GetLevelDesc(0), level);
    EXPECT_NE(target->Binding().texture, nullptr);
    EXPECT_NE(level->GetD3DSurface(), nullptr);
    EXPECT_NE(surface->GetD3DSurface(), nullptr);
    EXPECT_NE(vertices->GetBuffer(), nullptr);
    EXPECT_NE(indices->GetBuffer(), nullptr);
    ASSERT_TRUE(device->BeginScene(15, 0, 1.0f, 0));
    device->EndScene();

    // Unbind the streams before their last references go, so the device no longer points at them.
    device->SetVertexStream(0, nullptr, 0, 0);
    device->SetIndexStream(nullptr);
    target->Release();
    surface->Release();
    vertices->Release();
    indices->Release();
}

TEST_F(GraphicsDeviceTest, ResetThatCannotCompleteLeavesTheDeviceLostUntilItCan) {
    RecordingListener listener;
    device->CurrentWindowSettings().listener = &listener;
    // A graphics-layer reference held outside the device keeps a default-pool object alive, which the
    // layer's reset refuses.
    gfx::ISurface* held = device->GetBackBuffer(0)->GetD3DSurface();
    held->AddRef();
    Layer()->SimulateDeviceLoss();
    // The loss is announced but the reset is refused, so there is no "reset" event yet and
    // BeginScene fails.
    device->Present(nullptr);
    EXPECT_TRUE(device->IsLost());
    EXPECT_THAT(listener.events, ElementsAre("lost"));
    EXPECT_FALSE(device->BeginScene(0, 0, 1.0f, 0));
    held->Release();
    // With the extra reference gone the same call completes. "lost" is not sent again on the
    // second attempt, since the list holds just one of each.
    device->Present(nullptr);
    EXPECT_FALSE(device->IsLost());
    EXPECT_THAT(listener.events, ElementsAre("lost", "reset"));
    EXPECT_TRUE(device->BeginScene(0, 0, 1.0f, 0));
    device->EndScene();
}

TEST_F(GraphicsDeviceTest, FailedResetCountsAsLostAndPresentRetriesIt) {
    gfx::ISurface* held = device->GetBackBuffer(1)->GetD3DSurface();
    held->AddRef();
    // Changing the interval makes the refused configuration tell itself apart from the kept one:
    // the check after recovery finds 1, not this 0.
    config.presentInterval = 0;
    EXPECT_FALSE(device->Reset(&config, false));
    EXPECT_TRUE(device->IsLost());
    EXPECT_FALSE(device->BeginScene(0, 0, 1.0f, 0));
    device->Present(nullptr);
    EXPECT_TRUE(device->IsLost());
    held->Release();
    device->Present(nullptr);
    EXPECT_FALSE(device->IsLost());
    EXPECT_EQ(device->GetPresentConfig().presentInterval, 1);  // the retry uses the last working configuration
    EXPECT_TRUE(device->BeginScene(0, 0, 1.0f, 0));
    device->EndScene();
}

TEST_F(GraphicsDeviceTest, ResetResendsTheWholeStateCache) {
    device->SetDefaultRenderStates();
    // A Direct3D 9 reset returns render and sampler states to their defaults. Unless the cached
    // values are sent again, the cache would claim states that the layer no longer has.
    ASSERT_TRUE(device->Reset(&config, false));
    const auto calls = Calls();
    EXPECT_TRUE(Has(calls, "SetRenderState(27,1)"));                     // alpha blend on
    EXPECT_TRUE(Has(calls, "SetRenderState(25,5)"));                     // alpha function GREATER
    EXPECT_TRUE(Has(calls, "SetRenderState(24,100)"));
    EXPECT_TRUE(Has(calls, "SetRenderState(19,5)"));                     // SRCALPHA
    EXPECT_TRUE(Has(calls, "SetRenderState(208,6)"));                    // alpha: INVSRCALPHA
    // Stage 15 is the last of sixteen and state 11 is sRGB decoding, so this call appears only if
    // the loop over the stages runs to its end.
    EXPECT_EQ(Count(calls, "SetSamplerState(15,11,"), 1u);              // every stage's samplers
    EXPECT_EQ(Count(calls, "SetClipPlane("), 6u);
}

}  // namespace

namespace {

using namespace plume;

TEST(GraphicsDeviceCreate, RefusesAnAllocatorThatIsNotThreadSafeAndLeavesNothing) {
    test_support::ScopedEngineSystem system;
    std::vector<uint8_t> region(1 << 20);
    CMemoryAllocator unsafe;
    ASSERT_TRUE(unsafe.Init(region.data(), static_cast<uint32_t>(region.size()), 4, 4, 16));
    CDX9RecordingDirect3D* direct3D = new CDX9RecordingDirect3D();
    S_DX9_DEVICE_DESC desc;
    desc.direct3D = direct3D;
    S_DX9_DEVICE_CREATE create;
    create.desc = &desc;
    create.allocator = &unsafe;
    // Both allocators are checked: the refused one must show nothing used, and the system's must
    // be back at this figure, so no half-built device stays behind.
    const uint32_t usedBefore = system->GetAllocator()->GetUsedSize();
    EXPECT_EQ(CDX9GraphicsDevice::Create(&create), nullptr);
    EXPECT_EQ(CDX9GraphicsDevice::GetInstance(), nullptr);
    EXPECT_EQ(unsafe.GetUsedSize(), 0u);
    EXPECT_EQ(system->GetAllocator()->GetUsedSize(), usedBefore);
    // A result of 0 means the test held the last reference, so the failed Create kept none of its
    // own.
    EXPECT_EQ(direct3D->Release(), 0u);
}

TEST(GraphicsDeviceCreate, DestroyGivesBackEveryDeviceBlock) {
    test_support::ScopedEngineSystem system;
    const uint32_t usedBefore = system->GetAllocator()->GetUsedSize();
    CDX9RecordingDirect3D* direct3D = new CDX9RecordingDirect3D();
    S_DX9_DEVICE_DESC desc;
    desc.direct3D = direct3D;
    S_DX9_DEVICE_CREATE create;
    create.desc = &desc;
    CDX9GraphicsDevice* device = CDX9GraphicsDevice::Create(&create);
    ASSERT_NE(device, nullptr);
    S_DX9_PRESENT_CONFIG config;
    ASSERT_TRUE(device->Reset(&config, true));
    EXPECT_GT(system->GetAllocator()->GetUsedSizeByTag(USAGE_TAG_DEVICE), 0u);
    // Running a scene first means that the release is tested on a device that has been used and
    // not just created.
    ASSERT_TRUE(device->BeginScene(15, 0, 1.0f, 0));
    device->EndScene();
    // This is the last reference, so the device is destroyed here. The instance pointer must then
    // be null, or a later Create would share a dead device.
    EXPECT_EQ(device->Release(), 0);
    EXPECT_EQ(CDX9GraphicsDevice::GetInstance(), nullptr);
    EXPECT_EQ(system->GetAllocator()->GetUsedSizeByTag(USAGE_TAG_DEVICE), 0u);
    EXPECT_EQ(system->GetAllocator()->GetUsedSize(), usedBefore);
    EXPECT_EQ(direct3D->Release(), 0u);
}

}  // namespace
