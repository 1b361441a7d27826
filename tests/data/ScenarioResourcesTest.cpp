/*
 * Builds a small resource archive in a temporary folder and checks which image a scenario number
 * or file name loads, which scenarios are listed as playable, and how generals are copied out of
 * the base scenario. Each packed image carries a label as its header name, so a loaded image shows
 * which resource it came from. The functions under test are handed no archive: they read the one
 * that SetUp opens and TearDown closes, so they work only between those two calls.
 */
#include "ScenarioFixture.h"

#include "data/CScenarioImage.h"
#include "data/ResourceArchive.h"
#include "data/ScenarioResources.h"
#include "support/TempFolder.h"
#include "tools/lib/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A scenario image whose name tells which resource it came from.
Bytes NamedImage(const char* name) {
    auto tables = kvtest::EmptyScenarioTables();
    // The generals test reads the ruler placed here back as its record 0.
    kvtest::PlaceInfluence(*tables, 0, 0, 0);
    SScenarioHeader header = kvtest::SampleHeader();
    std::snprintf(header.name, sizeof(header.name), "%s", name);
    auto image = std::make_unique<CScenarioImage>();
    image->Pack(*tables, header, InitialImageTurnState());
    // The vector copies the packed bytes, so the result outlives the image, which is freed on
    // return.
    return Bytes(image->bytes, image->bytes + CScenarioImage::SIZE);
}

// Reports as present exactly the ids given at construction, so a test decides what is installed
// without any content files.
class ScenarioContent : public IContentPresence {
public:
    explicit ScenarioContent(std::set<uint32_t> ids) : m_ids(std::move(ids)) {}
    bool IsPresent(uint32_t id) const override { return m_ids.count(id) != 0; }

private:
    std::set<uint32_t> m_ids;
};

class ScenarioResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvtools::ArchiveWriter writer;
        // Scenarios 0 to 3 go into resources 150 to 153. This one is compressed and the others are
        // stored, so both forms are read back.
        writer.AddCompressed(150, NamedImage("zero"), 65536);
        writer.AddStored(151, NamedImage("one"));
        // Scenario 2 is one byte short, scenario 3 one byte long: neither is a scenario.
        Bytes shortImage = NamedImage("two");
        shortImage.pop_back();
        writer.AddStored(152, shortImage);
        Bytes longImage = NamedImage("three");
        longImage.push_back(0);
        writer.AddStored(153, longImage);
        // An installed scenario is loaded from one id and looked up under another: 130 loads from
        // 130 + 1347 = 1477, but its presence is asked as 130 + 21073 = 21203.
        writer.AddStored(130 + 1347, NamedImage("content 130"));
        ASSERT_TRUE(writer.WriteFiles(m_folder.Path().string()));
        ASSERT_TRUE(InitResourceArchive(m_folder.Path().string()));
    }
    // The generals test has already shut the archive down when this runs, so a second shutdown has
    // to be harmless.
    void TearDown() override { ShutdownResourceArchive(); }

    static std::string NameOf(const CScenarioImage& image) { return std::string(GetImageName(image)); }

    test_support::TempFolder m_folder;
};

TEST_F(ScenarioResourcesTest, ScenarioNumbersPickTheirResources) {
    // Only 130 is installed, so 131 falls back to resource 150 even with a content object.
    // Scenarios 2, 3 and 4 get no such fallback: a bad or absent resource fails the load.
    const ScenarioContent content({130 + 21073});
    const struct {
        uint32_t n;
        const IContentPresence* content;
        const char* name;  // null: refused
    } cases[] = {
        {1, nullptr, "one"},    {0, nullptr, "zero"},        {300, nullptr, "zero"},  // out of range: resource 150
        {130, nullptr, "zero"}, {130, &content, "content 130"}, {131, &content, "zero"},
        {2, nullptr, nullptr},  {3, nullptr, nullptr},       {4, nullptr, nullptr},  // wrong size or absent
    };
    for (const auto& c : cases) {
        // A fresh image for each case keeps the name of an earlier load from passing as this
        // one's.
        auto image = std::make_unique<CScenarioImage>();
        const bool loaded = LoadScenarioResource(c.n, *image, c.content);
        EXPECT_EQ(loaded, c.name != nullptr) << "scenario " << c.n;
        if (loaded && c.name != nullptr) {
            EXPECT_EQ(NameOf(*image), c.name) << "scenario " << c.n;
        }
    }
    auto image = std::make_unique<CScenarioImage>();
    EXPECT_TRUE(LoadScenarioResourceByName("SnData001.bin", *image));
    EXPECT_EQ(NameOf(*image), "one");
    EXPECT_FALSE(LoadScenarioResourceByName("SnData1.bin", *image));
    EXPECT_FALSE(LoadScenarioResourceByName("SnData256.bin", *image));
}

TEST_F(ScenarioResourcesTest, PlayableScenariosAreTheBaseOneAndInstalledContent) {
    EXPECT_EQ(CountPlayableScenarios(), 1u);
    EXPECT_EQ(ListPlayableScenarios(), (std::vector<uint32_t>{1}));
    // 127 and 256 lie just outside the installed range of 128 to 255 and are dropped, which leaves
    // 1 + 3 = 4 scenarios. The archive holds no resource for 128, 200 or 255: the list goes by
    // presence alone.
    const ScenarioContent content({200 + 21073, 128 + 21073, 255 + 21073, 127 + 21073, 256 + 21073});
    EXPECT_EQ(ListPlayableScenarios(&content), (std::vector<uint32_t>{1, 128, 200, 255}));
    EXPECT_EQ(CountPlayableScenarios(&content), 4u);
}

TEST_F(ScenarioResourcesTest, GeneralsCopiedFromTheBaseScenarioStandAlone) {
    std::vector<SGeneralData> records(2);
    ASSERT_TRUE(CopyGeneralsFromBuiltinScenario(records.data(), 2));
    // Name, face and birth year are kept, while whatever ties the general to the scenario
    // (influence, family, list link, year of appearance) is reset.
    const SGeneralData& ruler = records[0];  // the ruler of influence 0 in scenario 1
    EXPECT_STREQ(ruler.name, "Gen0");
    EXPECT_EQ(ruler.faceId, 1);
    EXPECT_EQ(ruler.birthYear, 160);
    EXPECT_EQ(ruler.influence, NO_INFLUENCE);
    EXPECT_EQ(ruler.status, GENERAL_STATUS_HIDDEN);
    EXPECT_EQ(ruler.family, NO_GENERAL);
    EXPECT_EQ(ruler.appearYear, 0xFFFF);
    EXPECT_EQ(ruler.next, nullptr);
    EXPECT_EQ(records[1].faceId, NO_FACE);
    ShutdownResourceArchive();
    EXPECT_FALSE(CopyGeneralsFromBuiltinScenario(records.data(), 2));
}

}  // namespace
