/*
 * Covers the objects the device hands out: cached vertex declarations, vertex and index streams,
 * textures with their level surfaces, texture contexts and the shared quad index buffer, as well
 * as the indexed draws that use them. Sharing and ownership are checked through reference counts,
 * and the effect on the layer through recorded calls. Objects are unbound and released by the test
 * that made them. Tests of vertex blending replace the usual device with one whose hardware
 * handles two blend matrices, and a final test makes and drops objects from two threads at once.
 */
#include "CDX9GraphicsDeviceFixture.h"

#include "engine/gfx/CDX9Surface.h"
#include "engine/gfx/CDX9TexContext.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/gfx/CDX9VertexDeclaration.h"
#include "engine/gfx/CDX9VertexStream.h"

#include <gmock/gmock.h>

#include <cstring>
#include <thread>

namespace {

using namespace plume;
namespace gfx = platform::gfx;
using test_support::GraphicsDeviceTest;

using GraphicsResourceTest = GraphicsDeviceTest;

// The fields run stream, offset, type, method, usage, usage index. Stream 0 takes 12 bytes of
// position and 8 of texture coordinates, 20 in all, and the colour comes from stream 1.
const S_DX9_VERTEX_ELEMENT kLayout[] = {
    {0, 0, 2, 0, 0, 0},   // POSITION FLOAT3
    {0, 12, 1, 0, 5, 0},  // TEXCOORD0 FLOAT2
    {1, 0, 14, 0, 10, 0}, // COLOR0 D3DCOLOR from stream 1
};

TEST_F(GraphicsResourceTest, IdenticalElementListsShareOneDeclaration) {
    CDX9VertexDeclaration* first = device->CreateVertexDeclaration(kLayout, 3);
    ASSERT_NE(first, nullptr);
    S_DX9_VERTEX_ELEMENT copy[3];
    // The copy has the same contents at another address, so a cache that compared pointers would
    // make a second declaration and fail.
    std::memcpy(copy, kLayout, sizeof(copy));
    CDX9VertexDeclaration* second = device->CreateVertexDeclaration(copy, 3);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->GetRefCount(), 2);
    EXPECT_EQ(first->GetStreams()[0], 0);
    EXPECT_EQ(first->GetStreams()[1], 1);
    // GetStreams lists the streams in use, here 0 and 1, and 0xFF marks the end of the list.
    EXPECT_EQ(first->GetStreams()[2], 0xFF);
    EXPECT_EQ(second->Release(), 1);
    EXPECT_NE(first->GetD3DDeclaration(), nullptr);
    device->SetVertexDeclaration(first);
    // Clearing the slot after setting it must give back whatever the binding took, otherwise the
    // release below would not reach 0.
    device->SetVertexDeclaration(nullptr);
    EXPECT_EQ(first->Release(), 0);
}

