// The family editor's member pick on a small family table: taking members from other families dissolves
// those left with one member and leaves those that lost their head headless, each counted for the
// question; a new family needs a free slot, and without one nothing changes.
#include "editor/family/FamilyMemberPick.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Moves generals between families and checks the tallies, the question and the table afterwards. A
// test writes families into generals, loads them into the table, then builds a CFamilyMemberPick
// from the checked generals and the id of the edited family, or -1 for a new one. Count runs
// before the tallies or the question are read and before Apply changes the table. A family left
// without its head goes on to PickFamilyHead.
class FamilyMemberPick : public ::testing::Test {
protected:
    void SetUp() override {
        generals.assign(CFamilyTable::kGenerals, SGeneralData{});
        for (size_t g = 0; g < generals.size(); ++g) {
            // 0 is a real family id (general 0 can head a family), so having no family must be set
            // outright.
            generals[g].family = CFamilyTable::kNoFamily;
            std::snprintf(generals[g].name, sizeof(generals[g].name), "G%d", static_cast<int>(g));
        }
    }
    // Changes only the generals, so it has to run before table.Load for the table to see the
    // family.
    void Family(uint16_t head, std::vector<int> members) {
        for (int g : members)
            generals[static_cast<size_t>(g)].family = head;
    }
    // Reads the table's working copy, where Apply and PickFamilyHead show their effect, and not
    // the generals it was loaded from.
    uint16_t FamilyOf(int g) const { return table.Work(g).family; }

    std::vector<SGeneralData> generals;
    CFamilyTable table;
};

TEST_F(FamilyMemberPick, TakingOneOfTwoMembersDissolvesTheirFamily) {
    Family(10, {10, 11});
    table.Load(generals.data());
    // Taking 11 leaves only 10, so their family is dissolved and 10 ends with no family. The new
    // family starts under the id of 11.
    CFamilyMemberPick pick(table, {11, 20}, -1);
    pick.Count();
    EXPECT_EQ(pick.Dissolved(), 1);
    EXPECT_EQ(pick.Headless(), 0);
    // 2537 opens the question and 2143 closes it; between them stands 2614 for dissolved families
    // or 2616 for headless ones, and both when both occur.
    EXPECT_EQ(pick.QuestionLines(), (std::vector<int32_t>{2537, 2614, 2143}));
    ASSERT_EQ(pick.Apply(), CFamilyMemberPick::PICK_APPLIED);
    EXPECT_EQ(FamilyOf(10), CFamilyTable::kNoFamily);
    EXPECT_EQ(FamilyOf(11), 11);
    EXPECT_EQ(FamilyOf(20), 11);
    EXPECT_EQ(pick.HeadIndex(), 11);
    EXPECT_EQ(table.Members(pick.EditedSlot()), (std::vector<int32_t>{11, 20}));
}

TEST_F(FamilyMemberPick, TakingTheHeadOfALargerFamilyAsksForItsNewHead) {
    Family(10, {10, 11, 12});
    table.Load(generals.data());
    CFamilyMemberPick pick(table, {10, 20}, -1);
    pick.Count();
    EXPECT_EQ(pick.Dissolved(), 0);
    EXPECT_EQ(pick.Headless(), 1);
    EXPECT_EQ(pick.QuestionLines(), (std::vector<int32_t>{2537, 2616, 2143}));
    ASSERT_EQ(pick.Apply(), CFamilyMemberPick::PICK_APPLIED);
    EXPECT_EQ(FamilyOf(11), 10);  // the old id stays with the members left

    // PickFamilyHead returns true while another family still lacks a head and puts that family's
    // slot and id here; false means none is left.
    int32_t slot = -1;
    uint16_t id = 0;
    // The new family takes 20 as its head; the old one then waits for its own.
    ASSERT_TRUE(PickFamilyHead(table, pick.EditedSlot(), 20, &slot, &id));
    EXPECT_EQ(FamilyOf(10), 20);
    EXPECT_EQ(table.Members(slot), (std::vector<int32_t>{11, 12}));
    EXPECT_EQ(id, 10);
    EXPECT_FALSE(PickFamilyHead(table, slot, 12, &slot, &id));
    EXPECT_EQ(FamilyOf(11), 12);
}

TEST_F(FamilyMemberPick, ManyLossesUseTheManyLines) {
    // Each tally picks its own line: up to nine losses keep 2614 and 2616, ten switch to 2615 and
    // 2617.
    const struct {
        int families;
        int32_t dissolvedLine;
        int32_t headlessLine;
    } cases[] = {{9, 2614, 2616}, {10, 2615, 2617}};
    for (const auto& c : cases) {
        // Called again by hand to clear the families of the round before.
        SetUp();
        std::vector<int32_t> pairsTaken, headsTaken;
        for (int f = 0; f < c.families; ++f) {
            // Taking the second of a pair leaves one member, so the pair dissolves; taking the
            // head of a trio leaves two, so the trio is headless. The ranges stay apart: ten pairs
            // end at 119 and the trios start at 300.
            Family(static_cast<uint16_t>(100 + 2 * f), {100 + 2 * f, 101 + 2 * f});
            Family(static_cast<uint16_t>(300 + 3 * f), {300 + 3 * f, 301 + 3 * f, 302 + 3 * f});
            pairsTaken.push_back(101 + 2 * f);
            headsTaken.push_back(300 + 3 * f);
        }
        table.Load(generals.data());
        std::vector<int32_t> checked = pairsTaken;
        checked.insert(checked.end(), headsTaken.begin(), headsTaken.end());
        CFamilyMemberPick pick(table, checked, -1);
        pick.Count();
        EXPECT_EQ(pick.Dissolved(), c.families);
        EXPECT_EQ(pick.Headless(), c.families);
        EXPECT_EQ(pick.QuestionLines(), (std::vector<int32_t>{2537, c.dissolvedLine, c.headlessLine, 2143}));
    }
}

