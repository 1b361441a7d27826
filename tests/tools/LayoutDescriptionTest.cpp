/*
 * Layout text is parsed into a LayoutDesc, which can then be compiled into a binary file or
 * formatted back into text. Mistakes are caught at two stages: the parser reports what a single
 * line shows and names that line, while the compiler reports what shows once names are looked up
 * across the layout. The formatting tests parse their own output again, so text and description
 * must agree in both directions.
 */
#include "tools/lib/LayoutDescription.h"
#include "tools/lib/LcspWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(LayoutDescriptionTest, MistakesNameTheirLine) {
    // The whole message is compared, so a change of wording in the parser has to be made here too.
    // Several inputs put a valid line before the faulty one to show that the count moves on. In
    // the parent=#0 case the indentation has already given pane B its parent.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"layout\npane blob X\n", "line 2: unknown pane kind blob"},
        {"pane null A\n  texture T\n", "line 2: texture lines are not indented"},
        {"pane null A\n  layer tex=T\n", "line 2: only pictures and window parts have layers"},
        {"pane picture A size=3\n", "line 1: bad value for size"},
        {"pane window W\n  part 10\n", "line 2: expected: part <1-9>"},
        {"pane text T text=\"open\n", "line 1: unterminated quoted text"},
        {"key t=0\n", "line 1: a key belongs to a curve"},
        {"pane null A\n  pane null B parent=#0\n", "line 2: parent= is for panes at the top level"},
        {"curve A attr=200\n", "line 1: bad value for attr"},
        {"pane picture P alpha=256\n", "line 1: bad value for alpha"},
    };
    for (const auto& c : cases) {
        tools::LayoutDesc desc;
        std::string error;
        EXPECT_FALSE(tools::ParseLayoutDescription(c.text, &desc, &error)) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
}

TEST(LayoutDescriptionTest, TheCompilerRefusesWhatAReaderWouldMisread) {
    // Each text is well formed line by line, and the fault lies in how the lines relate. The slot
    // name leaves out the extension, so A.tex and A.dds both become A. The parent #5 is a pane
    // index, and that layout has only pane 0.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"texture A.tex\ntexture A.dds\n", "texture A.dds: slot name A is used twice"},
        {"pane picture P\n  layer tex=MISSING\n", "pane P: unknown texture MISSING"},
        {"texture T\npane picture P\n  layer tex=T patterns=T,NOPE\n", "pane P: unknown texture NOPE"},
        {"pane text T\n", "pane T: a text box needs a size (its render targets have it)"},
        {"pane null A parent=#5\n", "pane A: its parent is not another pane of the layout"},
        {"pane null A\ncurve B attr=1\n", "curve for unknown pane B"},
        {"group G members=X\n", "group G: unknown pane X"},
        {"section S groups=X\n", "section S: unknown group X"},
    };
    for (const auto& c : cases) {
        tools::LayoutDesc desc;
        std::string error;
        // Must succeed, or the case would end in the parser and never reach the compiler's own
        // check.
        ASSERT_TRUE(tools::ParseLayoutDescription(c.text, &desc, &error)) << error;
        std::vector<uint8_t> file;
        EXPECT_FALSE(tools::WriteLayoutFile(desc, 31, &file, &error)) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
}

TEST(LayoutDescriptionTest, FormattingIsCanonical) {
    const char* text =
        "# a comment\n"
        "layout   spare=0,2,0,0\n"
        "pane picture IMG  pos=1,2,3 colors=FFFFFFFF,ffffffff,ffffffff,0000ff80 hidden\n"
        "  pane text T size=10x10 text=\"a\\tb \\u00e9\\\\\" align=33\n"
        "curve IMG attr=7\n"
        "  key t=0 leave=1 arrive=1 interp=2\n";
    tools::LayoutDesc desc;
    std::string error;
    ASSERT_TRUE(tools::ParseLayoutDescription(text, &desc, &error)) << error;
    EXPECT_EQ(desc.panes[1].text, u"a\tb \u00e9\\");
    EXPECT_EQ(desc.panes[1].parent, 0);
    const std::string formatted = tools::FormatLayoutDescription(desc);
    // The comment is gone, the version is written out and attributes come in a fixed order. Align
    // 33 becomes 0x21, and a key whose leave and arrive are both 1 shrinks to value=1. The tab and
    // the backslash stay escaped, while the accented letter is written as itself.
    EXPECT_EQ(formatted,
              "layout version=31 spare=0,2,0,0\n"
              "pane picture IMG pos=1,2,3 hidden colors=ffffffff,ffffffff,ffffffff,0000ff80\n"
              "  pane text T size=10x10 text=\"a\\tb \u00e9\\\\\" align=0x21\n"
              "curve IMG attr=7\n"
              "  key t=0 value=1 interp=linear\n");
    tools::LayoutDesc again;
    ASSERT_TRUE(tools::ParseLayoutDescription(formatted, &again, &error)) << error;
    // Formatting a second time must change nothing, otherwise a file would differ after each pass.
    EXPECT_EQ(tools::FormatLayoutDescription(again), formatted);
}

