#include "orvik_plume/CDialog.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/ICommonDialogs.h"
#include "support/FakeFrameworkHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orvik_plume;
using test_support::FakeFrameworkHost;
using test_support::FakeLayout;

constexpr int32_t kSlot = 41;

// A window at (100, 100) with OK, Cancel and Yes buttons and a drag bar.
FakeLayout& AddButtonsLayout(FakeFrameworkHost& host, int32_t slot = kSlot) {
    FakeLayout& layout = host.layouts[slot];
    layout.x = 100;
    layout.y = 100;
    layout.textureIndex[900] = 5;  // the common button look
    layout.Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 200, 150})
        .Add("BAR", "WndBase", PANE_KIND_PICTURE, {0, 0, 200, 20})
        .Add("BTN_OK", "WndBase", PANE_KIND_PICTURE, {10, 100, 60, 130}, 900)
        .Add("BTN_OK_TXT", "BTN_OK", PANE_KIND_TEXT, {12, 102, 58, 128})
        .Add("BTN_CANCEL", "WndBase", PANE_KIND_PICTURE, {70, 100, 120, 130}, 900)
        .Add("BTN_YES", "WndBase", PANE_KIND_PICTURE, {130, 100, 180, 130}, 900);
    return layout;
}

class RecordingDialog : public CDialog {
public:
    explicit RecordingDialog(int32_t slot = kSlot, int32_t dragMode = 0) : CDialog(slot, dragMode) {}
    std::vector<std::string> log;
    bool failInit = false;
    bool slowIn = false;
    bool slowOut = false;

    bool OnInitDialog() override {
        m_slowFadeIn = slowIn;
        m_slowFadeOut = slowOut;
        if (failInit)
            return false;
        return CDialog::OnInitDialog();
    }
    void OnCommand(int32_t id) override {
        log.push_back("command " + std::to_string(id));
        if (id == IDYES)
            EndDialog(IDYES);
    }
    void OnDestroy() override {
        log.push_back("destroy");
        CDialog::OnDestroy();
    }
    void OnBeforeModal() override { log.push_back("before"); }
    void OnAfterModal() override { log.push_back("after"); }
    void DoDataExchange(CDataExchange* pDX) override { log.push_back(pDX->m_bSaveAndValidate ? "save" : "load"); }
};

TEST(DialogTest, StandardButtonsReturnTheirIdsWithTheirSounds) {
    struct Case {
        const char* pane;
        int result;
        std::vector<int> sounds;
        bool saved;
    };
    const Case cases[] = {
        {"BTN_OK", IDOK, {kSeDecide}, true},
        {"BTN_CANCEL", IDCANCEL, {kSeCancel}, false},
        {"BTN_YES", IDYES, {kSeDecide}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane);
        platform::testing::ScopedTestClock clock;
        FakeFrameworkHost host(&clock);
        AddButtonsLayout(host);
        host.ClickPane(kSlot, c.pane);
        const int before = GetOpenModalCount();
        RecordingDialog dialog;
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(host.sounds, c.sounds);
        EXPECT_EQ(GetOpenModalCount(), before);
        EXPECT_FALSE(host.layouts[kSlot].visible);
        const bool saved = std::find(dialog.log.begin(), dialog.log.end(), "save") != dialog.log.end();
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(dialog.log.front(), "before");
        EXPECT_EQ(dialog.log.back(), "after");
        EXPECT_EQ(dialog.GetItemCount(), 0);
    }
}

TEST(DialogTest, OpenDialogIsCountedWhileItRuns) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    AddButtonsLayout(host);
    RecordingDialog dialog;
    int countInside = -1;
    int shellCountInside = -1;
    bool shownInside = false;
    host.onPump = [&](int pump) {
        if (pump == 1) {
            countInside = GetOpenModalCount();
            shellCountInside = CUnavailableCommonDialogs().GetOpenModalCount();
            shownInside = host.layouts[kSlot].visible;
            host.ClickPane(kSlot, "BTN_CANCEL");
        }
    };
    const int before = GetOpenModalCount();
    dialog.DoModal();
    EXPECT_EQ(countInside, before + 1);
    // The shell's frame pump reads the same count.
    EXPECT_EQ(shellCountInside, before + 1);
    EXPECT_TRUE(shownInside);
}

