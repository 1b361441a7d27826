// The face catalogue: built from the demo archive's catalogue table, the program's own rows, the rules for
// pictures, categories and readings, and damaged table rows.
#include "data/CFaceCatalog.h"
#include "data/ResourceArchive.h"
#include "data/ScenarioResources.h"
#include "tools/lib/DemoWorld.h"
#include "tools/lib/ReadWholeFile.h"
#include "tools/lib/ResourcePackWriter.h"
#include "tools/lib/XlTableWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

using kvtools::XlCell;

// Answers from a fixed set of ids, so a test decides which content counts as installed.
class InstalledContent : public IContentPresence {
public:
    explicit InstalledContent(std::set<uint32_t> ids) : m_ids(std::move(ids)) {}
    bool IsPresent(uint32_t id) const override { return m_ids.count(id) != 0; }

private:
    std::set<uint32_t> m_ids;
};

// A catalogue pack of one table with the demo tool's columns: face number, value, category, picture, name,
// reading.
std::vector<uint8_t> CataloguePack(const std::vector<std::vector<XlCell>>& rows) {
    // The flags tell the column kinds, 1 for a number and 0 for text, and must match the order of
    // the cells in each row.
    kvtools::XlTableWriter table({1, 1, 1, 1, 0, 0});
    for (const auto& row : rows)
        table.AddRow(row);
    return kvtools::WriteResourcePack({table.Build()});
}

TEST(FaceCatalogTest, DemoArchiveCatalogueHoldsTheWorldsFaces) {
    std::vector<uint8_t> text;
    ASSERT_TRUE(kvtools::ReadWholeFile(std::string(KV_ASSETS_DIR) + "/world.txt", text));
    const kvtools::DemoWorld world = kvtools::ParseDemoWorld(std::string(text.begin(), text.end()));
    // With no faces the loop below would check nothing and the test would pass.
    ASSERT_FALSE(world.faces.empty());

    ASSERT_TRUE(InitResourceArchive(KV_DEMO_ARCHIVE_DIR));
    auto catalog = std::make_unique<CFaceCatalog>();
    const bool loaded = LoadFaceCatalog(*catalog);
    // The archive is closed before the result is checked, because a failed assertion leaves the
    // test at once and would leave it open.
    ShutdownResourceArchive();
    ASSERT_TRUE(loaded);

    for (size_t i = 0; i < world.faces.size(); ++i) {
        const kvtools::DemoFace& face = world.faces[i];
        const SFaceCatalogEntry* entry = catalog->GetEntry(face.faceId);
        SCOPED_TRACE(face.faceId);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetFaceId(), face.faceId);
        EXPECT_EQ(entry->category, face.category);
        EXPECT_EQ(entry->GetResourceId(nullptr), 131);
        // The picture number is the face's position in the world file, so the order of faces there
        // must match the order of pictures in the pack.
        EXPECT_EQ(entry->GetColumnValue(nullptr), static_cast<int32_t>(i));
        // The fields hold 30 bytes of name and 18 of reading, so the expected texts are cut to the
        // same lengths.
        EXPECT_EQ(std::string(entry->GetNameBlock()), face.name.substr(0, 30));
        EXPECT_EQ(std::string(entry->GetReading()), face.reading.substr(0, 18));
        EXPECT_TRUE(entry->IsUsable(nullptr));
        EXPECT_TRUE(catalog->IsCategoryUsed(face.category));
    }
    // Category 0 is marked although face 0 itself cannot be used: the mark does not come from a
    // row of that category.
    EXPECT_TRUE(catalog->IsCategoryUsed(0));
    EXPECT_FALSE(catalog->GetEntry(0)->IsUsable(nullptr)) << "a row the table does not fill has no category";
}

TEST(FaceCatalogTest, OwnRowsAreNumberedAndNamed) {
    auto catalog = std::make_unique<CFaceCatalog>();
    catalog->FillOwnRows();
    const SFaceCatalogEntry* custom = catalog->GetEntry(8005);
    EXPECT_EQ(custom->GetFaceId(), 8005);
    EXPECT_EQ(custom->category, FACE_CATEGORY_OWN);
    EXPECT_STREQ(custom->GetNameBlock(), "");
    EXPECT_TRUE(custom->IsUsable(nullptr));
    const SFaceCatalogEntry* first = catalog->GetEntry(9000);
    // The name is the face number less 8,999, in four digits: 9000 gives 0001 and 18998 gives
    // 9999.
    EXPECT_STREQ(first->GetNameBlock(), "0001");
    EXPECT_STREQ(first->GetReading(), "0001");
    EXPECT_EQ(first->GetColumnValue(nullptr), 0) << "no picture of its own";
    EXPECT_EQ(first->value, 1);
    EXPECT_STREQ(catalog->GetEntry(18998)->GetNameBlock(), "9999");
    // One further would need a fifth digit, so the own rows end here and the entry keeps 0xFFFF,
    // no face number.
    EXPECT_EQ(catalog->GetEntry(18999)->GetFaceId(), 0xFFFF);
    EXPECT_TRUE(catalog->IsCategoryUsed(1));
    // FACE_COUNT is one past the last row; the lookup gives null and not a neighbouring entry.
    EXPECT_EQ(catalog->GetEntry(FACE_COUNT), nullptr);
}