// A text pane written without a colour pair blends up to white (its text colours show); a pair given, even
// the in-memory default one, is kept through formatting and parsing again.
TEST(LayoutDescriptionTest, TextPanesWithoutAPairShowTheirTextColours) {
    // The default for pairB depends on the kind of pane: FFFFFFFF for text and 01010101 for a
    // picture. If the formatter left out 01010101 on a text pane as a default, parsing again would
    // turn it into FFFFFFFF. The second case guards against that.
    const struct {
        const char* text;
        uint32_t pairA, pairB;
        const char* formatted;
    } cases[] = {
        {"pane text T size=10x10\n", 0x00000000u, 0xFFFFFFFFu, "pane text T size=10x10\n"},
        {"pane text T size=10x10 pair=00000000,01010101\n", 0x00000000u, 0x01010101u,
         "pane text T size=10x10 pair=00000000,01010101\n"},
        {"pane picture P\n", 0x00000000u, 0x01010101u, "pane picture P\n"},
    };
    for (const auto& c : cases) {
        tools::LayoutDesc desc;
        std::string error;
        ASSERT_TRUE(tools::ParseLayoutDescription(c.text, &desc, &error)) << error;
        ASSERT_EQ(desc.panes.size(), 1u);
        EXPECT_EQ(desc.panes[0].pairA, c.pairA) << c.text;
        EXPECT_EQ(desc.panes[0].pairB, c.pairB) << c.text;
        const std::string formatted = tools::FormatLayoutDescription(desc);
        // The expected line ends with its newline, so a pair written after the size in the first
        // case would break the match.
        EXPECT_NE(formatted.find(c.formatted), std::string::npos) << formatted;
        tools::LayoutDesc again;
        ASSERT_TRUE(tools::ParseLayoutDescription(formatted, &again, &error)) << error;
        EXPECT_EQ(again.panes[0].pairB, c.pairB) << c.text;
    }
}

TEST(LayoutDescriptionTest, EveryVersionGetsItsIdentifierAndHeader) {
    tools::LayoutDesc desc;
    std::string error;
    ASSERT_TRUE(tools::ParseLayoutDescription("pane null A\n", &desc, &error));
    // The four digits are the version padded with zeros and written backwards, so 24 is 4200 and
    // 30 is 0300. The header size does not simply grow: it is 48 bytes up to version 27, 92 up to
    // 30 and 68 for 31.
    const struct {
        uint32_t version;
        const char* digits;
        size_t header;
    } cases[] = {{24, "4200", 48}, {25, "5200", 48}, {26, "6200", 48}, {27, "7200", 48},
                 {28, "8200", 92}, {29, "9200", 92}, {30, "0300", 92}, {31, "1300", 68}};
    for (const auto& c : cases) {
        std::vector<uint8_t> file;
        ASSERT_TRUE(tools::WriteLayoutFile(desc, c.version, &file, &error)) << error;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()), 8), std::string("LCSP") + c.digits);
        // The first chunk (type 0, the textures) starts right after the header.
        uint32_t type = 99, size = 0;
        // The identifier takes 8 bytes ahead of the header, so for version 31 the first chunk
        // begins at 8 + 68 = 76. It is written even though this layout has no texture.
        std::memcpy(&type, file.data() + 8 + c.header, 4);
        std::memcpy(&size, file.data() + 8 + c.header + 4, 4);
        EXPECT_EQ(type, 0u);
        EXPECT_GE(size, 28u);
    }
    std::vector<uint8_t> file;
    // 23 and 32 lie just outside the supported range of 24 to 31.
    EXPECT_FALSE(tools::WriteLayoutFile(desc, 23, &file, &error));
    EXPECT_FALSE(tools::WriteLayoutFile(desc, 32, &file, &error));
}

}  // namespace
