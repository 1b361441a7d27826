// The editor's working copy on the demo scenario: conversion both ways, lookups by number, counts, moves
// and the snapshot.
#include "DemoScenarioFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace {

using EditWorkingDataTest = kvtest::DemoScenarioTest;

// Converting to the working copy and back gives the same scenario, even when the working records no longer
// stand at the positions of their numbers.
TEST_F(EditWorkingDataTest, RoundTripKeepsRecordsAndLinks) {
    // The reference image is packed before anything is moved, so it shows the records in their
    // first order.
    auto before = std::make_unique<CScenarioImage>();
    PackScenarioCopy(*before);

    auto& parts = Data().Parts();
    // The swap moves whole records and leaves their numbers alone: general 0 now stands at
    // position 998. Converting back by position instead of by number would put him in the wrong
    // slot.
    std::swap(parts.generals[0], parts.generals[998]);
    std::swap(parts.generals[4], parts.generals[5]);
    std::swap(parts.influences[0], parts.influences[7]);
    std::swap(parts.countries[0], parts.countries[40]);
    // Items are not part of the working copy: only the three converted tables are wiped.
    SGameRecordTables& wiped = GetScenarioTables();
    // Without the wipe the old contents would still be there, and a conversion that wrote nothing
    // would pass.
    std::memset(static_cast<void*>(wiped.generals), 0, sizeof(wiped.generals));
    std::memset(static_cast<void*>(wiped.influences), 0, sizeof(wiped.influences));
    std::memset(static_cast<void*>(wiped.countries), 0, sizeof(wiped.countries));
    Data().ToScenarioTables();

    auto after = std::make_unique<CScenarioImage>();
    PackScenarioCopy(*after);
    for (uint32_t i = 0; i < CScenarioImage::SIZE; ++i)
        ASSERT_EQ(before->bytes[i], after->bytes[i]) << "image byte " << i;
    const SGameRecordTables& tables = GetScenarioTables();
    // Links must lead to the slot of the general's number in the scenario tables, not to the
    // position he had in the shuffled working copy.
    EXPECT_EQ(tables.influences[0].ruler, &tables.generals[0]);
    EXPECT_EQ(tables.countries[1].governor, &tables.generals[4]);
    EXPECT_EQ(tables.countries[3].governor, nullptr);
}

TEST_F(EditWorkingDataTest, LookupsByNumber) {
    auto& parts = Data().Parts();
    // Renumbering record 500 leaves no record with number 500, which sets up the fallback on the
    // next line.
    parts.generals[500].number = 2000;
    EXPECT_EQ(Data().FindGeneral(500), &parts.generals[0]) << "an unknown number reaches the first record";
    EXPECT_EQ(Data().FindGeneral(2000), &parts.generals[500]);
    // 0xFFFF stands for no general and gives null, unlike other unknown numbers, which fall back
    // to the first record.
    EXPECT_EQ(Data().FindGeneral(0xFFFF), nullptr);
    EXPECT_EQ(Data().GetInfluence(40), &parts.influences[40]);
    // Position 41 is one past the last influence; GetInfluence answers null there and has no
    // fallback to the first record.
    EXPECT_EQ(Data().GetInfluence(41), nullptr);
    EXPECT_EQ(Data().GetInfluence(255), nullptr);
    EXPECT_EQ(Data().FindInfluence(255), nullptr);
    EXPECT_EQ(Data().FindCountry(255), nullptr);
    EXPECT_EQ(Data().GetFaceBlock(1000), nullptr);
    // General 8 rules influence 1, while general 9 rules nobody, so the search by ruler gives
    // null.
    EXPECT_EQ(Data().FindInfluenceOfRuler(8), &parts.influences[1]);
    EXPECT_EQ(Data().FindInfluenceOfRuler(9), nullptr);

    EXPECT_TRUE(Data().IsRuler(0));
    EXPECT_TRUE(Data().IsGovernor(0));
    EXPECT_TRUE(Data().IsStrategist(1));
    EXPECT_FALSE(Data().IsGovernor(1));
    EXPECT_TRUE(Data().IsGovernor(4));
    EXPECT_FALSE(Data().IsRuler(4));
    uint8_t countries[COUNTRY_COUNT];
    // The return value says how many entries of the array were filled; here they are 0, 1 and 2,
    // and the rest must not be read.
    ASSERT_EQ(Data().ListCountriesOfInfluence(0, countries), 3u);
    EXPECT_EQ(countries[0], 0);
    EXPECT_EQ(countries[2], 2);
    EXPECT_TRUE(IsWorkingCountryUnowned(3));
    EXPECT_FALSE(IsWorkingCountryUnowned(0));
}

