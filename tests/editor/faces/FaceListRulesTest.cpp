// The face list's filters, order and scrolling over a small catalogue.
#include "data/CFaceCatalog.h"
#include "editor/faces/FaceListRules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks the face list's free functions over eight hand-made catalogue rows. The fixture fills one
// catalogue from kRows before each test, and Names builds the filtered list, sorts it if asked and
// returns the names in list order. The button, line, scroll and search entry checks use plain
// numbers or a filter and leave the catalogue alone.
struct SRow {
    uint32_t index;
    uint32_t category;
    const char* name;
    const char* reading;
};

// Readings in half-width katakana: 0xB1 is row 1 (a), 0xB6 row 2 (ka), 0xBB row 3 (sa).
const SRow kRows[] = {
    {3, 5, "Kato", "\xB6\xC4"},      {7, 2, "Abe", "\xB1\xCD"},       {12, 5, "Sato", "\xBB\xC4"},
    {20, 2, "Aoki", "\xB1\xB5"},     {8500, 253, "Own", "\xB1"},      {9000, 253, "User0", "\xB6"},
    {9001, 253, "User1", "\xBB"},    {25000, 1, "Kaneko", "\xB6\xC8"},
};

class FaceListRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        catalog.Reset();
        for (const SRow& row : kRows) {
            SFaceCatalogEntry* e = catalog.GetEntry(row.index);
            // A content face whose content is not installed is not usable.
            e->picture = row.index >= 19000 ? FACE_CONTENT_PICTURE_FIRST + 10 : 500;
            e->faceNumber = static_cast<uint16_t>(row.index);
            e->value = 1;
            e->category = row.category;
            e->SetNameBlock(row.name);
            e->SetReading(row.reading);
        }
    }
    std::vector<std::string> Names(const SFaceListFilter& filter, bool sort = false) {
        // The lambda answers whether a user face's file exists. Only slot 0 has one, so index 9000
        // (User0) is listed and 9001 (User1) is not.
        auto list = BuildFaceCatalogueList(catalog, filter, [](uint32_t slot) { return slot == 0; }, nullptr);
        if (sort)
            SortFacesByCategory(list);
        std::vector<std::string> names;
        for (const SFaceCatalogEntry* e : list)
            names.emplace_back(e->GetNameBlock());
        return names;
    }
    CFaceCatalog catalog;
};

TEST_F(FaceListRulesTest, FiltersLetThroughTheirEntries) {
    using V = std::vector<std::string>;
    const struct {
        const char* what;
        int32_t category, head;
        const char* search;
        // The text that is searched: 0 the name, 1 the reading, 2 neither. With 2 a non-empty
        // search matches nothing, while an empty one lets every usable face through.
        int32_t field;
        V expected;
    } cases[] = {
        // Custom faces never, a user face only when its file exists; content rows only when usable.
        {"all", 0, 0, "", 2, V{"Kato", "Abe", "Sato", "Aoki", "User0"}},
        {"category", 5, 0, "", 2, V{"Kato", "Sato"}},
        {"head a", 0, 1, "", 2, V{"Abe", "Aoki"}},
        {"head ka", 0, 2, "", 2, V{"Kato", "User0"}},
        {"category 1 ignores the head", 1, 3, "", 2, V{}},
        {"name search in the middle", 0, 0, "ato", 0, V{"Kato", "Sato"}},
        {"reading search", 0, 0, "\xC4", 1, V{"Kato", "Sato"}},
        {"search without a field", 0, 0, "Kato", 2, V{}},
        {"category and search", 2, 0, "A", 0, V{"Abe", "Aoki"}},
    };
    for (const auto& c : cases) {
        SFaceListFilter filter;
        filter.category = c.category;
        filter.nameHead = c.head;
        std::strcpy(filter.search, c.search);
        filter.searchField = c.field;
        EXPECT_EQ(Names(filter), c.expected) << c.what;
    }
}

TEST_F(FaceListRulesTest, SortKeepsCatalogueOrderInsideACategory) {
    // Categories rise 2, 5, 253. Abe (index 7) must stay before Aoki (20) and Kato (3) before Sato
    // (12), so equal categories may not change places.
    EXPECT_EQ(Names(SFaceListFilter{}, true), (std::vector<std::string>{"Abe", "Aoki", "Kato", "Sato", "User0"}));
}

TEST_F(FaceListRulesTest, ButtonsLinesAndScrolling) {
    const struct {
        // The index is top * 6 plus the button's offset: 2 * 6 + 5 = 17. Ids outside the face
        // buttons give 9999, and so does a position too far down, 6666 * 6 + 17 = 40013.
        int32_t id, top, index;
    } buttons[] = {{kFaceButtonFirstId, 0, 0},      {kFaceButtonFirstId + 17, 0, 17}, {kFaceButtonFirstId + 5, 2, 17},
                   {kFaceButtonFirstId, 6666, 39996}, {kFaceButtonFirstId + 17, 6666, 9999},
                   {kFaceListDecideId, 0, 9999},     {kFaceButtonFirstId - 1, 0, 9999}};
    for (const auto& b : buttons)
        EXPECT_EQ(FaceButtonToIndex(b.id, b.top), b.index) << b.id << " " << b.top;
    const struct {
        // Lines are entries / 6 + 1, so 18 faces fill three lines and still get a fourth. The last
        // top line is lines - 3, but not below 0: 1667 - 3 = 1664.
        int32_t entries, lines, lastTop;
    } lines[] = {{0, 1, 0}, {17, 3, 0}, {18, 4, 1}, {9999, 1667, 1664}};
    for (const auto& l : lines) {
        EXPECT_EQ(FaceListLineCount(l.entries), l.lines) << l.entries;
        EXPECT_EQ(FaceListLastTopLine(FaceListLineCount(l.entries)), l.lastTop) << l.entries;
    }
    // A move of four lines keeps the cache; five drop it, in either direction.
    EXPECT_FALSE(FaceScrollDropsCache(10, 14));
    EXPECT_TRUE(FaceScrollDropsCache(10, 15));
    EXPECT_TRUE(FaceScrollDropsCache(15, 10));
}

TEST_F(FaceListRulesTest, SearchEntryDecidesTheField) {
    SFaceListFilter filter;
    ApplyFaceSearch(filter, true, "Ka", "\xB1");
    EXPECT_STREQ(filter.search, "Ka");
    EXPECT_EQ(filter.searchField, 0);
    // The reading counts only when the name is empty; above, the name won over the same reading.
    ApplyFaceSearch(filter, true, "", "\xB1");
    EXPECT_STREQ(filter.search, "\xB1");
    EXPECT_EQ(filter.searchField, 1);
    ApplyFaceSearch(filter, true, "", "");
    EXPECT_EQ(filter.searchField, 2);
    ApplyFaceSearch(filter, true, "Ka", "");
    ApplyFaceSearch(filter, false, "Zz", "");  // cancelled: the search is cleared
    EXPECT_STREQ(filter.search, "");
    // Forty bytes are cut to kSearchBytes, with the terminator right behind them.
    ApplyFaceSearch(filter, true, std::string(40, 'x'), "");
    EXPECT_EQ(std::strlen(filter.search), static_cast<size_t>(SFaceListFilter::kSearchBytes));
}

}  // namespace
