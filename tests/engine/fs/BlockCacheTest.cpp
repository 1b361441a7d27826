/*
 * Exercises plume::CFsBlockCache on its own, with made-up contents in place of real files. Init
 * has to come first, since it gives the cache the memory it works in; Store then puts in bytes
 * computed from their file offset, and Holds reads them back and computes them again to compare.
 * Ranges shows how the cache has split or merged what it was given. Together they cover eviction,
 * merging, reads across blocks, overwriting and invalidation.
 */
#include "engine/fs/CFsBlockCache.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t BLOCK = plume::CFsBlockCache::DEFAULT_BLOCK_SIZE;

class BlockCache : public ::testing::Test {
protected:
    // A failed ASSERT here ends only Init, not the test that called it. Calling it again starts
    // over with a fresh area, as the eviction cases do.
    void Init(uint32_t entries) {
        m_area.assign(plume::CFsBlockCache::AreaSizeFor(entries), 0);
        ASSERT_TRUE(m_cache.Init(m_area.data(), static_cast<uint32_t>(m_area.size())));
        ASSERT_EQ(m_cache.GetEntryCount(), entries);
    }
    // A byte depends only on its file offset and the seed, so any part of a stored stretch can be
    // checked alone. Offset 100 with seed 1 gives 301, stored as 45.
    std::vector<uint8_t> Bytes(uint64_t offset, uint64_t length, uint8_t seed) {
        std::vector<uint8_t> bytes(length);
        for (uint64_t i = 0; i < length; ++i)
            bytes[i] = static_cast<uint8_t>((offset + i) * 3 + seed);
        return bytes;
    }
    void Store(const std::u16string& name, uint64_t offset, uint64_t length, bool overwrite, uint8_t seed = 0) {
        const std::vector<uint8_t> bytes = Bytes(offset, length, seed);
        m_cache.Store(name, offset, bytes.data(), length, overwrite);
    }
    // A partial read counts as not held. Wrong bytes record a test failure but still return true.
    // Each call is a real read, so it also counts as a use of the entry.
    bool Holds(const std::u16string& name, uint64_t offset, uint64_t length, uint8_t seed = 0) {
        std::vector<uint8_t> out(length, 0xEE);
        if (m_cache.Read(name, offset, out.data(), length) != length)
            return false;
        EXPECT_EQ(out, Bytes(offset, length, seed));
        return true;
    }
    std::vector<std::pair<uint64_t, uint32_t>> Ranges() {
        std::vector<std::pair<uint64_t, uint32_t>> ranges;
        m_cache.ForEachEntry([&](const plume::CFsBlockCache::Entry& e) { ranges.emplace_back(e.offset, e.validLength); });
        return ranges;
    }

    // Declared before the cache so that it is destroyed after it.
    std::vector<uint8_t> m_area;
    plume::CFsBlockCache m_cache;
};

TEST_F(BlockCache, TooSmallAnAreaLeavesItOff) {
    // Room for one block's bytes alone is not enough, because each entry needs its own record as
    // well.
    std::vector<uint8_t> area(BLOCK);
    EXPECT_FALSE(m_cache.Init(area.data(), static_cast<uint32_t>(area.size())));
    EXPECT_FALSE(m_cache.IsActive());
    uint8_t byte;
    EXPECT_EQ(m_cache.Read(u"x", 0, &byte, 1), 0u);
}

