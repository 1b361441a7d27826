// The family table on small fixtures: families rebuilt from the generals' family fields, created,
// joined, left, cleared and written back; damaged family ids and a full set of slots handled without
// writing past the table.
#include "editor/lists/CFamilyTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// 999 generals, the first `named` of them with names and no family.
std::vector<SGeneralData> FamilyFixture(int32_t named) {
    std::vector<SGeneralData> generals(CFamilyTable::kGenerals);
    for (int32_t g = 0; g < CFamilyTable::kGenerals; ++g) {
        // The field is set for unnamed records too: a family id is the record index of the
        // family's head, so a field left at zero would put the general in the family of general 0.
        generals[static_cast<size_t>(g)].family = CFamilyTable::kNoFamily;
        if (g < named)
            std::snprintf(generals[static_cast<size_t>(g)].name, sizeof(generals[0].name), "G%d", static_cast<int>(g));
    }
    return generals;
}

// Loads a small table before each test. A slot is a position in the table, while a family id is a
// general's record index; the tests use both numbers, so slot 0 holds family 3 and slot 1 holds
// family 9.
class FamilyTable : public ::testing::Test {
protected:
    void SetUp() override {
        generals = FamilyFixture(20);
        // Family 3: head 3 with 7 and 12; family 9 without its head (record 9 has no family), with 10 and 11;
        // 15 carries the id of a general beyond the table.
        for (int32_t g : {3, 12, 7})
            generals[static_cast<size_t>(g)].family = 3;
        generals[10].family = 9;
        generals[11].family = 9;
        generals[15].family = 1200;
        table->Load(generals.data());
    }
    std::vector<SGeneralData> generals;
    std::unique_ptr<CFamilyTable> table = std::make_unique<CFamilyTable>();
};

TEST_F(FamilyTable, RebuildGivesEachFamilyOneSlotStartingWithItsHeadRecord) {
    EXPECT_EQ(table->CountFamilies(), 2);
    // The fixture assigned the ids in the order 3, 12, 7, so this order comes from the rebuild.
    EXPECT_EQ(table->Members(0), (std::vector<int32_t>{3, 7, 12})) << "head first, then the others in index order";
    EXPECT_EQ(table->Members(1), (std::vector<int32_t>{9, 10, 11})) << "record 9 starts the chain though not a member";
    EXPECT_EQ(table->FindFamilySlotOfGeneral(12), 0);
    EXPECT_EQ(table->FindFamilySlotOfGeneral(15), -1) << "an id past the table is no family";
    EXPECT_EQ(table->FindFamilySlotOfGeneral(4), -1);
    EXPECT_TRUE(table->IsFamilyMember(0, 7));
    EXPECT_FALSE(table->IsFamilyMember(0, 10));
    // Both outputs start with values that differ from the expected slot 1 and id 9, so a call that
    // returned true without filling them would fail.
    int32_t slot = -1;
    uint16_t id = 0;
    ASSERT_TRUE(table->FindHeadlessFamily(&slot, &id));
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(id, 9);
}

