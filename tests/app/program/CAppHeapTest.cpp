/*
 * Checks a heap that carves blocks out of one caller-supplied region and searches for free space
 * from a moving position, the rover. The tests allocate and free in chosen, random and concurrent
 * orders, then walk the block chain to see that it is still whole. Because neighbouring free
 * blocks merge, a heap with everything returned must end as a single free block of the region size
 * minus 16 bytes. The heap does not own its region, so the region has to outlive every use of it.
 */
#include "runtime/CAppHeap.h"
#include "util/Random.h"
#include "engine/system/CDX9CriticalSection.h"
#include "support/ScopedEngineSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

class CAppHeapTest : public ::testing::Test {
protected:
    static constexpr uint32_t kRegionSize = 1u << 20;

    void SetUp() override {
        m_region.reset(new (std::align_val_t{16}) uint8_t[kRegionSize]);
        m_heap.Init(m_region.get(), kRegionSize);
    }

    uint8_t* Region() { return m_region.get(); }

    // Blocks lie back to back over the whole region, the free bytes are the sum of the free blocks, no two
    // free blocks touch, the last block is the one at the end and the rover is a free block.
    void ExpectConsistent() {
        // The walk predicts where the next block must start by adding each size to its start. A
        // gap, an overlap or a damaged size therefore fails at the next block or at the final end
        // check.
        const uint8_t* expectedStart = Region();
        uint64_t freeSum = 0;
        bool previousFree = false;
        const void* lastStart = nullptr;
        bool roverSeen = false;
        bool consistent = true;
        m_heap.ForEachBlock([&](const CAppHeap::BlockInfo& block) {
            if (block.start != expectedStart || block.size < CAppHeap::kHeaderSize || block.size % 16 != 0)
                consistent = false;
            const bool isFree = block.user == nullptr;
            // Two free blocks in a row mean that a free did not merge with its neighbour, which
            // would split space that a larger request needs.
            if (isFree && previousFree)
                consistent = false;
            if (isFree)
                freeSum += block.size;
            // The flag becomes true only if the rover's address is the start of a block in the
            // chain and that block is free, so a rover left inside a merged block fails too.
            if (block.start == m_heap.GetRoverBlock())
                roverSeen = isFree;
            previousFree = isFree;
            lastStart = block.start;
            expectedStart = static_cast<const uint8_t*>(block.start) + block.size;
        });
        // The first block's header is not counted in its size: the chain covers the region minus 16 bytes.
        EXPECT_TRUE(consistent);
        // With 1,048,576 bytes in the region, the block sizes add up to 1,048,560.
        EXPECT_EQ(expectedStart, Region() + kRegionSize - CAppHeap::kHeaderSize);
        EXPECT_EQ(freeSum, m_heap.GetFreeBytes());
        EXPECT_EQ(lastStart, m_heap.GetLastBlock());
        EXPECT_TRUE(roverSeen);
    }

    struct Deleter {
        void operator()(uint8_t* p) const { ::operator delete[](p, std::align_val_t{16}); }
    };
    std::unique_ptr<uint8_t[], Deleter> m_region;
    CAppHeap m_heap;
};

TEST_F(CAppHeapTest, FreshHeapFirstAllocation) {
    EXPECT_EQ(m_heap.GetFreeBytes(), kRegionSize - 16);
    void* p = m_heap.Alloc(16, 100, true);
    EXPECT_EQ(p, Region() + 16);
    // A request for 100 bytes costs 144, a multiple of 16 that includes the block's own overhead.
    // The caller's pointer starts 16 bytes after the block, behind the header.
    EXPECT_EQ(m_heap.GetFreeBytes(), kRegionSize - 16 - 144);
    ExpectConsistent();
}

TEST_F(CAppHeapTest, ExactSizeHoleIsTooSmallSoTheNextBlockComesAfter) {
    void* first = m_heap.Alloc(16, 100, true);
    void* second = m_heap.Alloc(16, 100, true);
    m_heap.Free(first, true);
    // Freeing the first block leaves a 144-byte hole at the start of the region and moves the
    // rover back to it. The same request would need exactly 144 bytes, but a hole without room to
    // spare is passed over, so the third block lands after the second.
    EXPECT_EQ(m_heap.GetRoverBlock(), Region());
    void* third = m_heap.Alloc(16, 100, true);
    EXPECT_GT(third, second);
    ExpectConsistent();
}