TEST(DialogTest, FadesFollowTheTitleBarAndSlowFlagsOnTheClock) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock, 10);
    FakeLayout& layout = AddButtonsLayout(host);
    layout.titleBar = true;
    host.ClickPane(kSlot, "BTN_OK");
    RecordingDialog dialog;
    dialog.DoModal();
    EXPECT_EQ(dialog.GetFadeInTime(), 66u);
    EXPECT_EQ(dialog.GetFadeOutTime(), 50u);
    // Fade in from 0, one step per 10 ms frame, then 255; the loop; fade out with no final step; 255 after
    // hiding.
    const std::vector<int> fadeIn = {0, 0, 38, 77, 115, 154, 193, 231, 255};
    ASSERT_GE(layout.alphas.size(), fadeIn.size() + 6);
    EXPECT_EQ(std::vector<int>(layout.alphas.begin(), layout.alphas.begin() + 9), fadeIn);
    const std::vector<int> fadeOut = {255, 204, 153, 102, 51, 255};
    EXPECT_EQ(std::vector<int>(layout.alphas.end() - 6, layout.alphas.end()), fadeOut);
}

TEST(DialogTest, SlowFlagsAndMissingTitleBarSetTheFadeTimes) {
    struct Case {
        bool titleBar;
        bool slowIn;
        bool slowOut;
        uint32_t in;
        uint32_t out;
    };
    const Case cases[] = {
        {false, false, false, 0, 0},
        {true, true, true, 250, 250},
        {false, true, false, 250, 0},
        {true, false, true, 66, 250},
    };
    for (const Case& c : cases) {
        platform::testing::ScopedTestClock clock;
        FakeFrameworkHost host(&clock, 10);
        AddButtonsLayout(host).titleBar = c.titleBar;
        host.ClickPane(kSlot, "BTN_OK");
        RecordingDialog dialog;
        dialog.slowIn = c.slowIn;
        dialog.slowOut = c.slowOut;
        const uint64_t start = clock.Elapsed();
        dialog.DoModal();
        EXPECT_EQ(dialog.GetFadeInTime(), c.in);
        EXPECT_EQ(dialog.GetFadeOutTime(), c.out);
        // The time spent is the two fades rounded up to frames plus the two passes of the click (press, release).
        const uint64_t ms = (clock.Elapsed() - start) / 1000000;
        EXPECT_EQ(ms, (c.in + 9) / 10 * 10 + (c.out + 9) / 10 * 10 + 20);
    }
}

TEST(DialogTest, FailedInitReturnsCancelWithoutShowingOrDestroying) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    AddButtonsLayout(host);
    RecordingDialog dialog;
    dialog.failInit = true;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.log, std::vector<std::string>{"before"});
    EXPECT_FALSE(host.layouts[kSlot].visible);
    EXPECT_EQ(host.pumps, 0);
}

TEST(DialogTest, LayoutThatDidNotLoadFailsAtOnceWhileAnEmptyLayoutOpens) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    // Slot 41 has no layout at all: both ways of running return cancel at once, without a frame.
    {
        RecordingDialog dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialog.RunUntilStopped(), IDCANCEL);
        EXPECT_EQ(dialog.log, std::vector<std::string>{"before"});
        EXPECT_EQ(host.pumps, 0);
        EXPECT_EQ(GetOpenModalCount(), 0);
    }
    // A loaded layout without a single pane still opens and runs until it ends itself.
    host.layouts[kSlot];
    struct SelfEnding : RecordingDialog {
        void OnFrame(SMouseSnapshot*) override { EndDialog(IDOK); }
    } empty;
    EXPECT_EQ(empty.DoModal(), IDOK);
    EXPECT_TRUE(host.layouts[kSlot].visible == false);
    EXPECT_EQ(empty.log.back(), "after");
}