TEST_F(EditWorkingDataTest, CountsThroughTheListOrByCountry) {
    // With true the count follows the serving list that starts at the governor; with false it
    // looks through the generals by their country. On intact data both agree.
    EXPECT_EQ(Data().CountGeneralsInCountry(0, true), 4u);
    EXPECT_EQ(Data().CountGeneralsInCountry(0, false), 4u);
    EXPECT_EQ(Data().SumSoldiersInCountry(0, true), 14000u);
    // Removing the governor cuts off the head of the list but leaves the generals in the country,
    // so the two ways now differ.
    Country(0).governor = 0xFFFF;
    EXPECT_EQ(Data().CountGeneralsInCountry(0, true), 0u) << "no governor, no serving list";
    EXPECT_EQ(Data().CountGeneralsInCountry(0, false), 4u);
    EXPECT_EQ(Data().SumSoldiersInCountry(0, true), 0u);
    EXPECT_EQ(Data().SumSoldiersInCountry(0, false), 14000u);

    // A list that runs in a circle is counted once round the table at most.
    Country(0).governor = 0;
    uint16_t last = 0;
    // Walks to the end of the list, which is marked by 0xFFFF, starting from general 0 as the
    // governor.
    while (General(last).next != 0xFFFF)
        last = General(last).next;
    // Linking the last general back to the first closes the circle, so the count runs up to its
    // limit of GENERAL_COUNT instead of stopping at 4.
    General(last).next = 0;
    EXPECT_EQ(Data().CountGeneralsInCountry(0, true), GENERAL_COUNT);

    const uint32_t inactive = Data().CountInactiveGeneralsInCountry(0);
    // A free general leaves the serving count, 4 to 3, and joins the inactive one.
    General(2).status = GENERAL_STATUS_FREE;
    EXPECT_EQ(Data().CountGeneralsInCountry(0, false), 3u);
    EXPECT_EQ(Data().CountInactiveGeneralsInCountry(0), inactive + 1);
}

TEST_F(EditWorkingDataTest, MovingGivesUpPosts) {
    // General 0 is both ruler and governor, so one move has to clear two posts in two different
    // records.
    Data().MoveGeneralToCountry(0, 5, 255);
    EXPECT_EQ(Influence(0).ruler, 0xFFFF);
    EXPECT_EQ(Country(0).governor, 0xFFFF);
    EXPECT_EQ(General(0).country, 5);
    EXPECT_EQ(General(0).influence, 255) << "country 5 has no owner";
    EXPECT_EQ(General(0).status, GENERAL_STATUS_SERVING) << "status 255 keeps his status";

    Data().MoveGeneralToCountry(1, 9, GENERAL_STATUS_FREE);
    EXPECT_EQ(Influence(0).strategist, 0xFFFF);
    // He takes on the influence that owns the country he arrives in, here influence 1 for country
    // 9.
    EXPECT_EQ(General(1).influence, 1);
    EXPECT_EQ(General(1).status, GENERAL_STATUS_FREE);

    const uint16_t governor = Country(1).governor;
    // General 4 already stands in country 1, so the call does not even apply the new status: he
    // stays serving and keeps his post.
    Data().MoveGeneralToCountry(4, 1, GENERAL_STATUS_DEAD);
    EXPECT_EQ(Country(1).governor, governor) << "already there: nothing happens";
    EXPECT_EQ(General(4).status, GENERAL_STATUS_SERVING);
}

TEST_F(EditWorkingDataTest, MovingOwnerGeneralsToTheRulersCountry) {
    General(7).influence = 1;  // a stranger in country 2 stays
    Data().MoveOwnerGeneralsToRulerCountry(2);
    // The owner's generals go to country 0, where their ruler sits, and country 2 is left without
    // a governor.
    EXPECT_EQ(General(6).country, 0);
    EXPECT_EQ(Country(2).governor, 0xFFFF);
    EXPECT_EQ(General(7).country, 2);
    // A byte copy of all the parts lets the test show that the call on an unowned country wrote
    // nowhere at all.
    auto before = std::make_unique<CEditWorkingData::SParts>(Data().Parts());
    Data().MoveOwnerGeneralsToRulerCountry(3);  // unowned: nothing
    EXPECT_EQ(std::memcmp(before.get(), &Data().Parts(), sizeof(CEditWorkingData::SParts)), 0);
}

TEST_F(EditWorkingDataTest, SnapshotRestoresEverything) {
    auto saved = std::make_unique<CEditWorkingData::SParts>(Data().Parts());
    // False takes the snapshot and true puts it back. The writes in between touch a general, an
    // influence, a country and a face block, so a table left out of the snapshot would show in the
    // comparison.
    Data().Snapshot(false);
    General(10).soldiers = 1;
    Influence(3).colour = 99;
    Country(40).gold = 1;
    Data().GetFaceBlock(999)->pixels[5] = 0xEE;
    Data().Snapshot(true);
    EXPECT_EQ(std::memcmp(saved.get(), &Data().Parts(), sizeof(CEditWorkingData::SParts)), 0);
}

}  // namespace