TEST_F(BlockCache, EvictsTheLeastUsedOfTheOldest) {
    struct Case {
        const char* name;
        int extraReadsOfOldest;
        uint64_t evicted;  // block index that the eleventh block replaces
    };
    const Case cases[] = {
        {"equal counts: the older goes", 0, 0},
        {"the oldest was used more: the next goes", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Init(10);
        EXPECT_EQ(m_cache.GetScanLimit(), 2u);
        Store(u"f", 0, 100, false);
        // The extra reads come before the other blocks are stored, so block 0 stays the oldest and
        // differs only in its use count.
        for (int i = 0; i < c.extraReadsOfOldest; ++i)
            ASSERT_TRUE(Holds(u"f", 0, 100));
        for (uint64_t block = 1; block < 10; ++block)
            Store(u"f", block * BLOCK, 100, false);
        Store(u"f", 10 * BLOCK, 100, false);
        // Nothing is stored in this loop, so the checks themselves cannot evict a block.
        for (uint64_t block = 0; block <= 10; ++block)
            EXPECT_EQ(Holds(u"f", block * BLOCK, 100), block != c.evicted) << block;
    }
}

TEST_F(BlockCache, TouchingPiecesMergeIntoOneEntry) {
    Init(4);
    Store(u"f", 0, 200, false);
    // 0-200 and 100-300 overlap, which leaves one entry of 300 bytes.
    Store(u"f", 100, 200, false);
    EXPECT_EQ(Ranges(), (std::vector<std::pair<uint64_t, uint32_t>>{{0, 300}}));
    EXPECT_TRUE(Holds(u"f", 0, 300));
    // Two separate ranges joined by a piece that touches both become one.
    Store(u"f", 1000, 100, false);
    Store(u"f", 500, 100, false);
    EXPECT_EQ(Ranges().size(), 3u);
    // 300-1000 starts where the first range ends, covers 500-600 and stops where the third begins,
    // so all three join into 0-1100.
    Store(u"f", 300, 700, false);
    EXPECT_EQ(Ranges(), (std::vector<std::pair<uint64_t, uint32_t>>{{0, 1100}}));
    EXPECT_TRUE(Holds(u"f", 0, 1100));
    // Another file's block stays apart.
    Store(u"g", 0, 10, false);
    EXPECT_EQ(Ranges().size(), 2u);
}

TEST_F(BlockCache, StraddlingReadsNeedEveryPiece) {
    Init(4);
    // 50 bytes fall at the end of block 0 and 50 at the start of block 1. An entry never spans two
    // blocks, hence two ranges.
    Store(u"f", BLOCK - 50, 100, false);
    EXPECT_EQ(Ranges().size(), 2u);
    EXPECT_TRUE(Holds(u"f", BLOCK - 50, 100));
    m_cache.Invalidate(u"f");
    Store(u"f", BLOCK, 50, false);  // only the second piece
    EXPECT_FALSE(Holds(u"f", BLOCK - 50, 100));
    EXPECT_TRUE(Holds(u"f", BLOCK, 50));
}

TEST_F(BlockCache, FillKeepsCachedBytesOverwriteReplacesThem) {
    Init(4);
    Store(u"f", 100, 100, false, 1);
    Store(u"f", 0, 300, false, 2);  // fill: 100-200 keep seed 1
    EXPECT_TRUE(Holds(u"f", 100, 100, 1));
    EXPECT_TRUE(Holds(u"f", 0, 100, 2));
    EXPECT_TRUE(Holds(u"f", 200, 100, 2));
    // 50-150 replaces seed 2 up to 100 and seed 1 from there on, so 150-200 is what remains of
    // seed 1.
    Store(u"f", 50, 100, true, 3);  // overwrite
    EXPECT_TRUE(Holds(u"f", 50, 100, 3));
    EXPECT_TRUE(Holds(u"f", 150, 50, 1));
}

TEST_F(BlockCache, InvalidateForgetsEveryBlockOfAFile) {
    Init(4);
    Store(u"f", 0, 10, false);
    Store(u"f", 3 * BLOCK, 10, false);
    Store(u"g", 0, 10, false);
    // Three of four entries are in use. Dropping the two of f leaves three free, exactly what the
    // three blocks of h need, so g must survive.
    m_cache.Invalidate(u"f");
    EXPECT_FALSE(Holds(u"f", 0, 10));
    EXPECT_FALSE(Holds(u"f", 3 * BLOCK, 10));
    EXPECT_TRUE(Holds(u"g", 0, 10));
    // The freed entries are used again before anything is evicted.
    for (int block = 1; block <= 3; ++block)
        Store(u"h", block * BLOCK, 10, false);
    EXPECT_TRUE(Holds(u"g", 0, 10));
}

TEST(BlockCacheName, HashXorsPairsOfUnits) {
    EXPECT_EQ(plume::CFsBlockCache::HashName(u""), 0u);
    // The first unit of a pair fills the low half and the second the high half. An odd last unit
    // goes into the low half alone, so ABC gives 0x00420002.
    EXPECT_EQ(plume::CFsBlockCache::HashName(u"AB"), 0x00420041u);
    EXPECT_EQ(plume::CFsBlockCache::HashName(u"ABC"), 0x00420041u ^ 0x43u);
}

}  // namespace
