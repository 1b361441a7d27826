/*
 * Checks index handling, size limits and memory release for an array over an attached buffer, a
 * fixed-capacity array and an array that grows through the engine's allocator. The fixture points
 * the game-heap release hook at a shared log, so its tests can count the blocks handed back and
 * compare their addresses. That log and the destructor counter are static, hence the resets before
 * use. The growing-array tests set up an engine system first, apart from the last, which expects
 * adding to fail without one.
 */
#include "orvik_plume/AppMemory.h"
#include "orvik_plume/CArray.h"
#include "orvik_plume/CGrowableArray.h"
#include "orvik_plume/CStaticArray.h"
#include "support/ScopedEngineSystem.h"

#include <gtest/gtest.h>

#include <climits>
#include <new>
#include <cstdlib>
#include <vector>

namespace {

// Records what the arrays hand back to the game heap.
struct ReleaseLog {
    static std::vector<void*>& Released() {
        static std::vector<void*> released;
        return released;
    }
    // Logs the address before freeing, so a test can compare it later without touching the block.
    // An owned buffer must come from std::malloc, because it ends in std::free here.
    static void Release(void* block) {
        Released().push_back(block);
        std::free(block);
    }
};

class CArrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseLog::Released().clear();
        orvik_plume::SetAppMemoryHooks({nullptr, &ReleaseLog::Release});
    }
    // Takes the hook out again, so that later tests do not write to this log.
    void TearDown() override { orvik_plume::SetAppMemoryHooks({}); }

    // Element i holds 100 + i, so a value read back tells which element it came from.
    static int* NewBuffer(int count) {
        auto* data = static_cast<int*>(std::malloc(sizeof(int) * count));
        for (int i = 0; i < count; ++i)
            data[i] = 100 + i;
        return data;
    }
};

