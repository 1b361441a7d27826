// The editor's operations on the demo scenario: posts and influences, the general checks, the scenario
// check, registered generals and custom battlefields.
#include "DemoScenarioFixture.h"

#include "util/Random.h"
#include "data/CGeneralValidator.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/SOptionData.h"
#include "data/ScenarioCheck.h"
#include "data/ScenarioEditing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Clears what one test could leave to the next and gives the tests two views of the scenario.
// General(), Country() and Influence() reach the working data, where links are numbers and none is
// 0xFFFF or 255. Tables() reaches the record tables, where ruler and governor are pointers and
// none is null. A check has to read the view that the tested call works on.
class ScenarioEditingTest : public kvtest::DemoScenarioTest {
protected:
    void SetUp() override {
        kvtest::DemoScenarioTest::SetUp();
        GetRegisteredGeneralStore().Reset();
        // Passing false counts the slots anew and refreshes the cached count, which could
        // otherwise still hold a number from an earlier test.
        CountRegisteredGenerals(false);
    }
    static SGameRecordTables& Tables() { return GetScenarioTables(); }
};

// The three calls detach a governor, a strategist and the ruler in turn. General 4 governs country
// 1, so his going takes both governor and owner from it, and general 5, who stood there too, has
// to move.
TEST_F(ScenarioEditingTest, DetachingAGovernorLeavesHisCountryUnowned) {
    DetachWorkingGeneral(General(4));
    EXPECT_EQ(Country(1).owner, 255);
    EXPECT_EQ(Country(1).governor, 0xFFFF);
    EXPECT_EQ(General(5).country, 0) << "the influence's other general goes to the ruler's country";
    EXPECT_EQ(General(4).soldiers, 0);
    // Training goes back to 100, not to 0 like soldiers and loyalty.
    EXPECT_EQ(General(4).training, 100);
    EXPECT_EQ(General(4).influence, 255);
    EXPECT_EQ(General(4).loyalty, 0);

    DetachWorkingGeneral(General(1));
    // General 1 was the strategist, so the influence's link to him must be cleared along with his
    // own fields.
    EXPECT_EQ(Influence(0).strategist, 0xFFFF);

    // The ruler keeps his country.
    DetachWorkingGeneral(General(0));
    EXPECT_EQ(Country(0).owner, 0);
    EXPECT_EQ(Country(0).governor, 0);
}

// The record passed in is a copy, and it is cleared in either mode. The country in the working
// data is released in either mode too: general 6 governed country 2. The last argument decides
// whether the working general of that number is cleared as well, and then his address is returned
// instead of null.
TEST_F(ScenarioEditingTest, DetachingARecordClearsItAndOptionallyTheWorkingGeneral) {
    SGeneralData record = Tables().generals[6];
    EXPECT_EQ(DetachGeneralRecord(record, 6, false), nullptr);
    EXPECT_EQ(record.soldiers, 0);
    EXPECT_EQ(record.influence, 255);
    EXPECT_EQ(Country(2).owner, 255);
    // Detaching general 6 must not touch general 7, who is still needed with his soldiers for the
    // second half.
    EXPECT_NE(General(7).soldiers, 0);
    SGeneralData other = Tables().generals[7];
    EXPECT_EQ(DetachGeneralRecord(other, 7, true), &General(7));
    EXPECT_EQ(General(7).soldiers, 0);
}

TEST_F(ScenarioEditingTest, DeletingAnInfluenceFreesAllItsGenerals) {
    // Two enemies are set up to tell a targeted clean-up from a blanket one: influence 3 points at
    // the deleted influence 0 and must lose its enemy, influence 4 points at 5 and must keep it.
    Influence(3).mainEnemy = 0;
    Influence(4).mainEnemy = 5;
    DeleteInfluence(Influence(0));
    for (uint16_t n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(General(n).status, GENERAL_STATUS_FREE);
        EXPECT_EQ(General(n).influence, 255);
        EXPECT_EQ(General(n).soldiers, 0);
    }
    for (uint8_t c : {0, 1, 2}) {
        EXPECT_EQ(Country(c).owner, 255);
        EXPECT_EQ(Country(c).governor, 0xFFFF);
    }
    // A deleted influence stays in its slot as an empty record, with 255 or 0xFFFF in the links,
    // so the numbers of the other influences do not shift.
    EXPECT_EQ(Influence(0).colour, 255);
    EXPECT_EQ(Influence(0).ruler, 0xFFFF);
    EXPECT_EQ(Influence(0).strategist, 0xFFFF);
    EXPECT_EQ(Influence(0).firstCountry, 255);
    EXPECT_EQ(Influence(3).mainEnemy, 255);
    EXPECT_EQ(Influence(4).mainEnemy, 5);
    EXPECT_EQ(General(8).influence, 1) << "other influences keep their generals";
    EXPECT_EQ(CountActiveInfluences(), 7u);
}

