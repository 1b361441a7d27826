/*
 * Runs the modal message boxes from opening to closing against a headless host and a test clock,
 * then checks what they left behind. A test builds a dialog, scripts its input either by queueing
 * mouse samples or through the host's onPump callback, and calls DoModal, which blocks until the
 * box closes, so input has to be arranged before that call. Afterwards the checks read the return
 * value, the fake layouts (position, visibility, text) and the calls the host recorded. The
 * layouts must be in the host before a dialog opens on them, so the fixture or a helper adds them
 * first.
 */
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/CMessengerNotifyMessageDialog.h"
#include "orvik_plume/IMessageBoxServices.h"
#include "support/FakeFrameworkHost.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace orvik_plume;
using test_support::FakeFrameworkHost;
using test_support::FakeLayout;

// The headless host with the message boxes' services: a fixed text height, the sizes and button positions
// they set, the battle view flag and the message wait.
class BoxHost : public FakeFrameworkHost, public IMessageBoxServices {
public:
    using FakeFrameworkHost::FakeFrameworkHost;
    // One line of text is 24 pixels high here; tests set multiples such as 72 or 96 before DoModal
    // to make a box grow.
    int32_t textHeight = 24;
    bool battle = false;
    uint32_t waitMs = 0;
    // Keeps the last size written per pane. Reading a pane that was not set yields zeros through
    // operator[], so a missing call shows up as a mismatch and not as a crash.
    std::map<std::string, std::pair<int, int>> sizes;
    std::map<std::string, std::pair<int, int>> positions;
    // Compared as a whole map, so a call for an unexpected pane fails a test just as a missing
    // call does, and an empty map proves that no text position was set.
    std::map<std::string, int> textPositions;
    std::map<std::string, std::pair<int, int>> faces;  // pane -> (cache slot, face id)
    // Slot and pane are ignored, so the common and the battle text pane measure the same.
    int32_t MeasureTextHeight(int32_t, const char*) override { return textHeight; }
    void SetPaneSize(int32_t, const char* pane, uint16_t w, uint16_t h) override { sizes[pane] = {w, h}; }
    void SetPaneLocalPosition(int32_t, const char* pane, int32_t x, int32_t y) override { positions[pane] = {x, y}; }
    void SetPaneTextPosition(int32_t, const char* pane, uint8_t position) override { textPositions[pane] = position; }
    void ShowFace(int32_t, const char* pane, uint16_t cacheSlot, uint16_t faceId) override {
        faces[pane] = {cacheSlot, faceId};
    }
    bool IsBattleViewCurrent() override { return battle; }
    uint32_t GetMessageWaitMs() override { return waitMs; }
};

// A question layout as the demo data gives it: frame, two text panes, three buttons with their labels.
void AddQuestionLayout(FakeLayout& layout) {
    layout.Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 624, 105})
        .Add("ICON_BG_LINE", "WndBase", PANE_KIND_PICTURE, {0, 0, 624, 105})
        .Add("TEXT_COMMON", "WndBase", PANE_KIND_TEXT, {20, 10, 604, 60})
        .Add("TEXT_BATTLE", "WndBase", PANE_KIND_TEXT, {20, 10, 444, 60});
    const char* buttons[] = {"BTN_YES", "BTN_NO", "BTN_OK"};
    for (int i = 0; i < 3; ++i) {
        // The buttons span x 100-200, 250-350 and 400-500; they do not overlap, so a click on one
        // cannot reach another. Each label shares its button's rectangle.
        const int x = 100 + 150 * i;
        layout.Add(buttons[i], "WndBase", PANE_KIND_PICTURE, {x, 70, x + 100, 100})
            .Add((std::string(buttons[i]) + "_TXT").c_str(), buttons[i], PANE_KIND_TEXT, {x, 70, x + 100, 100});
    }
}

class MessageDialogTest : public ::testing::Test {
protected:
    MessageDialogTest() {
        // The button labels checked in the tests, such as "OK" and "no", come from this table of
        // message ids.
        host.messages = {{1985, "yes"}, {1986, "no"}, {1745, "OK"}};
        AddQuestionLayout(host.layouts[CCommonYesNoSafeDialog::kSlot]);
        AddQuestionLayout(host.layouts[CCommonYesNoAppDialog::kAppSlot]);
        FakeLayout& notice = host.layouts[CCommonNotifyMessageDialog::kSlot];
        notice.Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 584, 50})
            .Add("ICON_BG_LINE", "WndBase", PANE_KIND_PICTURE, {0, 0, 584, 50})
            .Add("TEXT_COMMON", "WndBase", PANE_KIND_TEXT, {10, 5, 570, 45})
            .Add("TEXT_BATTLE", "WndBase", PANE_KIND_TEXT, {10, 5, 470, 45});
    }
    // Clicks a pane once the box has placed itself (first frame); a box still open after 1,000 frames is
    // cancelled with a right click so that a failure cannot hang the test.
    void ClickOnFirstFrame(int32_t slot, const char* pane) {
        // The callback copies the pointer and not the text, so pane must stay valid until DoModal
        // returns; the callers pass string literals. Setting onPump replaces a callback installed
        // earlier.
        host.onPump = [this, slot, pane](int frame) {
            if (frame == 1)
                host.ClickPane(slot, pane);
            if (frame == 1000)
                host.RightClick(1, 1);
        };
    }
    // Must stay declared before host, which takes its address: members are destroyed in reverse
    // order, so the clock outlives the host.
    platform::testing::ScopedTestClock clock;
    BoxHost host{&clock};
};

