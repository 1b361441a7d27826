// Texts broken to a pane's width as a reader expects: Latin prose between words, Japanese at any character,
// a word wider than the line at a character, the text's own line breaks kept.
#include "editor/kit/EditorPaneText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Single bytes are 1 wide, Shift-JIS characters 2.
int32_t CellsWide(const char* text) {
    int32_t width = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        const auto c = static_cast<uint8_t>(*p);
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        width += lead ? 2 : 1;
        p += lead && p[1] != '\0' ? 1 : 0;
    }
    return width;
}

TEST(EditorPaneText, LinesBreakBetweenWordsAndWideRunsAtACharacter) {
    // "\x82\xa0" .. are Shift-JIS hiragana, two cells each.
    const struct {
        const char* text;
        int32_t width;
        const char* wrapped;
    } cases[] = {
        {"whoever holds every land shall", 16, "whoever holds\nevery land shall"},
        {"Forty-one lands,\r\nand eight lords", 10, "Forty-one\nlands,\r\nand eight\nlords"},
        {"\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8", 6, "\x82\xa0\x82\xa2\x82\xa4\n\x82\xa6\x82\xa8"},
        {"ab \x82\xa0\x82\xa2\x82\xa4", 6, "ab \x82\xa0\n\x82\xa2\x82\xa4"},
        {"Unbreakableword end", 6, "Unbrea\nkablew\nord\nend"},
        {"fits on one line", 40, "fits on one line"},
        {"two  spaces", 6, "two\nspaces"},
        {"", 5, ""},
        {"^01~x~ tagged text stays", 5, "^01~x~ tagged text stays"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrapAtSpaces(c.text, c.width, [](const char* t) { return CellsWide(t); }), c.wrapped) << c.text;
    EXPECT_EQ(WrapAtSpaces("a b c", 0, [](const char* t) { return CellsWide(t); }), "a b c");
}

}  // namespace