TEST_F(GraphicsResourceTest, ListsWithTheSameHashAreDifferentDeclarations) {
    // Byte 2 (offset, low byte) up by 31 and byte 3 (offset, high byte) down by 1 keep the hash.
    const S_DX9_VERTEX_ELEMENT a[] = {{0, 0x0100, 3, 0, 0, 0}};
    const S_DX9_VERTEX_ELEMENT b[] = {{0, 0x001F, 3, 0, 0, 0}};
    // The collision is asserted first: if the hash function changes, the test stops here instead
    // of passing without testing anything.
    ASSERT_EQ(CDX9VertexDeclaration::HashElements(a, 1), CDX9VertexDeclaration::HashElements(b, 1));
    CDX9VertexDeclaration* first = device->CreateVertexDeclaration(a, 1);
    CDX9VertexDeclaration* second = device->CreateVertexDeclaration(b, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // A matching hash is therefore only a hint, and the cache has to compare the elements before
    // it shares a declaration.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetRefCount(), 1);
    first->Release();
    second->Release();
}

TEST_F(GraphicsResourceTest, BadDeclarationsGiveNullAndLeaveNoCacheEntry) {
    S_DX9_VERTEX_ELEMENT seventeen[17] = {};
    // Each element is well formed, with offsets 0, 4, up to 64 and its own usage index, so only
    // the number of elements can be the cause of the refusal.
    for (uint16_t i = 0; i < 17; ++i)
        seventeen[i] = {0, static_cast<uint16_t>(4 * i), 0, 0, 5, static_cast<uint8_t>(i)};
    EXPECT_EQ(device->CreateVertexDeclaration(seventeen, 17), nullptr);
    // The first element is good and the second has type 4, which the type table refuses.
    const S_DX9_VERTEX_ELEMENT typeFour[] = {{0, 0, 2, 0, 0, 0}, {0, 12, 4, 0, 10, 0}};
    EXPECT_EQ(device->CreateVertexDeclaration(typeFour, 2), nullptr);
    // The good prefix of the refused list is not in the cache either: it is made anew.
    CDX9VertexDeclaration* prefix = device->CreateVertexDeclaration(typeFour, 1);
    ASSERT_NE(prefix, nullptr);
    EXPECT_EQ(prefix->GetRefCount(), 1);
    prefix->Release();
}

TEST_F(GraphicsResourceTest, StreamBlendMatrixCountsAreCheckedAgainstTheHardwareLevel) {
    // The device must be remade because its blend level comes from the caps it is created with.
    DropDevice();
    gfx::Caps caps;
    caps.numSimultaneousRTs = 4;
    caps.maxVertexBlendMatrices = 2;
    ASSERT_TRUE(MakeDevice(1, 0, gfx::CREATE_MIXED_VERTEXPROCESSING, 0, &caps));
    ASSERT_EQ(device->GetHardwareBlendLevel(), 2u);
    const struct {
        uint32_t matrices;
        bool made;
        bool software;
    } cases[] = {{0, true, false}, {1, false, false}, {2, true, false}, {3, true, true}, {4, true, true}, {5, false, false}};
    for (const auto& c : cases) {
        // The matrix count sits in the flags from bit 8 upwards, so four matrices are 4 << 8 =
        // 0x400.
        const S_DX9_VERTEX_STREAM_DESC desc{nullptr, 256, c.matrices << 8};
        CDX9VertexStream* stream = device->CreateVertexStream(desc);
        // Counts 1 and 5 are refused outright. 0 and 2 fit the hardware level of 2, while 3 and 4
        // are made but marked for software processing.
        EXPECT_EQ(stream != nullptr, c.made) << c.matrices;
        if (stream == nullptr)
            continue;
        EXPECT_EQ(dx9stream::NeedsSoftware(stream->GetFlags()), c.software) << c.matrices;
        stream->Release();
    }
    // The third field chooses the index kind, and 0 is not one, so the stream is refused even
    // though its size is valid.
    const S_DX9_INDEX_STREAM_DESC noKind{nullptr, 64, 0, 0};
    EXPECT_EQ(device->CreateIndexStream(noKind), nullptr);
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    const S_DX9_INDEX_STREAM_DESC sixteen{indices, sizeof(indices), 1, 0};
    CDX9IndexStream* stream = device->CreateIndexStream(sixteen);
    ASSERT_NE(stream, nullptr);
    // Kind 1 holds 16-bit indices: 12 bytes make 6.
    EXPECT_EQ(stream->GetIndexCount(), 6u);
    stream->Release();
}

TEST_F(GraphicsResourceTest, LevelSurfaceOfARenderTargetTextureIsNotFreedAlone) {
    CDX9Texture* texture = device->CreateRenderTargetTexture(64, 32, 2, 1, 0, 1);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->IsListed());
    EXPECT_EQ(texture->Binding().sRGB, 1);
    CDX9Surface* level = texture->GetLevelDesc(1);
    ASSERT_NE(level, nullptr);
    // Each level halves both sides: 64x32 at level 0 gives 32x16 at level 1, and level 2 is beyond
    // the two levels asked for.
    EXPECT_EQ(level->GetWidth(), 32u);
    EXPECT_EQ(level->GetHeight(), 16u);
    EXPECT_EQ(texture->GetLevelDesc(2), nullptr);
    // The texture owns its level surfaces. Releasing one reports 0, yet the surface lives on with
    // its count back at 1 and its layer object in place, so a caller's Release cannot leave the
    // texture with a dangling level.
    EXPECT_EQ(level->Release(), 0);
    EXPECT_EQ(level->GetRefCount(), 1);
    EXPECT_NE(level->GetD3DSurface(), nullptr);
    // Sampled with sRGB decoding, as it was written.
    device->SetTexture(2, &texture->Binding());
    // State 11 is sRGB decoding. Its value 1 is taken from the sRGB field of the binding that was
    // just set.
    EXPECT_TRUE(Has(Calls(), "SetSamplerState(2,11,1)"));
    device->SetTexture(2, nullptr);
    texture->Release();
}