TEST_F(ScenarioEditingTest, MergingPassesGeneralsAndCountries) {
    General(3).status = GENERAL_STATUS_FREE;
    // The receiving influence comes first and the one that disappears second. Swapping the two
    // would empty influence 1 instead.
    MergeInfluence(Influence(1), Influence(0));
    for (uint16_t n : {0, 1, 2, 4, 5, 6, 7})
        EXPECT_EQ(General(n).influence, 1) << n;
    EXPECT_EQ(General(3).influence, 255) << "only serving generals pass; the rest leave with the source";
    EXPECT_EQ(General(3).status, GENERAL_STATUS_FREE);
    for (uint8_t c : {0, 1, 2})
        EXPECT_EQ(Country(c).owner, 1);
    // Merging changes the owner but leaves the governor in place, so general 4 goes on governing
    // country 1.
    EXPECT_EQ(Country(1).governor, 4);
    EXPECT_EQ(Influence(0).colour, 255);
    // Countries 0, 1 and 2 join the two that influence 1 held before, which makes five.
    EXPECT_EQ(CountWorkingCountriesOfInfluence(1), 5u);
}

// Each removal starts from the result of the one before. Influence 0 goes from countries 0, 1 and
// 2 to 0 and 1, then to 1 alone, and that last one cannot be taken away.
TEST_F(ScenarioEditingTest, RemovingCountriesFromAnInfluence) {
    // Governed by someone else: its generals go to the ruler's country.
    RemoveCountryFromInfluence(2, 255);
    EXPECT_EQ(General(6).country, 0);
    EXPECT_EQ(General(7).country, 0);
    EXPECT_EQ(Country(2).owner, 255);
    EXPECT_EQ(Country(0).governor, 0);

    // Governed by the ruler: he and his generals go to the first other country.
    RemoveCountryFromInfluence(0, 255);
    EXPECT_EQ(General(0).country, 1);
    // The ruler takes over as governor of country 1, the post general 4 held until now.
    EXPECT_EQ(Country(1).governor, 0);
    EXPECT_EQ(General(1).country, 1);
    EXPECT_EQ(Country(0).owner, 255);
    EXPECT_EQ(Influence(0).ruler, 0);

    // The ruler's only country stays.
    auto before = std::make_unique<CEditWorkingData::SParts>(Data().Parts());
    // The whole working data is compared with the snapshot, so a refused removal may not leave
    // even a partial change behind.
    RemoveCountryFromInfluence(1, 255);
    EXPECT_EQ(std::memcmp(before.get(), &Data().Parts(), sizeof(CEditWorkingData::SParts)), 0);
    RemoveCountryFromInfluence(3, 255);  // unowned: nothing
    EXPECT_EQ(std::memcmp(before.get(), &Data().Parts(), sizeof(CEditWorkingData::SParts)), 0);
}

