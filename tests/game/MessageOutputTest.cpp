/*
 * Checks the text console that messages are written to, the Shift-JIS conversion and the main
 * message line. Text goes in byte by byte; escape sequences and control bytes move the cursor,
 * change the colour or wait. The console state lives in the game, so a sequence may begin in one
 * text and end in the next. Waits go to a headless pump that only adds up milliseconds, which
 * makes them exact to compare.
 */
#include "game/CHeadlessFramePump.h"
#include "game/CRecordingPresenter.h"
#include "game/CRunningGame.h"
#include "game/MessageOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MessageOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.SetPorts({.pump = &pump, .presenter = &presenter});
        game.settings.fixWaitValue = 15;
        game.options.messageWait = 2;
    }

    CRunningGame game;
    CHeadlessFramePump pump;
    CRecordingPresenter presenter;
};

// Position and margin bytes count from 0x20, and the row byte is in steps of 8: "*" is 0x2A, so 10
// * 8 = 80, and "%" is 0x25, so column 5. An unknown byte after ESC leaves the sequence open: in
// "ZZ=!!x" both Z are skipped and "=" still sets the position.
TEST_F(MessageOutputTest, EscapeSequencesAndControls) {
    struct Case {
        const char* name;
        std::string text;
        int column, y, margin, colour;
        uint64_t waited;
    };
    const Case cases[] = {
        {"position", "\x1b=*%", 5, 80, 0, 7, 0},
        {"position clamps", "\x1b=\x7f\x7f", 78, 384, 0, 7, 0},
        {"colour", "\x1b" "C3", 0, 0, 0, 3, 0},
        {"colour out of range is ignored", "\x1b" "C9", 0, 0, 0, 7, 0},
        {"margin and line feed", "\x1bR$ab\ncd", 6, 16, 4, 7, 0},
        {"carriage return", "abc\r", 0, 0, 0, 7, 0},
        {"backspace", "ab\b\b\b", 0, 0, 0, 7, 0},
        {"unknown escape byte is skipped", "\x1bZZ=!!x", 2, 8, 0, 7, 0},
        {"ESC W waits one message tick", "\x1bW", 0, 0, 0, 7, 2 * 15 * 18},
        {"BEL waits three fixed ticks", "\a", 0, 0, 0, 7, 3 * 15},
        {"double-width character", "\x82\xa0", 2, 0, 0, 7, 0},
        {"invalid trail byte still takes two columns", "\x82\x20", 2, 0, 0, 7, 0},
        {"half-width kana is single", "\xb1", 1, 0, 0, 7, 0},
        {"wrap past column 78", std::string(79, 'x') + "y", 1, 16, 0, 7, 0},
        {"wide character wraps at 77", std::string(78, 'x') + "\x82\xa0", 2, 16, 0, 7, 0},
        {"line feed stops at the bottom", "\x1b=p!\n\n", 0, 384, 0, 7, 0},
    };
    for (const Case& c : cases) {
        game.console = STextConsole{};
        // The pump's total runs on through all cases, so each case compares only what it added.
        const uint64_t before = pump.WaitedMilliseconds();
        WriteConsoleText(game, c.text.c_str());
        EXPECT_EQ(game.console.column, c.column) << c.name;
        EXPECT_EQ(game.console.y, c.y) << c.name;
        EXPECT_EQ(game.console.margin, c.margin) << c.name;
        EXPECT_EQ(game.console.colour, c.colour) << c.name;
        EXPECT_EQ(pump.WaitedMilliseconds() - before, c.waited) << c.name;
    }
}

TEST_F(MessageOutputTest, SequencesContinueAcrossTexts) {
    WriteConsoleText(game, "\x1b");
    EXPECT_EQ(game.console.escapeState, 1);
    WriteConsoleText(game, "=*");
    EXPECT_EQ(game.console.y, 80);
    WriteConsoleText(game, "%");
    EXPECT_EQ(game.console.column, 5);
    EXPECT_EQ(game.console.escapeState, 0);
    // A lead byte at the end of one text joins the first byte of the next.
    WriteConsoleText(game, "\x82");
    WriteConsoleText(game, "\xa0");
    EXPECT_EQ(game.console.column, 7);
    EXPECT_EQ(game.console.pendingLead, 0);
}

TEST_F(MessageOutputTest, CursorOperations) {
    // -1 leaves that coordinate as it was; values too large are clamped to 78 and 384.
    SetConsoleCursor(game, 100, -1);
    EXPECT_EQ(game.console.column, 78);
    EXPECT_EQ(game.console.y, 0);
    SetConsoleCursor(game, -1, 500);
    EXPECT_EQ(game.console.column, 78);
    EXPECT_EQ(game.console.y, 384);
    // Colour 8 is out of range and leaves the default 7 standing.
    SetConsoleColour(game, 8);
    EXPECT_EQ(game.console.colour, 7);
    SetConsoleColour(game, 2);
    EXPECT_EQ(game.console.colour, 2);
    ResetConsoleCursor(game);
    EXPECT_EQ(game.console.column, 38);
    EXPECT_EQ(game.console.y, 304);
    EXPECT_EQ(game.console.margin, 38);
}

TEST_F(MessageOutputTest, ShiftJisToJis) {
    EXPECT_EQ(ShiftJisToJis(0x81, 0x40), 0x2121);
    EXPECT_EQ(ShiftJisToJis(0x82, 0xA0), 0x2422);
    EXPECT_EQ(ShiftJisToJis(0x88, 0x9F), 0x3021);
    EXPECT_EQ(ShiftJisToJis(0xE0, 0x40), 0x5F21);
    // 0x7F and 0x3F are no valid trail bytes, and both give the substitute 0x2228.
    EXPECT_EQ(ShiftJisToJis(0x82, 0x7F), 0x2228);
    EXPECT_EQ(ShiftJisToJis(0x82, 0x3F), 0x2228);
}

TEST_F(MessageOutputTest, MainMessageLine) {
    ShowMainMessage(game, "hello");
    EXPECT_STREQ(game.messageLine.c_str(), "hello");
    ShowMainMessage(game, nullptr);
    EXPECT_STREQ(game.messageLine.c_str(), "");
    EXPECT_EQ(presenter.events.back(), "line:");
    // 254 ASCII bytes and a double-byte character: the character does not fit whole and is dropped.
    const std::string longText = std::string(254, 'a') + "\x82\xa0" + std::string(40, 'b');
    // The text ends at the character that does not fit, so the 40 b's after it are dropped too.
    ShowMainMessage(game, longText.c_str());
    EXPECT_EQ(std::string(game.messageLine.c_str()), std::string(254, 'a'));
}

}  // namespace