TEST_F(MessageDialogTest, OkOnlyKindShowsOneButtonAndReturnsOk) {
    host.textHeight = 72;  // three lines
    CCommonYesNoSafeDialog dialog("Loaded.", 34, true, false);
    ClickOnFirstFrame(CCommonYesNoSafeDialog::kSlot, "BTN_OK");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    FakeLayout& layout = host.layouts[CCommonYesNoSafeDialog::kSlot];
    EXPECT_FALSE(layout.Find("BTN_YES")->visible);
    EXPECT_FALSE(layout.Find("BTN_NO")->visible);
    EXPECT_EQ(layout.Find("TEXT_COMMON")->text, "Loaded.");
    EXPECT_EQ(layout.Find("BTN_OK_TXT")->text, "OK");
    // The expected height fits 30 pixels for each line after the first: 105 + 2 * 30 = 165. The
    // width stays at the layout's 624.
    EXPECT_EQ(host.sizes["ICON_BG_LINE"], (std::pair<int, int>{624, 165}));
    EXPECT_EQ(layout.x, (1280 - 624) / 2);
    // Integer division gives y 277 here and x 328 above. The grown height of 165 enters the sum,
    // so the box must know its size before it is placed.
    EXPECT_EQ(layout.y, (720 - 165) / 2);
    // The button moves down by the 60 pixels the box grew, from 43 to -17, since y counts upwards
    // in these positions.
    EXPECT_EQ(host.positions["BTN_OK"], (std::pair<int, int>{0, 43 - 60}));
    EXPECT_EQ(host.textPositions, (std::map<std::string, int>{{"TEXT_BATTLE", 0}, {"TEXT_COMMON", 0}}))
        << "top-aligned text starts at the top left";
}

TEST_F(MessageDialogTest, TextCentredAcrossTheTopUnlessTopAligned) {
    CCommonYesNoSafeDialog question("Proceed?", 33, false, false);
    ClickOnFirstFrame(CCommonYesNoSafeDialog::kSlot, "BTN_NO");
    EXPECT_EQ(question.DoModal(), IDNO);
    // Both text panes are written, whichever of them the kind displays.
    EXPECT_EQ(host.textPositions, (std::map<std::string, int>{{"TEXT_BATTLE", 0x10}, {"TEXT_COMMON", 0x10}}));
}

TEST_F(MessageDialogTest, BattleKindUsesTheNarrowBoxAndItsButtons) {
    // host.battle stays false, so the narrow form follows from kind 10 and not from the host's
    // battle view flag.
    CCommonYesNoSafeDialog dialog("Retreat?", 10, true, false);
    ClickOnFirstFrame(CCommonYesNoSafeDialog::kSlot, "BTN_YES");
    EXPECT_EQ(dialog.DoModal(), IDYES);
    EXPECT_STREQ(dialog.GetTextPaneName(), "TEXT_BATTLE");
    // 464 is the battle text's right edge, 444, plus the 20-pixel margin it has on the left; the
    // common text gives 604 + 20 = 624 in the same way.
    EXPECT_EQ(dialog.GetBoxSize().width, 464);
    FakeLayout& layout = host.layouts[CCommonYesNoSafeDialog::kSlot];
    EXPECT_EQ(layout.x, 710);
    EXPECT_EQ(layout.y, 540);
    // The y of 43 is the buttons' place in a one-line box, the value the three-line case lowers by
    // its growth.
    EXPECT_EQ(host.positions["BTN_YES"], (std::pair<int, int>{-146, 43}));
    EXPECT_FALSE(layout.Find("BTN_OK")->visible);
    EXPECT_EQ(layout.Find("BTN_NO_TXT")->text, "no");
}

