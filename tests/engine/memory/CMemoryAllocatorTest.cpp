/*
 * Exercises the region allocator through its public calls and checks the block layout after them.
 * The fixture hands it an aligned region and a handler that counts failures, and its consistency
 * walk is the common check behind the single-feature tests. A separate model repeats the placement
 * rules on plain offsets, and a long random run compares it with the allocator block for block.
 * Sizes are payload sizes rounded up to 16; the headers in front of the payloads count towards the
 * heap but not towards the used size.
 */
#include "engine/memory/CMemoryAllocator.h"
#include "engine/memory/IAllocationFailureHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <list>
#include <map>
#include <random>
#include <vector>

namespace {

using plume::CMemoryAllocator;
using plume::S_ALLOC_ATTR;

constexpr uint32_t kRegionSize = 64 * 1024;

// Counts failures per kind of call and does nothing else, so a failed request simply returns null
// to the test.
struct CountingHook : plume::IAllocationFailureHandler {
    int allocate = 0, aligned = 0, reallocate = 0, reallocateAligned = 0;
    void OnAllocateFailed(uint32_t, const S_ALLOC_ATTR*) override { ++allocate; }
    void OnAllocateAlignedFailed(uint32_t, uint32_t, const S_ALLOC_ATTR*) override { ++aligned; }
    void OnReallocateFailed(void*, uint32_t, const S_ALLOC_ATTR*) override { ++reallocate; }
    void OnReallocateAlignedFailed(void*, uint32_t, uint32_t, const S_ALLOC_ATTR*) override { ++reallocateAligned; }
};

class AllocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The 64 spare bytes make room for the shift to an aligned base, and the 0xCD fill means
        // the allocator does not start on zeroed memory.
        region.assign(kRegionSize + 64, 0xCD);
        // Moves forward by 1 to 64 bytes: an address with remainder 16 moves 48, one that is
        // aligned already moves the full 64. The spare bytes cover the largest case exactly.
        base = region.data() + (64 - reinterpret_cast<uintptr_t>(region.data()) % 64);
        ASSERT_TRUE(allocator.Init(base, kRegionSize, 4, 4, 16));
        // The handler is shared by the whole process and hook dies with the fixture, so TearDown
        // has to put the previous one back.
        previousHook = plume::SetAllocationFailureHandler(&hook);
    }
    void TearDown() override { plume::SetAllocationFailureHandler(previousHook); }

    // Walks the region and checks what must always hold: blocks tile the managed area, each names its
    // predecessor, no two free blocks touch, every free block is listed in its own bucket, and the bytes in
    // use add up.
    void ExpectConsistent() {
        const uint32_t H = allocator.GetHeaderSize();
        uint64_t covered = 0, used = 0;
        const void* expectedPrevious = nullptr;
        bool previousFree = false;
        // Blocks are visited in address order, which is what lets the previous link and the
        // neighbour's free state be checked from the last visit alone.
        allocator.ForEachBlock([&](const CMemoryAllocator::BlockInfo& b) {
            EXPECT_EQ(b.previous, expectedPrevious);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(b.payload) % 16, 0u);
            if (!b.inUse) {
                EXPECT_FALSE(previousFree) << "two free blocks side by side";
                // FindFreeListOf gives the bucket whose list really holds the block, or -1 if none
                // does. Comparing it with the bucket for the block's size catches a block that
                // changed size but kept its old list.
                EXPECT_EQ(allocator.FindFreeListOf(b.payload), static_cast<int32_t>(allocator.BucketOf(b.size)));
            } else {
                used += b.size;
                EXPECT_EQ(allocator.FindFreeListOf(b.payload), -1);
            }
            previousFree = !b.inUse;
            // Header and payload of each block together have to fill the heap without gap or
            // overlap.
            covered += H + b.size;
            expectedPrevious = b.payload;
        });
        EXPECT_EQ(covered, allocator.GetHeapSize());
        EXPECT_EQ(used, allocator.GetUsedSize());
    }

    std::vector<uint8_t> region;
    uint8_t* base = nullptr;
    CMemoryAllocator allocator;
    CountingHook hook;
    plume::IAllocationFailureHandler* previousHook = nullptr;
    // The attribute for requests whose tag does not matter: usage tag 7, no source line.
    const S_ALLOC_ATTR attr{7};
};

