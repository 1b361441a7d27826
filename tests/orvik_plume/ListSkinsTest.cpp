/*
 * Spot-checks the texture numbers that the list and tile grid skins give for a style and look, and
 * the message numbers for selection orders.
 */
#include "orvik_plume/ListSkins.h"

#include <gtest/gtest.h>

namespace {

using orvik_plume::EListLook;

TEST(ListSkinsTest, StylesPickTheirTexturesAndOtherStylesChangeNothing) {
    orvik_plume::SNListSkin skin;
    ASSERT_TRUE(orvik_plume::GetNListSkin(1, &skin));
    EXPECT_EQ(skin.down.For(EListLook::Disabled), 126);
    EXPECT_EQ(skin.row.For(EListLook::Selected), 99);
    // The same skin object is passed on purpose: its values from style 1 must survive the refused
    // call.
    EXPECT_FALSE(orvik_plume::GetNListSkin(2, &skin));
    EXPECT_EQ(skin.header.For(EListLook::Pressed), 81) << "left as it was";
    ASSERT_TRUE(orvik_plume::GetNListSkin(0, &skin));
    EXPECT_EQ(skin.up.For(EListLook::Hover), 253);
    EXPECT_EQ(skin.markCellOn, 597);

    const orvik_plume::STileGridSkin built = orvik_plume::ConstructedTileGridSkin();
    EXPECT_EQ(built.tile.For(EListLook::Pressed), 191);
    EXPECT_EQ(built.header.For(EListLook::Normal), 0);
    orvik_plume::STileGridSkin tiles = built;
    // Filling a copy of the constructed skin shows that style 0 overwrites it: the pressed tile
    // goes from 191 to 190.
    ASSERT_TRUE(orvik_plume::GetTileGridSkin(0, &tiles));
    EXPECT_EQ(tiles.tile.For(EListLook::Pressed), 190);
    EXPECT_EQ(tiles.checkCell.For(EListLook::Selected), 104);
}

TEST(ListSkinsTest, SelectionOrderLabelsAreMessagesForOrdersOneToFour) {
    // Indexed by order, with 0 for the orders just outside the range at both ends; order 3 gives
    // 2514.
    const int expected[] = {0, 2512, 2513, 2514, 2515, 0};
    for (int order = 0; order <= 5; ++order)
        EXPECT_EQ(orvik_plume::SelectionOrderMessage(order), expected[order]) << order;
    EXPECT_EQ(orvik_plume::SelectionOrderMessage(-1), 0);
}

}  // namespace
