#pragma once
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9RecordingDirect3D.h"
#include "engine/gfx/CDX9Texture.h"
#include "platform/gfx/GfxConstants.h"
#include "engine/system/CDX9System.h"
#include "engine/scl/CLayoutDisplayListMaster.h"
#include "engine/scl/DrawInterfaces.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace scl_test {

// Runs every test over an engine system made on a test-owned block and a graphics device over the
// recording graphics layer, and checks that the layout memory and every graphics resource made during the
// test (render targets, streams, texture tables) come back whole.
class SclFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_block.reset(static_cast<uint8_t*>(std::aligned_alloc(64, kBlockBytes)));
        plume::S_SYSTEM_CONFIG config;
        config.fileSystem.flags = 0;
        m_system = plume::CDX9System::Create(m_block.get(), kBlockBytes, &config);
        ASSERT_NE(m_system, nullptr);
        allocator = m_system->GetAllocator();
        m_direct3D = new plume::CDX9RecordingDirect3D(1);
        plume::S_DX9_DEVICE_DESC desc;
        desc.direct3D = m_direct3D;
        plume::S_DX9_DEVICE_CREATE create;
        create.desc = &desc;
        device = plume::CDX9GraphicsDevice::Create(&create);
        ASSERT_NE(device, nullptr);
        plume::S_DX9_PRESENT_CONFIG present;
        present.width = 1280;
        present.height = 720;
        present.backBufferFormat = 1;
        ASSERT_TRUE(device->Reset(&present, true));
        // The first scene grows the device's render-target stack, which it keeps: not a resource of a test.
        ASSERT_TRUE(device->BeginScene(0, 0, 1.0f, 0));
        device->EndScene();
        m_deviceBytes = allocator->GetUsedSizeByTag(plume::USAGE_TAG_DEVICE);
        s_targetsLeft = -1;
        device->SetCreateCallback(plume::DX9_CREATE_RENDER_TARGET_TEXTURE, &MakeRenderTarget, 0);
    }
    void TearDown() override {
        if (m_system == nullptr)
            return;
        EXPECT_EQ(allocator->GetUsedSizeByTag(plume::USAGE_TAG_LAYOUT), 0u) << "layout memory left behind";
        if (device != nullptr) {
            EXPECT_EQ(allocator->GetUsedSizeByTag(plume::USAGE_TAG_DEVICE), m_deviceBytes)
                << "graphics resources left behind";
            EXPECT_EQ(device->Release(), 0);
        }
        if (m_direct3D != nullptr)
            m_direct3D->Release();
        m_system->Release();
    }

    // The recording graphics layer under the device (its call log).
    platform::gfx::RecordingDevice* Layer() const { return m_direct3D->LastDevice(); }
    // Device memory in use beyond what the device itself held at the start (graphics resources alive).
    uint32_t DeviceBytesInUse() const { return allocator->GetUsedSizeByTag(plume::USAGE_TAG_DEVICE) - m_deviceBytes; }
    // Makes the device refuse render-target textures after `count` more (negative: never).
    static void FailRenderTargetsAfter(int count) { s_targetsLeft = count; }
    // Width and height of the last render-target texture made.
    static std::pair<uint32_t, uint32_t> LastTargetSize() { return s_lastTargetSize; }

    plume::IMemoryAllocator* allocator = nullptr;
    plume::CDX9GraphicsDevice* device = nullptr;

private:
    static constexpr uint32_t kBlockBytes = 16u << 20;
    struct FreeBlock {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t, FreeBlock> m_block;
    plume::CDX9System* m_system = nullptr;
    plume::CDX9RecordingDirect3D* m_direct3D = nullptr;
    uint32_t m_deviceBytes = 0;
    static inline int s_targetsLeft = -1;
    static inline std::pair<uint32_t, uint32_t> s_lastTargetSize;

    // Makes render targets as the device does, until told to refuse.
    static platform::gfx::HResult MakeRenderTarget(void* result, const void* args, uintptr_t) {
        if (s_targetsLeft == 0)
            return platform::gfx::D3DERR_INVALIDCALL;
        if (s_targetsLeft > 0)
            --s_targetsLeft;
        const auto* a = static_cast<const plume::S_DX9_CB_RENDER_TARGET_TEXTURE*>(args);
        s_lastTargetSize = {a->width, a->height};
        return a->device->CreateTexture(a->width, a->height, a->levels, platform::gfx::USAGE_RENDERTARGET,
                                        platform::gfx::FMT_A8R8G8B8, platform::gfx::POOL_DEFAULT,
                                        static_cast<platform::gfx::ITexture**>(result));
    }
};

