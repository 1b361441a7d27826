/*
 * Builds small binary tables with the table writer, attaches the reader to them and checks what
 * comes back. One shared table with six column types serves the typed reads, the mismatches and
 * the range checks, and the damage tests patch a copy of it. The reader works on the attached
 * bytes themselves, so the vector must outlive its use and a patched byte shows at the next read.
 */
#include "data/CXLSBinary.h"
#include "tools/lib/XlTableWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using kvtools::XlCell;
using kvtools::XlTableWriter;

// A row takes 19 bytes: types 0, 3, 2, 1, 4 and 7 are 4, 1, 2, 4, 4 and 4 wide. Text cells hold an
// offset, not characters. Rows 0 and 2 repeat a text and row 1 has an empty one.
std::vector<uint8_t> MakeMixedTable() {
    XlTableWriter writer({0, 3, 2, 1, 4, 7});
    writer.AddRow({std::string("first"), 7u, 0x1234u, 100000u, 0xFFFFFFFFu, 42u});
    writer.AddRow({std::string(""), 255u, 2u, 3u, 4u, 5u});
    writer.AddRow({std::string("first"), 1u, 1u, 1u, 1u, 1u});
    return writer.Build();
}

void PutU16(std::vector<uint8_t>& blob, size_t at, uint16_t value) {
    blob[at] = static_cast<uint8_t>(value);
    blob[at + 1] = static_cast<uint8_t>(value >> 8);
}

TEST(CXLSBinaryTest, ReadsEveryCellKind) {
    const std::vector<uint8_t> blob = MakeMixedTable();
    CXLSBinary table;
    ASSERT_TRUE(table.Attach(blob.data(), blob.size()));
    EXPECT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(table.GetColumnCount(), 6);
    EXPECT_STREQ(table.GetString(0, 0), "first");
    EXPECT_STREQ(table.GetString(1, 0), "");
    EXPECT_STREQ(table.GetString(2, 0), "first");
    EXPECT_EQ(table.GetValue(0, 1), 7u);
    EXPECT_EQ(table.GetValue(1, 1), 255u);
    EXPECT_EQ(table.GetValue(0, 2), 0x1234u);
    EXPECT_EQ(table.GetInt(0, 3), 100000u);
    EXPECT_EQ(table.GetInt4(0, 4), 0xFFFFFFFFu);
    EXPECT_EQ(table.GetValue(0, 5), 42u);
    // Cells start after the widths of the columns before them: types 0, 3, 2 put column 2 at byte 5.
    const uint8_t* row0 = table.GetCellAddress(0, 0);
    EXPECT_EQ(table.GetCellAddress(0, 2) - row0, 5);
    EXPECT_EQ(table.GetCellAddress(1, 0) - row0, 4 + 1 + 2 + 4 + 4 + 4);
}

// The mismatched cells hold nonzero data, such as 0xFFFFFFFF in column 4, so a getter that skipped
// its type check would return something other than the default.
TEST(CXLSBinaryTest, TypeMismatchesGiveZeroOrEmptyText) {
    const std::vector<uint8_t> blob = MakeMixedTable();
    CXLSBinary table;
    ASSERT_TRUE(table.Attach(blob.data(), blob.size()));
    EXPECT_EQ(table.GetInt(0, 4), 0u);   // a type-4 column through GetInt
    EXPECT_EQ(table.GetInt4(0, 3), 0u);  // a type-1 column through GetInt4
    EXPECT_EQ(table.GetInt(0, 0), 0u);
    EXPECT_STREQ(table.GetString(0, 1), "");
    EXPECT_EQ(table.GetValue(0, 0), 0u);
}

TEST(CXLSBinaryTest, OutOfRangeAccessIsRefused) {
    const std::vector<uint8_t> blob = MakeMixedTable();
    CXLSBinary table;
    ASSERT_TRUE(table.Attach(blob.data(), blob.size()));
    EXPECT_EQ(table.GetCellAddress(3, 0), nullptr);
    EXPECT_EQ(table.GetCellAddress(0, 6), nullptr);
    EXPECT_STREQ(table.GetString(3, 0), "");
    EXPECT_EQ(table.GetInt(0, 60000), 0u);
    EXPECT_EQ(table.GetColumnType(6), 0xFF);
}