// The steps share one scenario and their order matters: general 5 moves to country 3 first, and
// both the later influence change and the final list count on his being there.
TEST_F(ScenarioEditingTest, SmallWorkingCopyOperations) {
    AssignGovernor(5, 3);
    EXPECT_EQ(General(5).country, 3);
    EXPECT_EQ(Country(3).governor, 5);
    // The two queries answer in opposite ways for the same country. A governor in country 3, which
    // no influence owned, gives false and true; an owner without a governor, set just below, gives
    // true and false.
    EXPECT_FALSE(IsCountryFreeOrOwned(3));
    EXPECT_TRUE(IsCountryUnownedOrGoverned(3));
    Country(3).governor = 0xFFFF;
    Country(3).owner = 2;
    EXPECT_TRUE(IsCountryFreeOrOwned(3));
    EXPECT_FALSE(IsCountryUnownedOrGoverned(3));

    General(4).status = GENERAL_STATUS_HIDDEN;
    // This goes by the country number in each general, so with country 1 it reaches general 4 even
    // while he is hidden.
    SetInfluenceOfCountryGenerals(1, 6);
    EXPECT_EQ(General(4).influence, 6) << "whatever his status";
    EXPECT_EQ(General(5).influence, 0) << "now in country 3";
    General(4).status = GENERAL_STATUS_SERVING;

    General(2).family = 1;
    General(3).family = 1;
    EXPECT_EQ(CountGeneralsInFamily(1), 2u);
    ClearFamilyOfGenerals(1);
    EXPECT_EQ(CountGeneralsInFamily(1), 0u);

    EXPECT_TRUE(IsGeneralServingInfluence(1, 0));
    EXPECT_FALSE(IsGeneralServingInfluence(0, 0)) << "a governor is not listed";
    EXPECT_FALSE(IsGeneralServingInfluence(1, 1));

    SetScenarioStartYearBase(189);
    // The year is 91, and 189 - 91 = 98. That is the age CheckAgeLimit refuses in the general
    // checks, while 97 still passes.
    General(2).birthYear = 189 + 1 - 99;  // too old for the list
    uint32_t count = 0;
    // The caller provides the array, sized here for the largest possible list. It starts out as
    // zeros, so the 0xFFFF found behind the third number was written by the call as the end mark.
    std::vector<uint16_t> numbers(GENERAL_COUNT);
    EXPECT_TRUE(ListInfluenceGenerals(0, count, numbers.data()));
    // Generals 1 and 3 in country 0 and 7 in country 2; 2 is too old, 5 went to country 3, 0, 4 and 6 govern.
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(numbers[0], 1);
    EXPECT_EQ(numbers[1], 3);
    EXPECT_EQ(numbers[2], 7);
    EXPECT_EQ(numbers[3], 0xFFFF);
}

// Works on the record tables, so the ruler link becomes null here and not 0xFFFF. The cleared
// values differ by field: 255 for colour and location, 50 for trust and hostility, 0 for the joint
// front target.
TEST_F(ScenarioEditingTest, ResettingAnInfluenceRecord) {
    SInfluenceData& influence = Tables().influences[0];
    ResetInfluenceRecord(influence);
    EXPECT_EQ(Tables().generals[0].influence, 255);
    EXPECT_EQ(Tables().generals[1].influence, 255);
    EXPECT_EQ(Tables().generals[2].influence, 0) << "only the ruler and the strategist";
    EXPECT_EQ(influence.colour, 255);
    EXPECT_EQ(influence.ruler, nullptr);
    EXPECT_EQ(influence.trust, 50);
    EXPECT_EQ(influence.hostility[40], 50);
    EXPECT_EQ(influence.jointFrontTarget, 0);
    EXPECT_EQ(influence.location, 255);
}

