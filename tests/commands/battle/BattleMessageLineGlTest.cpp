// The main message line on the demo layouts, read back from the presented frame: a text of two lines, in
// the battle's narrow box and in the common one, shown after another message, draws both its lines inside
// its box and nothing past the box or the window's right edge.
#include "app/PresentedFrame.h"
#include "app/program/CMainFrame.h"
#include "app/screen/CScreenManager.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the message line from its geometry and from the pixels on screen. For each of two pane
// set-ups, ShowAndRead places a short message and then a long one, lets frames run, and collects
// the pane rectangles, the measured text height and counts of bright pixels into an SLineSeen. The
// test then judges that record alone, so the drawing steps stay in one function and the
// expectations in the other.
constexpr int32_t kLineSlot = CMainFrame::kMessageSlot;
constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 720;
const char* const kTwoLineMessage =
    "The defending army's second unit falls back across the river at dawn";

// All three low bytes must reach 0xA0, so 0xA0A0A0 counts as text and 0xFFFF9F does not; the top
// byte is ignored.
bool IsTextPixel(uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) >= 0xA0 && ((pixel >> 8) & 0xFF) >= 0xA0 && (pixel & 0xFF) >= 0xA0;
}

// The measured value is the height of the whole text, not of one line. The per-line counts stay
// empty when the frame could not be judged.
struct SLineSeen {
    SPaneRect box{};
    SPaneRect text{};
    int32_t measured = 0;
    int32_t textPixelsOutside = 0;
    std::vector<int32_t> textPixelsPerLine;
};

SLineSeen ShowAndRead(test_support::UiDriver& ui, const char* pane, const char* other, bool battle) {
    CScreenManager& screens = ui.Screens();
    screens.ShowPaneByName(kLineSlot, pane, true);
    // Both panes live in the same slot, so the other one is hidden to keep its text out of the
    // pixel counts.
    screens.ShowPaneByName(kLineSlot, other, false);
    // A message after another: the box is placed anew each time.
    PlaceMessageWindow(screens, pane, "An earlier message", battle);
    const SMessageWindowLayout layout = PlaceMessageWindow(screens, pane, kTwoLineMessage, battle);
    screens.ShowLayout(kLineSlot, true, false);
    screens.Redraw();
    for (int i = 0; i < 10; ++i)
        ui.Frame();
    SLineSeen seen;
    EXPECT_TRUE(screens.GetPaneRect(kLineSlot, "ICON_BG_LINE", &seen.box));
    EXPECT_TRUE(screens.GetPaneRect(kLineSlot, pane, &seen.text));
    seen.measured = screens.MeasureTextByName(kLineSlot, pane);
    const std::vector<uint32_t> frame = test_support::ReadPresentedFrame(screens, [&] { ui.PumpMessages(); });
    // A short frame would be indexed past its end below. Returning with no line counts makes the
    // caller's size assertion fail.
    if (frame.size() < static_cast<size_t>(kFrameWidth) * kFrameHeight || layout.lines < 1)
        return seen;
    // The layout's line count leaves out the first line: two lines give 1, so a measured height of
    // 48 makes 48 / 2 = 24 per line.
    const int32_t lineHeight = seen.measured / (layout.lines + 1);
    seen.textPixelsPerLine.assign(static_cast<size_t>(layout.lines + 1), 0);
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            if (!IsTextPixel(frame[static_cast<size_t>(y) * kFrameWidth + static_cast<size_t>(x)]))
                continue;
            // Right and bottom are exclusive, so a bright pixel at x == box.right is already
            // outside.
            if (x < seen.box.left || x >= seen.box.right || y < seen.box.top || y >= seen.box.bottom) {
                ++seen.textPixelsOutside;
                continue;
            }
            const int32_t line = lineHeight > 0 ? (y - seen.text.top) / lineHeight : -1;
            if (line >= 0 && line < static_cast<int32_t>(seen.textPixelsPerLine.size()))
                ++seen.textPixelsPerLine[static_cast<size_t>(line)];
        }
    }
    screens.ShowLayout(kLineSlot, false, false);
    return seen;
}

TEST(BattleMessageLineGl, ATwoLineMessageDrawsBothLinesInsideItsBoxAndTheWindow) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    struct Case {
        const char* pane;
        const char* other;
        bool battle;
    };
    for (const Case& c : {Case{"TEXT_BATTLE", "TEXT_COMMON", true}, Case{"TEXT_COMMON", "TEXT_BATTLE", false}}) {
        SCOPED_TRACE(c.pane);
        const SLineSeen seen = ShowAndRead(ui, c.pane, c.other, c.battle);
        ASSERT_GE(seen.textPixelsPerLine.size(), 2u) << "the message wraps into two lines";
        EXPECT_LE(seen.box.right, kFrameWidth) << "the box ends inside the window";
        EXPECT_GE(seen.text.left, seen.box.left) << "the text pane lies inside its box";
        EXPECT_LE(seen.text.right, seen.box.right);
        EXPECT_GE(seen.text.top, seen.box.top);
        EXPECT_LE(seen.text.top + seen.measured, seen.text.bottom) << "every line fits its text pane";
        EXPECT_LE(seen.text.top + seen.measured, seen.box.bottom) << "and its box";
        EXPECT_EQ(seen.box.bottom, 589 + 50) << "the box grows upwards from the message line";
        EXPECT_EQ(seen.textPixelsOutside, 0) << "text drawn outside the box";
        for (size_t line = 0; line < seen.textPixelsPerLine.size(); ++line)
            EXPECT_GT(seen.textPixelsPerLine[line], 20) << "line " << line << " is not drawn";
    }
}

}  // namespace