TEST_F(MessageDialogTest, CloseQuestionIsCentredOnItsOwnLayout) {
    CCommonYesNoAppDialog dialog("Quit?");
    EXPECT_EQ(dialog.GetLayoutSlot(), CCommonYesNoAppDialog::kAppSlot);
    // The click is aimed at the layout in kAppSlot, so a dialog that opened on the ordinary
    // question's slot would not answer to it.
    ClickOnFirstFrame(CCommonYesNoAppDialog::kAppSlot, "BTN_NO");
    EXPECT_EQ(dialog.DoModal(), IDNO);
    EXPECT_EQ(host.layouts[CCommonYesNoAppDialog::kAppSlot].x, (1280 - 624) / 2);
    EXPECT_TRUE(host.textPositions.empty()) << "the close question keeps its layout's text position";
}

TEST_F(MessageDialogTest, NoticeClosesItselfAtTheMessageWait) {
    host.waitMs = 3000;
    host.textHeight = 96;  // four lines
    CCommonNotifyMessageDialog notice("The castle fell.", true, false, 0, 0, false);
    // Does nothing before frame 1,000, so an earlier close can come from the message wait alone.
    // ClickOnFirstFrame would not do here, as its click would end the notice too soon.
    host.onPump = [this](int frame) {
        if (frame == 1000)
            host.RightClick(1, 1);
    };
    const uint64_t before = clock.Elapsed();
    EXPECT_EQ(notice.DoModal(), IDOK);
    // The test clock counts nanoseconds, hence the division by 1,000,000.
    const uint64_t tookMs = (clock.Elapsed() - before) / 1000000u;
    EXPECT_GE(tookMs, 3000u);
    EXPECT_LT(tookMs, 3100u);
    FakeLayout& layout = host.layouts[CCommonNotifyMessageDialog::kSlot];
    EXPECT_EQ(layout.x, 662);
    // The bottom edge stays put: a one-line notice is 50 high at y 589, four lines make 140, so
    // the top rises by 90 to 499 and both end at 639.
    EXPECT_EQ(layout.y, 499) << "four lines grow upwards from 589";
    EXPECT_EQ(notice.GetBoxSize().height, 140);
}

TEST_F(MessageDialogTest, NoticeWithoutAutoCloseWaitsForAClick) {
    host.waitMs = 0;
    host.battle = true;
    CCommonNotifyMessageDialog notice("Victory.", false, false, 1, 0, false);
    // Queued before DoModal, which then reads it as input. Its x of 700 lies left of the notice's
    // 766, so a click need not land on the box to close it.
    host.Click(700, 600);
    const uint64_t before = clock.Elapsed();
    EXPECT_EQ(notice.DoModal(), IDOK);
    EXPECT_LT((clock.Elapsed() - before) / 1000000u, 1000u);
    EXPECT_TRUE(notice.IsBattleStyle());
    EXPECT_EQ(host.layouts[CCommonNotifyMessageDialog::kSlot].x, 766);
    EXPECT_EQ(host.layouts[CCommonNotifyMessageDialog::kSlot].y, 589);
}

// A button that acts on its release may open a notice within the frame whose mouse snapshot shows that
// release; the notice's first reads then see it. A release at the first read (and the same snapshot read again)
// ends a press from before the notice opened, and must not close it; a press the notice sees closes it at its
// release, including a press going on from before opening that is still down at the first read.
TEST_F(MessageDialogTest, NoticeClosesOnlyOnTheReleaseOfAPressItCouldHaveSeen) {
    const struct {
        const char* name;
        bool downNow;                // the left button as the window's input stands at the first read
        std::vector<int32_t> first;  // left-button samples from the first read on, all on the notice
        bool thenClick;              // a full click follows them
        // Samples still queued when the notice closes, which tells at which release it closed.
        // "pressed after opening" closes at the fourth of its five samples and leaves the final
        // MOUSE_UP, so 1. In "released, then pressed at once", closing at the first sample would
        // leave 3.
        size_t pendingAtClose;
    } cases[] = {
        {"released at the first read", false, {MOUSE_RELEASED, MOUSE_UP}, true, 1u},
        {"released at the first read, read twice", false, {MOUSE_RELEASED, MOUSE_RELEASED, MOUSE_UP}, true, 1u},
        {"held but up at the first read", false, {MOUSE_HELD, MOUSE_HELD, MOUSE_RELEASED, MOUSE_UP}, true, 1u},
        {"held but up, its release read twice", false,
         {MOUSE_HELD, MOUSE_RELEASED, MOUSE_RELEASED, MOUSE_UP}, true, 1u},
        {"released, then pressed at once", false, {MOUSE_RELEASED, MOUSE_PRESSED, MOUSE_RELEASED, MOUSE_UP}, false,
         1u},
        {"pressed after opening", true, {MOUSE_UP, MOUSE_PRESSED, MOUSE_HELD, MOUSE_RELEASED, MOUSE_UP}, false, 1u},
        {"held and still down at the first read", true, {MOUSE_HELD, MOUSE_HELD, MOUSE_RELEASED, MOUSE_UP}, false,
         1u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A host per case keeps samples left in one queue from reaching the next. The dialog is
        // handed no host, so the test counts on the one built last being in use.
        BoxHost box{&clock};
        box.layouts[CCommonNotifyMessageDialog::kSlot] = host.layouts[CCommonNotifyMessageDialog::kSlot];
        box.waitMs = 0;
        box.buttonsDownNow[0] = c.downNow;
        CCommonNotifyMessageDialog notice("Saved.", false, true, 0, 0, false);
        for (const int32_t left : c.first)
            box.QueueMouse(640, 360, left);
        if (c.thenClick)
            box.Click(640, 360);
        box.onPump = [&box](int frame) {
            if (frame == 1000)
                box.RightClick(1, 1);
        };
        EXPECT_EQ(notice.DoModal(), IDOK);
        EXPECT_EQ(box.PendingMouse(), c.pendingAtClose);
        // Shows that the notice closed by its own rule and not through the right click at frame
        // 1,000.
        EXPECT_LT(box.pumps, 1000);
    }
}

// The messenger's layout (dialog key 294 is slot 91) and the message line it may hide.
void AddMessengerLayouts(test_support::FakeFrameworkHost& host) {
    host.layouts[91]
        .Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 500, 160})
        .Add("FACE_STILL", "WndBase", PANE_KIND_PICTURE, {10, 10, 110, 150})
        .Add("TALKER_NAME", "WndBase", PANE_KIND_TEXT, {120, 10, 490, 40})
        .Add("TALK_CONTENT", "WndBase", PANE_KIND_TEXT, {120, 40, 490, 150});
    // The starting place to which the dialog's offsets are added: 20 and -10 put the box at 320,
    // 90.
    host.layouts[91].x = 300;
    host.layouts[91].y = 100;
    // Naming the slot creates a layout without panes; its visible flag is all the tests need.
    host.layouts[CMessengerNotifyMessageDialog::kMessageLineSlot].visible = true;
}

