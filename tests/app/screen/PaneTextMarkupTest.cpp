#include "app/screen/PaneTextMarkup.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PaneTextMarkupTest, ConvertsEscapesAndColourCodesToLayoutTags) {
    const struct {
        std::string_view in;
        std::string_view out;
    } cases[] = {
        {"\\33C12Text", "^01~12~Text"},
        {"\\33C05", "^01~5~"},
        {"\\33C5\\1Text", "^01~5~Text"},
        {"a\\nb", "a\nb"},
        {"\x1B" "C30x^02", "^01~30~x^02"},
        {"^01~7~kept^02", "^01~7~kept^02"},
        {"\\33Cx", "\x1B" "Cx"},  // not a colour code: left as it is
        {"\\33C", "\x1B" "C"},
        {"\\3", "\\3"},
        // The trail byte 0x5C of a two-byte character is not a backslash.
        {"\x83\\n", "\x83\\n"},
        {"\x83\\\\n", "\x83\\\n"},
        // A lead byte cut off at the end stays as it is.
        {"ab\x83", "ab\x83"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertTextMarkup(c.in), c.out) << c.in;
}

TEST(PaneTextMarkupTest, ConvertedTextsStayInsideTheBufferWithoutHalfACharacter) {
    std::string text(1022, 'a');
    text += "\x82\xA0";  // a two-byte character across byte 1,023
    const std::string out = ConvertTextMarkup(text);
    EXPECT_EQ(out.size(), 1022u);
    EXPECT_EQ(ConvertTextMarkup(std::string(5000, 'b')).size(), 1023u);
}

TEST(PaneTextMarkupTest, FindsMarkup) {
    EXPECT_TRUE(HasTextMarkup("x\\33C01"));
    EXPECT_TRUE(HasTextMarkup("\x1B" "C01"));
    EXPECT_TRUE(HasTextMarkup("^01~3~"));
    EXPECT_TRUE(HasTextMarkup("a^02"));
    EXPECT_FALSE(HasTextMarkup("plain \\n text ^03"));
}

TEST(PaneTextMarkupTest, StripsMarkupBeforeMeasuring) {
    const struct {
        std::string_view in;
        std::string_view out;
    } cases[] = {
        {"\\33C12Text^02", "Text"},
        {"\\33C5\\1Text", "Text"},
        {"^01~12~Text^02", "Text"},
        {"^01~5~Text", "Text"},     // a one-digit tag does not take the first letter with it
        {"^01~12Text", "ext"},       // no closing tilde: 7 bytes go
        {"a\\nb", "a\nb"},
        {"end\x1B" "C", "end"},
        {"^01", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripTextMarkup(c.in), c.out) << c.in;
}

TEST(PaneTextMarkupTest, ConvertsShiftJisToUtf16AndBack) {
    EXPECT_EQ(PaneTextToUtf16("A\x82\xA0" "B"), u"A\u3042B");
    // Half a character at the end does not break the conversion.
    EXPECT_EQ(PaneTextToUtf16("AB\x82"), u"AB\uFFFD");
    EXPECT_EQ(PaneTextFromUtf16(u"A\u3042B"), "A\x82\xA0" "B");
    EXPECT_EQ(PaneTextFromUtf16(u"x\U0001F600y"), "x?y");
    EXPECT_EQ(PaneTextToUtf16(std::string(3000, 'z')).size(), 1024u);
}

TEST(PaneTextMarkupTest, ColourRowsAndCodesOutsideTheTable) {
    EXPECT_EQ(GetMarkupColourRow(0).outline, 0xff000000u);
    EXPECT_EQ(GetMarkupColourRow(12).text, 0xff50dfe1u);
    EXPECT_EQ(GetMarkupColourRow(24).shadow, 0xffa8bcc6u);
    EXPECT_EQ(GetMarkupColourRow(30).text, 0xff949494u);
    for (int32_t code : {31, 98, 99, 255, -1})
        EXPECT_EQ(GetMarkupColourRow(code).text, 0u) << code;
}

TEST(PaneTextMarkupTest, MeasuredLinesWrapEachSegment) {
    // Every byte 10 pixels wide, the box 40 wide.
    const auto measure = [](std::string_view s) { return static_cast<int32_t>(s.size()) * 10; };
    const struct {
        std::string_view text;
        int32_t lines;
    } cases[] = {
        {"", 0}, {"abcd", 1}, {"abcde", 2}, {"ab\n\ncd", 2}, {"ab\n", 1}, {"abcdefghi\nx", 4},
        {"\x82\n\x82\n", 1},  // the line feed after a lead byte is its trail byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountMeasuredLines(c.text, 40, measure), c.lines) << c.text;
    EXPECT_EQ(CountMeasuredLines("ab\ncd", 0, measure), 2);
}

TEST(PaneTextMarkupTest, CountedLinesBreakWhereTheNextGlyphNoLongerFits) {
    // Width 20, spacing 4: g glyphs need 4g + 20(g+1); in 100 pixels 4 fit (96), the fifth breaks.
    const struct {
        std::string_view text;
        int32_t lines;
    } cases[] = {
        {"", 0}, {"abcd", 1}, {"abcde", 2}, {"abcdefgh", 2}, {"abcdefghi", 3}, {"ab\ncd", 2}, {"ab\n", 1},
        {"\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0", 2},  // two-byte characters count once each
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountTextLines(c.text, 100, 20, 4), c.lines) << c.text;
}

namespace {

struct RecordingFormatter {
    std::vector<std::string> calls;
    bool refuse = false;
    bool PushColor(uint32_t c) { return Note("colour " + std::to_string(c)); }
    bool PushSubColor(uint32_t c) { return Note("sub " + std::to_string(c)); }
    bool PushSubFlag(bool on) { return Note(on ? "flag on" : "flag off"); }
    bool PopColor() { return Note("pop colour"); }
    bool PopSubColor() { return Note("pop sub"); }
    bool Note(std::string call) {
        calls.push_back(std::move(call));
        return !refuse;
    }
};

}  // namespace

TEST(PaneTextMarkupTest, TagsPushAndPopTheFormattersColours) {
    using Calls = std::vector<std::string>;
    const struct {
        uint8_t code;
        const char16_t* parameter;
        bool ok;
        Calls calls;
    } cases[] = {
        {0, u"FF8000", true, {"colour " + std::to_string(0xFF0080FFu)}},
        {0, u"FF80", false, {}},
        {1, u"8", true, {"colour " + std::to_string(0xffe6e6e6u), "sub 0", "flag on"}},
        {1, u"6", true, {"colour " + std::to_string(0xfffd9f6cu), "sub " + std::to_string(0xff3d0600u), "flag off"}},
        {1, u"258", true, {"colour " + std::to_string(0xff000000u), "sub 0", "flag off"}},  // low 8 bits: 2
        {1, u"40", true, {"pop colour", "pop sub"}},  // no text colour: ends the colour
        {1, u"200", true, {"pop colour", "pop sub"}},  // beyond the table
        {1, u"x", false, {}},
        {2, u"", true, {"pop colour", "pop sub"}},
        {3, u"", false, {}},
    };
    for (const auto& c : cases) {
        RecordingFormatter formatter;
        EXPECT_EQ(ApplyTextTag(formatter, c.code, c.parameter), c.ok) << int(c.code);
        EXPECT_EQ(formatter.calls, c.calls) << int(c.code);
    }
    RecordingFormatter refusing;
    refusing.refuse = true;
    EXPECT_FALSE(ApplyTextTag(refusing, 2, u""));
    EXPECT_EQ(refusing.calls.size(), 2u);  // both pops are tried
}
