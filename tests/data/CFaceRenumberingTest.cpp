/*
 * Packs the scattered face numbers of the generals into consecutive blocks and checks where each
 * block's picture comes from. Build must run before Apply, which writes the numbers Build gave out
 * back into the same tables.
 */
#include "ScenarioFixture.h"

#include "data/CFaceRenumbering.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CFaceRenumberingTest, UserAndCustomFacesBecomeBlocksInOrderOfFirstUse) {
    auto tables = kvtest::EmptyScenarioTables();
    const uint16_t faces[] = {9005, 8003, 9005, 120, 18998, 8003, NO_FACE, 18999};
    for (uint16_t i = 0; i < std::size(faces); ++i)
        tables->generals[i].faceId = faces[i];
    CFaceRenumbering renumbering;
    // Three distinct faces get blocks: 9005 becomes 8000, 8003 becomes 8001 and 18998 becomes
    // 8002. Repeats share a block, while 120, NO_FACE and 18999 keep their values.
    EXPECT_EQ(renumbering.Build(*tables), 3u);
    renumbering.Apply(*tables);
    const uint16_t expected[] = {8000, 8001, 8000, 120, 8002, 8001, NO_FACE, 18999};
    for (uint16_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(tables->generals[i].faceId, expected[i]) << "general " << i;

    uint32_t slot = 0;
    // The slot counts from the start of the source's own range: 9005 - 9000 = 5, 8003 - 8000 = 3
    // and 18998 - 9000 = 9998.
    EXPECT_EQ(renumbering.FindBlockSource(0, slot), CFaceRenumbering::ESource::UserFace);
    EXPECT_EQ(slot, 5u);
    EXPECT_EQ(renumbering.FindBlockSource(1, slot), CFaceRenumbering::ESource::CustomBlock);
    EXPECT_EQ(slot, 3u);
    EXPECT_EQ(renumbering.FindBlockSource(2, slot), CFaceRenumbering::ESource::UserFace);
    EXPECT_EQ(slot, 9998u);
    EXPECT_EQ(renumbering.FindBlockSource(3, slot), CFaceRenumbering::ESource::None);
}

TEST(CFaceRenumberingTest, EveryGeneralCanCarryAFaceOfHisOwn) {
    auto tables = kvtest::EmptyScenarioTables();
    for (uint16_t i = 0; i < 999; ++i)
        tables->generals[i].faceId = static_cast<uint16_t>(9000 + i);
    CFaceRenumbering renumbering;
    EXPECT_EQ(renumbering.Build(*tables), 999u);
    renumbering.Apply(*tables);
    EXPECT_EQ(tables->generals[998].faceId, 8998);
    // A second build over faces that already are custom faces keeps their order.
    EXPECT_EQ(renumbering.Build(*tables), 999u);
    // The answer is the block number, 998, without the 8000 that Apply adds.
    EXPECT_EQ(renumbering.NewNumberOf(8998), 998);
    EXPECT_EQ(renumbering.NewNumberOf(120), CFaceRenumbering::NONE);
}

}  // namespace