TEST_F(CAppHeapTest, RefusesZeroShortAndForeignRequests) {
    EXPECT_EQ(m_heap.Alloc(16, 0, true), nullptr);
    // Asking for the full region size must fail, since even an untouched heap has 16 bytes less
    // than that to give.
    EXPECT_EQ(m_heap.Alloc(16, kRegionSize, true), nullptr);
    // No address inside a 1 MiB region can be relied on to meet a 2 GiB alignment. The request
    // must be refused without the size arithmetic wrapping round.
    EXPECT_EQ(m_heap.Alloc(0x80000000u, 64, true), nullptr);

    void* p = m_heap.Alloc(16, 64, true);
    const uint32_t freeBytes = m_heap.GetFreeBytes();
    // An address on the stack stands for memory that the heap never handed out.
    int local = 0;
    m_heap.Free(&local, true);                              // not in the region
    m_heap.Free(static_cast<uint8_t*>(p) + 16, true);       // inside a block, not its pointer
    m_heap.Free(Region() + kRegionSize - 32, true);         // a place in the free space
    m_heap.Free(nullptr, true);
    EXPECT_EQ(m_heap.GetFreeBytes(), freeBytes);
    m_heap.Free(p, true);
    m_heap.Free(p, true);  // freed twice: the second is ignored
    EXPECT_EQ(m_heap.GetFreeBytes(), kRegionSize - 16);
    ExpectConsistent();

    CAppHeap empty;
    EXPECT_EQ(empty.Alloc(16, 16, true), nullptr);
    // A size without a region counts as no heap at all, the same as an object on which Init was
    // never called.
    empty.Init(nullptr, 1024);
    EXPECT_EQ(empty.Alloc(16, 16, true), nullptr);
}

TEST_F(CAppHeapTest, AlignmentsAreHonouredAndFreeFindsMovedPointers) {
    std::vector<void*> blocks;
    // The value 12 is not a power of two, so rounding an address with a bit mask would not do for
    // it; the remainder check below holds for such alignments as well.
    for (uint32_t alignment : {1u, 4u, 16u, 64u, 256u, 4096u, 12u}) {
        void* p = m_heap.Alloc(alignment, 200, true);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u) << alignment;
        std::memset(p, 0xAB, 200);  // the whole request lies inside the block
        blocks.push_back(p);
        ExpectConsistent();
    }
    // With large alignments the caller's pointer can lie well past the start of its block, so Free
    // must find the block from the moved pointer alone.
    for (void* p : blocks)
        m_heap.Free(p, true);
    EXPECT_EQ(m_heap.GetFreeBytes(), kRegionSize - 16);
    ExpectConsistent();
}

TEST_F(CAppHeapTest, RandomSequencesKeepTheChainWholeAndFreeingAllLeavesOneBlock) {
    // The fixed seed keeps the sequence the same from run to run, so a failure can be repeated.
    CAppRandom random(2024);
    struct Live {
        uint8_t* pointer;
        uint32_t size;
        uint8_t fill;
    };
    std::vector<Live> live;
    for (int step = 0; step < 3000; ++step) {
        // The empty check comes first because there is nothing to free and no index to draw from
        // an empty list. At 55 percent, allocations slightly outnumber frees, so the heap fills up
        // over the 3,000 steps.
        if (live.empty() || random.Below(100) < 55) {
            const uint32_t size = 1 + random.Below(4000);
            // Shifting by 0 to 7 gives the alignments 1 to 128.
            const uint32_t alignment = 1u << random.Below(8);
            auto* p = static_cast<uint8_t*>(m_heap.Alloc(alignment, size, false));
            // A full heap is a normal outcome here. The step is skipped, and later frees make room
            // again.
            if (p == nullptr)
                continue;
            ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
            const auto fill = static_cast<uint8_t>(random.Below(256));
            std::memset(p, fill, size);
            live.push_back({p, size, fill});
        } else {
            const size_t index = random.Below(static_cast<uint32_t>(live.size()));
            const Live block = live[index];
            // The fill byte was written over the whole request, so a changed byte means that
            // another block or a header was placed over this one.
            for (uint32_t i = 0; i < block.size; ++i)
                ASSERT_EQ(block.pointer[i], block.fill) << "a block was overwritten";
            m_heap.Free(block.pointer, false);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(index));
        }
        if (step % 100 == 0)
            ExpectConsistent();
    }
    ExpectConsistent();
    // Free the rest in a scrambled order.
    while (!live.empty()) {
        const size_t index = random.Below(static_cast<uint32_t>(live.size()));
        m_heap.Free(live[index].pointer, false);
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(index));
    }
    int blocks = 0;
    m_heap.ForEachBlock([&](const CAppHeap::BlockInfo&) { ++blocks; });
    // Whatever the order of the frees, the merges must leave one block that spans the heap.
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(m_heap.GetFreeBytes(), kRegionSize - 16);
    ExpectConsistent();
}

