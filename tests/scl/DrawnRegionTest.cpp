// The drawn region: a few rectangles that never overlap (so that a picture redrawn rectangle by rectangle
// draws no pixel twice) and cover every pixel added to them.
#include "engine/scl/CDrawnRegion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using plume::scl::CCoveredRegion;
using plume::scl::CDrawnRegion;
using plume::scl::S_PIXEL_RECT;

// The random rectangles below are cut to this side length, so each pixel they add has a cell in
// the arrays.
constexpr int kSide = 48;

// How many of the region's rectangles hold each pixel of a kSide x kSide grid.
std::vector<int> Coverage(const CDrawnRegion& region) {
    // Counts instead of flags, so that an overlap shows up as 2. Right and bottom are exclusive,
    // and the clamping keeps the index inside the array for rectangles that reach past the grid.
    std::vector<int> count(kSide * kSide, 0);
    for (uint32_t i = 0; i < region.GetCount(); ++i) {
        const S_PIXEL_RECT& r = region.Get(i);
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, kSide); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, kSide); ++x)
                ++count[y * kSide + x];
    }
    return count;
}

// Both rules are checked after each Add, so also right after rectangles had to be joined to stay
// within kMaxRects. A covered pixel that was never added is no failure, because a join takes the
// bounds of both rectangles and may include pixels of neither.
TEST(DrawnRegion, RectanglesAddedAtRandomStayCoveredAndNeverOverlap) {
    // The fixed seed repeats the same rectangles on each run, so the round named in a failure can
    // be reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> at(0, kSide - 1);
    for (int round = 0; round < 200; ++round) {
        CDrawnRegion region;
        std::vector<uint8_t> added(kSide * kSide, 0);
        for (int n = 0; n < 12; ++n) {
            const int x = at(random), y = at(random);
            // Width and height are 1 + 0..47 / 4, so 1 to 12 pixels before the cut at the grid's
            // edge. At x = 47 one column is left, so the rectangle is never empty.
            const S_PIXEL_RECT r{x, y, std::min(kSide, x + 1 + at(random) / 4), std::min(kSide, y + 1 + at(random) / 4)};
            region.Add(r);
            for (int py = r.top; py < r.bottom; ++py)
                for (int px = r.left; px < r.right; ++px)
                    added[py * kSide + px] = 1;
            ASSERT_LE(region.GetCount(), CDrawnRegion::kMaxRects);
            const std::vector<int> count = Coverage(region);
            for (int i = 0; i < kSide * kSide; ++i) {
                ASSERT_LE(count[i], 1) << "round " << round << ": pixel " << i % kSide << "," << i / kSide
                                       << " lies in two rectangles";
                ASSERT_TRUE(added[i] == 0 || count[i] == 1)
                    << "round " << round << ": pixel " << i % kSide << "," << i / kSide << " was lost";
            }
        }
    }
}

