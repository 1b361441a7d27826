#include "SclTestSupport.h"
#include "engine/font/CFontset.h"
#include "engine/scl/CFontsetMetrics.h"
#include "engine/scl/CLayoutSystem.h"
#include "engine/scl/CTextConverter.h"
#include "tools/lib/FontsetFileWriter.h"
#include "tools/lib/FontsetGlyphRenderer.h"

#include <string>
#include <utility>
#include <vector>

using namespace plume;
using namespace plume::scl;

namespace {

// Every glyph advances 10 x scale except W (20 x scale); the ideographic space cell is 16 x 16.
class ConverterFixedFont final : public ILayoutFontMetrics {
public:
    bool GetGlyphCell(uint32_t style, char16_t code, uint8_t* width, uint8_t* height) const override {
        if (style != 0 || code != u'\u3000')
            return false;
        *width = 16;
        *height = 16;
        return true;
    }
    int32_t MeasureGlyphs(uint32_t, float scale, const char16_t* chars, uint32_t count) const override {
        int32_t sum = 0;
        for (uint32_t i = 0; i < count && chars[i] != 0; ++i)
            sum += static_cast<int32_t>((chars[i] == u'W' ? 20 : 10) * scale);
        return sum;
    }
};

S_TEXT_FORMAT Format(uint32_t wrapMode = 0, uint8_t alignment = 0x00, uint8_t block = 0, int16_t lineSpacing = 0) {
    S_TEXT_FORMAT format{};
    format.glyphWidth = 1.0f;
    format.glyphHeight = 1.0f;
    format.lineSpacing = lineSpacing;
    format.alignment = alignment;
    format.blockAlignment = block;
    format.wrapMode = wrapMode;
    return format;
}

// Commands as text: "@x,y" set-pen, a glyph as its character (a space as _), anything else "{code:a}".
std::string Dump(const S_SCL_QUEUE<S_SCL_FONT_RENDER_CMD>& commands) {
    std::string out;
    for (const S_SCL_FONT_RENDER_CMD& c : commands) {
        if (c.code == 0) {
            out += c.a == ' ' ? '_' : static_cast<char>(c.a);
            continue;
        }
        if (!out.empty() && out.back() != ' ')
            out += ' ';
        if (c.code == 3)
            out += "@" + std::to_string(c.a) + "," + std::to_string(c.b) + " ";
        else if (c.code == 4 || c.code == 8 || c.code == 11)
            out += "{" + std::to_string(c.code) + ":" + std::to_string(c.a) + "} ";
        else
            out += "{" + std::to_string(c.code) + "} ";
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The tag calls seen, and a tag language for the tests: 01 main colour from the parameter, 02 pop it,
// 03 outline colour, 04 pop it, 05 shadow on.
std::vector<std::pair<int, std::u16string>> g_calls;
bool TestTags(CFontRenderCmdGenarateWithFormatting* generator, uint8_t code, const char16_t* parameter) {
    g_calls.emplace_back(code, parameter);
    const uint32_t value = (code == 1 || code == 3) && parameter[0] != 0 ? static_cast<uint32_t>(std::stoul(
                                                   std::string(parameter, parameter + std::u16string(parameter).size())))
                                             : 0;
    switch (code) {
        case 1: return generator->PushColor(value);
        case 2: return generator->PopColor();
        case 3: return generator->PushSubColor(value);
        case 4: return generator->PopSubColor();
        case 5: return generator->PushSubFlag(true);
        default: return false;
    }
}

class TextConverterTest : public scl_test::SclFixture {
protected:
    void SetUp() override {
        SclFixture::SetUp();
        converter.SetFontset(&font);
        g_calls.clear();
    }
    // The conversion's commands as text, or "failed".
    std::string Convert(const char16_t* text, const S_TEXT_FORMAT& format, float width = 1000.0f,
                        float height = 100.0f) {
        S_SCL_QUEUE<S_SCL_FONT_RENDER_CMD> out;
        out.SetAllocator(allocator);
        if (!converter.Convert(text, format, width, height, &out))
            return "failed";
        return Dump(out);
    }

    ConverterFixedFont font;
    CTextConverter converter;
};

TEST_F(TextConverterTest, TagsBreaksAndWrappingGiveTheseCommandLists) {
    struct Case {
        const char16_t* text;
        uint32_t wrapMode;
        float width;
        const char* expected;
    };
    const Case cases[] = {
        {u"", 0, 100, "@0,0"},
        {u"A^FFB", 0, 100, "@0,0 AB"},         // no callback: the tag is dropped
        {u"A^0gB", 0, 100, "@0,0 AB"},         // not a hexadecimal tag: dropped with its two characters
        {u"AB^F", 0, 100, "@0,0 AB"},          // a caret near the end ends the text
        {u"A\rBC", 0, 100, "@0,0 A @0,16 C"},  // a CR takes the character after it
        {u"A\r\nB\nC", 0, 100, "@0,0 A @0,16 B @0,32 C"},
        {u"A\r", 0, 100, "@0,0 A @0,16"},
        {u"A~B", 0, 100, "failed"},
        {u"ABCD", 0, 35, "@0,0 ABC @0,16 D"},          // broken before the first character that does not fit
        {u"ABCD", 2, 35, "@0,0 ABCD"},                 // never broken
        {u"AB CD", 1, 45, "@0,0 AB_ @0,16 CD"},        // the whole word moves down
        {u"AB CD", 0, 50, "@0,0 AB_CD"},               // 50 wide: fits
        {u"AB CDE", 0, 45, "@0,0 AB_C @0,16 DE"},      // broken inside the word
        {u"ABCDEFG", 1, 45, "@0,0 ABCDEFG"},           // a lone word too wide stays on its line
        {u"WA", 0, 5, "@0,0 W @0,16 A"},               // a glyph wider than the box gets a line of its own
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Convert(c.text, Format(c.wrapMode), c.width), c.expected)
            << std::string(c.text, c.text + std::u16string(c.text).size()) << " wrap " << c.wrapMode;
    }
}

// Wrapping by characters keeps a line's closing punctuation off the next line's start (the character before
// it goes down with it) and a Latin name set inside Japanese text whole (it goes down whole when it does not
// fit, unless it fills the line alone); Latin text with spaces still breaks where the box ends.
TEST_F(TextConverterTest, CharacterWrapKeepsPunctuationAndGluedLatinNamesWithTheirLine) {
    const auto lines = [&](const char16_t* text, float width) {
        S_SCL_QUEUE<S_SCL_FONT_RENDER_CMD> out;
        out.SetAllocator(allocator);
        std::vector<std::u16string> result;
        if (!converter.Convert(text, Format(0), width, 100.0f, &out))
            return result;
        for (const S_SCL_FONT_RENDER_CMD& c : out) {
            if (c.code == 3)
                result.emplace_back();
            else if (c.code == 0 && !result.empty())
                result.back() += static_cast<char16_t>(c.a);
        }
        return result;
    };
    using L = std::vector<std::u16string>;
    EXPECT_EQ(lines(u"あいう。", 35), (L{u"あい", u"う。"}));
    EXPECT_EQ(lines(u"あいうえ、お", 45), (L{u"あいう", u"え、お"}));
    EXPECT_EQ(lines(u"ABC.", 35), (L{u"AB", u"C."}));
    EXPECT_EQ(lines(u"のIvoCorr隊", 55), (L{u"の", u"IvoCo", u"rr隊"})) << "a name wider than the line breaks";
    EXPECT_EQ(lines(u"あのIvo隊", 45), (L{u"あの", u"Ivo隊"}));
    EXPECT_EQ(lines(u"AB CDE", 45), (L{u"AB C", u"DE"})) << "Latin text with spaces";
    EXPECT_EQ(lines(u"あいう", 35), (L{u"あいう"}));
}

TEST_F(TextConverterTest, TagsGoToTheCallbackWithTheirParameter) {
    converter.SetTagCallback(&TestTags);
    EXPECT_EQ(Convert(u"A^01~12~B^02C^03~7~D^04^05E", Format()), "@0,0 A {4:12} B {5} C {8:7} D {9} {11:1} E");
    const std::vector<std::pair<int, std::u16string>> expected = {{1, u"12"}, {2, u""}, {3, u"7"}, {4, u""}, {5, u""}};
    EXPECT_EQ(g_calls, expected);

    // With word wrapping the word before a tag is placed before the tag's command.
    EXPECT_EQ(Convert(u"AB^01~9~CD", Format(1)), "@0,0 AB {4:9} CD");
    // A tag command stays on the line it was met on.
    EXPECT_EQ(Convert(u"AB^01~9~\nCD", Format()), "@0,0 AB {4:9} @0,16 CD");

    // Bad parameters fail the whole conversion.
    EXPECT_EQ(Convert(u"A^01~12", Format()), "failed");
    std::u16string longParameter = u"^06~" + std::u16string(257, u'1') + u"~";
    EXPECT_EQ(Convert(longParameter.c_str(), Format()), "failed");
    longParameter = u"^06~" + std::u16string(256, u'1') + u"~A";
    EXPECT_NE(Convert(longParameter.c_str(), Format()), "failed");
}

TEST_F(TextConverterTest, LinesAreAlignedInTheBox) {
    // Lines 10, 20 and 30 wide, each 20 high (cell 16 + spacing 4), in a 100 x 100 box.
    struct Case {
        uint8_t alignment;
        uint8_t block;
        const char* expected;
    };
    const Case cases[] = {
        {0x00, 0, "@0,0 A @0,20 BB @0,40 CCC"},
        {0x01, 0, "@0,22 A @0,42 BB @0,62 CCC"},  // centred: (4 + 100 - 60) / 2
        {0x02, 0, "@0,44 A @0,64 BB @0,84 CCC"},
        {0x10, 0, "@45,0 A @40,20 BB @35,40 CCC"},
        {0x20, 0, "@90,0 A @80,20 BB @70,40 CCC"},
        {0x10, 1, "@35,0 A @35,20 BB @35,40 CCC"},  // block: against the widest line
        {0x20, 2, "@80,0 A @75,20 BB @70,40 CCC"},
        {0x10, 3, "@55,0 A @45,20 BB @35,40 CCC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Convert(u"A\nBB\nCCC", Format(0, c.alignment, c.block, 4), 100, 100), c.expected)
            << int(c.alignment) << " " << int(c.block);

    // The origin is added to every pen position, truncated.
    S_TEXT_FORMAT format = Format();
    format.originX = 2.7f;
    format.originY = -1.5f;
    EXPECT_EQ(Convert(u"A\nB", format), "@2,-1 A @2,14 B");
}

TEST_F(TextConverterTest, FittingShrinksOneLineTexts) {
    struct Case {
        const char16_t* text;
        int16_t letterSpacing;
        uint8_t alignment;
        float width;
        bool keepHeight;
        const char* expected;
        float glyphWidth;
        float glyphHeight;
        int16_t fittedSpacing;
    };
    const Case cases[] = {
        {u"AB", 0, 0x11, 100, false, "@40,12 AB", 1.0f, 1.0f, 0},  // fits: only aligned
        // 100 wide in 50: scale 50 / 10 / 10 x 0.95
        {u"ABCDEFGHIJ", 0, 0x00, 50, false, "@0,0 ABCDEFGHIJ", 0.475f, 0.475f, 0},
        {u"ABCDEFGHIJ", 0, 0x20, 50, true, "@10,0 ABCDEFGHIJ", 0.475f, 1.0f, 0},
        // spacing 10 (190 wide) in 95: scale 95 / 20 / 10 x 0.95, spacing int(10 x scale) = 4
        {u"ABCDEFGHIJ", 10, 0x00, 95, false, "@0,0 ABCDEFGHIJ", 0.45125f, 0.45125f, 4},
        {u"A\nB", 0, 0x00, 100, false, "failed", 0, 0, 0},         // two lines cannot be fitted
        {u"ABCDEFGHIJ", -10, 0x00, 5, false, "failed", 0, 0, 0},  // spacing cancels the advances
    };
    for (const Case& c : cases) {
        S_TEXT_FORMAT format = Format(0, c.alignment);
        format.letterSpacing = c.letterSpacing;
        S_SCL_QUEUE<S_SCL_FONT_RENDER_CMD> out;
        out.SetAllocator(allocator);
        S_TEXT_FORMAT fitted{};
        const bool ok = converter.ConvertFit(c.text, format, c.width, 40.0f, c.keepHeight, &out, &fitted);
        const std::string name(c.text, c.text + std::u16string(c.text).size());
        EXPECT_EQ(ok ? Dump(out) : "failed", c.expected) << name;
        if (!ok)
            continue;
        EXPECT_FLOAT_EQ(fitted.glyphWidth, c.glyphWidth) << name;
        EXPECT_FLOAT_EQ(fitted.glyphHeight, c.glyphHeight) << name;
        EXPECT_EQ(fitted.letterSpacing, c.fittedSpacing) << name;
    }
}

TEST_F(TextConverterTest, MeasuresAndMissingFont) {
    S_TEXT_MEASURES measures;
    ASSERT_TRUE(converter.MeasureText(&measures, u"AB CDE", Format(0, 0, 0, 4), 45, 100, allocator));
    EXPECT_EQ(measures.lineCount, 2);
    EXPECT_EQ(measures.maxWidth, 40);
    EXPECT_EQ(measures.totalHeight, 40);

    int16_t width = 0;
    int16_t height = 0;
    ASSERT_TRUE(converter.MeasureLines(&width, &height, u"A\r\nBWB\nCC", 0, 1.0f, 1.0f, 2, 4));
    EXPECT_EQ(width, 44);  // 10 + 20 + 10 + 2 x 2
    EXPECT_EQ(height, 60);

    // A line never holds more than 1024 characters, even when it may not be broken.
    const std::u16string longLine(1030, u'A');
    ASSERT_TRUE(converter.MeasureText(&measures, longLine.c_str(), Format(2), 45, 100, allocator));
    EXPECT_EQ(measures.lineCount, 2);
    EXPECT_EQ(measures.maxWidth, 10240);

    converter.SetFontset(nullptr);
    EXPECT_EQ(Convert(u"A", Format()), "failed");
}

// The layout system's own converter lays texts out with the attached font set's advances and line height.
TEST_F(TextConverterTest, TheLayoutSystemConvertsWithItsFontSet) {
    kvtools::FontsetSource source;
    source.styles.push_back(
        kvtools::FontsetGlyphRenderer(kvtools::DEFAULT_FONTSET_FONT, 20).RenderStyle({u'A', u'W', 0x3000}));
    source.palettes = {kvtools::MakeAlphaRampPalette(0xFFFFFF)};
    const std::vector<uint8_t> file = kvtools::WriteFontsetFile(source);
    CFontset* fontset = CFontset::LoadFromMemory(file.data(), static_cast<uint32_t>(file.size()), nullptr);
    ASSERT_NE(fontset, nullptr);
    const int advanceA = source.styles[0].glyphs.at(u'A').advance;
    const int advanceW = source.styles[0].glyphs.at(u'W').advance;
    const int lineHeight = source.styles[0].glyphs.at(0x3000).height;
    ASSERT_GT(lineHeight, 0);

    CFontsetMetrics metrics(fontset);
    EXPECT_EQ(metrics.MeasureGlyphs(0, 2.0f, u"AWA", 3), 2 * (2 * advanceA + advanceW));
    uint8_t width = 0;
    uint8_t height = 0;
    EXPECT_FALSE(metrics.GetGlyphCell(1, u'A', &width, &height)) << "no such style";

    CLayoutSystem* system = CLayoutSystem::Create(device, allocator, 1);
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->GetTextConverter(), system->GetOwnTextConverter());
    S_SCL_QUEUE<S_SCL_FONT_RENDER_CMD> out;
    out.SetAllocator(allocator);
    EXPECT_FALSE(system->GetTextConverter()->Convert(u"A", Format(), 100, 100, &out)) << "no font set yet";
    ASSERT_TRUE(system->SetFontset(fontset, nullptr, nullptr));
    out.Clear();
    // Right-aligned in a 100-wide box, two lines.
    ASSERT_TRUE(system->GetTextConverter()->Convert(u"AW\nA", Format(0, 0x20), 100, 100, &out));
    const std::string expected = "@" + std::to_string(100 - advanceA - advanceW) + ",0 AW @" +
                                 std::to_string(100 - advanceA) + "," + std::to_string(lineHeight) + " A";
    EXPECT_EQ(Dump(out), expected);
    out.Release();
    EXPECT_EQ(system->ReleaseRef(), 0);
    fontset->Release();
}

}  // namespace