TEST_F(FamilyMemberPick, UncheckingTheEditedHeadRebuildsTheFamilyHeadless) {
    Family(10, {10, 11, 12, 13});
    table.Load(generals.data());
    CFamilyMemberPick pick(table, {11, 13, 40}, 10);
    pick.Count();
    // 10 and 12 only leave the family being edited, and 40 had none, so no other family loses a
    // member and there is nothing to ask.
    EXPECT_FALSE(pick.NeedsQuestion());
    ASSERT_EQ(pick.Apply(), CFamilyMemberPick::PICK_APPLIED);
    EXPECT_EQ(FamilyOf(10), CFamilyTable::kNoFamily);
    EXPECT_EQ(FamilyOf(12), CFamilyTable::kNoFamily);
    EXPECT_EQ(table.Members(pick.EditedSlot()), (std::vector<int32_t>{11, 13, 40}));
    int32_t slot = -1;
    uint16_t id = 0;
    ASSERT_TRUE(table.FindHeadlessFamily(&slot, &id));
    EXPECT_EQ(slot, pick.EditedSlot());
    // The id stays 10 although general 10 is out; that makes the family headless until 13 is
    // picked.
    EXPECT_EQ(id, 10);
    EXPECT_FALSE(PickFamilyHead(table, slot, 13, &slot, &id));
    EXPECT_EQ(FamilyOf(11), 13);
    EXPECT_EQ(FamilyOf(40), 13);
}

TEST_F(FamilyMemberPick, KeepingTheEditedHeadKeepsTheId) {
    Family(10, {10, 11, 12});
    Family(20, {20, 21});
    table.Load(generals.data());
    // The edited head 10 is still checked, so the family keeps its id and needs no new head.
    // Taking 21 leaves 20 alone and dissolves the other family.
    CFamilyMemberPick pick(table, {10, 12, 21}, 10);
    pick.Count();
    EXPECT_EQ(pick.Dissolved(), 1);
    ASSERT_EQ(pick.Apply(), CFamilyMemberPick::PICK_APPLIED);
    EXPECT_EQ(FamilyOf(11), CFamilyTable::kNoFamily);
    EXPECT_EQ(FamilyOf(20), CFamilyTable::kNoFamily);
    EXPECT_EQ(FamilyOf(21), 10);
    EXPECT_EQ(table.Members(pick.EditedSlot()), (std::vector<int32_t>{10, 12, 21}));
}

TEST_F(FamilyMemberPick, ANewFamilyWithoutAFreeSlotChangesNothing) {
    // 499 families of one and one of three fill every slot.
    for (int g = 0; g < 499; ++g)
        Family(static_cast<uint16_t>(g), {g});
    Family(500, {500, 501, 502});
    table.Load(generals.data());
    ASSERT_EQ(table.CountFamilies(), CFamilyTable::kSlots);
    // Taking 501 would leave 500 and 502 together, so no slot comes free. The refusal must leave
    // 501 where he was.
    CFamilyMemberPick pick(table, {501, 600}, -1);
    pick.Count();
    EXPECT_EQ(pick.Dissolved(), 0);
    EXPECT_EQ(pick.Apply(), CFamilyMemberPick::PICK_NO_SLOT);
    EXPECT_EQ(FamilyOf(501), 500);
    EXPECT_EQ(FamilyOf(600), CFamilyTable::kNoFamily);
    EXPECT_EQ(table.Members(table.FindFamilySlot(500)), (std::vector<int32_t>{500, 501, 502}));

    // Dissolving a family on the way frees the slot the new one takes.
    CFamilyMemberPick freeing(table, {3, 600}, -1);
    freeing.Count();
    EXPECT_EQ(freeing.Dissolved(), 1);
    EXPECT_EQ(freeing.Apply(), CFamilyMemberPick::PICK_APPLIED);
    EXPECT_EQ(FamilyOf(600), 3);
}

TEST_F(FamilyMemberPick, FewerThanTwoOrAnUnknownFamilyChangeNothing) {
    Family(10, {10, 11});
    table.Load(generals.data());
    CFamilyMemberPick one(table, {11}, -1);
    one.Count();
    EXPECT_EQ(one.Apply(), CFamilyMemberPick::PICK_TOO_FEW);
    // No family has the id 77, so there is no slot to edit, and Apply gives the same result as for
    // a full table.
    CFamilyMemberPick unknown(table, {11, 20}, 77);
    unknown.Count();
    EXPECT_EQ(unknown.Apply(), CFamilyMemberPick::PICK_NO_SLOT);
    EXPECT_EQ(FamilyOf(11), 10);
}

}  // namespace
