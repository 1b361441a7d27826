/*
 * Exercises the manager that owns the game heap and the data allocator, and the free functions
 * that hand out memory from that heap. The fixture gives the game heap one region and keeps a
 * second for the data allocator. The tests compare the heap's free bytes before and after each
 * round trip, so a block that is not returned shows up as a difference. The last test reserves and
 * releases the program's own memory regions and needs no fixture.
 */
#include "runtime/CAppHeapManager.h"
#include "engine/memory/IMemoryAllocator.h"
#include "orvik_plume/AppMemory.h"
#include "orvik_plume/CArray.h"
#include "support/ScopedEngineSystem.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CAppHeapManagerTest : public ::testing::Test {
protected:
    static constexpr uint32_t kHeapSize = 1u << 20;
    static constexpr uint32_t kDataSize = 1u << 20;

    void SetUp() override {
        m_heapRegion.reset(new (std::align_val_t{16}) uint8_t[kHeapSize]);
        m_dataRegion.reset(new (std::align_val_t{16}) uint8_t[kDataSize]);
        GetAppHeapManager()->GetGameHeap().Init(m_heapRegion.get(), kHeapSize);
    }
    void TearDown() override {
        // The allocator takes memory from the game heap, so it has to be released before the heap
        // loses its region. The call also runs after tests that made no allocator or have already
        // released it.
        GetAppHeapManager()->ReleaseDataAllocator();
        GetAppHeapManager()->GetGameHeap().Init(nullptr, 0);
    }

    struct Deleter {
        void operator()(uint8_t* p) const { ::operator delete[](p, std::align_val_t{16}); }
    };
    std::unique_ptr<uint8_t[], Deleter> m_heapRegion;
    std::unique_ptr<uint8_t[], Deleter> m_dataRegion;
};

TEST_F(CAppHeapManagerTest, DataAllocatorLivesInTheGameHeapAndGivesItsLock) {
    // This local ends with the test body, before TearDown runs, so the body releases the data
    // allocator itself while the engine system still exists.
    test_support::ScopedEngineSystem system;
    ASSERT_NE(system.get(), nullptr);
    CAppHeapManager* manager = GetAppHeapManager();
    CAppHeap& heap = manager->GetGameHeap();
    const uint32_t freeBefore = heap.GetFreeBytes();
    EXPECT_EQ(heap.GetLock(), nullptr);

    ASSERT_TRUE(manager->InitDataAllocator(m_dataRegion.get(), kDataSize));
    EXPECT_NE(heap.GetLock(), nullptr);
    // The blocks handed out come from the data region, but the allocator itself costs some bytes
    // of the game heap.
    EXPECT_LT(heap.GetFreeBytes(), freeBefore);

    plume::IMemoryAllocator* data = manager->GetDataAllocator();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->IsThreadSafe());
    const plume::S_ALLOC_ATTR attr(plume::USAGE_TAG_APP_DATA);
    void* block = data->Allocate(4096, &attr);
    ASSERT_NE(block, nullptr);
    // The two bounds show that the block comes from the data region and not from the game heap.
    EXPECT_GE(static_cast<uint8_t*>(block), m_dataRegion.get());
    EXPECT_LT(static_cast<uint8_t*>(block), m_dataRegion.get() + kDataSize);
    data->Free(block);

    EXPECT_FALSE(manager->InitDataAllocator(m_dataRegion.get(), kDataSize));  // already there

    manager->ReleaseDataAllocator();
    EXPECT_EQ(manager->GetDataAllocator(), nullptr);
    EXPECT_EQ(heap.GetLock(), nullptr);
    EXPECT_EQ(heap.GetFreeBytes(), freeBefore);
}

TEST_F(CAppHeapManagerTest, FrameworkArraysReturnTheirBuffersToTheGameHeap) {
    CAppHeap& heap = GetAppHeapManager()->GetGameHeap();
    const uint32_t freeBefore = heap.GetFreeBytes();
    {
        auto* rows = static_cast<int*>(orvik_plume::AllocAppMemory(16, 10 * sizeof(int)));
        ASSERT_NE(rows, nullptr);
        CArray<int> array;
        // The last argument makes the array the owner of the buffer, so leaving the scope returns
        // it to the game heap without an explicit free.
        array.Attach(rows, 10, true);
        EXPECT_LT(heap.GetFreeBytes(), freeBefore);
    }
    EXPECT_EQ(heap.GetFreeBytes(), freeBefore);

    void* p = heap.Alloc(16, 64, true);
    // A block taken directly from the game heap can also go back through the free function, and a
    // null pointer is ignored.
    FreeAppMemory(p);
    FreeAppMemory(nullptr);
    EXPECT_EQ(heap.GetFreeBytes(), freeBefore);
}

TEST(SAppMemoryRegionsTest, ReserveAndRelease) {
    ASSERT_TRUE(SAppMemoryRegions::Reserve());
    // The reference stays valid across Reserve and Release, so the checks after the release read
    // the same object and see its cleared fields.
    SAppMemoryRegions& regions = SAppMemoryRegions::Get();
    EXPECT_NE(regions.dataBlock, nullptr);
    EXPECT_NE(regions.heapBlock, nullptr);
    EXPECT_EQ(regions.heapBlockSize, 119u << 20);
    void* heap = regions.heapBlock;
    ASSERT_TRUE(SAppMemoryRegions::Reserve());  // blocks that are there are kept
    EXPECT_EQ(regions.heapBlock, heap);
    SAppMemoryRegions::Release();
    EXPECT_EQ(regions.dataBlock, nullptr);
    EXPECT_EQ(regions.heapBlock, nullptr);
    EXPECT_EQ(regions.heapBlockSize, 0u);
}

}  // namespace