TEST_F(CArrayTest, IndexOutsideTheElementsGivesElementZero) {
    CArray<int> array;
    int* data = NewBuffer(3);
    array.Attach(data, 3, true);
    const struct {
        int index;
        int expected;
    } cases[] = {{0, 100}, {1, 101}, {2, 102}, {3, 100}, {-1, 100}, {100, 100}, {INT_MIN, 100}, {INT_MAX, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(array.GetAt(c.index), c.expected) << "index " << c.index;

    // A shorter size narrows what is inside.
    array.SetSize(2);
    // Element 2 still holds 102 in the buffer, but the size is now 2, so the read falls back to
    // element 0. The check goes by size, not capacity.
    EXPECT_EQ(array.GetAt(2), 100);
    EXPECT_EQ(array.GetAt(1), 101);
}

TEST_F(CArrayTest, EmptyArrayNeverReadsThroughNull) {
    CArray<int> array;
    EXPECT_EQ(array.GetSize(), 0);
    array.GetAt(0) = 5;  // the spare element takes the write
    (void)array.GetAt(-1);
    const CArray<int>& constant = array;
    (void)constant.GetAt(7);
    EXPECT_EQ(array.GetData(), nullptr);
}

TEST_F(CArrayTest, SetSizeStaysWithinTheCapacity) {
    CArray<int> array;
    array.Attach(NewBuffer(4), 4, true);
    // Attach set the capacity to 4: requests of 5 and 1000 are cut to 4, and -3 is raised to 0.
    // Going from 2 back up to 4 works because shrinking keeps the capacity.
    const struct {
        int requested;
        int expected;
    } cases[] = {{2, 2}, {4, 4}, {5, 4}, {1000, 4}, {0, 0}, {-3, 0}};
    for (const auto& c : cases) {
        array.SetSize(c.requested);
        EXPECT_EQ(array.GetSize(), c.expected) << c.requested;
        EXPECT_EQ(array.GetCapacity(), 4);
    }
}

// The destructor count tells whether an array destroyed its elements or merely released their
// memory.
struct Counted {
    static int& Destroyed() {
        static int destroyed = 0;
        return destroyed;
    }
    ~Counted() { ++Destroyed(); }
    int value = 0;
};

TEST_F(CArrayTest, OwnedBufferGoesBackOnceAndOnlyDeleteVisitsElements) {
    {
        CArray<Counted> array;
        auto* data = static_cast<Counted*>(std::malloc(sizeof(Counted) * 3));
        for (int i = 0; i < 3; ++i)
            new (&data[i]) Counted();
        array.Attach(data, 3, true);
        Counted::Destroyed() = 0;
        array.DeleteAllElements();
        EXPECT_EQ(Counted::Destroyed(), 3);
        // Three elements but one release, as the buffer goes back as a single block. The ASSERT
        // keeps the next line from indexing an empty log.
        ASSERT_EQ(ReleaseLog::Released().size(), 1u);
        EXPECT_EQ(ReleaseLog::Released()[0], data);
        EXPECT_EQ(array.GetSize(), 0);
        EXPECT_EQ(array.GetCapacity(), 0);
        EXPECT_FALSE(array.OwnsData());
    }
    // The destructor of an emptied array releases nothing more.
    EXPECT_EQ(ReleaseLog::Released().size(), 1u);

    {
        CArray<Counted> array;
        auto* data = static_cast<Counted*>(std::malloc(sizeof(Counted) * 2));
        array.Attach(data, 2, true);
        Counted::Destroyed() = 0;
        array.RemoveAll();
        EXPECT_EQ(Counted::Destroyed(), 0);
        EXPECT_EQ(ReleaseLog::Released().size(), 2u);
    }
    EXPECT_EQ(ReleaseLog::Released().size(), 2u);

    // A buffer that is not owned is never released.
    int local[2] = {1, 2};
    {
        CArray<int> array;
        array.Attach(local, 2, false);
        EXPECT_EQ(array.GetAt(1), 2);
    }
    EXPECT_EQ(ReleaseLog::Released().size(), 2u);

    // The destructor releases an owned buffer.
    {
        CArray<int> array;
        array.Attach(NewBuffer(1), 1, true);
    }
    EXPECT_EQ(ReleaseLog::Released().size(), 3u);
}

TEST(CStaticArrayTest, BoundsAndClampedSize) {
    CStaticArray<int, 4> array;
    EXPECT_EQ(array.GetCapacity(), 4);
    for (int i = 0; i < 4; ++i)
        array.GetData()[i] = 10 + i;
    array.SetSize(9);
    EXPECT_EQ(array.GetSize(), 4);
    array.SetSize(-1);
    EXPECT_EQ(array.GetSize(), 0);
    array.SetSize(3);
    // Slot 3 was filled with 13 but lies outside the size of 3, so it reads as element 0, which is
    // 10.
    const struct {
        int index;
        int expected;
    } cases[] = {{0, 10}, {2, 12}, {3, 10}, {-1, 10}, {INT_MIN, 10}, {4, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(array.GetAt(c.index), c.expected) << "index " << c.index;

    // Reached through the common base as the framework's code does.
    CArrayBase<int>& base = array;
    EXPECT_EQ(base.GetAt(1), 11);
    EXPECT_EQ(base.GetSize(), 3);
}

TEST(CGrowableArrayTest, GrowsBySixtyFourThroughTheEngineAllocator) {
    // Declared before the array, so the array is destroyed while the allocator still exists.
    test_support::ScopedEngineSystem system;
    ASSERT_NE(system.get(), nullptr);
    plume::IMemoryAllocator* allocator = system.get()->GetAllocator();
    {
        CGrowableArray<int32_t> array;
        EXPECT_EQ(array.GetCapacity(), 0);
        ASSERT_TRUE(array.Add(0));
        EXPECT_EQ(array.GetCapacity(), 64);
        for (int32_t i = 1; i < 64; ++i)
            ASSERT_TRUE(array.Add(i));
        EXPECT_EQ(array.GetCapacity(), 64);
        ASSERT_TRUE(array.Add(64));
        EXPECT_EQ(array.GetCapacity(), 128);
        EXPECT_EQ(array.GetSize(), 65);
        for (int32_t i = 0; i < 65; ++i)
            ASSERT_EQ(array.GetData()[i], i);

        const plume::S_BLOCK_ATTR* attr = allocator->GetBlockAttribute(array.GetData());
        ASSERT_NE(attr, nullptr);
        EXPECT_EQ(attr->UsageTag(), plume::USAGE_TAG_FRAMEWORK_ARRAY);
        EXPECT_EQ(attr->SourceLine(), 112);
        // If growing had left the old 64-element block allocated, the total for this tag would
        // exceed the size of the one current block.
        EXPECT_EQ(allocator->GetUsedSizeByTag(plume::USAGE_TAG_FRAMEWORK_ARRAY),
                  allocator->GetBlockSize(array.GetData()));
    }
    EXPECT_EQ(allocator->GetUsedSizeByTag(plume::USAGE_TAG_FRAMEWORK_ARRAY), 0u);
}

TEST(CGrowableArrayTest, AddingItsOwnElementWhenFullTakesTheValueBeforeGrowing) {
    test_support::ScopedEngineSystem system;
    ASSERT_NE(system.get(), nullptr);
    system.allocator()->GetBaseAllocator()->SetFreeFill(0xDD);  // a read of the freed block shows
    for (int index : {0, 63}) {  // the first element, and the last one, next to where the new one goes
        SCOPED_TRACE(index);
        CGrowableArray<int32_t> array;
        for (int32_t i = 0; i < 64; ++i)
            ASSERT_TRUE(array.Add(1000 + i));
        // A block behind the array's, so that growing must move the array and free its old block.
        void* behind = system.allocator()->Allocate(64, nullptr);
        ASSERT_NE(behind, nullptr);
        const int32_t* before = array.GetData();
        // The argument refers to an element of the full buffer that this call replaces. Were the
        // old block freed before the value is read, the new element would hold 0xDD bytes instead
        // of 1000 or 1063.
        ASSERT_TRUE(array.Add(array.GetData()[index]));
        // Without a move the old block would never be freed, and the test would prove nothing.
        EXPECT_NE(array.GetData(), before);
        EXPECT_EQ(array.GetSize(), 65);
        EXPECT_EQ(array.GetData()[64], 1000 + index);
        system.allocator()->Free(behind);
    }
}

TEST(CGrowableArrayTest, FailedGrowthLeavesTheArrayWhole) {
    struct Big {
        uint8_t bytes[16384];
    };
    test_support::ScopedEngineSystem system(2u << 20);
    ASSERT_NE(system.get(), nullptr);
    CGrowableArray<Big> array;
    Big value{};
    value.bytes[0] = 7;
    ASSERT_TRUE(array.Add(value));  // 64 x 16 KiB = 1 MiB
    const Big* before = array.GetData();
    for (int i = 1; i < 64; ++i)
        ASSERT_TRUE(array.Add(value));
    EXPECT_FALSE(array.Add(value));  // 2 MiB do not fit in a 2 MiB system block
    // Size, capacity and buffer must survive a failed Add, so the old block may be given up only
    // once the new one is in hand.
    EXPECT_EQ(array.GetSize(), 64);
    EXPECT_EQ(array.GetCapacity(), 64);
    EXPECT_EQ(array.GetData(), before);
    EXPECT_EQ(array.GetData()[63].bytes[0], 7);
}

// No engine system is set up here, so growing from empty cannot succeed; Add reports that with
// false.
TEST(CGrowableArrayTest, WithoutTheEngineSystemNothingIsAdded) {
    CGrowableArray<int> array;
    EXPECT_FALSE(array.Add(1));
    EXPECT_EQ(array.GetSize(), 0);
}

}  // namespace