// Category cells are unsigned: a cell of all ones is no category and marks no flag; rows beyond the
// catalogue and pictures in the content range are handled as the rules say.
TEST(FaceCatalogTest, DamagedRowsMarkNothingAndStayInside) {
    // Each row tries one rule: a category of all ones, the category 255 itself, a face number
    // beyond the catalogue, a picture beyond the archive's range, and 474, the last picture inside
    // it.
    const std::vector<uint8_t> pack = CataloguePack({
        {uint32_t{10}, uint32_t{4}, uint32_t{0xFFFFFFFF}, uint32_t{131}, std::string("Minus"), std::string("M")},
        {uint32_t{11}, uint32_t{5}, uint32_t{255}, uint32_t{131}, std::string("None"), std::string("N")},
        {uint32_t{40000}, uint32_t{6}, uint32_t{7}, uint32_t{131}, std::string("Outside"), std::string("O")},
        {uint32_t{12}, uint32_t{7}, uint32_t{9}, uint32_t{2000}, std::string("Content"), std::string("C")},
        {uint32_t{13}, uint32_t{8}, uint32_t{4}, uint32_t{474}, std::string("Last"), std::string("L")},
    });
    auto catalog = std::make_unique<CFaceCatalog>();
    ASSERT_TRUE(catalog->LoadFromPack(pack.data(), pack.size()));

    // The wide value ends up as 255, the mark for no category, so it is never used as an index
    // into the flags.
    EXPECT_EQ(catalog->GetEntry(10)->category, 255u);
    EXPECT_FALSE(catalog->GetEntry(10)->IsUsable(nullptr));
    EXPECT_EQ(catalog->GetEntry(11)->category, 255u);
    EXPECT_FALSE(catalog->IsCategoryUsed(7)) << "the row beyond the catalogue is skipped";
    EXPECT_EQ(catalog->GetEntry(12)->picture, -1) << "pictures from 475 are not archive pictures";
    // The row for face 12 lost its picture and is not usable, so its category stays unmarked.
    EXPECT_FALSE(catalog->IsCategoryUsed(9));
    EXPECT_EQ(catalog->GetEntry(13)->picture, 474);
    EXPECT_TRUE(catalog->IsCategoryUsed(4));
    EXPECT_TRUE(catalog->IsCategoryUsed(0)) << "a usable row marks category 0 too";
    // Apart from 4, category 1 is the one marked, and it comes from the program's own rows, which
    // the load adds to those of the table.
    for (uint32_t category = 1; category < FACE_CATEGORY_COUNT; ++category)
        if (category != 4) {
            EXPECT_EQ(catalog->IsCategoryUsed(category), category == 1) << category;
        }
    // Numbers outside the flags are answered with false, without a read past their end.
    EXPECT_FALSE(catalog->IsCategoryUsed(255));
    EXPECT_FALSE(catalog->IsCategoryUsed(0xFFFFFFFFu));

    // A damaged pack still gives the own rows.
    auto damaged = std::make_unique<CFaceCatalog>();
    // Forty bytes keep the start of the pack but cut off its table, so the load has to fail after
    // it has begun.
    const std::vector<uint8_t> cut(pack.begin(), pack.begin() + 40);
    EXPECT_FALSE(damaged->LoadFromPack(cut.data(), cut.size()));
    EXPECT_EQ(damaged->GetEntry(9000)->GetFaceId(), 9000);

    // A count word alone that claims 0x20000000 (or every) table is refused at once, not walked table by
    // table through billions of missing entries.
    for (const uint32_t count : {0x20000000u, 0xFFFFFFFFu}) {
        // The count is written low byte first, so 0x20000000 becomes 00 00 00 20, and no data
        // follows it.
        const uint8_t word[4] = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
        auto claimed = std::make_unique<CFaceCatalog>();
        EXPECT_FALSE(claimed->LoadFromPack(word, sizeof(word))) << count;
        EXPECT_EQ(claimed->GetEntry(9000)->GetFaceId(), 9000);
    }
}

