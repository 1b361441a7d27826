#pragma once
#include "engine/system/CDX9System.h"
#include "engine/scl/DrawInterfaces.h"
#include "engine/scl/ILayoutTexture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace scl_test {

// Runs every test over an engine system made on a test-owned block, and checks that the layout memory
// comes back whole.
class SclFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_block.reset(static_cast<uint8_t*>(std::aligned_alloc(64, kBlockBytes)));
        plume::S_SYSTEM_CONFIG config;
        config.fileSystem.flags = 0;
        m_system = plume::CDX9System::Create(m_block.get(), kBlockBytes, &config);
        ASSERT_NE(m_system, nullptr);
        allocator = m_system->GetAllocator();
    }
    void TearDown() override {
        if (m_system == nullptr)
            return;
        EXPECT_EQ(allocator->GetUsedSizeByTag(plume::USAGE_TAG_LAYOUT), 0u) << "layout memory left behind";
        m_system->Release();
    }

    plume::IMemoryAllocator* allocator = nullptr;

private:
    static constexpr uint32_t kBlockBytes = 16u << 20;
    struct FreeBlock {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t, FreeBlock> m_block;
    plume::CDX9System* m_system = nullptr;
};

// A texture standing in for the device's: counts its references; its binding is its own address.
class FakeTexture final : public plume::scl::ILayoutTexture {
public:
    void AddTextureRef() override { ++refs; }
    void ReleaseTextureRef() override { --refs; }
    const plume::S_DX9_TEX_BINDING* GetTextureBinding() const override {
        return reinterpret_cast<const plume::S_DX9_TEX_BINDING*>(this);
    }
    int refs = 1;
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
