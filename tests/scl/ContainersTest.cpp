/*
 * Checks the growth, edge cases and failure behaviour of the array, queue and list templates. Each
 * container gets its allocator through SetAllocator before it is first used, and the tests watch
 * capacities, storage addresses and the allocator's block count to see when memory is really
 * taken. Steps within a test build on each other, so the expected values depend on the order of
 * the calls.
 */
#include "SclTestSupport.h"
#include "engine/scl/SclContainers.h"

using namespace plume::scl;

namespace {

class ContainersTest : public scl_test::SclFixture {};

TEST_F(ContainersTest, ArrayGrowthFollowsTheTenThenSixtyFourRule) {
    S_SCL_ARRAY_EX<uint32_t> array;
    array.SetAllocator(allocator);
    ASSERT_TRUE(array.Reserve(10));
    for (uint32_t i = 0; i < 11; ++i)
        ASSERT_TRUE(array.Push(i * 3));
    // The first ten pushes fill the reserved room; the eleventh finds 10 of 10 in use and adds 10,
    // giving 20.
    EXPECT_EQ(array.GetCapacity(), 20u);
    EXPECT_EQ(array.GetCount(), 11u);
    for (uint32_t i = 0; i < 11; ++i)
        EXPECT_EQ(array[i], i * 3);

    // Clear keeps the storage: pushing again reuses it.
    uint32_t* storage = array.Data();
    array.Clear();
    EXPECT_TRUE(array.Push(7));
    EXPECT_EQ(array.Data(), storage);
    EXPECT_EQ(array.GetCapacity(), 20u);

    // After Release the next push grows from nothing to 10.
    array.Release();
    EXPECT_EQ(array.GetCapacity(), 0u);
    EXPECT_EQ(array.Data(), nullptr);
    array.Release();  // nothing to free: no effect
    ASSERT_TRUE(array.Push(1));
    EXPECT_EQ(array.GetCapacity(), 10u);
}

TEST_F(ContainersTest, ArraySwapAndPopEdges) {
    S_SCL_ARRAY_EX<int32_t> array;
    array.SetAllocator(allocator);
    for (int32_t v : {10, 20, 30, 40})
        array.Push(v);
    // The cases run in turn on one array. The first three must leave it as it was, so only the
    // last one changes the order.
    const struct {
        int64_t i, j;
        int32_t expected[4];
    } cases[] = {
        {2, 2, {10, 20, 30, 40}},   // same index
        {0, 4, {10, 20, 30, 40}},   // index == count
        {-1, 1, {10, 20, 30, 40}},  // -1
        {0, 3, {40, 20, 30, 10}},
    };
    for (const auto& c : cases) {
        array.Swap(c.i, c.j);
        for (uint32_t k = 0; k < 4; ++k)
            EXPECT_EQ(array[k], c.expected[k]) << "swap " << c.i << "," << c.j;
    }
    // The last swap moved 10 to the end, so Pop returns 10 and not the 40 that was pushed last.
    EXPECT_EQ(array.Pop(), 10);
    EXPECT_EQ(array.GetCount(), 3u);

    S_SCL_ARRAY_EX<uint64_t> empty;
    empty.SetAllocator(allocator);
    // Popping an empty array gives a zero element, and the count stays at 0 instead of wrapping
    // round.
    EXPECT_EQ(empty.Pop(), 0u);
    EXPECT_EQ(empty.GetCount(), 0u);
}

TEST_F(ContainersTest, FailedGrowthLeavesTheArrayUnchanged) {
    // Declared before the array that points to it, so it outlives the array.
    scl_test::FailingAllocator failing(allocator);
    S_SCL_ARRAY_EX<uint16_t> array;
    array.SetAllocator(&failing);
    // Room for exactly two elements, so the third push has to allocate and meets the refusal.
    ASSERT_TRUE(array.Reserve(2));
    array.Push(5);
    array.Push(6);
    failing.fail = true;
    EXPECT_FALSE(array.Push(7));
    EXPECT_FALSE(array.Grow(1));
    EXPECT_EQ(array.GetCount(), 2u);
    EXPECT_EQ(array.GetCapacity(), 2u);
    EXPECT_EQ(array[0], 5);
    EXPECT_EQ(array[1], 6);
    failing.fail = false;
}

TEST_F(ContainersTest, QueueTakesFromTheFront) {
    S_SCL_QUEUE<int> queue;
    queue.SetAllocator(allocator);
    for (int v : {1, 2, 3})
        queue.Push(v);
    int out = 0;
    ASSERT_TRUE(queue.PopFront(&out));
    EXPECT_EQ(out, 1);
    ASSERT_TRUE(queue.PopFront(&out));
    EXPECT_EQ(out, 2);
    EXPECT_EQ(queue.GetCount(), 1u);
    EXPECT_EQ(S_SCL_QUEUE<int>::GetKind(), 1);
}

TEST_F(ContainersTest, ListReservesNodesAndGrowsByTen) {
    S_SCL_LIST<int> list;
    list.SetAllocator(allocator);
    ASSERT_TRUE(list.Reserve(4));
    // Taken after Reserve, so that an equal count later shows the four pushes used the reserved
    // nodes.
    const int32_t blocksBefore = allocator->GetUsedBlockCount();
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(list.Push(i), nullptr);
    EXPECT_EQ(allocator->GetUsedBlockCount(), blocksBefore) << "reserved nodes are used without allocating";
    EXPECT_EQ(list.GetCapacity(), 4u);
    ASSERT_NE(list.Push(4), nullptr);
    // No free node is left for the fifth push, so ten more are added: 4 + 10 = 14.
    EXPECT_EQ(list.GetCapacity(), 14u);
    EXPECT_EQ(list.GetCount(), 5u);

    // Swapping by position relinks nodes; a node keeps its element.
    auto* first = list.First();
    list.Swap(0, 4);
    EXPECT_EQ(list.At(0), 4);
    EXPECT_EQ(list.At(4), 0);
    EXPECT_EQ(list.Last(), first);
    list.Swap(1, 2);  // adjacent
    // The first swap gave 4, 1, 2, 3, 0; exchanging positions 1 and 2 gives this order.
    int expected[] = {4, 2, 1, 3, 0};
    int index = 0;
    for (auto* node = list.First(); node != nullptr; node = list.Next(node))
        EXPECT_EQ(node->element, expected[index++]);
    // A walk that stopped early would pass the checks in the loop, so the number of nodes is
    // compared too.
    EXPECT_EQ(index, 5);
    list.Swap(0, 5);  // out of range: nothing
    EXPECT_EQ(list.At(0), 4);
}

}  // namespace
