/*
 * Checks the two sets of game records, the running game's and the scenario's, and the helpers that
 * lead from one record to another. Records refer to each other partly by number and partly by
 * pointer, and EditorModeFlag decides which set the switching accessors use. The sets and the flag
 * are global, so the fixture clears them before and after each of its tests. The remaining tests
 * use local records only and need no fixture.
 */
#include "data/EditorModeFlag.h"
#include "data/GameTables.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class GameTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearGameTables();
        EditorModeFlag = 0;
    }
    void TearDown() override {
        ClearGameTables();
        EditorModeFlag = 0;
    }
};

TEST_F(GameTablesTest, SwitchingAccessorsFollowTheEditorFlag) {
    // The owner is an influence number, not a pointer. The two sets get different owners, 7 and 9,
    // so a lookup in the wrong set gives a visibly wrong record.
    GetRunningGameTables().countries[3].owner = 7;
    GetScenarioTables().countries[3].owner = 9;
    EXPECT_EQ(GetCountryData(3), &GetRunningGameTables().countries[3]);
    EXPECT_EQ(GetCountryOwner(GetCountryData(3)), &GetRunningGameTables().influences[7]);

    EditorModeFlag = 1;
    SCountryData* scenarioCountry = GetCountryData(3);
    EXPECT_EQ(scenarioCountry, &GetScenarioTables().countries[3]);
    // The owner's number is looked up in the set the flag selects, so the flag must match the set
    // the country came from.
    EXPECT_EQ(GetCountryOwner(scenarioCountry), &GetScenarioTables().influences[9]);
    // A scenario record's number comes from the scenario accessor; the running game's does not know it.
    EXPECT_EQ(GetScenarioCountryIndex(scenarioCountry), 3);
    // The number comes from the record's place in the running game's table. A record outside that
    // table has none, even while the editor flag is set.
    EXPECT_EQ(GetCountryIndex(scenarioCountry), NO_COUNTRY);
    // Countries run from 0 to 40, so 41 is the first number without a record.
    EXPECT_EQ(GetCountryData(41), nullptr);
}

TEST_F(GameTablesTest, MissingLinksGiveNull) {
    SCountryData& country = GetRunningGameTables().countries[5];
    country.owner = NO_INFLUENCE;
    SGeneralData& general = GetRunningGameTables().generals[10];
    general.influence = NO_INFLUENCE;
    country.governor = &general;  // generals in its lists do not make an owner
    EXPECT_EQ(GetCountryOwner(&country), nullptr);
    EXPECT_EQ(GetCountryOwner(nullptr), nullptr);
    EXPECT_EQ(GetInfluenceOfGeneral(&general), nullptr);
    EXPECT_EQ(GetInfluenceOfGeneral(nullptr), nullptr);
    EXPECT_EQ(GetCountryInfluence(nullptr), nullptr);
    GetScenarioTables().countries[2].owner = 255;
    EXPECT_EQ(GetCountryInfluence(GetScenarioCountry(2)), nullptr);
    EXPECT_EQ(GetScenarioCountryData(255), nullptr);
    EXPECT_EQ(GetScenarioCountryData(2), GetScenarioCountry(2));
    EXPECT_EQ(GetScenarioGeneralPtr(998), &GetScenarioTables().generals[998]);
    // The last general is 998, and the next number gives null rather than a pointer past the
    // table.
    EXPECT_EQ(GetScenarioGeneralPtr(999), nullptr);
    EXPECT_EQ(GetScenarioCountryIndex(nullptr), NO_COUNTRY);
}

TEST_F(GameTablesTest, RecordNumbers) {
    SGameRecordTables& game = GetRunningGameTables();
    EXPECT_EQ(GetGeneralIndex(&game.generals[0]), 0);
    EXPECT_EQ(GetGeneralIndex(&game.generals[998]), 998);
    EXPECT_EQ(GetGeneralIndex(nullptr), NO_GENERAL);
    EXPECT_EQ(GetGeneralIndex(&GetScenarioTables().generals[4]), NO_GENERAL);
    EXPECT_EQ(GetCountryIndex(&game.countries[40]), 40);
    EXPECT_EQ(GetInfluenceIndex(&game.influences[12]), 12);
    EXPECT_EQ(GetInfluenceIndex(nullptr), NO_INFLUENCE);
    // Here the caller names the table, so the same helper works for either set.
    EXPECT_EQ(GetGeneralIndexInTable(&GetScenarioTables().generals[17], GetScenarioTables().generals), 17);
}

