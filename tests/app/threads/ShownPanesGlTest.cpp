// What the screen shows, as another thread reads it: the copy the main thread publishes with each rebuild of
// the display lists, never the panes themselves (which the main thread changes between rebuilds).
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "app/ScreensGlFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

constexpr int32_t kShownSlot = LAYOUT_EDIT_BTLMAPCOMMAND;  // the framework tests' plain window
constexpr const char* kTextPane = "TEXT_MESSAGE";

class ShownPanesGlTest : public test_support::ScreensGlFixture {
protected:
    ShownPanesGlTest() : ScreensGlFixture("shown panes", true) {}
    const CShownPanes& Shown() { return screens->ShownPanes(); }
};

TEST_F(ShownPanesGlTest, TheCopyIsWhatTheLastRebuildHandedToTheRenderThread) {
    // Shown and drawn before anyone asked: nothing is copied yet.
    screens->ShowLayout(kShownSlot, true, false);
    screens->SetPaneText(kShownSlot, kTextPane, "first");
    screens->RebuildDisplayLists();
    EXPECT_FALSE(Shown().IsShown(kShownSlot));
    SPaneRect rect;
    EXPECT_FALSE(Shown().GetPaneRect(kShownSlot, kTextPane, &rect));

    // Asked for, the next rebuild copies the slots as they stand, the unchanged ones too.
    screens->ShownPanes().Enable(true);
    screens->RebuildDisplayLists();
    EXPECT_TRUE(Shown().IsShown(kShownSlot));
    EXPECT_FALSE(Shown().IsShown(LAYOUT_INFO_BUSHOU));
    SPaneRect drawn;
    ASSERT_TRUE(screens->GetPaneRect(kShownSlot, kTextPane, &drawn));
    ASSERT_TRUE(Shown().GetPaneRect(kShownSlot, kTextPane, &rect));
    EXPECT_EQ(rect.left, drawn.left);
    EXPECT_EQ(rect.top, drawn.top);
    EXPECT_EQ(rect.right, drawn.right);
    EXPECT_EQ(rect.bottom, drawn.bottom);
    EXPECT_GT(rect.right, rect.left);
    std::string text;
    ASSERT_TRUE(Shown().GetPaneText(kShownSlot, kTextPane, &text));
    EXPECT_EQ(text, "first");
    EXPECT_FALSE(Shown().GetPaneRect(kShownSlot, "NO_SUCH_PANE", &rect));

    // A change shows in the copy once it is drawn, not before.
    screens->SetPaneText(kShownSlot, kTextPane, "second");
    const SPaneRect before = rect;
    screens->MoveLayout(kShownSlot, 41, 27);
    ASSERT_TRUE(screens->GetPaneRect(kShownSlot, kTextPane, &drawn));
    ASSERT_NE(drawn.left, before.left) << "the move changes where the pane lies";
    ASSERT_TRUE(Shown().GetPaneText(kShownSlot, kTextPane, &text));
    EXPECT_EQ(text, "first");
    ASSERT_TRUE(Shown().GetPaneRect(kShownSlot, kTextPane, &rect));
    EXPECT_EQ(rect.left, before.left);
    screens->RebuildDisplayLists();
    ASSERT_TRUE(Shown().GetPaneText(kShownSlot, kTextPane, &text));
    EXPECT_EQ(text, "second");
    ASSERT_TRUE(screens->GetPaneRect(kShownSlot, kTextPane, &drawn));
    ASSERT_TRUE(Shown().GetPaneRect(kShownSlot, kTextPane, &rect));
    EXPECT_EQ(rect.left, drawn.left) << "moved with its layout";
    EXPECT_EQ(rect.top, drawn.top);

    screens->ShowLayout(kShownSlot, false, false);
    EXPECT_TRUE(Shown().IsShown(kShownSlot)) << "still drawn until the next rebuild";
    screens->RebuildDisplayLists();
    EXPECT_FALSE(Shown().IsShown(kShownSlot));

    // The layouts went: nothing is shown.
    screens->ShowLayout(kShownSlot, true, false);
    screens->RebuildDisplayLists();
    ASSERT_TRUE(Shown().IsShown(kShownSlot));
    screens->Shutdown();
    EXPECT_FALSE(Shown().IsShown(kShownSlot));
    EXPECT_FALSE(Shown().GetPaneText(kShownSlot, kTextPane, &text));
}

// Another thread reads the copy while the main thread changes the pane and rebuilds (with the render thread
// drawing): each read is one whole text the main thread set, and the thread sanitizer sees no race.
TEST_F(ShownPanesGlTest, AnotherThreadReadsWholeTextsWhileTheMainThreadRebuilds) {
    screens->ShownPanes().Enable(true);
    screens->ShowLayout(kShownSlot, true, false);
    screens->SetPaneText(kShownSlot, kTextPane, "even");
    screens->RebuildDisplayLists();
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (!stop.load()) {
            std::string text;
            SPaneRect rect;
            if (Shown().IsShown(kShownSlot) && Shown().GetPaneText(kShownSlot, kTextPane, &text) &&
                Shown().GetPaneRect(kShownSlot, kTextPane, &rect)) {
                if (text != "even" && text != "odd and longer")
                    torn.fetch_add(1);
                reads.fetch_add(1);
            }
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < 60; ++i) {
        screens->SetPaneText(kShownSlot, kTextPane, i % 2 == 0 ? "odd and longer" : "even");
        screens->MoveLayout(kShownSlot, i % 7, i % 5);
        screens->RebuildDisplayLists();
        Pump();
    }
    // The reader keeps reading until it has read at least once.
    WaitFor([&] { return reads.load() > 0; });
    stop.store(true);
    reader.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(torn.load(), 0);
}

}  // namespace
