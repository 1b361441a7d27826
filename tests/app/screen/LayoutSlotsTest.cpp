/*
 * Holds the slot table's lookups against each other: slot to name, name back to slot, and slot to
 * layout resource. A few known slots are spot-checked with fixed values, then a loop sends each
 * slot through its name and back. The second test reads the start-up list at two places and asks
 * which layouts have an alpha control pane.
 */
#include "app/screen/LayoutSlots.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(LayoutSlots, NamesResourcesAndLookUpAgree) {
    const struct {
        int32_t slot;
        const char* name;
        uint32_t resource;
    } cases[] = {
        {LAYOUT_STARTEND, "STARTEND", 279},     {LAYOUT_MAINMAP, "MAINMAP", 282},
        {LAYOUT_TITLE_MENU, "TITLE_MENU", 378}, {LAYOUT_TWITTER_BUTTON, "TWITTER_BUTTON", 440},
        {LAYOUT_GAME_HELP, "GAME_HELP", 450},   {LAYOUT_ROOT_LAYOUT, "ROOT_LAYOUT", 451},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(GetLayoutSlotName(c.slot), c.name);
        EXPECT_EQ(FindLayoutSlotByName(c.name), c.slot);
        EXPECT_EQ(GetLayoutResourceId(c.slot), c.resource);
    }
    EXPECT_EQ(FindLayoutSlotByName("nope"), LAYOUT_COUNT);
    EXPECT_EQ(FindLayoutSlotByName("mainmap"), LAYOUT_COUNT) << "names compare byte-wise";
    EXPECT_EQ(FindLayoutSlotByName(nullptr), LAYOUT_COUNT);
    // Slot 173 has no name, yet its resource is 279, the same as LAYOUT_STARTEND's, so a resource
    // id alone does not show that a slot exists.
    EXPECT_EQ(GetLayoutResourceId(173), 279u);
    EXPECT_EQ(GetLayoutSlotName(173), nullptr);
    for (int32_t slot = 0; slot < LAYOUT_COUNT; ++slot)
        EXPECT_EQ(FindLayoutSlotByName(GetLayoutSlotName(slot)), slot) << "every name is its slot's first";
}

TEST(LayoutSlots, StartupAndDimmingTables) {
    EXPECT_EQ(kStartupSlots[0], LAYOUT_MAINBG);
    EXPECT_EQ(kStartupSlots[33], LAYOUT_MAINCOMMAND_NEW_MERCHANT);
    EXPECT_TRUE(HasAlphaControlPane(LAYOUT_MAINCOMMAND_NEW));
    EXPECT_TRUE(HasAlphaControlPane(LAYOUT_MAINMAP_FRAME));
    EXPECT_FALSE(HasAlphaControlPane(LAYOUT_MAINBG));
    EXPECT_FALSE(HasAlphaControlPane(LAYOUT_ROOT_LAYOUT));
}

}  // namespace