TEST_F(CAppHeapTest, ExhaustionThenAHoleBelowTheRoverIsFoundAgain) {
    std::vector<void*> blocks;
    // At 1,040 bytes for each block, the 1,048,560 free bytes hold about a thousand of them.
    while (void* p = m_heap.Alloc(16, 1000, true))
        blocks.push_back(p);
    ASSERT_GT(blocks.size(), 100u);
    EXPECT_EQ(m_heap.Alloc(16, 1000, true), nullptr);
    // One-byte requests use up the remaining space, so that the holes made below are the only
    // places where a later request can go. Their pointers are not kept, as the region is dropped
    // with the fixture.
    while (m_heap.Alloc(1, 1, true) != nullptr) {
    }
    ExpectConsistent();

    // A hole of one block (1,040 bytes) near the start, and one of two blocks near the end.
    const size_t n = blocks.size();
    m_heap.Free(blocks[2], true);
    // The two neighbours merge into one hole of 2,080 bytes. The block after them stays in use and
    // keeps the hole apart from the end of the heap.
    m_heap.Free(blocks[n - 3], true);
    m_heap.Free(blocks[n - 2], true);
    // The rover stays at the lowest hole although the later frees lie above it. With 16-byte
    // alignment the block starts 16 bytes before the caller's pointer.
    EXPECT_EQ(m_heap.GetRoverBlock(), static_cast<uint8_t*>(blocks[2]) - 16);

    // Too big for the first hole: taken from the second, and the rover moves past the first hole.
    ASSERT_EQ(m_heap.Alloc(16, 1500, true), blocks[n - 3]);
    // The requests for 1,500 and 400 bytes leave fewer than 180 of the upper hole's 2,080. The 500
    // bytes asked for next can therefore be found only by continuing the search from the start of
    // the heap.
    ASSERT_NE(m_heap.Alloc(16, 400, true), nullptr);
    ExpectConsistent();

    // Nothing above the rover fits any more; the hole below it does.
    EXPECT_EQ(m_heap.Alloc(16, 500, true), blocks[2]);
    ExpectConsistent();
}

TEST(CAppHeapThreadsTest, TwoThreadsShareTheHeapUnderItsLock) {
    test_support::ScopedEngineSystem system;
    ASSERT_NE(system.get(), nullptr);
    constexpr uint32_t kSize = 256u << 10;
    std::unique_ptr<uint8_t[]> region(new uint8_t[kSize + 16]);
    // Adding 15 and clearing the low four bits rounds up to a multiple of 16: an address ending in
    // hex 8 moves up by 8 bytes. The move is at most 15 bytes, which the 16 extra bytes of the
    // buffer cover.
    auto* aligned = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(region.get()) + 15) & ~uintptr_t{15});
    CAppHeap heap;
    heap.Init(aligned, kSize);
    // The lock has to be in place before the threads start, since both of them call the heap from
    // then on.
    heap.SetLock(system.get()->CreateCriticalSection());

    std::atomic<int> overwritten{0};
    std::atomic<int> exhausted{0};
    auto worker = [&](uint8_t tag, uint32_t seed) {
        CAppRandom random(seed);
        std::vector<std::pair<uint8_t*, uint32_t>> mine;
        // A refusal is the only way out of the inner loop, so both workers count one in each
        // round, even one in which the other thread already holds all the memory.
        for (int round = 0; round < 20; ++round) {
            // Take memory until the heap says no, then give it all back.
            for (;;) {
                const uint32_t size = 16 + random.Below(3000);
                auto* p = static_cast<uint8_t*>(heap.Alloc(16, size, true));
                if (p == nullptr) {
                    ++exhausted;
                    break;
                }
                std::memset(p, tag, size);
                mine.emplace_back(p, size);
            }
            for (auto& [p, size] : mine) {
                // Each thread fills its blocks with its own tag, so a foreign byte means that both
                // were given the same memory.
                if (std::any_of(p, p + size, [&](uint8_t b) { return b != tag; }))
                    ++overwritten;
                heap.Free(p, true);
            }
            mine.clear();
        }
    };
    std::thread a(worker, uint8_t{0xA1}, 1u);
    std::thread b(worker, uint8_t{0xB2}, 2u);
    a.join();
    b.join();

    EXPECT_EQ(overwritten.load(), 0);
    EXPECT_GE(exhausted.load(), 20);
    EXPECT_EQ(heap.GetFreeBytes(), kSize - 16);
    int blocks = 0;
    heap.ForEachBlock([&](const CAppHeap::BlockInfo&) { ++blocks; });
    EXPECT_EQ(blocks, 1);
    // Both threads have been joined by now, so nothing can still be holding the lock when the test
    // gives it up.
    heap.GetLock()->Release();
}

}  // namespace
