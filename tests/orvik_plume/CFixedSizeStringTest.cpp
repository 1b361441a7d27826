/*
 * Checks a fixed-size text buffer and the argument-checked printf behind its formatting. Both must
 * cut long output without splitting a two-byte character, and a format that does not match its
 * arguments must come out unchanged as text. The printf cases sit in a table of small functions,
 * each of which formats into a 64-byte buffer and returns the result as a string.
 */
#include "orvik_plume/CFixedSizeString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using Text256 = orvik_plume::CFixedSizeString<256>;

TEST(CFixedSizeStringTest, NullIsEmptyAndTheWholeBufferIsZeroed) {
    Text256 text(nullptr);
    EXPECT_STREQ(text.c_str(), "");
    // The longer text goes in first, so that leftovers from it would show up behind "ab" in the
    // loop below.
    text.Assign("a long text that fills part of the buffer");
    text.Assign("ab");
    const char* bytes = text.c_str();
    for (size_t i = 2; i < 256; ++i)
        ASSERT_EQ(bytes[i], '\0') << "byte " << i;
}

TEST(CFixedSizeStringTest, LongTextsAreCutAtACharacterBoundary) {
    // 255 characters plus the terminator fill the 256 bytes exactly, so Assign still returns true;
    // it returns false once something has to be cut.
    const std::string fits(255, 'x');
    Text256 text;
    EXPECT_TRUE(text.Assign(fits.c_str()));
    EXPECT_EQ(text.GetLength(), 255u);

    EXPECT_FALSE(text.Assign(std::string(300, 'y').c_str()));
    EXPECT_EQ(text.GetLength(), 255u);

    // 254 single bytes and a two-byte character: the character does not fit whole and is dropped.
    std::string wide(254, 'z');
    wide += "\x82\x60";  // full-width A
    EXPECT_FALSE(text.Assign(wide.c_str()));
    EXPECT_EQ(text.GetLength(), 254u);

    // A trail byte that looks like a lead byte is not taken for one.
    std::string pairs;
    // All 127 pairs must stay and only the last character goes. Judged by its value alone, the
    // final 0x81 could pass for a lead byte and be dropped too, so characters have to be told
    // apart by position.
    for (int i = 0; i < 127; ++i)
        pairs += "\x81\x81";  // 254 bytes of characters whose trail byte is also a lead-byte value
    pairs += "\x82\x60";
    text.Assign(pairs.c_str());
    EXPECT_EQ(text.GetLength(), 254u);
}

TEST(CFixedSizeStringTest, FormatChecksItsArguments) {
    Text256 text;
    // The result is the length written: "turn:007" has 8 characters.
    EXPECT_EQ(text.Format("%s:%03d", "turn", 7), 8u);
    EXPECT_STREQ(text.c_str(), "turn:007");

    Text256 name("Dellmoor");
    text.Format("[%s]", name);
    EXPECT_STREQ(text.c_str(), "[Dellmoor]");

    // A format that does not match its arguments is kept as text.
    text.Format("%s and %d", 5, 6);
    EXPECT_STREQ(text.c_str(), "%s and %d");
}

struct PrintfCase {
    const char* name;
    std::string (*run)();
    const char* expected;
};

template <class... Args>
std::string Print(const char* format, const Args&... args) {
    char out[64];
    orvik_plume::CheckedPrintf(out, sizeof(out), format, args...);
    return out;
}

// A refused format comes back whole, with no part of it converted: "%d %d" with one argument gives
// "%d %d", not "1 %d". In the accepted cases values are fitted to the conversion, so 65537 as %hd
// keeps its low 16 bits and prints 1. The huge width yields 63 characters, the 64-byte buffer less
// its terminator.
const PrintfCase kPrintfCases[] = {
    {"plain", [] { return Print("%d|%5s|%-3u|%x", -4, "ab", 7u, 255); }, "-4|   ab|7  |ff"},
    {"long of a 32-bit value", [] { return Print("%ld %lu %I64d", 12, 13u, 14); }, "12 13 14"},
    {"64-bit values", [] { return Print("%lld %llx", int64_t{1} << 40, uint64_t{0xABCDEF012345}); },
     "1099511627776 abcdef012345"},
    {"star width and precision", [] { return Print("[%*d][%.*s]", 4, 7, 2, "xyz"); }, "[   7][xy]"},
    {"negative star width aligns left", [] { return Print("[%*d]", -3, 1); }, "[1  ]"},
    {"floating point", [] { return Print("%.2f", 2.5); }, "2.50"},
    {"character", [] { return Print("%c%c", 'o', 'k'); }, "ok"},
    {"percent", [] { return Print("100%%"); }, "100%"},
    {"short narrows", [] { return Print("%hd", 65537); }, "1"},
    {"%n is refused", [] { return Print("%d%n", 1, 2); }, "%d%n"},
    {"missing argument", [] { return Print("%d %d", 1); }, "%d %d"},
    {"number for a text", [] { return Print("%s", 42); }, "%s"},
    {"text for a number", [] { return Print("%d", "42"); }, "%d"},
    {"text for a star width", [] { return Print("%*d", "4", 2); }, "%*d"},
    {"double for an integer", [] { return Print("%d", 1.5); }, "%d"},
    {"unknown conversion", [] { return Print("%y", 1); }, "%y"},
    {"dangling percent", [] { return Print("50%", 1); }, "50%"},
    {"huge width is clamped, then cut to the buffer",
     [] { return std::to_string(Print("%999999999d", 1).size()); }, "63"},
    {"null text", [] { return Print("[%s]", static_cast<const char*>(nullptr)); }, "[]"},
};

TEST(CheckedPrintfTest, Table) {
    for (const PrintfCase& c : kPrintfCases)
        EXPECT_EQ(c.run(), c.expected) << c.name;
}

// The return value counts the bytes kept, here 2 + 2 = 4, unlike snprintf, which would report the
// 6 bytes of the full text.
TEST(CheckedPrintfTest, CutOutputNeverEndsInHalfACharacter) {
    char out[6];
    // "ab" then two full-width characters (4 bytes): only one of them fits in the 5 bytes before the terminator.
    EXPECT_EQ(orvik_plume::CheckedPrintf(out, sizeof(out), "%s%s", "ab", "\x82\x60\x82\x61"), 4u);
    EXPECT_STREQ(out, "ab\x82\x60");
}

}  // namespace
