#include "util/AppStrings.h"
#include "runtime/CAppHeapManager.h"
#include "util/MessageTable.h"
#include "tools/lib/MessageFileWriter.h"
#include "tools/lib/TextEncoding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(AppStringsTest, RowsAndBounds) {
    // The table outlives a single test, so it is freed first to make sure that the next check sees
    // the unloaded state.
    FreeAppStrings();
    EXPECT_STREQ(GetAppString(0), "");  // not loaded yet
    ASSERT_TRUE(LoadAppStrings());
    ASSERT_TRUE(LoadAppStrings());  // a second load is a no-op
    const struct {
        uint32_t row;
        const char* text;
    } rows[] = {
        {0, "Kavrel Vornet"}, {5, "Halvane"}, {6, "Dellmoor"}, {7, "Play"}, {8, "Scenario"},
        {9, "PlayData%02d.dat"}, {10, "ScnData_%04d%02d%02d_%02d%02d%02d.dat"}, {11, "SystemSave.dat"},
        {12, "NewBushouSave.dat"}, {13, "NewHexDataSave.dat"}, {30, ""}, {49, ""}, {50, ""}, {0xFFFFFFFFu, ""},
    };
    for (const auto& r : rows)
        EXPECT_STREQ(GetAppString(r.row), r.text) << "row " << r.row;

    // Japanese rows are Shift-JIS.
    EXPECT_EQ(kvtools::Cp932ToUtf8(GetAppString(14)), "オン");
    EXPECT_EQ(kvtools::Cp932ToUtf8(GetAppString(22)), "バージョン：１．０");
    EXPECT_EQ(kvtools::Cp932ToUtf8(GetAppString(29)), "Kavrel Vornetの起動環境設定");

    FreeAppStrings();
    EXPECT_STREQ(GetAppString(5), "");
}

class MessageTableTest : public ::testing::Test {
protected:
    static constexpr uint32_t kHeapSize = 4u << 20;

    void SetUp() override {
        m_region.reset(new (std::align_val_t{16}) uint8_t[kHeapSize]);
        Heap().Init(m_region.get(), kHeapSize);
    }
    void TearDown() override {
        // The table's text sits in the game heap, so it must go back while the heap still
        // describes the region. Clearing the heap first would leave the table pointing into memory
        // the heap no longer knows.
        FreeMessageTable();
        Heap().Init(nullptr, 0);
    }
    static CAppHeap& Heap() { return GetAppHeapManager()->GetGameHeap(); }