TEST_F(GraphicsResourceTest, TextureWithoutALayerObjectLocksNothing) {
    DropDevice();
    ASSERT_TRUE(MakeDevice(1, 0, 0x40, 1));  // default-pool objects are remade through the callbacks
    CDX9Texture* texture = device->CreateRenderTargetTexture(64, 64, 1, 1, 0, 0);
    ASSERT_NE(texture, nullptr);
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_GT(texture->Lock(&bits, 0, 0), 0);
    EXPECT_NE(bits, nullptr);
    texture->Unlock(0);
    // From here on every attempt to remake a render-target texture fails, which the reset below
    // runs into.
    device->SetCreateCallback(DX9_CREATE_RENDER_TARGET_TEXTURE,
                              [](void*, const void*, uintptr_t) -> gfx::HResult { return gfx::E_OUTOFMEMORY; }, 0);
    // The reset still succeeds: a texture that cannot be remade is left without a layer object and
    // does not fail the device.
    ASSERT_TRUE(device->Reset(&config, false));
    EXPECT_EQ(texture->Binding().texture, nullptr);
    // A failed lock returns 0 and also has to write null, because bits still holds the pointer
    // from the earlier lock.
    EXPECT_EQ(texture->Lock(&bits, 0, 1), 0);
    EXPECT_EQ(bits, nullptr);
    texture->Release();
}

TEST_F(GraphicsResourceTest, NewTexturesClampAndFilterLinearly) {
    CDX9Texture* single = device->CreateTexture(32, 32, 1, 1, 0);
    CDX9Texture* chain = device->CreateTexture(32, 32, 3, 1, 0);
    ASSERT_TRUE(single && chain);
    EXPECT_EQ(single->Binding().address, 0x11);
    EXPECT_EQ(single->Binding().filters, 0x011);
    // Only the highest digit depends on the levels: it is 0 for a single level and 2 for the chain
    // of three.
    EXPECT_EQ(chain->Binding().filters, 0x211);
    EXPECT_EQ(chain->GetLevelCount(), 3u);
    EXPECT_EQ(device->CreateTexture(32, 32, 1, 16, 0), nullptr);  // a format index without a format
    single->Release();
    chain->Release();
}

TEST_F(GraphicsResourceTest, TextureContextsShareTheirStorage) {
    CDX9TexContext* context = device->CreateTexContext(4, 4, 16);
    ASSERT_NE(context, nullptr);
    S_DX9_GD_TEX_CTX_LIST* storage = context->GetStorage();
    ASSERT_NE(storage, nullptr);
    // Slots start out pointing at the record of the same index. Slot 4 is past the end and gives
    // null.
    EXPECT_EQ(context->GetSlot(3), storage->GetRecords() + 3);
    EXPECT_EQ(context->GetSlot(4), nullptr);
    // Moving slot 0 to record 2 lets the clone show that it copies the slots as they are now and
    // not their starting order.
    context->SetSlot(0, storage->GetRecords() + 2);
    CDX9TexContext* clone = context->Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetStorage(), storage);
    EXPECT_EQ(clone->GetSlot(0), storage->GetRecords() + 2);
    // The records are not duplicated. Both contexts hold a reference to one storage, which
    // survives until the second of them is released.
    EXPECT_EQ(storage->GetRefCount(), 2);
    context->Release();
    EXPECT_EQ(storage->GetRefCount(), 1);
    clone->Release();
    // Two slots but no records: there is no storage at all, so even a valid slot index gives null.
    CDX9TexContext* bare = device->CreateTexContext(2, 0, 0);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetStorage(), nullptr);
    EXPECT_EQ(bare->GetSlot(0), nullptr);
    bare->Release();
}

}  // namespace