// A 4 x 4 texture of the device, holding the test's reference until the end of the scope.
class TestTexture {
public:
    explicit TestTexture(plume::CDX9GraphicsDevice* device) : m_texture(device->CreateTexture(4, 4, 1, 1, 0)) {}
    ~TestTexture() {
        if (m_texture != nullptr)
            m_texture->Release();
    }
    TestTexture(const TestTexture&) = delete;
    TestTexture& operator=(const TestTexture&) = delete;

    plume::CDX9Texture* get() const { return m_texture; }
    const plume::S_DX9_TEX_BINDING* binding() const { return &m_texture->Binding(); }
    int refs() const { return m_texture->GetRefCount(); }

private:
    plume::CDX9Texture* m_texture;
};

// A display-list buffer of its own (no display list, no jobs) with room for `records` quads, released at
// the end of the scope.
class TestBuffer {
public:
    TestBuffer(plume::IMemoryAllocator* allocator, plume::CDX9GraphicsDevice* device, uint32_t records,
               uint32_t workBytes, uint32_t textureSlots, bool gammaColors = false)
        : m_buffer(plume::scl::CLayoutDisplayListMaster::Create(
              allocator, device, nullptr, nullptr, records * plume::scl::kQuadVertexBytes,
              records * plume::scl::kQuadIndexBytes, records, workBytes, textureSlots, gammaColors)) {}
    ~TestBuffer() {
        if (m_buffer != nullptr)
            m_buffer->ReleaseRef();
    }
    TestBuffer(const TestBuffer&) = delete;
    TestBuffer& operator=(const TestBuffer&) = delete;

    explicit operator bool() const { return m_buffer != nullptr; }
    plume::scl::CLayoutDisplayListMaster* get() const { return m_buffer; }
    plume::scl::CLayoutDisplayListMaster* operator->() const { return m_buffer; }

private:
    plume::scl::CLayoutDisplayListMaster* m_buffer;
};

// A binding the caller owns (only its address is used).
inline const plume::S_DX9_TEX_BINDING* FakeBinding(const void* anything) {
    return reinterpret_cast<const plume::S_DX9_TEX_BINDING*>(anything);
}

// Keeps every quad handed to it.
class RecordingQuadSink final : public plume::scl::IQuadSink {
public:
    bool AddQuad(const plume::scl::S_LAYOUT_VERTEX (&vertices)[4], const uint32_t (&indices)[4]) override {
        if (refuse)
            return false;
        Quad quad;
        for (int i = 0; i < 4; ++i) {
            quad.vertices[i] = vertices[i];
            quad.indices[i] = indices[i];
        }
        quads.push_back(quad);
        return true;
    }
    struct Quad {
        plume::scl::S_LAYOUT_VERTEX vertices[4];
        uint32_t indices[4];
    };
    std::vector<Quad> quads;
    bool refuse = false;
};

// An allocator that forwards to another until told to fail.
class FailingAllocator final : public plume::IMemoryAllocator {
public:
    explicit FailingAllocator(plume::IMemoryAllocator* inner) : m_inner(inner) {}
    bool fail = false;

    uint32_t GetLargestFreeSize() override { return m_inner->GetLargestFreeSize(); }
    uint32_t GetUsedSizeByTag(uint16_t tag) override { return m_inner->GetUsedSizeByTag(tag); }
    uint32_t GetUsedSize() override { return m_inner->GetUsedSize(); }
    uint32_t GetHeapSize() override { return m_inner->GetHeapSize(); }
    void* Allocate(uint32_t size, const plume::S_ALLOC_ATTR* attr) override {
        return fail ? nullptr : m_inner->Allocate(size, attr);
    }
    void* AllocateAligned(uint32_t size, uint32_t alignment, const plume::S_ALLOC_ATTR* attr) override {
        return fail ? nullptr : m_inner->AllocateAligned(size, alignment, attr);
    }
    void* Reallocate(void* block, uint32_t size, const plume::S_ALLOC_ATTR* attr) override {
        return fail ? nullptr : m_inner->Reallocate(block, size, attr);
    }
    void* ReallocateAligned(void* block, uint32_t size, uint32_t alignment, const plume::S_ALLOC_ATTR* attr) override {
        return fail ? nullptr : m_inner->ReallocateAligned(block, size, alignment, attr);
    }
    void Free(void* block) override { m_inner->Free(block); }
    int32_t GetUsedBlockCount() override { return m_inner->GetUsedBlockCount(); }
    uint32_t GetPeakUsedSize() override { return m_inner->GetPeakUsedSize(); }
    void ResetPeak() override { m_inner->ResetPeak(); }
    uint32_t GetBlockSize(const void* block) override { return m_inner->GetBlockSize(block); }
    bool IsThreadSafe() override { return false; }
    const plume::S_BLOCK_ATTR* GetBlockAttribute(const void* block) override {
        return m_inner->GetBlockAttribute(block);
    }

private:
    plume::IMemoryAllocator* m_inner;
};

}  // namespace scl_test