TEST(DrawnRegion, JoinsOnlyWhatOverlapsOrCostsTheLeastAndCutsToBounds) {
    // Results are compared by index, so their order counts: a joined rectangle goes to the end. In
    // the last case, joining {0, 0, 2, 2} with {3, 0, 5, 2} gives bounds of 10 pixels for 8
    // covered, a cost of 2. The next best, {3, 0, 5, 2} with {10, 0, 12, 2}, would cost 18 - 8 =
    // 10.
    const struct {
        const char* what;
        std::vector<S_PIXEL_RECT> add;
        std::vector<S_PIXEL_RECT> want;
    } cases[] = {
        {"side by side stay apart", {{0, 0, 10, 16}, {10, 0, 20, 16}}, {{0, 0, 10, 16}, {10, 0, 20, 16}}},
        {"overlapping are joined", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
        {"a join that reaches a third takes it in", {{0, 0, 4, 4}, {20, 20, 24, 24}, {2, 2, 21, 21}}, {{0, 0, 24, 24}}},
        {"empty ones add nothing", {{5, 5, 5, 9}, {3, 4, 2, 8}}, {}},
        // The four edges of a frame stay four; a fifth rectangle joins the pair whose bounds cost least.
        {"a frame's edges", {{0, 0, 48, 2}, {0, 46, 48, 48}, {0, 2, 2, 46}, {46, 2, 48, 46}},
         {{0, 0, 48, 2}, {0, 46, 48, 48}, {0, 2, 2, 46}, {46, 2, 48, 46}}},
        {"past four, the cheapest pair", {{0, 0, 2, 2}, {10, 0, 12, 2}, {20, 0, 22, 2}, {30, 0, 32, 2}, {3, 0, 5, 2}},
         {{10, 0, 12, 2}, {20, 0, 22, 2}, {30, 0, 32, 2}, {0, 0, 5, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDrawnRegion region;
        for (const S_PIXEL_RECT& r : c.add)
            region.Add(r);
        // Fatal, because the loop below indexes the expected list with the region's count.
        ASSERT_EQ(region.GetCount(), c.want.size());
        for (uint32_t i = 0; i < region.GetCount(); ++i) {
            const S_PIXEL_RECT& got = region.Get(i);
            EXPECT_TRUE(got.left == c.want[i].left && got.top == c.want[i].top && got.right == c.want[i].right &&
                        got.bottom == c.want[i].bottom)
                << i << ": " << got.left << "," << got.top << "," << got.right << "," << got.bottom;
        }
    }

    // Moved into another region and cut to a target: "anything" becomes the target, empty parts go.
    CDrawnRegion part;
    part.Add({0, 0, 10, 10});
    part.Add({30, 30, 40, 40});
    CDrawnRegion target;
    // The shift turns the first rectangle into {5, -5, 15, 5}, which the clip cuts to {5, 0, 15,
    // 5}. The second becomes {35, 25, 45, 35}, lies wholly to the right of 32 and is removed.
    target.Add(part, 5, -5);
    target.ClipTo({0, 0, 32, 32});
    ASSERT_EQ(target.GetCount(), 1u);
    EXPECT_EQ(target.Get(0).left, 5);
    EXPECT_EQ(target.Get(0).top, 0);
    EXPECT_EQ(target.Get(0).right, 15);
    EXPECT_EQ(target.Get(0).bottom, 5);
    // This overlaps the rectangle that is left and takes it in, so the clip yields a single
    // rectangle of 1024 pixels.
    target.Add(CDrawnRegion::kEverything);
    target.ClipTo({0, 0, 32, 32});
    ASSERT_EQ(target.GetCount(), 1u);
    EXPECT_EQ(target.Area(), 32 * 32);
}

// The covered region claims only pixels that were added (what lies under it is left out of a picture), keeps
// the largest rectangles and answers for a rectangle inside any one of them.
TEST(CoveredRegion, ClaimsOnlyAddedPixelsAndKeepsTheLargestRectangles) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> at(0, kSide - 1);
    for (int round = 0; round < 200; ++round) {
        CCoveredRegion region;
        std::vector<uint8_t> added(kSide * kSide, 0);
        for (int n = 0; n < 10; ++n) {
            const int x = at(random), y = at(random);
            const S_PIXEL_RECT r{x, y, std::min(kSide, x + 1 + at(random) / 3), std::min(kSide, y + 1 + at(random) / 3)};
            region.Add(r);
            for (int py = r.top; py < r.bottom; ++py)
                for (int px = r.left; px < r.right; ++px)
                    added[py * kSide + px] = 1;
            // The check runs one way only, opposite to the drawn region's: an added pixel may be
            // forgotten, but a claimed one must have been added. Joining by bounds would therefore
            // be wrong here.
            ASSERT_LE(region.GetCount(), CCoveredRegion::kMaxRects);
            for (uint32_t i = 0; i < region.GetCount(); ++i) {
                const S_PIXEL_RECT& c = region.Get(i);
                for (int py = c.top; py < c.bottom; ++py)
                    for (int px = c.left; px < c.right; ++px)
                        ASSERT_EQ(added[py * kSide + px], 1) << "round " << round << ": pixel " << px << "," << py;
            }
        }
    }

    CCoveredRegion region;
    // The areas are 4, 100, 9, 16 and 600 pixels. Four rectangles are kept, so the fifth pushes
    // out the one of 4.
    for (const S_PIXEL_RECT& r : {S_PIXEL_RECT{0, 0, 2, 2}, S_PIXEL_RECT{10, 0, 20, 10}, S_PIXEL_RECT{30, 0, 33, 3},
                                  S_PIXEL_RECT{40, 0, 44, 4}, S_PIXEL_RECT{0, 20, 30, 40}})
        region.Add(r);
    EXPECT_EQ(region.GetCount(), 4u);
    EXPECT_FALSE(region.Contains({0, 0, 1, 1})) << "the smallest went";
    EXPECT_TRUE(region.Contains({11, 1, 20, 10}));
    EXPECT_TRUE(region.Contains({0, 20, 30, 40}));
    EXPECT_FALSE(region.Contains({9, 1, 20, 10})) << "reaches past it";
    region.Add({0, 0, 48, 48});
    EXPECT_EQ(region.GetCount(), 1u) << "one that holds them all";
    // The clip leaves exactly {5, 5, 10, 10}, so a query that starts one pixel further left fails.
    region.ClipTo({5, 5, 10, 10});
    EXPECT_TRUE(region.Contains({5, 5, 10, 10}));
    EXPECT_FALSE(region.Contains({4, 5, 10, 10}));
}

}  // namespace
