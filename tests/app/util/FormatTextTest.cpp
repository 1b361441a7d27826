/*
 * Checks the text formatter through tables of formats, tagged arguments and expected bytes,
 * covering padding, full-width digits, length limits and formats that do not fit their arguments.
 * A matching format is expanded and cut to the limit, while a refused one comes out as its own
 * text. Both paths return the number of bytes written without the terminator and never leave half
 * of a two-byte character at the end.
 */
#include "util/FormatText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

using orvik_plume::MakeFormatArg;
using orvik_plume::SFormatArg;

// Full-width Shift-JIS characters as the formatter writes them.
const std::string FW_SPACE = "\x81\x40";
const std::string FW_PLUS = "\x81\x7B";
// The digits follow each other in the second byte, so only that byte changes: 7 gives 0x82 0x56.
// The argument must be 0 to 9.
std::string FwDigit(int d) { return std::string{'\x82', static_cast<char>(0x4F + d)}; }

struct FormatCase {
    const char* format;
    std::vector<SFormatArg> args;
    std::string expected;
    // Counts bytes including the terminator, so a limit of 4 leaves room for three bytes of text.
    uint32_t limit = 256;
};

std::vector<SFormatArg> Args() { return {}; }
template <class... T>
std::vector<SFormatArg> Args(const T&... values) {
    // Each value is wrapped with its own kind, which is what lets the formatter notice a number
    // given where a text is wanted.
    return {MakeFormatArg(values)...};
}

const std::vector<FormatCase>& Cases() {
    // With the = flag the padding is split around the value, and an odd place goes to the right:
    // 42 in width 7 has five spaces, two before and three after. For %w the width counts
    // characters, not bytes, so a width of 3 fills six bytes.
    static const std::vector<FormatCase> cases = {
        {"PlayData%02d.dat", Args(7), "PlayData07.dat"},
        {"%=6d", Args(42), "  42  "},
        {"%=7d", Args(42), "  42   "},
        {"%-05d", Args(42), "42   "},
        {"%#x", Args(255), "0xff"},
        {"%#X", Args(255), "0XFF"},
        {"%#o", Args(8), "010"},
        {"%#x", Args(0), "0x0"},
        {"%#6x", Args(255), "  0xff"},
        {"%#06x", Args(255), "0x00ff"},
        {"%3w", Args(7), FW_SPACE + FW_SPACE + FwDigit(7)},
        {"%03w", Args(7), FwDigit(0) + FwDigit(0) + FwDigit(7)},
        {"%w", Args(1905), FwDigit(1) + FwDigit(9) + FwDigit(0) + FwDigit(5)},
        {"%+w", Args(5), FW_PLUS + FwDigit(5)},
        {"% w", Args(5), FW_SPACE + FwDigit(5)},
        {"%-3w|", Args(5), FwDigit(5) + FW_SPACE + FW_SPACE + "|"},
        {"%=4w", Args(5), FW_SPACE + FwDigit(5) + FW_SPACE + FW_SPACE},
        {"%.3w", Args(5), FwDigit(0) + FwDigit(0) + FwDigit(5)},
        {"%w", Args(-1), [] {
             std::string s;
             // -1 is read as unsigned by %w, giving 4294967295, and each decimal digit is turned
             // into its two-byte form.
             for (char c : std::string("4294967295"))
                 s += FwDigit(c - '0');
             return s;
         }()},
        {"%.2s", Args("abc"), "ab"},
        {"%5.0s", Args("abc"), "  abc"},
        {"%=5s|", Args("ab"), " ab  |"},
        {"%-4s|", Args("ab"), "ab  |"},
        {"%04s", Args("ab"), "00ab"},
        {"%.5s", Args("abc"), "abc"},
        {"%d", Args(-42), "-42"},
        {"%+d %+d", Args(5, -5), "+5 -5"},
        {"% d", Args(5), " 5"},
        {"%+ d", Args(5), "+5"},
        {"%05d", Args(-42), "-0042"},
        {"%5.3d|", Args(7), "  007|"},
        {"%-6.3d|", Args(-7), "-007  |"},
        {"%d", Args(INT_MIN), "-2147483648"},
        {"%u", Args(-1), "4294967295"},
        {"%+u", Args(3u), "+3"},
        {"%+x", Args(255), "ff"},
        {"%i", Args(12), "12"},
        {"%ld %Nd %Fd", Args(1, 2, 3), "1 2 3"},
        {"%c%c", Args('o', 'k'), "ok"},
        {"%*d", Args(4, 7), "   7"},
        {"%.*d", Args(3, 7), "007"},
        {"100%%", Args(), "100%"},
        {"%q%d", Args(5), "5"},
        {"%d", Args(0), "0"},
        {"%.0d", Args(0), "0"},
        {"", Args(), ""},
        {"\x83\x65%d", Args(1), "\x83\x65" "1"},  // Shift-JIS text passes through byte by byte
        // Limits: a byte is stored only while fewer than limit - 1 are stored.
        {"%d", Args(12345), "123", 4},
        // A cut text ends at a character boundary: a lead byte never takes the last free place alone.
        {"ab%w", Args(1), "ab", 4},
        {"%w", Args(12), FwDigit(1), 4},
        {"%s", Args("a\x83\x65\x83\x65"), "a\x83\x65", 5},
        {"\x83\x65%d", Args(1), "", 2},
        {"%s", Args("\x83\x81\x83\x81"), "\x83\x81", 3},  // a trail byte that looks like a lead byte stays
        {"%=3w", Args(5), FW_SPACE + FwDigit(5), 6},
        {"abc", Args(), "", 1},
        {"%999999999d", Args(1), std::string(9, ' '), 10},
        {"%d", Args(123456), "123456", 0},  // 0 = no limit
    };
    return cases;
}