    static bool Load(const std::vector<uint8_t>& bytes) {
        return LoadMessageTable(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    static std::vector<std::string> Numbered(int count) {
        std::vector<std::string> lines;
        for (int i = 0; i < count; ++i)
            lines.push_back("line " + std::to_string(i));
        return lines;
    }

    // Memory from the aligned new must be returned through the delete that takes the same
    // alignment, which the default deleter of unique_ptr does not do for a plain uint8_t array.
    struct Deleter {
        void operator()(uint8_t* p) const { ::operator delete[](p, std::align_val_t{16}); }
    };
    std::unique_ptr<uint8_t[], Deleter> m_region;
};

TEST_F(MessageTableTest, FullFileAndTheLastValidId) {
    // The table holds 3,109 lines, so valid ids run from 0 to 3108 and 3109 is the first one
    // outside.
    ASSERT_TRUE(Load(kvtools::WriteMessageFile(Numbered(3109))));
    EXPECT_STREQ(GetMessageText(0), "line 0");
    EXPECT_STREQ(GetMessageText(1551), "line 1551");
    EXPECT_STREQ(GetMessageText(3108), "line 3108");
    EXPECT_STREQ(GetMessageText(3109), "");
    EXPECT_STREQ(GetMessageText(0xFFFFFFFFu), "");
}

TEST_F(MessageTableTest, IdsBeyondAShortFileGiveLineZero) {
    ASSERT_TRUE(Load(kvtools::WriteMessageFile(Numbered(10))));
    EXPECT_STREQ(GetMessageText(9), "line 9");
    for (uint32_t id = 10; id <= 3108; ++id)
        ASSERT_STREQ(GetMessageText(id), "line 0") << id;
}

TEST_F(MessageTableTest, UnterminatedLastLineEmptyLinesAndOverlongFiles) {
    // Lines end at CR LF. The empty second line still takes an id, which is why "third" has id 2,
    // and the last line counts although nothing ends it.
    const std::string text = "first\r\n\r\nthird\r\nlast without end";
    ASSERT_TRUE(Load(std::vector<uint8_t>(text.begin(), text.end())));
    EXPECT_STREQ(GetMessageText(0), "first");
    EXPECT_STREQ(GetMessageText(1), "");
    EXPECT_STREQ(GetMessageText(2), "third");
    EXPECT_STREQ(GetMessageText(3), "last without end");

    // A lone CR or LF is part of the line's text.
    const std::string odd = "a\rb\nc\r\nd";
    ASSERT_TRUE(Load(std::vector<uint8_t>(odd.begin(), odd.end())));
    EXPECT_STREQ(GetMessageText(0), "a\rb\nc");
    EXPECT_STREQ(GetMessageText(1), "d");

    // More lines than the table holds: the extra lines are not indexed.
    ASSERT_TRUE(Load(kvtools::WriteMessageFile(Numbered(4000))));
    EXPECT_STREQ(GetMessageText(3108), "line 3108");
    EXPECT_STREQ(GetMessageText(3109), "");
}

TEST_F(MessageTableTest, NoTableNoTextAndReloadsReturnTheirMemory) {
    FreeMessageTable();
    EXPECT_STREQ(GetMessageText(0), "");
    // Taken with no table loaded, this is the level the heap must return to. The second load below
    // has to give back the first one's text, or the final count would come out lower.
    const uint32_t freeBytes = Heap().GetFreeBytes();

    ASSERT_TRUE(Load(kvtools::WriteMessageFile(Numbered(100))));
    ASSERT_TRUE(Load(kvtools::WriteMessageFile(Numbered(200))));
    EXPECT_STREQ(GetMessageText(150), "line 150");
    FreeMessageTable();
    EXPECT_EQ(Heap().GetFreeBytes(), freeBytes);
    EXPECT_STREQ(GetMessageText(150), "");

    // An empty file, or a heap that cannot hold the text, leaves every line empty.
    EXPECT_FALSE(LoadMessageTable("", 0));
    EXPECT_STREQ(GetMessageText(0), "");
    // No table is loaded here, so the heap can be set up again over the same region. The 3,109
    // lines have at least six characters each, over 18,000 bytes, and cannot fit in 4,096.
    Heap().Init(m_region.get(), 4096);
    EXPECT_FALSE(Load(kvtools::WriteMessageFile(Numbered(3109))));
    EXPECT_STREQ(GetMessageText(0), "");
}

TEST_F(MessageTableTest, CodedMessages) {
    std::vector<std::string> lines = Numbered(3109);
    lines[1664] = kvtools::Utf8ToCp932("画面サイズが1280x720より小さいです");
    ASSERT_TRUE(Load(kvtools::WriteMessageFile(lines)));

    char out[64];
    std::strcpy(out, "unchanged");
    // A code without a line is reported by the return value alone, and the caller's buffer keeps
    // its content.
    EXPECT_FALSE(GetCodedMessage(2500, out, sizeof(out)));
    EXPECT_STREQ(out, "unchanged");

    const struct {
        uint32_t code;
        const char* text;
    } cases[] = {{3001, "line 1551"}, {3003, "line 1551"}, {3042, "line 1488"}, {2016, "line 623"},
                 {3031, "line 787"},  {32860, "line 1733"}, {2003, "line 626"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(GetCodedMessage(c.code, out, sizeof(out))) << c.code;
        EXPECT_STREQ(out, c.text) << c.code;
    }
    ASSERT_TRUE(GetCodedMessage(2502, out, sizeof(out)));
    EXPECT_EQ(kvtools::Cp932ToUtf8(out), "画面サイズが1280x720より小さいです");

    // A buffer too small takes what fits, cut between characters.
    char small[4];
    ASSERT_TRUE(GetCodedMessage(2502, small, sizeof(small)));
    // Each of the first two characters takes two bytes in Shift-JIS. Both with the terminator
    // would need five bytes, so only one fits into four.
    EXPECT_EQ(std::strlen(small), 2u);

    // Before any table the code still has a line, which is empty.
    FreeMessageTable();
    ASSERT_TRUE(GetCodedMessage(3001, out, sizeof(out)));
    EXPECT_STREQ(out, "");
}

}  // namespace
