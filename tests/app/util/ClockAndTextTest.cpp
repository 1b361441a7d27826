/*
 * Checks the clock conversion and the small integer and byte helpers at their limits, such as
 * products beyond 64 bits, negative roots and overlapping copies. Each test stands alone and calls
 * the helpers directly.
 */
#include "app/util/Clock.h"
#include "app/util/TextRoutines.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

TEST(ClockTest, CounterToMillisecondsDoesNotOverflow) {
    const struct {
        uint64_t ticks;
        uint64_t frequency;
    } cases[] = {
        {0, 1000},           {999, 1000},          {1500, 1000},  {1'000'000'000, 1'000'000'000},
        {1'999'999, 1'000'000'000}, {uint64_t{1} << 62, 1'000'000'000}, {UINT64_MAX, 1'000'000'000},
        {UINT64_MAX, 3},     {12345, 1},
    };
    for (const auto& c : cases) {
        // The product is formed in 128 bits because UINT64_MAX * 1000 does not fit in 64. For
        // frequency 3 even the quotient is too large, so the expected value is its low 64 bits.
        const unsigned __int128 exact = static_cast<unsigned __int128>(c.ticks) * 1000 / c.frequency;
        EXPECT_EQ(CounterToMilliseconds(c.ticks, c.frequency), static_cast<uint64_t>(exact))
            << c.ticks << " / " << c.frequency;
    }
    EXPECT_EQ(CounterToMilliseconds(5, 0), 0u);
}

TEST(ClockTest, TickMillisecondsNeverGoBack) {
    uint64_t previous = GetTickMilliseconds();
    for (int i = 0; i < 1000; ++i) {
        const uint64_t now = GetTickMilliseconds();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST(TextRoutinesTest, IntSqrtTruncates) {
    const struct {
        int32_t n;
        // 46340 squared is 2147395600 and 46341 squared exceeds INT_MAX, so 46340 is the largest
        // root possible.
        int32_t root;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {15, 3}, {16, 4}, {99, 9}, {INT_MAX, 46340}, {-9, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(IntSqrt(c.n), c.root) << c.n;
}

TEST(TextRoutinesTest, CopiesAreOverlapSafe) {
    char bytes[] = "abcdefgh";
    // The source comes first here, while MoveBytes below takes the destination first. The ranges
    // overlap by two bytes, so a plain forward copy would repeat "ab".
    CopyBytes(bytes, bytes + 2, 4);
    EXPECT_STREQ(bytes, "ababcdgh");
    char moved[] = "abcdefgh";
    MoveBytes(moved, moved + 2, 4);
    EXPECT_STREQ(moved, "cdefefgh");
    char filled[5] = "abcd";
    FillBytes(filled + 1, 2, 'x');
    EXPECT_STREQ(filled, "axxd");

    char text[16];
    EXPECT_EQ(CopyText(text, "Hal"), text);
    EXPECT_EQ(AppendText(text, "vane"), text);
    EXPECT_STREQ(text, "Halvane");
    EXPECT_EQ(TextLength(text), 7u);
}

}  // namespace