TEST(FormatTextTest, Table) {
    for (const FormatCase& c : Cases()) {
        char out[512];
        // The filler makes a missing terminator visible, as the comparison would then run on into
        // the Z bytes.
        std::memset(out, 'Z', sizeof(out));
        const int32_t written = FormatTextArgs(out, c.limit, c.format, c.args.data(), c.args.size());
        EXPECT_EQ(std::string(out), c.expected) << "format \"" << c.format << "\" limit " << c.limit;
        EXPECT_EQ(written, static_cast<int32_t>(c.expected.size())) << "format \"" << c.format << "\"";
    }
}

TEST(FormatTextTest, LimitIsNeverPassed) {
    char out[8];
    std::memset(out, 'Z', sizeof(out));
    // Three bytes and the terminator use up the limit, so the second text adds nothing and the
    // byte just past the limit must still hold its filler.
    EXPECT_EQ(FormatText(out, 4, "%s%s", "abcdef", "ghi"), 3);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(out[4], 'Z');
}

TEST(FormatTextTest, ReturnsTheSpecExampleAndFillsFixedStrings) {
    char out[256];
    EXPECT_EQ(FormatText(out, 256, "PlayData%02d.dat", 7), 14);
    EXPECT_STREQ(out, "PlayData07.dat");

    orvik_plume::CFixedSizeString<256> text("old text that is longer");
    // The earlier, longer content must be replaced entirely. The result is 6 because three
    // full-width characters take two bytes each.
    EXPECT_EQ(FormatText(text, "%3w", 7), 6);
    EXPECT_EQ(std::string(text.c_str()), FW_SPACE + FW_SPACE + FwDigit(7));
}

// Message lines serve as formats; a line that does not fit its arguments prints as text.
struct RefusedCase {
    const char* why;
    const char* format;
    std::vector<SFormatArg> args;
};

TEST(FormatTextTest, FormatsThatDoNotMatchTheirArgumentsPrintAsText) {
    const std::vector<RefusedCase> cases = {
        {"%n would write through an argument", "%d%n", Args(1, 2)},
        {"%n without arguments", "count%n", Args()},
        {"missing argument", "%d and %d", Args(1)},
        {"missing text", "%s", Args()},
        {"missing star width", "%*d", Args(3)},
        {"number for a text", "%s", Args(5)},
        {"text for a number", "%d", Args("5")},
        {"text for a full-width number", "%w", Args("5")},
        {"text for a character", "%c", Args("c")},
        {"text for a star precision", "%.*s", Args("3", "abc")},
    };
    for (const RefusedCase& c : cases) {
        // The same arguments go through the check and the formatter, so the two have to agree:
        // what the check refuses must be printed unchanged, with its percent signs.
        EXPECT_FALSE(FormatTextMatches(c.format, c.args.data(), c.args.size())) << c.why;
        char out[64];
        const int32_t written = FormatTextArgs(out, sizeof(out), c.format, c.args.data(), c.args.size());
        EXPECT_STREQ(out, c.format) << c.why;
        EXPECT_EQ(written, static_cast<int32_t>(std::strlen(c.format))) << c.why;
    }

    // The text of a refused line respects the limit too, and is cut at a character boundary.
    char out[5];
    EXPECT_EQ(FormatText(out, sizeof(out), "%s and more", 1), 4);
    EXPECT_STREQ(out, "%s a");
    // Three bytes are free, but after "%s" only one is left and the next character needs two, so
    // it is dropped whole and the length is 2.
    EXPECT_EQ(FormatText(out, 4, "%s\x83\x65", 1), 2);
    EXPECT_STREQ(out, "%s");

    // Extra arguments are harmless.
    EXPECT_TRUE(FormatTextMatches("%d", Args(1, 2).data(), 2));
}

}  // namespace