TEST_F(MessageDialogTest, MessengerShowsItsTalkerAndClosesAtTheMessageWait) {
    AddMessengerLayouts(host);
    host.waitMs = 2000;
    CMessengerNotifyMessageDialog report(true, 20, -10);
    ASSERT_EQ(report.GetLayoutSlot(), 91);
    // The face id comes first here and the cache slot second, the reverse of the host's ShowFace,
    // so 412 and 3 are recorded as {3, 412}.
    report.SetFace(412, 3);
    report.SetTalkerName("Messenger");
    report.SetTalkContent("The envoy was received.");
    // Sampled in frame 1 because the line is shown again by the time DoModal returns, and nothing
    // would then tell whether it had been hidden.
    bool lineHiddenWhileOpen = false;
    host.onPump = [this, &lineHiddenWhileOpen](int frame) {
        if (frame == 1)
            lineHiddenWhileOpen = !host.layouts[CMessengerNotifyMessageDialog::kMessageLineSlot].visible;
        if (frame == 1000)
            host.RightClick(1, 1);
    };
    const uint64_t before = clock.Elapsed();
    EXPECT_EQ(report.DoModal(), IDOK);
    const uint64_t tookMs = (clock.Elapsed() - before) / 1000000u;
    EXPECT_GE(tookMs, 2000u);
    EXPECT_LT(tookMs, 2100u);
    FakeLayout& layout = host.layouts[91];
    EXPECT_EQ(layout.Find("TALKER_NAME")->text, "Messenger");
    EXPECT_EQ(layout.Find("TALK_CONTENT")->text, "The envoy was received.");
    EXPECT_EQ(host.faces["FACE_STILL"], (std::pair<int, int>{3, 412}));
    EXPECT_EQ(layout.x, 320);
    EXPECT_EQ(layout.y, 90);
    EXPECT_TRUE(lineHiddenWhileOpen);
    EXPECT_TRUE(host.layouts[CMessengerNotifyMessageDialog::kMessageLineSlot].visible) << "the message line is back";
}

TEST_F(MessageDialogTest, MessengerClosedByAClickGivesTheMessageLineBack) {
    AddMessengerLayouts(host);
    // A wait of a minute, so that closing in under a second can be put down to the click.
    host.waitMs = 60000;
    CMessengerNotifyMessageDialog report(true, 0, 0);
    // Inside the messenger's box, which covers x 300-800 and y 100-260.
    host.Click(400, 150);
    const uint64_t before = clock.Elapsed();
    EXPECT_EQ(report.DoModal(), IDOK);
    EXPECT_LT((clock.Elapsed() - before) / 1000000u, 1000u);
    // The line has to come back on this way out as well as on the timed one.
    EXPECT_TRUE(host.layouts[CMessengerNotifyMessageDialog::kMessageLineSlot].visible);
}

}  // namespace
