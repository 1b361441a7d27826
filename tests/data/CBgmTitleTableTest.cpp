/*
 * Builds a two-column table in memory, loads it and checks how titles and subtitles are read, cut
 * and replaced. Reads before loading or outside the rows give an empty string, not null, so
 * callers can print the result directly.
 */
#include "data/CBgmTitleTable.h"
#include "tools/lib/XlTableWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(BgmTitleTableTest, BuiltInRowsComeFromTheTable) {
    kvtools::XlTableWriter writer({0, 0});
    writer.AddRow({std::string("Dawn"), std::string("Title")});
    writer.AddRow({std::string("A title far longer than its field"), std::string("A long subtitle")});
    const Bytes blob = writer.Build();
    CBgmTitleTable table;
    EXPECT_STREQ(table.GetTitle(0), "");  // before loading
    table.LoadFromTable(blob.data(), blob.size());
    EXPECT_STREQ(table.GetTitle(0), "Dawn");
    EXPECT_STREQ(table.GetSubTitle(0), "Title");
    // Titles keep at most 24 characters and subtitles 14; the rest is cut off.
    EXPECT_EQ(std::string(table.GetTitle(1)), std::string("A title far longer than its field").substr(0, 24));
    EXPECT_EQ(std::string(table.GetSubTitle(1)), std::string("A long subtitle").substr(0, 14));
    EXPECT_STREQ(table.GetTitle(2), "");
    EXPECT_STREQ(table.GetTitle(1066), "");
    // Row 1065 still takes a text and 1066 does not. The returned pointer lies just past the
    // terminator: five letters and the zero make 6.
    char* after = table.SetSubTitle(1065, "Extra");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after, table.GetSubTitle(1065) + 6);
    EXPECT_EQ(table.SetSubTitle(1066, "Extra"), nullptr);
    table.SetTitle(1066, "ignored");
    EXPECT_STREQ(table.GetTitle(1066), "");
    // A damaged table leaves the rows empty.
    CBgmTitleTable damaged;
    const Bytes cut(blob.begin(), blob.begin() + 10);
    damaged.LoadFromTable(cut.data(), cut.size());
    // Loaded only means that a load was tried, so it does not promise any rows.
    EXPECT_TRUE(damaged.IsLoaded());
    EXPECT_STREQ(damaged.GetTitle(0), "");
}

}  // namespace
