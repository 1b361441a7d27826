// What each caller of the text entry keeps, and that a cut to it never leaves half a two-byte character.
#include "editor/text/ExFontCharacters.h"
#include "editor/text/TextEntryBounds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 札苗貴盛 in Shift-JIS: four two-byte characters.
const std::string kKanjiName = "\x8E\x44\x95\x63\x8B\x4D\x90\xB7";

struct SCutCase {
    ETextEntryField field;
    std::string text;
    std::string kept;
};

TEST(TextEntryBounds, EachFieldKeepsItsBytesAndCutsOnACharacterBoundary) {
    const std::string half = "\xB1\xB2";  // two half-width katakana: one byte each
    const SCutCase cases[] = {
        // Fits: kept whole.
        {TEXT_FIELD_GENERAL_NAME, kKanjiName, kKanjiName},
        // 16 bytes into 12: six characters end at byte 12 exactly.
        {TEXT_FIELD_GENERAL_NAME, kKanjiName + kKanjiName, kKanjiName + kKanjiName.substr(0, 4)},
        // One single byte first: the 12th byte would be a lead byte, so the cut keeps 11.
        {TEXT_FIELD_GENERAL_NAME, "a" + kKanjiName + kKanjiName, "a" + kKanjiName + kKanjiName.substr(0, 2)},
        // The country's name holds 11 bytes: a twelfth would overwrite the record's next field.
        {TEXT_FIELD_COUNTRY_NAME, kKanjiName + kKanjiName.substr(0, 4), kKanjiName + kKanjiName.substr(0, 2)},
        {TEXT_FIELD_COUNTRY_NAME, "abcdefghijklmn", "abcdefghijk"},
        // Half-width katakana bytes are whole characters.
        {TEXT_FIELD_ITEM_NAME, half + half + half + half + half + half + half, half + half + half + half + half + half},
        {TEXT_FIELD_GENERAL_READING, std::string(20, '\xB1'), std::string(18, '\xB1')},
        {TEXT_FIELD_BATTLEFIELD_NAME, "", ""},
    };
    for (const SCutCase& c : cases) {
        const std::string kept = CutTextForField(c.field, c.text.c_str());
        EXPECT_EQ(kept, c.kept) << "field " << c.field;
        EXPECT_LE(kept.size(), TextEntryByteLimit(c.field));
    }
    // A scenario name of 40 two-byte characters after one single byte: 31 bytes kept, ending on a whole character.
    std::string name = "x";
    for (int i = 0; i < 40; ++i)
        name += "\x88\x9F";
    const std::string kept = CutTextForField(TEXT_FIELD_SCENARIO_NAME, name.c_str());
    EXPECT_EQ(kept.size(), 31u);
    EXPECT_EQ(kept.back(), '\x9F');
    EXPECT_EQ(CutTextForField(TEXT_FIELD_GENERAL_NAME, nullptr), "");
}

TEST(TextEntryBounds, StoryKeepsAThousandBytesWhole) {
    EXPECT_EQ(TextEntryByteLimit(TEXT_FIELD_SCENARIO_STORY), kTextEntryMaxBytes);
    std::string story = "a";
    while (story.size() < 1100)
        story += kKanjiName;
    const std::string kept = CutTextForField(TEXT_FIELD_SCENARIO_STORY, story.c_str());
    EXPECT_EQ(kept.size(), 999u) << "byte 1000 would be a lead byte without its trail";
}

TEST(TextEntryBounds, ControlBytesAreRefusedAndOnlyMultiLineTextsKeepLineBreaks) {
    struct SCase {
        std::string text;
        bool asName;
        bool asStory;
    };
    const SCase cases[] = {
        {kKanjiName, true, true},
        // Trail bytes run up to 0x7E and on from 0x80: none is a control byte.
        {"\x81\x7E\x81\x80\x9F\x40", true, true},
        {"", true, true},
        {"Red\x1B" "C05", false, false},   // a colour code
        {"End\x1B", false, false},          // a colour code cut short
        {"a\x01", false, false},
        {std::string("a\0b", 3), false, false},
        {"a\x7F", false, false},
        {"\x1F", false, false},
        {"line\nbreak", false, true},
        {"line\r\nbreak", false, true},
        {"tab\there", false, false},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(IsEnteredTextAcceptable(c.text, false), c.asName) << c.text;
        EXPECT_EQ(IsEnteredTextAcceptable(c.text, true), c.asStory) << c.text;
    }
}

TEST(ExFontCharacters, OfferTheUserAreaInCodeOrderLeavingOutThreeTrails) {
    struct SCase {
        int32_t index;
        uint8_t trail;
    };
    const SCase cases[] = {{0, 0x40}, {62, 0x7E}, {63, 0x80}, {108, 0xAD}, {109, 0xB0}, {122, 0xBD}, {123, 0xBF}};
    for (const SCase& c : cases) {
        const std::string character = GetExFontCharacter(kExFontCommandFirst + c.index);
        ASSERT_EQ(character.size(), 2u) << c.index;
        EXPECT_EQ(static_cast<uint8_t>(character[0]), 0xF0);
        EXPECT_EQ(static_cast<uint8_t>(character[1]), c.trail) << c.index;
    }
    for (int32_t i = 0; i < kExFontCharacters; ++i) {
        const uint8_t trail = static_cast<uint8_t>(GetExFontCharacter(kExFontCommandFirst + i)[1]);
        EXPECT_TRUE(trail != 0xAE && trail != 0xAF && trail != 0xBE && trail != 0x7F) << i;
    }
    for (int32_t id : {kExFontCommandKill, kExFontCommandFirst + 124, kExFontCommandFirst + 127, 0})
        EXPECT_EQ(GetExFontCharacter(id), "") << id;
}

}  // namespace