TEST_F(AllocatorTest, RequestSizesRoundToTheAlignment) {
    struct Case { uint32_t request; uint32_t payload; };
    // A request of 0 still gets the smallest payload of 16, and 1000 becomes 63 * 16 = 1008.
    const Case cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 16}, {17, 32}, {239, 240}, {240, 240}, {1000, 1008}};
    for (const Case& c : cases) {
        void* p = allocator.Allocate(c.request, &attr);
        ASSERT_NE(p, nullptr) << c.request;
        EXPECT_EQ(allocator.GetBlockSize(p), c.payload) << c.request;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    }
    ExpectConsistent();
}

TEST_F(AllocatorTest, BucketsFollowSizeClassesWithTheLastOpenEnded) {
    // The bucket is size / 16, capped at 15: 100 gives 6 and 239 gives 14, while 10000 would give
    // 625 and lands in the last one.
    const std::array<std::pair<uint32_t, uint32_t>, 6> cases{{{0, 0}, {15, 0}, {16, 1}, {100, 6}, {239, 14}, {10000, 15}}};
    for (auto [size, bucket] : cases)
        EXPECT_EQ(allocator.BucketOf(size), bucket) << size;
}

TEST_F(AllocatorTest, SplitsOnlyWhenTheRestCanHoldAHeaderAndPayload) {
    const uint32_t H = allocator.GetHeaderSize();
    const uint32_t whole = allocator.GetLargestFreeSize();

    // Excess of exactly H: the block is taken whole, slack included.
    void* p = allocator.Allocate(whole - H, &attr);
    ASSERT_NE(p, nullptr);
    // The rest would have been a header with no payload, so it stays inside the block and shows up
    // in its size.
    EXPECT_EQ(allocator.GetBlockSize(p), whole);
    EXPECT_EQ(allocator.GetUsedBlockCount(), 1);
    allocator.Free(p);

    // Excess of H + A: split, leaving a free block of A bytes.
    p = allocator.Allocate(whole - H - 16, &attr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(allocator.GetBlockSize(p), whole - H - 16);
    // Here the rest is a header plus 16 bytes, the smallest block that can stand alone.
    EXPECT_EQ(allocator.GetLargestFreeSize(), 16u);
    ExpectConsistent();
}

TEST_F(AllocatorTest, FreeingThreeNeighboursInAnyOrderLeavesOneBlock) {
    // Has to start sorted for next_permutation to run through all six orders.
    std::array<int, 3> order{0, 1, 2};
    do {
        allocator.Reset();
        void* blocks[3];
        for (void*& b : blocks)
            b = allocator.Allocate(64, &attr);
        // Keeps the three blocks away from the free space behind them; without it they would merge
        // with the rest of the region and the size below would not hold.
        void* guard = allocator.Allocate(64, &attr);
        for (int i : order)
            allocator.Free(blocks[i]);
        ExpectConsistent();
        // The three became one free block of 3 payloads and 2 headers, named by the guard as its previous.
        int seen = 0;
        allocator.ForEachBlock([&](const CMemoryAllocator::BlockInfo& b) {
            if (seen == 0) {
                EXPECT_FALSE(b.inUse);
                EXPECT_EQ(b.payload, blocks[0]);
                EXPECT_EQ(b.size, 3 * 64 + 2 * allocator.GetHeaderSize());
            } else if (seen == 1) {
                EXPECT_EQ(b.payload, guard);
                // The guard was never touched, yet its link must now name the merged block, so
                // merging has to update the block that follows.
                EXPECT_EQ(b.previous, blocks[0]);
            }
            ++seen;
        });
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(AllocatorTest, TakesFromTheHighestBucketEvenWhenALowerOneFitsExactly) {
    void* small = allocator.Allocate(32, &attr);
    // Separates the small block from the large free one, so freeing it leaves a 32-byte block of
    // its own.
    void* guard = allocator.Allocate(16, &attr);
    allocator.Free(small);  // a free 32-byte block in bucket 2
    ASSERT_EQ(allocator.FindFreeListOf(small), 2);
    void* again = allocator.Allocate(32, &attr);
    // The search starts at the large block in bucket 15 and never gets down to bucket 2, where the
    // exact fit stays listed.
    EXPECT_NE(again, small);
    EXPECT_EQ(allocator.FindFreeListOf(small), 2);
    (void)guard;
    ExpectConsistent();
}

TEST_F(AllocatorTest, FreeRaisesTheTopBucketAgain) {
    const uint32_t H = allocator.GetHeaderSize();
    // The request rounds up by 8 bytes, so with 16-byte headers a free block of 208 bytes is left,
    // which belongs to bucket 13.
    void* big = allocator.Allocate(allocator.GetLargestFreeSize() - 200 - 2 * H, &attr);
    ASSERT_NE(big, nullptr);
    // What is left is below the last bucket's size class; the next allocation lowers the top bucket.
    ASSERT_NE(allocator.Allocate(16, &attr), nullptr);
    EXPECT_LT(allocator.GetTopBucket(), 15);
    EXPECT_EQ(allocator.Allocate(1000, &attr), nullptr);
    allocator.Free(big);
    // The top bucket says where the search starts. If Free did not raise it, the large block would
    // sit above that point and the next request would fail with the space free.
    EXPECT_EQ(allocator.GetTopBucket(), 15);
    EXPECT_NE(allocator.Allocate(1000, &attr), nullptr);
    ExpectConsistent();
}

TEST_F(AllocatorTest, ExhaustionFailsAndLeavesTheAllocatorUsable) {
    std::vector<void*> blocks;
    // Ends with the first request that fails, so the handler has been called by then.
    while (void* p = allocator.Allocate(1000, &attr))
        blocks.push_back(p);
    EXPECT_GT(hook.allocate, 0);
    ASSERT_GT(blocks.size(), 10u);
    ExpectConsistent();
    // Both neighbours are in use, so this opens a hole of exactly 1008 bytes, the one place where
    // the next request fits.
    allocator.Free(blocks[5]);
    EXPECT_NE(allocator.Allocate(1000, &attr), nullptr);
    // The request above now owns the space at blocks[5], so that entry is left out and its block
    // stays in use for the final check.
    for (void* p : blocks)
        if (p != blocks[5])
            allocator.Free(p);
    ExpectConsistent();
}

TEST_F(AllocatorTest, TheLargestBlockCanBeTakenWhole) {
    const uint32_t largest = allocator.GetLargestFreeSize();
    void* p = allocator.Allocate(largest, &attr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(allocator.GetLargestFreeSize(), 0u);
    // Even a request of 0 needs 16 bytes and fails once no free block is left.
    EXPECT_EQ(allocator.Allocate(0, &attr), nullptr);
    EXPECT_EQ(allocator.Allocate(largest + 16, &attr), nullptr);
    allocator.Free(p);
    EXPECT_EQ(allocator.GetLargestFreeSize(), largest);
}

TEST_F(AllocatorTest, TagsAndLinesAreKeptPerBlock) {
    const S_ALLOC_ATTR layout(plume::USAGE_TAG_LAYOUT, 42);
    const S_ALLOC_ATTR device(plume::USAGE_TAG_DEVICE);
    void* a = allocator.Allocate(100, &layout);
    void* b = allocator.Allocate(200, &device);
    void* c = allocator.Allocate(50, &layout);
    EXPECT_EQ(allocator.GetBlockAttribute(a)->UsageTag(), plume::USAGE_TAG_LAYOUT);
    EXPECT_EQ(allocator.GetBlockAttribute(a)->SourceLine(), 42);
    EXPECT_EQ(allocator.GetBlockAttribute(b)->UsageTag(), plume::USAGE_TAG_DEVICE);
    // The sum uses rounded payloads: 100 counts as 112 and 50 as 64. Headers are left out.
    EXPECT_EQ(allocator.GetUsedSizeByTag(plume::USAGE_TAG_LAYOUT), 112u + 64u);
    EXPECT_EQ(allocator.GetUsedSizeByTag(plume::USAGE_TAG_DEVICE), 208u);
    allocator.Free(c);
    EXPECT_EQ(allocator.GetUsedSizeByTag(plume::USAGE_TAG_LAYOUT), 112u);
    EXPECT_EQ(allocator.GetUsedBlockCount(), 2);
}

TEST_F(AllocatorTest, AlignedAllocationLeavesTheGapAsAFreeBlock) {
    for (uint32_t alignment : {32u, 64u, 256u, 4096u}) {
        allocator.Reset();
        void* lead = allocator.Allocate(16, &attr);  // push the free block off any lucky alignment
        void* p = allocator.AllocateAligned(100, alignment, &attr);
        ASSERT_NE(p, nullptr) << alignment;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
        // At least 112, not exactly: a rest too small to split off stays in the block.
        EXPECT_GE(allocator.GetBlockSize(p), 112u);
        ExpectConsistent();
        allocator.Free(p);
        allocator.Free(lead);
        EXPECT_EQ(allocator.GetUsedBlockCount(), 0);
        // Freeing p and then lead must join the gap, both blocks and the tail into one free block,
        // so just one header is missing from the heap size.
        EXPECT_EQ(allocator.GetLargestFreeSize(), allocator.GetHeapSize() - allocator.GetHeaderSize());
    }
}

TEST_F(AllocatorTest, ReallocateNeverShrinksAndCopiesWhenItGrows) {
    auto* p = static_cast<uint8_t*>(allocator.Allocate(200, &attr));
    std::memset(p, 0x5A, 200);
    EXPECT_EQ(allocator.Reallocate(p, 50, &attr), p);
    // Asking for 50 bytes leaves the pointer and the full 208 bytes, the rounded size of the first
    // request, as they were.
    EXPECT_EQ(allocator.GetBlockSize(p), 208u);

    auto* q = static_cast<uint8_t*>(allocator.Reallocate(p, 5000, &attr));
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(std::all_of(q, q + 200, [](uint8_t v) { return v == 0x5A; }));
    // One block in use means the growth released the old block after copying.
    EXPECT_EQ(allocator.GetUsedBlockCount(), 1);

    // A failed growth keeps the old block.
    EXPECT_EQ(allocator.Reallocate(q, kRegionSize * 2, &attr), nullptr);
    EXPECT_EQ(hook.reallocate, 1);
    EXPECT_EQ(q[0], 0x5A);

    auto* r = static_cast<uint8_t*>(allocator.ReallocateAligned(q, 100, 512, &attr));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(r) % 512, 0u);
    // The last of the 100 requested bytes still holds the fill, so the contents came along to the
    // aligned address.
    EXPECT_EQ(r[99], 0x5A);
    ExpectConsistent();
}

TEST_F(AllocatorTest, PeakFollowsUseUntilReset) {
    void* a = allocator.Allocate(1000, &attr);
    void* b = allocator.Allocate(1000, &attr);
    allocator.Free(a);
    EXPECT_EQ(allocator.GetPeakUsedSize(), 2016u);
    allocator.ResetPeak();
    // ResetPeak drops the peak to what is in use now, one block of 1008, not to 0.
    EXPECT_EQ(allocator.GetPeakUsedSize(), 1008u);
    allocator.Free(b);
}

TEST_F(AllocatorTest, FreeFillOverwritesFreedPayloadsOnly) {
    auto* freed = static_cast<uint8_t*>(allocator.Allocate(40, &attr));
    auto* kept = static_cast<uint8_t*>(allocator.Allocate(40, &attr));
    std::memset(freed, 0x11, 40);
    std::memset(kept, 0x22, 40);
    allocator.SetFreeFill(0xDD);
    allocator.Free(freed);
    for (int i = 0; i < 40; ++i) {
        // Reading after Free is possible because the region belongs to the test. Only the 40
        // requested bytes are checked.
        ASSERT_EQ(freed[i], 0xDD) << i;
        ASSERT_EQ(kept[i], 0x22) << i;
    }
    allocator.Free(kept);
    // The walk relies on the headers, so it would fail if the fill had run past a payload into the
    // next one.
    ExpectConsistent();
}

TEST_F(AllocatorTest, EveryOperationAfterTermBehavesAsBeforeInit) {
    void* p = allocator.Allocate(64, &attr);
    allocator.Term();
    EXPECT_EQ(allocator.Allocate(16, &attr), nullptr);
    EXPECT_EQ(allocator.AllocateAligned(16, 64, &attr), nullptr);
    // p still points into the old region; after Term it has to be refused without being treated as
    // a block.
    EXPECT_EQ(allocator.Reallocate(p, 128, &attr), nullptr);
    EXPECT_EQ(allocator.GetUsedSize(), 0u);
    EXPECT_EQ(allocator.GetHeapSize(), 0u);
    EXPECT_EQ(allocator.GetLargestFreeSize(), 0u);
    EXPECT_EQ(allocator.GetUsedSizeByTag(7), 0u);
    // -1 sets an allocator without a region apart from an empty one, which reports 0.
    EXPECT_EQ(allocator.GetUsedBlockCount(), -1);
    EXPECT_EQ(allocator.GetPeakUsedSize(), 0u) << "the peak of the forgotten region is gone too";
    allocator.ResetPeak();
    EXPECT_EQ(allocator.GetPeakUsedSize(), 0u);
    EXPECT_EQ(allocator.GetBlockSize(p), 0u);
    EXPECT_EQ(allocator.GetBlockAttribute(p), nullptr);
    allocator.Free(p);  // ignored
    // Each of the three failed requests reached its own handler method exactly once, even without
    // a region.
    EXPECT_EQ(hook.allocate, 1);
    EXPECT_EQ(hook.aligned, 1);
    EXPECT_EQ(hook.reallocate, 1);
}

// The placement rules on plain numbers: blocks by offset from the first block, each bucket's free list in
// order, the top bucket kept lazily. Allocate takes the first block of the highest non-empty bucket's list
// that holds the request, splitting off a rest that goes to the head of its bucket; Free merges with free
// neighbours and puts the result at the head of its bucket.
class PlacementModel {
public:
    // Starts with one free block at offset 0 that spans everything behind its header, listed in
    // its bucket.
    PlacementModel(uint32_t managedSize, uint32_t sizeShift, uint32_t bucketCount)
        : m_managed(managedSize), m_shift(sizeShift), m_lists(bucketCount) {
        m_blocks[0] = {managedSize - kH, true};
        m_lists[BucketOf(managedSize - kH)].push_front(0);
        m_top = static_cast<int32_t>(BucketOf(managedSize - kH));
    }

    // The offset of the block taken, or -1.
    int64_t Allocate(uint32_t size) {
        // Refusing oversized requests before rounding keeps size + 15 from wrapping around to a
        // small number.
        if (size > m_managed)
            return -1;
        const uint32_t need = size == 0 ? 16 : (size + 15) & ~15u;
        // Empty buckets at the top are skipped here and nowhere else, so m_top may be too high
        // between calls but not too low.
        while (m_top >= 0 && m_lists[static_cast<size_t>(m_top)].empty())
            --m_top;
        if (m_top < 0) {
            // Keeps m_top a usable index for the next call; Free raises it again.
            m_top = 0;
            return -1;
        }
        auto& list = m_lists[static_cast<size_t>(m_top)];
        const auto found = std::find_if(list.begin(), list.end(), [&](uint32_t b) { return m_blocks[b].size >= need; });
        // No lower bucket needs a look: its blocks are smaller than those in the top one, so they
        // could not hold the request either.
        if (found == list.end())
            return -1;
        const uint32_t block = *found;
        list.erase(found);
        // The reference stays valid when the rest is inserted below, since std::map does not move
        // its elements.
        Block& taken = m_blocks[block];
        taken.free = false;
        // Strictly greater, so the rest has a payload. A 64-byte block asked for 32 leaves 16
        // bytes at block + 48; a 48-byte block is taken whole.
        if (taken.size > kH + need) {
            const uint32_t rest = block + kH + need;
            m_blocks[rest] = {taken.size - need - kH, true};
            // The rest is smaller than the block it came from, so its bucket cannot lie above
            // m_top.
            m_lists[BucketOf(taken.size - need - kH)].push_front(rest);
            taken.size = need;
        }
        return block;
    }

    void Free(uint32_t block) {
        auto at = m_blocks.find(block);
        at->second.free = true;
        if (at != m_blocks.begin() && std::prev(at)->second.free) {
            auto before = std::prev(at);
            // Taken off its list before its size grows, because Unlist finds the list from the
            // current size.
            Unlist(before->first);
            before->second.size += kH + at->second.size;
            m_blocks.erase(at);
            // From here on the merged block stands in for the freed one, so a free block behind it
            // joins as well: 64, 16 and 64 bytes become 144.
            at = before;
        }
        if (auto after = std::next(at); after != m_blocks.end() && after->second.free) {
            Unlist(after->first);
            at->second.size += kH + after->second.size;
            m_blocks.erase(after);
        }
        const uint32_t bucket = BucketOf(at->second.size);
        m_lists[bucket].push_front(at->first);
        m_top = std::max(m_top, static_cast<int32_t>(bucket));
    }

    // The key in the map is the offset of the header; size covers the payload alone.
    struct Block {
        uint32_t size;
        bool free;
    };
    const std::map<uint32_t, Block>& Blocks() const { return m_blocks; }

private:
    static constexpr uint32_t kH = 16;
    // With a shift of 10 and 8 buckets, 5000 gives bucket 4, while 9000 would give 8 and is capped
    // at 7.
    uint32_t BucketOf(uint32_t size) const {
        return std::min(size >> m_shift, static_cast<uint32_t>(m_lists.size()) - 1);
    }
    void Unlist(uint32_t block) { m_lists[BucketOf(m_blocks[block].size)].remove(block); }

    uint32_t m_managed;
    uint32_t m_shift;
    std::vector<std::list<uint32_t>> m_lists;
    std::map<uint32_t, Block> m_blocks;
    // Upper bound for the highest bucket with a free block: Free raises it, Allocate lowers it.
    int32_t m_top = 0;
};

// Every request of a long mix of sizes and frees, with the region filling up now and then, gets the very
// block the rules give, and the region holds the same blocks as the model.
TEST(AllocatorPlacement, FollowsTheRulesBlockForBlock) {
    struct Case {
        const char* name;
        uint32_t regionSize;
        uint32_t sizeShift;
        uint32_t bucketCount;
    };
    const Case cases[] = {
        {"sixteen buckets of 16 bytes", 1u << 22, 4, 16},
        {"eight buckets of 1 KB", 1u << 22, 10, 8},
        {"one bucket", 1u << 21, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> region(c.regionSize);
        CMemoryAllocator allocator;
        ASSERT_TRUE(allocator.Init(region.data(), c.regionSize, 4, c.sizeShift, c.bucketCount));
        // Init may have moved the first block up to an aligned address, so the offsets count from
        // the first header found, not from the start of the region.
        const uint8_t* first = nullptr;
        allocator.ForEachBlock([&](const CMemoryAllocator::BlockInfo& b) {
            if (first == nullptr)
                first = static_cast<const uint8_t*>(b.payload) - allocator.GetHeaderSize();
        });
        PlacementModel model(allocator.GetHeapSize(), std::max(c.sizeShift, 4u), c.bucketCount);
        // A null pointer becomes -1, the model's own answer for a failed request, so refusals are
        // compared the same way as placements.
        const auto offsetOf = [&](const void* p) {
            return p == nullptr ? int64_t{-1} : static_cast<const uint8_t*>(p) - allocator.GetHeaderSize() - first;
        };

        // A fixed seed, so a mismatch comes back at the same step on the next run.
        std::mt19937 random(77);
        std::vector<void*> live;
        int failed = 0;
        for (int step = 0; step < 6000; ++step) {
            const uint32_t kind = random() % 100;
            // Of 100 draws about 45 free a block, 25 ask for less than 256 bytes, 20 for medium
            // and 10 for large sizes. With nothing live, a draw below 45 becomes a small request
            // instead.
            if (!live.empty() && kind < 45) {
                const size_t index = random() % live.size();
                model.Free(static_cast<uint32_t>(offsetOf(live[index])));
                allocator.Free(live[index]);
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(index));
                continue;
            }
            const uint32_t size = kind < 70 ? random() % 256 : kind < 90 ? 256 + random() % 6000 : 4000 + random() % 70000;
            void* p = allocator.Allocate(size, nullptr);
            // Stops at the first difference, since model and allocator would disagree on
            // everything placed after it.
            ASSERT_EQ(offsetOf(p), model.Allocate(size)) << "step " << step << ", request " << size;
            failed += p == nullptr ? 1 : 0;
            if (p != nullptr)
                live.push_back(p);
        }
        // Makes sure the run also compared refused requests.
        EXPECT_GT(failed, 0) << "the region never filled up";
        auto expected = model.Blocks().begin();
        allocator.ForEachBlock([&](const CMemoryAllocator::BlockInfo& b) {
            // Leaves the lambda before the end iterator is dereferenced if the allocator has more
            // blocks than the model; the check after the walk covers the opposite case.
            ASSERT_NE(expected, model.Blocks().end());
            EXPECT_EQ(offsetOf(b.payload), expected->first);
            EXPECT_EQ(b.size, expected->second.size);
            EXPECT_EQ(b.inUse, !expected->second.free);
            ++expected;
        });
        EXPECT_EQ(expected, model.Blocks().end());
    }
}

TEST(AllocatorInit, RefusesRegionsThatCannotHoldABlock) {
    std::vector<uint8_t> region(256);
    CMemoryAllocator allocator;
    EXPECT_FALSE(allocator.Init(nullptr, 256, 4, 4, 16));
    EXPECT_FALSE(allocator.Init(region.data(), 64, 4, 4, 16));
    EXPECT_FALSE(allocator.Init(region.data(), 256, 4, 4, 0));
    EXPECT_FALSE(allocator.IsInitialized());
    // The refused calls have left the object usable: the same region works once it has one bucket.
    EXPECT_TRUE(allocator.Init(region.data(), 256, 4, 4, 1));
    EXPECT_NE(allocator.Allocate(16, nullptr), nullptr);
}

TEST_F(AllocatorTest, RandomWorkloadKeepsTheRegionConsistent) {
    std::mt19937 random(1234);
    std::vector<std::pair<uint8_t*, uint32_t>> live;
    for (int step = 0; step < 4000; ++step) {
        // With nothing live it has to allocate; otherwise it does so in 55 of 100 steps, so the
        // region slowly fills.
        const bool allocate = live.empty() || random() % 100 < 55;
        if (allocate) {
            const uint32_t size = random() % 3 == 0 ? random() % 2000 : random() % 64;
            // One request in eight asks for alignment 64, 128 or 256; 0 stands for a plain
            // Allocate.
            const uint32_t alignment = random() % 8 == 0 ? 64u << (random() % 3) : 0;
            auto* p = static_cast<uint8_t*>(alignment ? allocator.AllocateAligned(size, alignment, &attr)
                                                      : allocator.Allocate(size, &attr));
            if (p != nullptr) {
                // The fill value comes from the size, so a write from an overlapping block of
                // another size is noticed when this one is checked before its Free.
                std::memset(p, static_cast<int>(size & 0xFF), size);
                live.emplace_back(p, size);
            }
        } else {
            const size_t index = random() % live.size();
            auto [p, size] = live[index];
            for (uint32_t i = 0; i < size; ++i)
                ASSERT_EQ(p[i], static_cast<uint8_t>(size & 0xFF)) << "block overwritten";
            allocator.Free(p);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(index));
        }
        if (step % 200 == 0)
            ExpectConsistent();
    }
    for (auto [p, size] : live)
        allocator.Free(p);
    ExpectConsistent();
    // With the remaining blocks freed, a count above 0 would mean a block was lost on the way.
    EXPECT_EQ(allocator.GetUsedBlockCount(), 0);
}

}  // namespace
