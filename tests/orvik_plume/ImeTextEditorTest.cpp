// The editing core of the text input: selection, typed bytes and their filter, keys with Shift, committed
// strings and their filters, wrapping, highlights and scrolling with an owner scroll bar.
#include "orvik_plume/CImeTextEditor.h"
#include "orvik_plume/CPaneScrollBar.h"
#include "orvik_plume/DialogIds.h"

#include <gtest/gtest.h>

namespace orvik_plume {
namespace {

constexpr uint32_t kBack = 0x08, kTab = 0x09, kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27,
                   kDown = 0x28, kDelete = 0x2E, kProcess = 229;
const std::string kImeKanjiPair = "\x8E\x44\x95\x63";  // two two-byte characters

struct Editor {
    Editor(int32_t width, int32_t height, int32_t lines, const char* text, EEditFilter filter = EDIT_FILTER_NAME,
           int32_t maxLength = -1)
        : editor(100, 200, width, height, maxLength < 0 ? lines * (width / 12) : maxLength, lines, text, filter) {
        editor.SetEndHandler([this](int32_t result) { ends.push_back(result); });
        editor.SetShiftSource([this] { return shift; });
    }
    void Type(const std::string& bytes) {
        for (char c : bytes) editor.OnChar(static_cast<uint8_t>(c));
    }
    CImeTextEditor editor;
    std::vector<int32_t> ends;
    bool shift = false;
};

TEST(ImeTextEditor, InitialTextStartsSelectedAndTypingReplacesIt) {
    Editor e(240, 24, 1, "abc");
    EXPECT_EQ(e.editor.GetCaret(), 0u);
    EXPECT_EQ(e.editor.GetAnchor(), 3u);
    e.Type("Z");
    EXPECT_EQ(e.editor.GetText(false), "Z");
    EXPECT_EQ(e.editor.GetCaret(), 1u);
    // The initial text obeys the typing rules: a line feed is dropped in a single line, '-' is refused.
    Editor f(240, 24, 1, "a-b\nc");
    EXPECT_EQ(f.editor.GetText(false), "abc");
    EXPECT_TRUE(f.ends.empty());
    Editor g(240, 96, 4, "a\nb");
    EXPECT_EQ(g.editor.GetText(false), "a\nb");
    EXPECT_EQ(g.editor.RawText(), "a\rb");
}

TEST(ImeTextEditor, EnterEndsOneLineAndBreaksManyLines) {
    Editor single(240, 24, 1, "");
    single.Type("ab\r");
    EXPECT_EQ(single.ends, std::vector<int32_t>({IDOK}));
    EXPECT_EQ(single.editor.GetText(false), "ab");
    Editor multi(240, 96, 4, "");
    multi.Type("ab\rc");
    EXPECT_TRUE(multi.ends.empty());
    EXPECT_EQ(multi.editor.GetText(false), "ab\nc");
    EXPECT_EQ(multi.editor.GetLineCount(), 2);
    multi.Type("\t");
    EXPECT_EQ(multi.ends, std::vector<int32_t>({IDOK}));
}

TEST(ImeTextEditor, TypedBytesObeyTheAllowedSet) {
    struct Case {
        std::string typed;
        std::string kept;
    } cases[] = {
        {"-", ""}, {".", ""}, {"#", "#"}, {"(", "("}, {"\xB1", "\xB1"}, {"\xA1", ""}, {"\xA4", ""},
        {"aZ9 )", "aZ9 )"}, {kImeKanjiPair, kImeKanjiPair}, {"\x7F", ""},
    };
    for (const Case& c : cases) {
        Editor e(480, 24, 1, "");
        e.Type(c.typed);
        EXPECT_EQ(e.editor.GetText(false), c.kept) << "typed " << c.typed;
    }
    // In a digits-only field a typed letter still goes in: only committed strings are reduced to digits.
    Editor direct(240, 24, 1, "", EDIT_FILTER_DIRECT);
    direct.Type("a1");
    EXPECT_EQ(direct.editor.GetText(false), "a1");
}

// A byte the name rule refuses changes nothing, not even the selected text it would have replaced, and is
// reported once so that the input can make its refusal heard; a byte taken is not reported.
TEST(ImeTextEditor, ARefusedByteKeepsTheSelectionAndIsReported) {
    Editor e(240, 24, 1, "abc");
    e.Type("-");
    EXPECT_EQ(e.editor.GetText(false), "abc");
    EXPECT_TRUE(e.editor.TakeRefused());
    EXPECT_FALSE(e.editor.TakeRefused()) << "reported once";
    e.Type("Z");
    EXPECT_EQ(e.editor.GetText(false), "Z");
    EXPECT_FALSE(e.editor.TakeRefused());
    // The initial text's refused bytes are dropped without a report: the user typed none of them.
    Editor f(240, 24, 1, "a-b");
    EXPECT_FALSE(f.editor.TakeRefused());
    // Prose takes punctuation.
    Editor story(240, 96, 4, "", EDIT_FILTER_PROSE);
    story.Type("-");
    EXPECT_EQ(story.editor.GetText(false), "-");
    EXPECT_FALSE(story.editor.TakeRefused());
}

TEST(ImeTextEditor, FullTextTakesATwoByteCharacterOnePastTheMaximum) {
    Editor e(240, 24, 1, "", EDIT_FILTER_NAME, 3);
    e.Type("ab" + kImeKanjiPair);
    EXPECT_EQ(e.editor.GetText(false), "ab\x8E\x44");
    e.Type("c");
    EXPECT_EQ(e.editor.GetText(false), "ab\x8E\x44") << "a full text ignores further characters";
    // The text buffer bounds the maximum, with room for a two-byte character one past it.
    Editor big(240, 24, 1, "", EDIT_FILTER_NAME, 5000);
    EXPECT_EQ(big.editor.GetMaxLength(), 2046);
    big.Type(std::string(3000, 'a') + kImeKanjiPair);
    EXPECT_EQ(big.editor.GetText(false).size(), 2046u);
    CImeTextEditor negative(0, 0, 240, 24, -5, 1, "abc", EDIT_FILTER_NAME);
    EXPECT_EQ(negative.GetMaxLength(), 0);
    EXPECT_EQ(negative.GetText(false), "") << "a negative maximum takes nothing";
}

TEST(ImeTextEditor, ShiftExtendsTheSelectionAndOtherwiseTheAnchorFollows) {
    Editor e(240, 24, 1, "");
    e.Type("ab" + kImeKanjiPair);
    e.editor.OnKey(kHome, "");
    EXPECT_EQ(e.editor.GetAnchor(), 0u);
    e.shift = true;
    e.editor.OnKey(kRight, "");
    e.editor.OnKey(kRight, "");
    e.editor.OnKey(kRight, "");
    EXPECT_EQ(e.editor.GetCaret(), 4u) << "a two-byte character is one step";
    EXPECT_EQ(e.editor.GetAnchor(), 0u);
    e.editor.OnKey(kLeft, "");
    EXPECT_EQ(e.editor.GetCaret(), 2u);
    e.shift = false;
    e.editor.OnKey(kEnd, "");
    EXPECT_EQ(e.editor.GetCaret(), 6u);
    EXPECT_EQ(e.editor.GetAnchor(), 6u);
    e.editor.OnKey(kBack, "");
    EXPECT_EQ(e.editor.GetText(false), "ab\x8E\x44") << "Back takes a whole two-byte character";
    e.editor.OnKey(kBack, "x");
    EXPECT_EQ(e.editor.GetText(false), "ab\x8E\x44") << "nothing while composing";
    e.editor.OnKey(kProcess, "");
    e.editor.OnKey(kHome, "");
    e.editor.OnKey(kDelete, "");
    EXPECT_EQ(e.editor.GetText(false), "b\x8E\x44");
}

TEST(ImeTextEditor, CommittedStringsAreFilteredByTheField) {
    struct Case {
        EEditFilter filter;
        std::string committed;
        std::string kept;
    } cases[] = {
        {EDIT_FILTER_DIRECT, "a1b2", "12"},
        {EDIT_FILTER_READING, "\xB5" + kImeKanjiPair + "\xC0\xDE", "\xB5\xC0\xDE"},
        {EDIT_FILTER_NAME, kImeKanjiPair + "a-", kImeKanjiPair + "a"},
        {EDIT_FILTER_NONE, kImeKanjiPair + "a-.", kImeKanjiPair + "a-."},
        {EDIT_FILTER_PROSE, kImeKanjiPair + "a-.,;'!?\"\xA1\x7F\x01", kImeKanjiPair + "a-.,;'!?\"\xA1"},
    };
    for (const Case& c : cases) {
        Editor e(480, 24, 1, "", c.filter);
        e.editor.Commit(c.committed);
        EXPECT_EQ(e.editor.GetText(false), c.kept);
        EXPECT_EQ(e.editor.GetCaret(), c.kept.size());
    }
    // The overflow is cut from the end of the insertion, not from the text after the caret.
    Editor e(240, 24, 1, "", EDIT_FILTER_NAME, 6);
    e.Type("abcd");
    e.editor.OnKey(kLeft, "");
    e.editor.Commit(kImeKanjiPair);
    EXPECT_EQ(e.editor.GetText(false), "abc\x8E\x44" "d");
    EXPECT_EQ(e.editor.GetCaret(), 5u);
}

TEST(ImeTextEditor, TabTakesTheCompositionAsTheResultAndEnds) {
    Editor e(240, 24, 1, "ab");
    e.editor.OnKey(kTab, kImeKanjiPair);
    EXPECT_EQ(e.editor.GetText(false), kImeKanjiPair) << "the selection is replaced";
    EXPECT_EQ(e.ends, std::vector<int32_t>({IDOK}));

    // Tab with nothing composed ends the input and keeps the whole text, selected as it opened.
    Editor kept(240, 24, 1, "ab");
    kept.editor.OnKey(kTab, "");
    EXPECT_EQ(kept.editor.GetText(false), "ab");
    EXPECT_EQ(kept.ends, std::vector<int32_t>({IDOK}));
}

TEST(ImeTextEditor, WrapsAtTheColumnCountAndMovesTwoByteCharactersDown) {
    Editor e(240, 96, 4, "");
    e.Type(std::string(21, 'a'));
    EXPECT_EQ(e.editor.GetText(true), std::string(20, 'a') + "\n" + "a");
    EXPECT_EQ(e.editor.GetLineCount(), 2);
    Editor f(240, 96, 4, "");
    f.Type(std::string(19, 'a') + kImeKanjiPair);
    EXPECT_EQ(f.editor.GetText(true), std::string(19, 'a') + "\n" + kImeKanjiPair);
    // Up and Down keep the column, or take the line's end.
    Editor g(240, 96, 4, "");
    g.Type("abcdef\rab\rabcde");
    g.editor.OnKey(kUp, "");
    EXPECT_EQ(g.editor.GetCaret(), 9u) << "end of the short line";
    g.editor.OnKey(kUp, "");
    EXPECT_EQ(g.editor.GetCaret(), 2u);
    g.editor.OnKey(kDown, "");
    g.editor.OnKey(kDown, "");
    EXPECT_EQ(g.editor.GetCaret(), 12u);
}

// Prose wraps between words: a word that would cross the line's end starts the next line whole, and the
// caret after it stands where the word now is. A word longer than a line still breaks at the columns.
TEST(ImeTextEditor, ManyLinesWrapBetweenWords) {
    struct SCase {
        const char* typed;
        const char* wrapped;
        int32_t caretLine, caretColumn;
    } cases[] = {
        {"The quick brown foxes jump", "The quick brown \nfoxes jump", 1, 10},
        {"The quick brown fox jumps", "The quick brown fox \njumps", 1, 5},
        {"Twentyonecharacterss ok", "Twentyonecharacterss\n ok", 1, 3},
        {"ab Fortyfivecharacterslongwordthatbreaksatcols x", "ab \nFortyfivecharactersl\nongwordthatbreaksatc\nols x", 3, 5},
    };
    for (const SCase& c : cases) {
        Editor e(240, 144, 5, "", EDIT_FILTER_PROSE);
        e.Type(c.typed);
        EXPECT_EQ(e.editor.GetText(true), c.wrapped) << c.typed;
        EXPECT_EQ(e.editor.GetText(false), c.typed) << "the stored text keeps no break";
        const SImeDisplay display = e.editor.Layout("", 0, 0);
        EXPECT_EQ(display.caret.x, 100 + c.caretColumn * 12) << c.typed;
        EXPECT_EQ(display.caret.y, 200 + c.caretLine * 30) << c.typed;
    }
}

TEST(ImeTextEditor, ClickPlacesTheCaretAndOutsideEnds) {
    Editor e(240, 96, 4, "");
    e.Type("abcdef\rabc");
    e.editor.OnLeftPress(100 + 2 * 12 + 1, 200 + 5);
    EXPECT_EQ(e.editor.GetCaret(), 2u);
    e.editor.OnLeftPress(100 + 239, 200 + 35);
    EXPECT_EQ(e.editor.GetCaret(), 10u) << "beyond the end of the second line";
    EXPECT_TRUE(e.ends.empty());
    e.editor.OnLeftPress(50, 50);
    EXPECT_EQ(e.ends, std::vector<int32_t>({IDOK}));
}

TEST(ImeTextEditor, CompositionAndClauseHighlightsSpanThreeBoxes) {
    Editor e(240, 120, 4, "");  // 20 columns, 4 lines
    e.Type(std::string(18, 'a'));
    std::string composition;
    for (int i = 0; i < 12; ++i) composition += "\x82\xA0";  // 24 bytes, 24 columns
    const SImeDisplay d = e.editor.Layout(composition, 0, 24);
    ASSERT_TRUE(d.composition[0].visible);
    EXPECT_EQ(d.composition[0].x, 100 + 18 * 12);
    EXPECT_EQ(d.composition[0].width, 2 * 12);
    EXPECT_EQ(d.composition[0].height, 30);
    ASSERT_TRUE(d.composition[1].visible) << "a full line between";
    EXPECT_EQ(d.composition[1].y, 230);
    EXPECT_EQ(d.composition[1].width, 240);
    ASSERT_TRUE(d.composition[2].visible);
    EXPECT_EQ(d.composition[2].y, 260);
    EXPECT_EQ(d.composition[2].width, 2 * 12);
    EXPECT_FALSE(d.caret.visible) << "the clause is drawn instead of the caret";
    EXPECT_EQ(d.candidateX, 100 + 18 * 12);
    EXPECT_EQ(d.overlayText, std::string(18, ' ') + composition);
    EXPECT_EQ(e.editor.GetCompositionLimit(), 80);
    // A composition without a clause to convert is not shown.
    const SImeDisplay none = e.editor.Layout("\x82\xA0", 0, 0);
    EXPECT_FALSE(none.composition[0].visible);
    EXPECT_TRUE(none.caret.visible);
    EXPECT_EQ(none.caret.x, 100 + 18 * 12);
    EXPECT_EQ(none.caret.width, 2);
}

TEST(ImeTextEditor, ScrollsToTheCaretWithTheOwnersScrollBar) {
    CPaneScrollBar bar;
    bar.Init(162, 10.0f, 3);
    Editor e(240, 84, 6, "");  // 3 visible lines
    e.editor.SetScrollBar(&bar);
    e.Type("a\rb\rc\rd\re");
    EXPECT_EQ(e.editor.GetLineCount(), 5);
    EXPECT_EQ(e.editor.GetFirstVisibleLine(), 2);
    EXPECT_EQ(bar.GetCount(), 5u);
    EXPECT_EQ(bar.GetPos(), 2u);
    EXPECT_FLOAT_EQ(e.editor.Layout("", 0, 0).textOffset, -60.0f);
    e.editor.OnKey(kHome, "");
    EXPECT_EQ(e.editor.GetFirstVisibleLine(), 0);
    EXPECT_EQ(bar.GetPos(), 0u);
    // The owner moves the bar: the text follows.
    bar.SetPos(1);
    e.editor.SyncFromScrollBar();
    EXPECT_EQ(e.editor.GetFirstVisibleLine(), 1);
    e.editor.OnKey(kEnd, "");
    e.editor.OnKey(kBack, "");
    e.editor.OnKey(kBack, "");
    EXPECT_EQ(e.editor.GetLineCount(), 4);
    EXPECT_EQ(bar.GetCount(), 4u);
    EXPECT_EQ(e.editor.GetFirstVisibleLine(), 1) << "no empty line after the last";
}

}  // namespace
}  // namespace orvik_plume