// Each row spoils one field of a general who passes everything, then runs the check meant for that
// field. Since the rest stays valid, CheckAll has to give the same answer as the single check.
TEST_F(ScenarioEditingTest, GeneralChecks) {
    SetScenarioStartYearBase(189);
    SGeneralData base{};
    std::strcpy(base.name, "Tomas");
    std::strcpy(base.reading, "TOMAS");
    base.faceId = 5;
    base.influence = 255;
    base.status = GENERAL_STATUS_FREE;
    // Born in 160 he is 29 in the base year 189, well inside the limits that the age and birth
    // rows probe.
    base.birthYear = 160;
    std::vector<uint8_t> picture(FACE_PIXEL_BYTES, 1);
    // Face 9000 is backed by Face0001.dat, so this file is what lets its row pass. Face 8005
    // passes without a file of its own.
    WriteBytes(GetFaceFolderPath(false) / "Face0001.dat", picture);

    using Check = bool (CGeneralValidator::*)() const;
    const struct {
        const char* what;
        std::function<void(SGeneralData&)> change;
        Check check;
        bool passes;
        // The result when the validator is built with true. That waives the rules on status,
        // influence, soldiers, age and birth year, but name, reading and face must still be right.
        bool passesSkipped;
    } cases[] = {
        {"valid", [](SGeneralData&) {}, &CGeneralValidator::CheckAll, true, true},
        {"empty name", [](SGeneralData& g) { g.name[0] = 0; }, &CGeneralValidator::IsNameValid, false, false},
        {"space name", [](SGeneralData& g) { std::strcpy(g.name, " "); }, &CGeneralValidator::HasValidName, false, false},
        {"double-byte reading", [](SGeneralData& g) { std::strcpy(g.reading, "\x83\x41"); },
         &CGeneralValidator::HasValidReading, false, false},
        {"face 8005", [](SGeneralData& g) { g.faceId = 8005; }, &CGeneralValidator::CheckFace, true, true},
        {"face 9000 with file", [](SGeneralData& g) { g.faceId = 9000; }, &CGeneralValidator::CheckFace, true, true},
        {"face 9005 no file", [](SGeneralData& g) { g.faceId = 9005; }, &CGeneralValidator::CheckFace, false, false},
        {"face 40000", [](SGeneralData& g) { g.faceId = 40000; }, &CGeneralValidator::CheckFace, false, false},
        {"serving without influence", [](SGeneralData& g) { g.status = GENERAL_STATUS_SERVING; },
         &CGeneralValidator::CheckAffiliation, false, true},
        {"free with soldiers", [](SGeneralData& g) { g.soldiers = 100; }, &CGeneralValidator::CheckSoldiersStatus,
         false, true},
        {"free with influence", [](SGeneralData& g) { g.influence = 2; }, &CGeneralValidator::CheckUnaffiliated,
         false, true},
        {"98 years old", [](SGeneralData& g) { g.birthYear = 189 - 98; }, &CGeneralValidator::CheckAgeLimit, false,
         true},
        {"97 years old", [](SGeneralData& g) { g.birthYear = 189 - 97; }, &CGeneralValidator::CheckAgeLimit, true, true},
        {"98 years old, dead", [](SGeneralData& g) { g.birthYear = 189 - 98; g.status = GENERAL_STATUS_DEAD; },
         &CGeneralValidator::CheckAgeLimit, true, true},
        {"born base + 2", [](SGeneralData& g) { g.birthYear = 191; }, &CGeneralValidator::CheckBirthNotLate, false,
         true},
        {"born base + 1", [](SGeneralData& g) { g.birthYear = 190; }, &CGeneralValidator::CheckBirthNotLate, true, true},
        {"born base + 2, not yet entered", [](SGeneralData& g) { g.birthYear = 191; g.status = GENERAL_STATUS_PENDING; },
         &CGeneralValidator::CheckBirthNotLate, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each row keeps one row's change from reaching the next.
        SGeneralData general = base;
        c.change(general);
        EXPECT_EQ((CGeneralValidator(&general).*c.check)(), c.passes);
        EXPECT_EQ((CGeneralValidator(&general, true).*c.check)(), c.passesSkipped);
        EXPECT_EQ(CGeneralValidator(&general).CheckAll(), c.passes);
        // A null general fails even with the waiver, and the call must return false without
        // reading him.
        EXPECT_FALSE((CGeneralValidator(nullptr, true).*c.check)());
    }
}

// The demo scenario passes the check; each broken rule gives its own code.
TEST_F(ScenarioEditingTest, ScenarioCheckCodes) {
    // Starts as a non-null dummy that is never followed, so the null below can only come from
    // CheckScenario writing it.
    const SGeneralData* found = reinterpret_cast<const SGeneralData*>(1);
    EXPECT_EQ(CheckScenario(&found), 0);
    EXPECT_EQ(found, nullptr);

    auto pristine = std::make_unique<SGameRecordTables>(Tables());
    // The rows break, in order: no influence has a ruler; influence 0 has a ruler but no country;
    // the owned country 1 has no governor; general 1 stands in no country; general 2 belongs to
    // another influence than his country; governor 4 stands in country 2 while governing country
    // 1.
    const struct {
        int code;
        std::function<void(SGameRecordTables&)> change;
        int general;  // the general named for codes 4 and 5
    } cases[] = {
        {1, [](SGameRecordTables& t) { for (auto& f : t.influences) f.ruler = nullptr; }, -1},
        {2, [](SGameRecordTables& t) { for (uint8_t c : {0, 1, 2}) { t.countries[c].owner = 255; t.countries[c].governor = nullptr; } }, -1},
        {3, [](SGameRecordTables& t) { t.countries[1].governor = nullptr; }, -1},
        {4, [](SGameRecordTables& t) { t.generals[1].country = 255; }, 1},
        {5, [](SGameRecordTables& t) { t.generals[2].influence = 1; }, 2},
        {6, [](SGameRecordTables& t) { t.generals[4].country = 2; }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Restores the tables before each change, as two broken rules at once would leave it open
        // which code is returned.
        Tables() = *pristine;
        c.change(Tables());
        EXPECT_EQ(CheckScenario(&found), c.code);
        // The general is compared by address, so the check must point into the tables themselves.
        // For the codes that name no general the pointer has to be null, not the one left from the
        // previous row.
        EXPECT_EQ(found, c.general < 0 ? nullptr : &Tables().generals[c.general]);
    }
    // An unnamed serving general is not counted.
    Tables() = *pristine;
    Tables().generals[1].country = 255;
    // The same damage as for code 4, a country of 255, but without a name the record counts as
    // empty and the result is 0.
    Tables().generals[1].name[0] = 0;
    EXPECT_EQ(CheckScenario(), 0);
}

TEST_F(ScenarioEditingTest, NewAndEmptyGenerals) {
    SetScenarioStartYearBase(189);
    CRandom15 random(7);
    // A second generator with the same seed foretells the draw: the country must come from the
    // first number taken from random, modulo 41, which keeps it within 0 to 40.
    CRandom15 same(7);
    SGeneralData general;
    InitScenarioGeneral(general, random);
    EXPECT_EQ(general.birthYear, 171);
    EXPECT_EQ(general.appearYear, 190);
    EXPECT_EQ(general.country, same.Next() % 41);
    EXPECT_EQ(general.faceId, NO_FACE);
    EXPECT_EQ(general.power, 50);
    EXPECT_EQ(general.status, GENERAL_STATUS_FREE);
    EXPECT_EQ(general.family, 0xFFFF);
    InitRegisteredGeneral(general, random);
    EXPECT_EQ(general.birthYear, 170);
    EXPECT_EQ(general.appearYear, 0xFFFF);

    ClearGeneralRecord(general);
    EXPECT_EQ(general.status, GENERAL_STATUS_DEAD);
    EXPECT_EQ(general.lifespan, 255);
    EXPECT_EQ(general.birthYear, 0xFFFF);
    EXPECT_FALSE(HasGeneralName(general));

    // Counted before the new general goes in. Numbers start at 0, so with no gaps the count is
    // also the first free number.
    const uint32_t named = CountScenarioGenerals();
    std::strcpy(general.name, "Newcomer");
    uint16_t number = 0;
    ASSERT_TRUE(AddScenarioGeneral(general, number));
    EXPECT_EQ(number, named) << "the demo's generals fill the first numbers";
    EXPECT_EQ(CountScenarioGenerals(), named + 1);
    // The name alone marks a record as taken, so naming each one leaves no room and the next add
    // must fail.
    for (auto& g : Tables().generals)
        std::strcpy(g.name, "x");
    EXPECT_FALSE(AddScenarioGeneral(general, number));
    EXPECT_FALSE(SetScenarioGeneral(999, general));
    EXPECT_FALSE(CopyGeneralAttributes(nullptr, &general));
}

TEST_F(ScenarioEditingTest, RegisteredGenerals) {
    CRandom15 random(3);
    SGeneralData read;
    // Slots run from 0 to 9998, so this reads the last one and 9999 below is the first to be
    // refused.
    ASSERT_TRUE(GetRegisteredGeneral(9998, read));
    EXPECT_EQ(read.status, GENERAL_STATUS_DEAD) << "a reset slot holds the empty general";
    EXPECT_EQ(read.country, 255);
    EXPECT_FALSE(GetRegisteredGeneral(9999, read));

    // A custom face becomes a user face file, which the registered general then shows.
    Tables().generals[2].faceId = 8003;
    // Face 8003 shows working picture 3, the number less 8000. The fill value 0x3C lets the file
    // written on registering be recognised as this picture.
    std::memset(GetWorkingFacePixels(3), 0x3C, FACE_PIXEL_BYTES);
    ASSERT_TRUE(RegisterGeneralFromScenario(Tables().generals[2], random));
    ASSERT_TRUE(RegisterGeneralFromScenario(Tables().generals[5], random));
    EXPECT_EQ(CountRegisteredGenerals(false), 2);
    ASSERT_TRUE(GetRegisteredGeneral(0, read));
    EXPECT_EQ(read.faceId, 9000);
    EXPECT_STREQ(read.name, Tables().generals[2].name);
    // General 2 is registered as hidden and without soldiers; name and abilities are carried over,
    // his place in the scenario is not.
    EXPECT_EQ(read.status, GENERAL_STATUS_HIDDEN);
    EXPECT_EQ(read.intellect, Tables().generals[2].intellect);
    EXPECT_EQ(read.soldiers, 0);
    EXPECT_EQ(ReadBytes(GetFaceFolderPath(false) / "Face0001.dat"), std::vector<uint8_t>(FACE_PIXEL_BYTES, 0x3C));
    ASSERT_TRUE(GetRegisteredGeneral(1, read));
    EXPECT_EQ(read.faceId, Tables().generals[5].faceId) << "a catalogue face is kept";

    // The count is cached until asked afresh.
    SetRegisteredGeneralUsed(1, false);
    // Slot 1 is already released, yet true still returns the cached 2. Only the call with false
    // looks at the slots and finds 1.
    EXPECT_EQ(CountRegisteredGenerals(true), 2);
    EXPECT_EQ(CountRegisteredGenerals(false), 1);
    EXPECT_FALSE(IsRegisteredGeneralStoreFull());
    for (uint32_t slot = 0; slot < REGISTERED_GENERAL_SLOTS; ++slot)
        SetRegisteredGeneralUsed(slot, true);
    EXPECT_FALSE(AddRegisteredGeneral(read));
    // Setting the used marks does not touch the cached count, as shown above, so it is refreshed
    // before the store is asked whether it is full.
    CountRegisteredGenerals(false);
    EXPECT_TRUE(IsRegisteredGeneralStoreFull());
}

TEST_F(ScenarioEditingTest, CustomBattleFields) {
    SBattleFieldData field{};
    field.country = 7;
    field.mapNumber = 3;
    for (uint32_t i = 0; i < CUSTOM_BATTLE_FIELD_SLOTS; ++i) {
        // Tags each field with its slot number, so the reading of slot 42 below can be told from
        // the others.
        field.terrain[0] = static_cast<uint8_t>(i);
        ASSERT_TRUE(AddCustomBattleField(field)) << i;
    }
    field.terrain[0] = 0xEE;
    EXPECT_FALSE(AddCustomBattleField(field)) << "the 101st is not stored";
    EXPECT_EQ(CountCustomBattleFields(), 100u);
    // Storing replaces the map number 3 with 100 plus the slot, so slot 42 gets 142.
    EXPECT_EQ(GetCustomBattleField(42)->mapNumber, 142);
    EXPECT_EQ(GetCustomBattleField(42)->terrain[0], 42);
    EXPECT_EQ(GetCustomBattleField(100), nullptr);
    EXPECT_FALSE(SetCustomBattleField(100, field));
    EXPECT_TRUE(HasCustomBattleFieldForCountry(7));
    EXPECT_FALSE(HasCustomBattleFieldForCountry(8));

    SBattleFieldData cleared = *GetCustomBattleField(42);
    // Clearing keeps the map number, which belongs to the slot, and drops country and terrain.
    // Stored again in this state, slot 42 counts as free and is the one found.
    ClearBattleFieldRecord(cleared);
    EXPECT_EQ(cleared.mapNumber, 142);
    EXPECT_EQ(cleared.country, 255);
    EXPECT_EQ(cleared.terrain[0], 0);
    ASSERT_TRUE(SetCustomBattleField(42, cleared));
    uint32_t slot = 0;
    ASSERT_TRUE(FindFreeCustomBattleField(slot));
    EXPECT_EQ(slot, 42u);

    GetScenarioBattleFields()[5].mapNumber = 5;
    field.mapNumber = 77;
    ASSERT_TRUE(SetScenarioBattleField(5, field));
    // A scenario field keeps its own map number as well: terrain comes from the argument, but 77
    // does not replace 5.
    EXPECT_EQ(GetScenarioBattleFields()[5].mapNumber, 5);
    EXPECT_EQ(GetScenarioBattleFields()[5].terrain[0], 0xEE);
    EXPECT_FALSE(SetScenarioBattleField(41, field));
}

// A level outside 1 to 3 is ignored, not clamped: after 3 has been set, neither 0 nor 4 changes
// it.
TEST(OptionDataTest, GameLevelOnlyOneToThree) {
    SOptionData options;
    options.Reset();
    EXPECT_EQ(options.GetGameLevel(), 1);
    options.SetGameLevel(3);
    options.SetGameLevel(0);
    options.SetGameLevel(4);
    EXPECT_EQ(options.GetGameLevel(), 3);
    options.SetWatchBattles(true);
    EXPECT_EQ(options.bytes[1], 1);
}

}  // namespace
