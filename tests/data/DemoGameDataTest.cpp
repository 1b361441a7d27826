// The demo data set's game data as the build writes it into the resource archive beside the executable,
// read back through the loaders the game uses: the built-in scenario, the default battlefields, the music
// titles, the face catalogue and its face pack.
#include "data/CBgmTitleTable.h"
#include "data/CResourcePack.h"
#include "data/CScenarioImage.h"
#include "data/CXLSBinary.h"
#include "data/GameTables.h"
#include "data/ImageCheck.h"
#include "data/ResourceArchive.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

// The archive and the game tables are shared by the whole program, so each test opens the archive
// afresh and TearDown drops both. That way no test can pass on data left behind by the one before.
class DemoGameDataTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(InitResourceArchive(KV_DEMO_ARCHIVE_DIR)); }
    void TearDown() override {
        ShutdownResourceArchive();
        ClearGameTables();
    }
};

TEST_F(DemoGameDataTest, TheBuiltInScenarioIsPlayable) {
    EXPECT_EQ(ListPlayableScenarios(), (std::vector<uint32_t>{BASE_SCENARIO}));
    auto image = std::make_unique<CScenarioImage>();
    ASSERT_TRUE(LoadScenarioResource(BASE_SCENARIO, *image));
    // The raw image is checked before it is unpacked, so a fault in the data shows here and not as
    // odd links between records further down.
    EXPECT_EQ(CheckScenarioImage(*image), EImageFault::None);
    EXPECT_EQ(GetImageName(*image), "The Sundered Crowns");
    EXPECT_EQ(GetImageStartYear(*image), 189);
    // Scenario 0, where numbers out of range land, is a scenario too.
    auto fallback = std::make_unique<CScenarioImage>();
    ASSERT_TRUE(LoadScenarioResource(999, *fallback));
    EXPECT_EQ(GetImageName(*fallback), "The Sundered Crowns");

    // This has to succeed before the loop, which reads the tables filled from the image.
    ASSERT_EQ(UnpackIntoScenarioCopy(*image), EImageFault::None);
    int rulers = 0;
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        const SInfluenceData* influence = GetScenarioInfluence(i);
        // A slot without a ruler is an unused influence and does not count.
        if (influence->ruler == nullptr)
            continue;
        ++rulers;
        EXPECT_NE(influence->ruler->name[0], '\0');
        EXPECT_LT(influence->ruler->faceId, 8000);
        // A living ruler needs at least one country, and he must govern the first one himself. The
        // assertion also guards the next line, which follows the pointer.
        ASSERT_NE(influence->firstCountry, nullptr);
        EXPECT_EQ(influence->firstCountry->governor, influence->ruler);
    }
    // The image stores its own count of rulers, which must agree with the slots found occupied.
    EXPECT_EQ(rulers, image->bytes[CScenarioImage::RULER_COUNT]);
    EXPECT_GE(rulers, 2);
}

TEST_F(DemoGameDataTest, DefaultBattleFieldsAreOnePerCountry) {
    // The size is checked first because the load below writes into a buffer of exactly this many
    // records.
    ASSERT_EQ(GetArchiveResourceSize(136), COUNTRY_COUNT * sizeof(SBattleFieldData));
    std::vector<SBattleFieldData> fields(COUNTRY_COUNT);
    ASSERT_NE(LoadArchiveResource(136, fields.data(), 0, 0, nullptr), nullptr);
    for (uint8_t n = 0; n < COUNTRY_COUNT; ++n) {
        EXPECT_EQ(fields[n].mapNumber, n);
        EXPECT_EQ(fields[n].country, n);
        EXPECT_NE(fields[n].name[0], '\0');
    }
}

TEST_F(DemoGameDataTest, MusicTitlesLoad) {
    CBgmTitleTable table;
    table.Load();
    EXPECT_STREQ(table.GetTitle(0), "Crown of Dawn");
    EXPECT_STREQ(table.GetSubTitle(0), "Title");
    EXPECT_STRNE(table.GetTitle(65), "");
}

TEST_F(DemoGameDataTest, EveryFaceOfTheScenarioHasACataloguedPicture) {
    CResourcePack catalogue;
    ASSERT_TRUE(catalogue.LoadWhole(0, 0));
    ASSERT_EQ(catalogue.GetCount(), 1u);
    CXLSBinary rows;
    ASSERT_TRUE(rows.Attach(catalogue.GetSubBlob(0), catalogue.GetSubBlobSize(0)));
    CResourcePack pictures;
    ASSERT_TRUE(pictures.LoadWhole(0, 131));
    std::set<uint32_t> faces;
    for (uint32_t row = 0; row < rows.GetRowCount(); ++row) {
        faces.insert(rows.GetValue(row, 0));
        EXPECT_EQ(rows.GetValue(row, 3), 131u);
        const uint32_t picture = rows.GetValue(row, 1);
        // The index is checked before it is used to fetch the picture.
        ASSERT_LT(picture, pictures.GetCount());
        const uint8_t* bmp = pictures.GetSubBlob(picture);
        ASSERT_NE(bmp, nullptr);
        // 54 header bytes and 96 x 120 pixels of 3 bytes make 34,614. A row takes 288 bytes, a
        // multiple of 4, so the bitmap needs no row padding.
        EXPECT_EQ(pictures.GetSubBlobSize(picture), 54u + 96 * 120 * 3);
        EXPECT_EQ(bmp[0], 'B');
        EXPECT_EQ(bmp[1], 'M');
    }
    rows.Detach(false);
    auto image = std::make_unique<CScenarioImage>();
    ASSERT_TRUE(LoadScenarioResource(BASE_SCENARIO, *image));
    for (uint32_t n = 0; n < GENERAL_COUNT; ++n) {
        const uint8_t* general = image->PackedGeneral(n);
        // The face number is stored low byte first: bytes 0x10 0x01 give 0x0110, face 272.
        const uint32_t face = general[0] | general[1] << 8;
        // Records without a face are skipped, since the catalogue has no row to offer them.
        if (face != NO_FACE) {
            EXPECT_EQ(faces.count(face), 1u) << "general " << n << " face " << face;
        }
    }
}

}  // namespace
