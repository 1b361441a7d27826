// The pulse of the general's country on the general editor's minimap: half white when it starts and every
// 2 seconds, clear halfway.
#include "editor/generals/CGeneralEditorMinimap.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(GeneralEditorMinimapTest, TheHighlightPulsesEveryTwoSeconds) {
    struct SCase {
        uint64_t ms;
        uint8_t alpha;
    };
    for (const SCase c : {SCase{0, 127}, SCase{500, 63}, SCase{1000, 0}, SCase{1500, 63}, SCase{2000, 127},
                          SCase{61000, 0}})
        EXPECT_EQ(CGeneralEditorMinimap::PulseAlpha(c.ms), c.alpha) << c.ms << " ms";
}

}  // namespace
