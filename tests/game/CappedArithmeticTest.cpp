/*
 * Checks the capped and floored integer helpers against one table of results. The calls run while
 * the table is being built, and the loop below it just compares, naming a failed row by its text.
 */
#include "game/CappedArithmetic.h"

#include <gtest/gtest.h>

namespace {

TEST(CappedArithmeticTest, BytesAndWords) {
    struct Case {
        uint32_t got;
        uint32_t expected;
        const char* what;
    };
    // Brace initialisation refuses narrowing, so the dword and qword results are cast to the
    // table's uint32_t. The weighted row is (80 x 1 + 40 x 3) / (1 + 3) = 50, and two zero weights
    // give 0 instead of a division. 0x10000 x 0x10000 needs 33 bits, so that row fails if the
    // product is kept in 32.
    const Case cases[] = {
        {AddByteCapped(90, 5, 100), 95, "below the cap"},
        {AddByteCapped(90, 20, 100), 100, "at the cap"},
        {AddByteCapped(250, 10, 255), 255, "past 8 bits: capped, not wrapped to 4"},
        {AddByteCapped(10, 1000, 100), 100, "large amount"},
        {SubByteFloor(10, 3), 7, "plain"},
        {SubByteFloor(10, 10), 0, "to zero"},
        {SubByteFloor(10, 300), 0, "floors"},
        {AddWordCapped(29000, 2000, 30000), 30000, "word cap"},
        {AddWordCapped(65000, 1000, 65535), 65535, "16-bit overflow is capped"},
        {AddWordCapped(100, 0xFFFFFFFFu, 30000), 30000, "huge amount"},
        {SubWordFloor(100, 101), 0, "word floor"},
        {static_cast<uint32_t>(SubDwordFloor(500, 600)), 0, "dword floor"},
        {static_cast<uint32_t>(SubDwordFloor(3000000, 1)), 2999999, "dword"},
        {static_cast<uint32_t>(SubQwordFloor(5, 6)), 0, "qword floor"},
        {MulDivChecked(300, 200, 0), 0xFFFF, "zero divisor"},
        {MulDivChecked(0x10000, 0x10000, 0x10000), 0x10000, "64-bit product"},
        {MulDivChecked(7, 3, 2), 10, "truncates"},
        {PercentOf(30000, 125), 37500, "percent"},
        {PercentOf(0xFFFFFFFFu, 100), 0xFFFFFFFFu, "percent with a 64-bit product"},
        {WeightedAveragePercent(80, 1, 40, 3), 50, "weighted"},
        {WeightedAveragePercent(200, 1, 200, 1), 100, "capped at 100"},
        {WeightedAveragePercent(70, 0, 30, 0), 0, "no weights: wb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

}  // namespace