TEST(DialogTest, UnwindDuringDoModalKeepsTheOpenModalCountBalanced) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    AddButtonsLayout(host).titleBar = true;
    const int before = GetOpenModalCount();
    host.onPump = [](int pump) {
        if (pump == 12)
            ThrowUserException();
    };
    std::vector<std::string> log;
    bool unwound = false;
    try {
        RecordingDialog dialog;
        try {
            dialog.DoModal();
        } catch (CUserException*) {
            log = dialog.log;
            EXPECT_EQ(GetOpenModalCount(), before + 1);
            EXPECT_GT(dialog.GetItemCount(), 0);
            throw;
        }
    } catch (CUserException*) {
        unwound = true;
    }
    EXPECT_TRUE(unwound);
    EXPECT_EQ(GetOpenModalCount(), before);
    // No OnDestroy, no OnAfterModal; the slot stays shown.
    EXPECT_EQ(std::count(log.begin(), log.end(), "destroy"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "after"), 0);
    EXPECT_TRUE(host.layouts[kSlot].visible);
}

// An item that ends the dialog in its input pass: the later items and that pass's redraw do not run.
class EndingItem : public CDlgItemBase {
public:
    int* inputs;
    bool ends;
    EndingItem(int* counter, bool end) : inputs(counter), ends(end) {}
    void OnInput(CDialog* dialog, SMouseSnapshot*) override {
        ++*inputs;
        if (ends)
            dialog->EndDialog(42);
    }
};

class ItemsDialog : public RecordingDialog {
public:
    int first = 0;
    int second = 0;
    bool OnInitDialog() override {
        if (!RecordingDialog::OnInitDialog())
            return false;
        SPaneInfo pane;
        pane.name = "BAR";
        auto* a = new EndingItem(&first, true);
        a->Create(GetLayoutSlot(), pane, 500);
        auto* b = new EndingItem(&second, false);
        b->Create(GetLayoutSlot(), pane, 501);
        return AddItem(a) && AddItem(b);
    }
};

TEST(DialogTest, ItemThatEndsTheDialogStopsLaterItemsAndTheRedraw) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    AddButtonsLayout(host);
    ItemsDialog dialog;
    int redrawsAtEnd = -1;
    host.onPump = [&](int) { redrawsAtEnd = host.redraws; };
    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_EQ(dialog.first, 1);
    EXPECT_EQ(dialog.second, 0);
    // Create's redraw only: the ending pass drew nothing before its frame pump.
    EXPECT_EQ(redrawsAtEnd, 1);
}

TEST(DialogTest, EndAndStopRunningKeepTheirResults) {
    RecordingDialog dialog;
    dialog.EndDialog(IDOK);  // not running: nothing
    EXPECT_EQ(dialog.GetResult(), IDCANCEL);
    dialog.StopRunning(IDYES);  // not running: still stored
    EXPECT_EQ(dialog.GetResult(), IDYES);
    dialog.RestartModalLoop();
    EXPECT_TRUE(dialog.IsRunning());
    EXPECT_EQ(dialog.GetResult(), IDCANCEL);
    dialog.EndDialog(IDNO);
    dialog.EndDialog(IDOK);
    EXPECT_EQ(dialog.GetResult(), IDNO);
}

TEST(DialogTest, RightClickCancelsOnlyWhenPressedOnTheDialog) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    AddButtonsLayout(host);
    // A release without a press first does nothing; the full right click after it cancels.
    host.QueueMouse(150, 150, MOUSE_UP, MOUSE_RELEASED);
    host.QueueMouse(150, 150);
    host.RightClick(150, 150);
    RecordingDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(host.sounds, std::vector<int>{kSeCancel});
    // Ended on the second release: only the trailing sample is left.
    EXPECT_EQ(host.PendingMouse(), 1u);
}

// A dialog that closes on any right-button release, wherever it is pressed.
class RightUpDialog : public CDialog {
public:
    RightUpDialog() : CDialog(kSlot, 0) {}
    void OnRButtonUp(uint32_t /*flags*/, SPoint /*point*/) override { EndDialog(IDNO); }
};