TEST(CXLSBinaryTest, ColumnTypesAboveSevenHaveNoCell) {
    // Type 9 takes no bytes, so the row is 4 bytes wide and column 1 would start at byte 4, where
    // the row ends.
    XlTableWriter writer({1, 9});
    writer.AddRow({5u, 0u});
    const std::vector<uint8_t> blob = writer.Build();
    CXLSBinary table;
    ASSERT_TRUE(table.Attach(blob.data(), blob.size()));
    EXPECT_EQ(table.GetInt(0, 0), 5u);
    // Its address would be the end of the row, here the end of the blob.
    EXPECT_EQ(table.GetCellAddress(0, 1), nullptr);
    EXPECT_EQ(table.GetValue(0, 1), 0u);
}

TEST(CXLSBinaryTest, StringOffsetsMustStayInsideTheTable) {
    std::vector<uint8_t> blob = MakeMixedTable();
    CXLSBinary table;
    ASSERT_TRUE(table.Attach(blob.data(), blob.size()));
    uint8_t* cell = const_cast<uint8_t*>(table.GetCellAddress(0, 0));
    // The blob's size is past the last byte even when counted from its start; text offsets count
    // from the first row, which lies further on.
    const uint32_t bad[] = {0xFFFFFFFFu, static_cast<uint32_t>(blob.size())};
    for (uint32_t offset : bad) {
        std::memcpy(cell, &offset, 4);
        EXPECT_STREQ(table.GetString(0, 0), "") << offset;
    }
    // A text whose terminator was cut off is refused too.
    blob.back() = 'x';
    const auto rowsOffset = static_cast<uint32_t>(blob[12] | blob[13] << 8);
    // Offset of the blob's last byte, counted from the first row. That byte is now 'x', so a
    // search for the terminator would run off the end.
    const auto last = static_cast<uint32_t>(blob.size() - 1 - rowsOffset);
    std::memcpy(cell, &last, 4);
    EXPECT_STREQ(table.GetString(0, 0), "");
}

TEST(CXLSBinaryTest, AttachChecksTheHeader) {
    const std::vector<uint8_t> good = MakeMixedTable();
    struct Damage {
        const char* what;
        size_t offset;
        uint16_t value;
        bool readable;
    };
    // Each case breaks one header field. A wrong magic or version fails Attach but leaves cells
    // readable, because the layout still adds up; sizes and offsets that do not fit block reading
    // too. For instance, 200 rows of 19 bytes would need 3800 bytes.
    const Damage cases[] = {
        {"bad magic", 0, 0x4C59, true},
        {"version 18", 2, 18, true},
        {"total beyond the blob", 4, static_cast<uint16_t>(good.size() + 1), false},
        {"more rows than fit", 8, 200, false},
        {"row smaller than its cells", 10, 4, false},
        {"columns past the rows offset", 6, 300, false},
        {"rows offset past the end", 12, 0xFFFF, false},
    };
    for (const Damage& d : cases) {
        std::vector<uint8_t> blob = good;
        PutU16(blob, d.offset, d.value);
        CXLSBinary table;
        EXPECT_FALSE(table.Attach(blob.data(), blob.size())) << d.what;
        EXPECT_EQ(table.GetBlob(), blob.data()) << d.what;  // kept even when refused
        EXPECT_EQ(table.IsReadable(), d.readable) << d.what;
        if (d.readable) {
            EXPECT_STREQ(table.GetString(0, 0), "first") << d.what;  // a sound blob still reads
        } else {
            EXPECT_EQ(table.GetRowCount(), 0) << d.what;
            EXPECT_EQ(table.GetCellAddress(0, 0), nullptr) << d.what;
        }
    }
    CXLSBinary table;
    EXPECT_FALSE(table.Attach(nullptr, 0));
    EXPECT_FALSE(table.Attach(good.data(), 15));
    // With one byte cut off, the total in the header exceeds the size passed in.
    EXPECT_FALSE(table.Attach(good.data(), good.size() - 1));
}

TEST(CXLSBinaryTest, ApplicationStringTableShape) {
    XlTableWriter writer({0});
    for (int row = 0; row < 50; ++row)
        writer.AddRow({row < 30 ? "text " + std::to_string(row) : std::string()});
    const std::vector<uint8_t> blob = writer.Build();
    CXLSBinary table;
    ASSERT_TRUE(table.Attach(blob.data(), blob.size()));
    EXPECT_EQ(table.GetRowCount(), 50);
    EXPECT_STREQ(table.GetString(29, 0), "text 29");
    for (int row = 30; row < 50; ++row)
        EXPECT_STREQ(table.GetString(row, 0), "");
    // The vector still holds the bytes, so the empty text below shows that the table has let go of
    // them.
    table.Detach(false);
    EXPECT_EQ(table.GetBlob(), nullptr);
    EXPECT_STREQ(table.GetString(0, 0), "");
}

}  // namespace
