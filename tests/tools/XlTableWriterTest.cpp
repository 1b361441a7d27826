#include "tools/lib/XlTableWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using kvtools::XlTableWriter;

TEST(XlTableWriterTest, HeaderTypesRowsAndStrings) {
    XlTableWriter writer({0, 2, 9});
    writer.AddRow({std::string("ab"), 0x1234u, 0u});
    writer.AddRow({std::string("ab"), 1u, 0u});
    const auto blob = writer.Build();
    // Header: magic, version, total, columns, rows, row size, rows offset.
    const uint8_t header[16] = {0x58, 0x4C, 19, 0, static_cast<uint8_t>(blob.size()), 0, 3, 0, 2, 0, 6, 0, 20, 0, 0, 0};
    EXPECT_TRUE(std::equal(header, header + 16, blob.begin()));
    EXPECT_EQ(blob[16], 0);
    EXPECT_EQ(blob[18], 9);
    EXPECT_EQ(blob[19], 0xFF);  // padding up to the rows
    // Equal texts are stored once, right after the rows; offsets count from the rows offset.
    EXPECT_EQ(blob[20], 12);
    EXPECT_EQ(blob[26], 12);
    EXPECT_EQ(blob[24], 0x34);
    EXPECT_EQ(blob.size(), 20u + 12u + 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&blob[32])), "ab");
}

TEST(XlTableWriterTest, RefusesMismatchedRowsAndOversizedTables) {
    XlTableWriter writer({0, 1});
    EXPECT_THROW(writer.AddRow({std::string("x")}), std::invalid_argument);
    EXPECT_THROW(writer.AddRow({1u, 2u}), std::invalid_argument);
    EXPECT_THROW(writer.AddRow({std::string("x"), std::string("y")}), std::invalid_argument);
    XlTableWriter big({0});
    big.AddRow({std::string(70000, 'x')});
    EXPECT_THROW(big.Build(), std::length_error);
}

}  // namespace
