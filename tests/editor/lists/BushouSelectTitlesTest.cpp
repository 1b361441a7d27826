// The pick lists' title kinds (their messages and count texts) and the tab a list opens on.
#include "editor/lists/GeneralListRules.h"

#include <gtest/gtest.h>

namespace {

// Checks two sets of rules as plain functions, with no dialog or screen. The first test looks up
// the messages for each title kind and formats the count text from the count style that the lookup
// returns. The second follows a remembered tab to the tab a list opens on, and then to the columns
// that tab shows.
TEST(BushouSelectTitles, KindsGiveTheirMessagesAndCounts) {
    // Kinds 13 and -1 expect the same answer, with 1936 as both title and explanation.
    const struct {
        int32_t kind;
        int32_t title, cancel, label, explain;
        const char* count;  // with 3 of 12 rows selected
    } cases[] = {
        {0, 2238, 1765, 2566, 2239, "12/9999"}, {1, 2267, 1765, 2568, 2268, "3/12"},
        {2, 2272, 1764, 2569, 2503, "3/12"},    {16, 2272, 1764, 2569, 2503, "3/12"},
        {3, 2273, 1764, 2569, 2504, ""},        {19, 2273, 1764, 2569, 2504, ""},
        {4, 2481, 1764, 2566, 2508, ""},        {5, 1936, 1764, 2567, 2090, ""},
        {6, 1774, 1764, 2569, 2076, ""},        {7, 1774, 1764, 2569, 2077, ""},
        {8, 2096, 1764, 2569, 2092, "3/12"},    {10, 2097, 1764, 2569, 2093, ""},
        {11, 2322, 1765, 2567, 2337, "12/999"}, {12, 2324, 1765, 2568, 2268, "3/12"},
        {14, 2323, 1764, 2567, 2352, ""},       {15, 2366, 1764, 2569, 2367, "3/12"},
        {20, 2272, 1764, 2569, 2349, "3/12"},   {21, 2272, 1764, 2569, 2348, "3/12"},
        {22, 2408, 1764, 2566, 2508, "12/9999"}, {13, 1936, 1764, 2567, 1936, ""},
        {-1, 1936, 1764, 2567, 1936, ""},
    };
    for (const auto& c : cases) {
        const SBushouTitle t = BushouSelectTitle(c.kind);
        EXPECT_EQ(t.title, c.title) << c.kind;
        EXPECT_EQ(t.cancel, c.cancel) << c.kind;
        EXPECT_EQ(t.label, c.label) << c.kind;
        EXPECT_EQ(t.explain, c.explain) << c.kind;
        // The style decides what 3 and 12 become: selected over listed gives "3/12", listed over a
        // fixed limit gives "12/9999" or "12/999", and some kinds show no count.
        EXPECT_EQ(BushouCountText(t.count, 3, 12), c.count) << c.kind;
    }
}

TEST(BushouSelectTitles, OpeningTabStaysInTheListsOwnRange) {
    // A remembered tab is kept only inside the list's own range. 0x10000005 sends an ordinary list
    // back to 0x10000002 but is where a registered list starts.
    const struct {
        bool registered;
        int32_t remembered, opens;
    } cases[] = {
        {false, -1, 0x10000002},         {false, 0x10000004, 0x10000004}, {false, 0x10000005, 0x10000002},
        {true, 0x10000003, 0x10000005},  {true, 0x10000006, 0x10000006},  {true, -1, 0x10000005},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BushouOpeningTab(c.registered, c.remembered), c.opens) << c.registered << " " << c.remembered;
    // Column sets are numbered across both lists: 3 and 4 belong to the registered one, and 5 is
    // past the end and gives an empty set.
    EXPECT_EQ(BushouTabColumns(3), BushouTabColumns(0)) << "the registered list's first tab shows the basic columns";
    EXPECT_EQ(BushouTabColumns(4).back(), 28) << "and its second the special flags' own columns";
    EXPECT_TRUE(BushouTabColumns(5).empty());
}

}  // namespace