namespace {

using namespace plume;
namespace gfx = platform::gfx;
using test_support::GraphicsDeviceTest;

// SetUp does not call the base version, which would make the usual device. This one has mixed
// vertex processing, so it can switch between hardware and software, and a blend limit of two.
class IndexedDrawTest : public GraphicsDeviceTest {
protected:
    void SetUp() override {
        gfx::Caps caps;
        caps.numSimultaneousRTs = 4;
        caps.maxVertexBlendMatrices = 2;
        ASSERT_TRUE(MakeDevice(1, 0, gfx::CREATE_MIXED_VERTEXPROCESSING, 0, &caps));
    }
};

TEST_F(IndexedDrawTest, PrimitiveCountsFollowTheTypeAndSoftwareProcessingFollowsTheStreams) {
    // Four blend matrices through BLENDINDICES FLOAT3 are more than this device's two.
    const S_DX9_VERTEX_ELEMENT skinned[] = {{0, 0, 2, 0, 0, 0}, {0, 12, 2, 0, 2, 0}};
    CDX9VertexDeclaration* declaration = device->CreateVertexDeclaration(skinned, 2);
    ASSERT_NE(declaration, nullptr);
    // The mask has one bit for each stream, so 1 means that stream 0 needs software processing.
    EXPECT_EQ(declaration->GetSoftwareStreamMask(), 1u);
    const S_DX9_VERTEX_STREAM_DESC softDesc{nullptr, 24 * 64, 4u << 8};
    const S_DX9_VERTEX_STREAM_DESC hardDesc{nullptr, 24 * 64, 0};
    CDX9VertexStream* soft = device->CreateVertexStream(softDesc);
    CDX9VertexStream* hard = device->CreateVertexStream(hardDesc);
    uint16_t indices[32] = {};
    const S_DX9_INDEX_STREAM_DESC indexDesc{indices, sizeof(indices), 1, 0};
    CDX9IndexStream* index = device->CreateIndexStream(indexDesc);
    ASSERT_TRUE(soft && hard && index);
    ASSERT_TRUE(device->BeginScene(15, 0, 1.0f, 0));
    device->SetVertexDeclaration(declaration);
    device->SetIndexStream(index);
    device->SetVertexStream(0, soft, 24, 0);
    Calls();
    // The engine's type is one less than the Direct3D type. The primitive count is n for points,
    // n/2 for line lists, n-1 for line strips, n/3 for triangle lists and n-2 for strips and fans,
    // so 6 indices give 3 lines, 5 joined lines or 4 strip triangles.
    const struct {
        uint32_t type;
        uint32_t indexCount;
        const char* draw;
    } cases[] = {
        {0, 5, "DrawIndexedPrimitive(1,0,0,8,0,5)"},  {1, 6, "DrawIndexedPrimitive(2,0,0,8,0,3)"},
        {2, 6, "DrawIndexedPrimitive(3,0,0,8,0,5)"},  {3, 9, "DrawIndexedPrimitive(4,0,0,8,0,3)"},
        {4, 6, "DrawIndexedPrimitive(5,0,0,8,0,4)"},  {5, 6, "DrawIndexedPrimitive(6,0,0,8,0,4)"},
        {4, 1, nullptr},  // a strip of one index has no triangle: nothing is drawn
        {6, 6, nullptr},
    };
    for (const auto& c : cases) {
        device->DrawIndexed(c.type, 0, 8, 0, c.indexCount);
        const auto draws = Starting(Calls(), "DrawIndexedPrimitive");
        if (c.draw == nullptr)
            EXPECT_TRUE(draws.empty()) << c.type;
        else
            EXPECT_EQ(draws, std::vector<std::string>{c.draw}) << c.type;
    }
    // The strip that is too short and the unknown type are not counted: only the six draws that
    // reached the layer are.
    EXPECT_EQ(device->GetDrawCalls3D(), 6u);

    // The draws above left the device in software mode. Going to the hardware stream and back must
    // cause one switch each way and no repeated call.
    device->SetVertexStream(0, hard, 24, 0);
    device->DrawIndexed(3, 0, 8, 0, 3);
    device->SetVertexStream(0, soft, 24, 0);
    device->DrawIndexed(3, 0, 8, 0, 3);
    EXPECT_EQ(Starting(Calls(), "SetSoftwareVertexProcessing"),
              (std::vector<std::string>{"SetSoftwareVertexProcessing(0)", "SetSoftwareVertexProcessing(1)"}));

    // The scene ends and all three bindings are cleared before the objects are released.
    device->EndScene();
    device->SetVertexStream(0, nullptr, 0, 0);
    device->SetIndexStream(nullptr);
    device->SetVertexDeclaration(nullptr);
    declaration->Release();
    soft->Release();
    hard->Release();
    index->Release();
}

TEST_F(GraphicsResourceTest, SharedQuadIndexBufferHoldsTwoTrianglesPerQuad) {
    gfx::IIndexBuffer* quads = device->GetQuadIndexBuffer();
    ASSERT_NE(quads, nullptr);
    gfx::BufferDesc desc;
    quads->GetDesc(&desc);
    // 256 quads of six 16-bit indices take 12 bytes each, 3072 in all.
    EXPECT_EQ(desc.size, 256u * 12);
    uint16_t* data = nullptr;
    ASSERT_EQ(quads->Lock(0, 0, reinterpret_cast<void**>(&data), gfx::LOCK_READONLY), gfx::D3D_OK);
    // First, second and last quad. For 255 the base is 1020, which gives 1020, 1021, 1022, 1020,
    // 1022, 1023.
    for (uint16_t q : {0, 1, 255}) {
        const uint16_t b = static_cast<uint16_t>(4 * q);
        EXPECT_EQ(std::vector<uint16_t>(data + 6 * q, data + 6 * q + 6),
                  (std::vector<uint16_t>{b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2), b,
                                         static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)}));
    }
    quads->Unlock();
}

}  // namespace

