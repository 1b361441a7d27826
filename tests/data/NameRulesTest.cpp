/*
 * Runs one table of byte strings through four name checks, so that each row shows where the checks
 * agree and where they part. Texts are Shift-JIS, in which a character takes one or two bytes, and
 * the lengths tested are in bytes.
 */
#include "data/NameRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NameRulesTest, NamesAndReadings) {
    const std::string fullWidthSpace = "\x81\x40";
    const std::string kanji = "\x88\x9f";  // one double-byte character
    // The length rows fix the limits: 12 bytes pass the general check and 13 fail it, while the
    // long check takes 32 and refuses 33.
    const struct {
        std::string text;
        bool valid;
        bool general;
        bool longName;
        bool singleByte;
    } cases[] = {
        {"A ", true, true, true, true},
        {" A", true, true, true, true},
        {"", false, false, false, true},
        {" ", false, false, false, true},
        {fullWidthSpace + fullWidthSpace, false, false, false, false},
        {fullWidthSpace + "A", true, true, true, false},
        {kanji, true, true, true, false},
        {"\xB1\xB2", true, true, true, true},           // half-width katakana
        {std::string(12, 'a'), true, true, true, true},
        {std::string(13, 'a'), true, false, true, true},
        {std::string(32, 'a'), true, false, true, true},
        {std::string(33, 'a'), true, false, false, true},
        {"a#b\r\n", true, true, true, true},
        {"a-b", false, false, false, false},              // '-' is neither allowed nor a lead byte
        {"Name\x1b", false, false, false, false},        // ESC
        {"\x07Name", false, false, false, false},        // BEL
        {"a\x7f", false, false, false, false},
        {"\x81", true, true, true, false},               // a lead byte at the end stands alone
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidName(c.text), c.valid) << '"' << c.text << '"';
        EXPECT_EQ(IsValidGeneralName(c.text), c.general) << '"' << c.text << '"';
        EXPECT_EQ(IsValidLongName(c.text), c.longName) << '"' << c.text << '"';
        // Independent of validity: an empty text counts as single-byte although no name check
        // accepts it.
        EXPECT_EQ(IsSingleByteNameText(c.text), c.singleByte) << '"' << c.text << '"';
    }
}

}  // namespace