// The right button's release at the dialog's first read (the snapshot of the frame in which the dialog opened,
// possibly read more than once) ends a press from before opening; a press still down at the first read is the
// dialog's.
TEST(DialogTest, RightReleaseAtTheFirstReadIsNotTheDialogs) {
    const struct {
        bool downNow;
        std::vector<int32_t> first;  // right-button samples from the first read on
        size_t pendingAtClose;
    } cases[] = {
        {false, {MOUSE_RELEASED, MOUSE_RELEASED, MOUSE_UP, MOUSE_PRESSED, MOUSE_RELEASED, MOUSE_UP}, 1u},
        {true, {MOUSE_HELD, MOUSE_RELEASED, MOUSE_UP, MOUSE_PRESSED, MOUSE_RELEASED, MOUSE_UP}, 4u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.downNow);
        platform::testing::ScopedTestClock clock;
        FakeFrameworkHost host(&clock);
        AddButtonsLayout(host);
        host.buttonsDownNow[1] = c.downNow;
        for (const int32_t right : c.first)
            host.QueueMouse(150, 150, MOUSE_UP, right);
        RightUpDialog dialog;
        EXPECT_EQ(dialog.DoModal(), IDNO);
        EXPECT_EQ(host.PendingMouse(), c.pendingAtClose);
    }
}

TEST(DialogTest, PointerOffTheScreenGivesNoEdges) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    AddButtonsLayout(host);
    host.QueueMouse(1281, 150, MOUSE_UP, MOUSE_PRESSED);
    host.QueueMouse(1281, 150, MOUSE_UP, MOUSE_RELEASED);
    host.ClickPane(kSlot, "BTN_YES");
    RecordingDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDYES);
}

TEST(DialogTest, KeyTableGivesSlotsAndNoLayoutForUnknownKeys) {
    EXPECT_EQ(FindDialogLayoutSlot(145), 77);
    EXPECT_EQ(FindDialogLayoutSlot(330), 86);
    EXPECT_EQ(FindDialogLayoutSlot(306), 41);
    EXPECT_EQ(FindDialogLayoutSlot(146), kSlotNone);
    CDialog keyed(306u, nullptr, 0);
    EXPECT_EQ(keyed.GetLayoutSlot(), 41);
}

TEST(DialogTest, TimerFiresOnTheClockAndOnlyOneAtATime) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock, 10);
    AddButtonsLayout(host);
    class TimerDialog : public RecordingDialog {
    public:
        int fired = 0;
        void OnTimer(int32_t id) override {
            EXPECT_EQ(id, 7);
            if (++fired == 3)
                EndDialog(IDOK);
        }
    } dialog;
    EXPECT_EQ(dialog.SetTimer(7, 25), 7);
    EXPECT_EQ(dialog.SetTimer(8, 25), 0);
    EXPECT_FALSE(dialog.KillTimer(8));
    const uint64_t start = clock.Elapsed();
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Fires at the first pass at or after 30, 60 and 90 ms (frames of 10 ms).
    EXPECT_EQ((clock.Elapsed() - start) / 1000000, 100u);
    EXPECT_TRUE(dialog.KillTimer(7));
}

TEST(DialogTest, PaneTextsKeepTheColourCodeTheyAreGiven) {
    // A keypad shows an out-of-range number in colour 7 and a valid one in colour 0; without a code the
    // pane keeps its own colour.
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    AddButtonsLayout(host);
    RecordingDialog dialog;
    const auto colourOf = [&] { return host.layouts[kSlot].Find("BTN_OK_TXT")->colourCode; };
    dialog.SetPaneText("BTN_OK_TXT", "1200", 7);
    EXPECT_EQ(colourOf(), 7);
    dialog.SetPaneInt("BTN_OK_TXT", 12, 0);
    EXPECT_EQ(colourOf(), 0);
    EXPECT_EQ(host.layouts[kSlot].Find("BTN_OK_TXT")->text, "12");
    dialog.SetPaneText("BTN_OK_TXT", "OK");
    EXPECT_EQ(colourOf(), -1);
}

}  // namespace