TEST_F(FamilyTable, OperationsChangeOnlyTheFamilyFieldsThatCommitWritesBack) {
    // Slots 0 and 1 are taken by the fixture's families, so the new one gets slot 2. Its id is 4,
    // the index of the general it was created with, and the members appended below take that id.
    const int32_t created = table->CreateFamily(4);
    ASSERT_EQ(created, 2);
    EXPECT_TRUE(table->AppendFamilyMember(created, 5));
    EXPECT_TRUE(table->AppendFamilyMember(created, 6));
    EXPECT_EQ(table->Members(created), (std::vector<int32_t>{4, 5, 6}));
    EXPECT_EQ(table->Work(6).family, 4);

    // Removing the head does not rename the family: 7 and 12 keep id 3 although general 3 has left
    // it. Code that takes the first member's index for the family id would be wrong from here on.
    EXPECT_TRUE(table->RemoveFamilyMember(0, 3)) << "the head leaves; the next member starts the chain";
    EXPECT_EQ(table->Members(0), (std::vector<int32_t>{7, 12}));
    EXPECT_EQ(table->Work(3).family, CFamilyTable::kNoFamily);
    EXPECT_EQ(table->Work(7).family, 3) << "the next member keeps its family";
    EXPECT_FALSE(table->RemoveFamilyMember(0, 3)) << "no longer a member";

    // With true the record at the start of the chain stays and the others lose their family; with
    // false the chain is emptied as well.
    EXPECT_TRUE(table->ClearFamilyMembers(1, true));
    EXPECT_EQ(table->Members(1), (std::vector<int32_t>{9}));
    EXPECT_EQ(table->Work(10).family, CFamilyTable::kNoFamily);
    EXPECT_TRUE(table->ClearFamilyMembers(1, false));
    EXPECT_EQ(table->CountFamilyMembers(1), 0);
    // Three slots were in use after the creation; slot 1 has no members now and no longer counts,
    // which leaves slots 0 and 2.
    EXPECT_EQ(table->CountFamilies(), 2);

    // The new id goes into the members' own family fields, not just the slot: general 4 is checked
    // here and general 6 after the commit.
    EXPECT_TRUE(table->SetFamilyId(created, 5));
    EXPECT_EQ(table->Work(4).family, 5);

    std::vector<SGeneralData> written = generals;
    // Changed after the table was loaded, so a commit that copied whole records back would
    // overwrite the 77 with the older value.
    written[4].intellect = 77;
    table->Commit(written.data());
    EXPECT_EQ(written[4].family, 5);
    EXPECT_EQ(written[6].family, 5);
    EXPECT_EQ(written[3].family, CFamilyTable::kNoFamily);
    EXPECT_EQ(written[10].family, CFamilyTable::kNoFamily);
    EXPECT_EQ(written[15].family, 1200) << "a family the table did not take stays as it was";
    EXPECT_EQ(written[4].intellect, 77) << "nothing but the family fields is written";
}

// Ids 0 to 997 each name a family of one, and general 998 is left free so that he can be the one
// who is refused afterwards.
TEST_F(FamilyTable, AFullTableRefusesANewFamilyAndItsMembers) {
    // 998 named generals, each a family of his own, after the fixture's: more ids than slots.
    std::vector<SGeneralData> many = FamilyFixture(CFamilyTable::kGenerals);
    for (int32_t g = 0; g < CFamilyTable::kGenerals; ++g)
        many[static_cast<size_t>(g)].family = static_cast<uint16_t>(g);
    many[998].family = CFamilyTable::kNoFamily;
    EXPECT_EQ(table->Load(many.data()), 998 - CFamilyTable::kSlots) << "Load tells how many found no slot";
    // A second rebuild gives the same number as the load: the count starts afresh each time and
    // does not add up.
    EXPECT_EQ(table->Rebuild(), 998 - CFamilyTable::kSlots) << "families past the slots are counted, not stored";
    EXPECT_EQ(table->CountFamilies(), CFamilyTable::kSlots);

    const int32_t slot = table->CreateFamily(998);
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(table->Work(998).family, CFamilyTable::kNoFamily) << "nothing changes";
    // The -1 from the failed creation is passed on unchecked on purpose: callers may chain these
    // calls, and a slot of -1 must be refused without touching the general's family.
    EXPECT_FALSE(table->AppendFamilyMember(slot, 998)) << "a member for no slot is refused";
    EXPECT_FALSE(table->AddFamilyMember(slot, 998, 998));
    // Here the slot is valid and the general is not: 999 is one past the last index, 998.
    EXPECT_FALSE(table->AppendFamilyMember(0, 999));
    EXPECT_EQ(table->Work(998).family, CFamilyTable::kNoFamily);
}

}  // namespace