TEST(FaceCatalogTest, PicturesOfContentThatIsNotInstalled) {
    const InstalledContent installed({1, 20000});
    // In the cases below the content id is the picture less 1,603: 1604 belongs to content 1 and
    // 21603 to content 20,000, both installed, while 1605 belongs to content 2, which is not.
    // Pictures up to 474 need no content.
    const struct {
        int32_t picture;
        int32_t resource;      // without content
        int32_t withContent;   // with content 1 and 20,000 installed
        bool usableWith;
    } cases[] = {
        {-1, 131, 131, false}, {0, 0, 0, true}, {474, 474, 474, true},
        {1604, 131, 1604, true}, {1605, 131, 131, false}, {21603, 131, 21603, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        SFaceCatalogEntry entry;
        entry.picture = c.picture;
        // The value, face number and category are all valid, so the picture alone decides whether
        // the row can be used.
        entry.value = 77;
        entry.faceNumber = 5;
        entry.category = 2;
        EXPECT_EQ(entry.GetResourceId(nullptr), c.resource);
        EXPECT_EQ(entry.GetResourceId(&installed), c.withContent);
        // When the row falls back to pack 131 its own value no longer fits that pack, so column
        // value 0 is given instead of 77.
        EXPECT_EQ(entry.GetColumnValue(&installed), c.withContent == 131 ? 0 : 77);
        EXPECT_EQ(entry.IsUsable(&installed), c.usableWith);
        EXPECT_EQ(entry.picture, c.picture) << "asking never changes the row";
        EXPECT_EQ(entry.value, 77);
    }
}

// Rows are numbered 1 to 10 and -1 means none. Bytes from 0xB1 up rise with the rows, but those
// from 0xA6 to 0xAF do not: 0xA6 is in row 10, 0xAC in row 8 and 0xAF in row 4. 0xB0, 0xDE and
// 0xDF lie among the valid bytes and still have no row.
TEST(FaceCatalogTest, KanaRowsOfReadings) {
    const struct {
        uint8_t first;
        int row;
    } cases[] = {
        {0xB1, 1}, {0xA7, 1}, {0xAB, 1}, {0xB6, 2}, {0xBA, 2}, {0xBB, 3}, {0xC0, 4}, {0xAF, 4}, {0xC5, 5},
        {0xCA, 6}, {0xCF, 7}, {0xD3, 7}, {0xD4, 8}, {0xAC, 8}, {0xAE, 8}, {0xD7, 9}, {0xDB, 9}, {0xDC, 10},
        {0xDD, 10}, {0xA6, 10}, {0xB0, -1}, {0xA0, -1}, {0xA5, -1}, {0xDE, -1}, {0xDF, -1}, {'A', -1}, {0, -1},
    };
    for (const auto& c : cases) {
        SFaceCatalogEntry entry;
        // Where char is signed these bytes become negative, so the lookup must compare them as
        // unsigned values.
        const char reading[2] = {static_cast<char>(c.first), 0};
        entry.SetReading(reading);
        EXPECT_EQ(entry.GetKanaRow(), c.row) << std::hex << int{c.first};
    }
}

// Texts are cut inside their fields, never in the middle of a double-byte character.
TEST(FaceCatalogTest, TextsStayInsideTheirFields) {
    auto catalog = std::make_unique<CFaceCatalog>();
    catalog->SetCategoryName(3, std::string(40, 'a'));
    EXPECT_EQ(std::string(catalog->GetCategoryName(3)), std::string(16, 'a'));
    // The 16 letters fill the name's field completely; the empty neighbour shows that nothing ran
    // over into it.
    EXPECT_STREQ(catalog->GetCategoryName(4), "") << "the next name is not reached";
    // 15 single bytes, then a two-byte character that would end at byte 17.
    catalog->SetCategoryName(5, std::string(15, 'b') + "\x93\x8C");
    // Sixteen bytes fit, so a plain cut would keep the first half of the character. Both halves
    // are dropped and 15 bytes remain.
    EXPECT_EQ(std::string(catalog->GetCategoryName(5)), std::string(15, 'b'));
    // 254 is the last category that can have a name; 255 means no category, so a name set for it
    // is ignored.
    catalog->SetCategoryName(254, "\x93\x8C\x93\x8C");
    EXPECT_STREQ(catalog->GetCategoryName(254), "\x93\x8C\x93\x8C");
    catalog->SetCategoryName(255, "x");
    EXPECT_STREQ(catalog->GetCategoryName(255), "");

    SFaceCatalogEntry entry;
    entry.SetNameBlock(std::string(29, 'n') + "\x82\xA0");
    // The same rule at 30 bytes: 29 letters and a two-byte character make 31, so the character
    // goes as a whole.
    EXPECT_EQ(std::string(entry.GetNameBlock()), std::string(29, 'n'));
    entry.SetReading(std::string(30, 'r'));
    EXPECT_EQ(std::string(entry.GetReading()), std::string(18, 'r'));
}

TEST(FaceCatalogTest, CustomFaceIndex) {
    // The 1,000 custom faces, 8000 to 8999, map to indexes 0 to 999. The numbers just outside on
    // both sides give -1, which must be checked before it is used as an index.
    EXPECT_EQ(CustomFaceIdToIndex(7999), -1);
    EXPECT_EQ(CustomFaceIdToIndex(8000), 0);
    EXPECT_EQ(CustomFaceIdToIndex(8999), 999);
    EXPECT_EQ(CustomFaceIdToIndex(9000), -1);
}

}  // namespace