TEST_F(GameTablesTest, GeneralPostIsDerivedFromTheRecords) {
    SGameRecordTables& game = GetRunningGameTables();
    SInfluenceData& influence = game.influences[2];
    SGeneralData* ruler = &game.generals[0];
    SGeneralData* governor = &game.generals[1];
    SGeneralData* strategist = &game.generals[2];
    SGeneralData* officer = &game.generals[3];
    SGeneralData* free = &game.generals[4];
    // Generals 0 to 3 serve influence 2, and general 4 is taken out just below.
    for (int i = 0; i < 4; ++i)
        game.generals[i].influence = 2;
    free->influence = NO_INFLUENCE;
    influence.ruler = ruler;
    influence.strategist = strategist;
    // The influence's countries form a chain: country 0, then country 1, then null.
    influence.firstCountry = &game.countries[0];
    // The ruler also governs a country himself, so the checks below show that the ruler's post
    // wins over the governor's.
    game.countries[0].governor = ruler;
    game.countries[0].nextCountry = &game.countries[1];
    game.countries[1].governor = governor;

    EXPECT_EQ(GetGeneralStatus(ruler), GENERAL_POST_RULER);
    // This governor sits in the second country, so he is found only by following the chain.
    EXPECT_EQ(GetGeneralStatus(governor), GENERAL_POST_GOVERNOR);
    EXPECT_EQ(GetGeneralStatus(strategist), GENERAL_POST_STRATEGIST);
    EXPECT_EQ(GetGeneralStatus(officer), GENERAL_POST_OFFICER);
    EXPECT_EQ(GetGeneralStatus(free), GENERAL_POST_FREE);

    // A damaged chain that loops still ends.
    game.countries[1].nextCountry = &game.countries[0];
    // The chain now runs 0, 1, 0 and so on. The officer governs neither country, so the search
    // cannot stop early at a match and must limit itself.
    EXPECT_EQ(GetGeneralStatus(officer), GENERAL_POST_OFFICER);

    influence.firstCountry = nullptr;
    // The same general with the same influence changes post only because the influence no longer
    // has a country.
    EXPECT_EQ(GetGeneralStatus(officer), GENERAL_POST_WANDERING_MEMBER);
}

TEST_F(GameTablesTest, AllianceBitsExistForTheFirstSixteenInfluencesOnly) {
    SInfluenceData influence{};
    for (uint8_t other : {0, 7, 15, 16, 40}) {
        influence.SetAllied(other, true);
        EXPECT_EQ(influence.IsAllied(other), other < 16) << int(other);
    }
    // Numbers 0, 7 and 15 set 0x0001, 0x0080 and 0x8000, together 0x8081. Numbers 16 and 40 leave
    // no trace in the mask.
    EXPECT_EQ(influence.allianceMask, 0x8081);
    influence.SetAllied(7, false);
    EXPECT_EQ(influence.allianceMask, 0x8001);
}

TEST(GameRecordsTest, EmptinessRules) {
    SGeneralData general{};
    // A zeroed record is not empty yet, because 0 is a valid face number; NO_FACE has to be set
    // explicitly.
    general.faceId = NO_FACE;
    EXPECT_TRUE(IsGeneralEmpty(general));
    std::strcpy(general.name, "A");
    EXPECT_FALSE(IsGeneralEmpty(general));

    SItemData item{};
    EmptyItem(item);
    EXPECT_TRUE(IsItemEmpty(item));
    EXPECT_EQ(item.itemType, ITEM_TYPE_EMPTY);
    EXPECT_EQ(item.picture, NO_PICTURE);
    item.itemType = 1;
    item.picture = 3;
    EXPECT_TRUE(IsItemEmpty(item));  // neither name nor reading
    std::strcpy(item.reading, "x");
    EXPECT_FALSE(IsItemEmpty(item));
    // The reading is still there, but without a picture the item counts as empty. An item needs a
    // picture and also a name or a reading.
    item.picture = NO_PICTURE;
    EXPECT_TRUE(IsItemEmpty(item));
}

TEST(GameRecordsTest, FaceNumberRanges) {
    // The cases sit on both sides of each range's edge. 18999 belongs to no range although its
    // neighbours do, and 0xFFFF means no face, which is not the same as an invalid one.
    const struct {
        uint16_t face;
        EFaceKind kind;
    } cases[] = {{0, EFaceKind::Catalogue},    {7999, EFaceKind::Catalogue}, {8000, EFaceKind::Custom},
                 {8999, EFaceKind::Custom},    {9000, EFaceKind::User},      {18998, EFaceKind::User},
                 {18999, EFaceKind::Invalid},  {19000, EFaceKind::Content},  {39999, EFaceKind::Content},
                 {40000, EFaceKind::Invalid},  {0xFFFF, EFaceKind::None}};
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyFaceId(c.face), c.kind) << c.face;
}

TEST(GameRecordsTest, BattleFieldIsStoredByteForByte) {
    // The offsets fix the layout: two single bytes, 156 of terrain from 2, 156 of placement from
    // 158, and the name from 314. Each record takes 13407 / 41 = 327 bytes, so no padding may
    // creep in.
    SBattleFieldData field{};
    field.mapNumber = 100;
    field.country = 255;
    field.terrain[0] = 1;
    field.placement[155] = 41;
    std::strcpy(field.name, "map");
    const auto* bytes = reinterpret_cast<const uint8_t*>(&field);
    EXPECT_EQ(bytes[0], 100);
    EXPECT_EQ(bytes[1], 255);
    EXPECT_EQ(bytes[2], 1);
    EXPECT_EQ(bytes[158 + 155], 41);
    EXPECT_EQ(bytes[314], 'm');
    EXPECT_EQ(sizeof(SBattleFieldData[41]), 13407u);
}

}  // namespace