namespace {

using namespace plume;
using test_support::GraphicsDeviceTest;

using GraphicsResourceThreadTest = GraphicsDeviceTest;

TEST_F(GraphicsResourceThreadTest, DeclarationsAndTexturesCanBeMadeAndDroppedFromSeveralThreads) {
    // Both threads ask for the same layout, so one may drop the last reference to the cached
    // declaration just as the other looks it up. A failed ASSERT leaves only this lambda, so the
    // other thread runs on and both can still be joined.
    auto work = [this]() {
        for (int i = 0; i < 500; ++i) {
            CDX9VertexDeclaration* declaration = device->CreateVertexDeclaration(kLayout, 3);
            ASSERT_NE(declaration, nullptr);
            CDX9Texture* target = device->CreateRenderTargetTexture(32, 32, 1, 1, 0, 0);
            ASSERT_NE(target, nullptr);
            target->Release();
            declaration->Release();
        }
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();
    CDX9VertexDeclaration* declaration = device->CreateVertexDeclaration(kLayout, 3);
    ASSERT_NE(declaration, nullptr);
    // A count of 1 shows that no reference was lost or left over in the 1000 rounds.
    EXPECT_EQ(declaration->GetRefCount(), 1);
    declaration->Release();
    ASSERT_TRUE(device->Reset(&config, false));  // the render-target list is empty and consistent again
}

}  // namespace
