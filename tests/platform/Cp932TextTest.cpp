// UTF-8 from the desktop's input method to Shift-JIS: whole texts or nothing, cursor offsets in bytes, and
// the kana folding of reading fields.
#include "platform/ime/Cp932Text.h"

#include <gtest/gtest.h>

namespace platform::ime {
namespace {

TEST(Cp932Text, ConvertsWholeTextsOrRefusesThem) {
    std::string out = "left over";
    ASSERT_TRUE(Utf8ToCp932("札苗a", &out));
    EXPECT_EQ(out, "\x8E\x44\x95\x63" "a");
    ASSERT_TRUE(Utf8ToCp932("\xEF\xBD\xB1", &out));  // half-width katakana A
    EXPECT_EQ(out, "\xB1");
    // An emoji and a damaged sequence have no Shift-JIS form: nothing is kept, not even the good prefix.
    out = "left over";
    EXPECT_FALSE(Utf8ToCp932("ab\xF0\x9F\x98\x80", &out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(Utf8ToCp932("ab\xE3\x81", &out));
    EXPECT_TRUE(out.empty());
    // More than one conversion buffer's worth.
    std::string longText;
    for (int i = 0; i < 300; ++i) longText += "あ";
    ASSERT_TRUE(Utf8ToCp932(longText, &out));
    EXPECT_EQ(out.size(), 600u);
}

TEST(Cp932Text, PrefixLengthsAreShiftJisBytes) {
    EXPECT_EQ(Cp932LengthOfUtf8Prefix("aあｱb", 0), 0);
    EXPECT_EQ(Cp932LengthOfUtf8Prefix("aあｱb", 2), 3);
    EXPECT_EQ(Cp932LengthOfUtf8Prefix("aあｱb", 3), 4);
    EXPECT_EQ(Cp932LengthOfUtf8Prefix("aあｱb", 99), 5);
    EXPECT_EQ(Cp932LengthOfUtf8Prefix("\xF0\x9F\x98\x80", 1), -1);
}

TEST(Cp932Text, FoldsKanaToHalfWidth) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"あいう", "ｱｲｳ"},
        {"アイウ", "ｱｲｳ"},
        {"がぎぐ", "ｶﾞｷﾞｸﾞ"},
        {"パピプ", "ﾊﾟﾋﾟﾌﾟ"},
        {"ゃっヲン", "ｬｯｦﾝ"},
        {"ヴー・", "ｳﾞｰ･"},
        {"「。」、", "｢｡｣､"},
        {"札苗ab1", "札苗ab1"},
    };
    for (const Case& c : cases) EXPECT_EQ(FoldKanaToHalfWidth(c.in), c.out) << c.in;
    std::string sjis;
    ASSERT_TRUE(Utf8ToCp932(FoldKanaToHalfWidth("おだのぶなが"), &sjis));
    EXPECT_EQ(sjis, "\xB5\xC0\xDE\xC9\xCC\xDE\xC5\xB6\xDE");
}

}  // namespace
}  // namespace platform::ime
