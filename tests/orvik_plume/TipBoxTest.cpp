/*
 * Tests the one shared tip box: when its text may be shown, where it is placed beside another
 * pane, and how it is created and destroyed. The host records the sizes and text positions it is
 * asked to set and does not apply them to the fake layouts. A tip appears once the box has been
 * created, the tips switch turned on and ShowTip called, in that order. Switch and box outlive a
 * single test, so TearDown resets both.
 */
#include "orvik_plume/CommonTutorialDialog.h"
#include "orvik_plume/IListPaneRects.h"
#include "orvik_plume/IMessageBoxServices.h"
#include "support/FakeFrameworkHost.h"

#include "ListTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace orvik_plume;
using test_support::FakeLayout;

constexpr int32_t kItemSlot = 69;

// The headless host with pane rectangles and the message boxes' services (a fixed text height).
class TipHost : public list_test::ListHost, public IMessageBoxServices {
public:
    using ListHost::ListHost;
    // Answer to each height measurement, whatever the text; a test changes it before ShowTip to
    // get a taller box.
    int32_t textHeight = 24;
    std::map<std::string, std::pair<int, int>> sizes;
    std::map<std::string, int> textPositions;
    int32_t MeasureTextHeight(int32_t, const char*) override { return textHeight; }
    void SetPaneSize(int32_t, const char* pane, uint16_t w, uint16_t h) override { sizes[pane] = {w, h}; }
    void SetPaneLocalPosition(int32_t, const char*, int32_t, int32_t) override {}
    void SetPaneTextPosition(int32_t, const char* pane, uint8_t position) override { textPositions[pane] = position; }
    bool IsBattleViewCurrent() override { return false; }
    uint32_t GetMessageWaitMs() override { return 0; }
};

class TipBoxTest : public list_test::HeapFixture {
protected:
    void SetUp() override {
        HeapFixture::SetUp();
        host.layouts[CommonTutorialDialog::kSlot]
            .Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 312, 48})
            .Add("ICON_BG_LINE", "WndBase", PANE_KIND_PICTURE, {4, 6, 316, 54})
            .Add("TEXT_COMMON", "WndBase", PANE_KIND_TEXT, {10, 10, 300, 40});
        // The button at (300, 100) in a layout at (500, 200) is at (800, 300) on the screen, so a
        // placement that left out the layout's origin would show up.
        FakeLayout& items = host.layouts[kItemSlot];
        items.x = 500;
        items.y = 200;
        items.Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 600, 400})
            .Add("BTN_CMD", "WndBase", PANE_KIND_PICTURE, {300, 100, 364, 132});
    }
    void TearDown() override {
        // TearDown runs while the host still exists, as the fixture's members are destroyed after
        // it. Destroying the box works even when a test has already done so.
        SetTipsSwitch(false);
        DestroyTutorialDialog();
    }
    FakeLayout& Tip() { return host.layouts[CommonTutorialDialog::kSlot]; }
    platform::testing::ScopedTestClock clock;
    TipHost host{&clock};
};

TEST_F(TipBoxTest, SwitchedOffTheTipFailsAndShowsNothing) {
    CreateTutorialDialog();
    ASSERT_NE(GetTutorialDialogHolder(), nullptr);
    CommonTutorialDialog* tip = GetTutorialDialog();
    EXPECT_FALSE(tip->ShowTip("Recruit soldiers here.", true));
    EXPECT_FALSE(Tip().visible);
    tip->SetVisible(true);
    EXPECT_TRUE(Tip().visible) << "the layout is shown...";
    EXPECT_FALSE(Tip().Find("ICON_BG_LINE")->visible) << "...with both of its panes hidden";
    EXPECT_FALSE(Tip().Find("TEXT_COMMON")->visible);
}

TEST_F(TipBoxTest, TipIsSizedPlacedBesideItsItemAndHiddenWithTheSwitch) {
    CreateTutorialDialog();
    CommonTutorialDialog* tip = GetTutorialDialog();
    ASSERT_NE(tip, nullptr);
    // The toggle returns the new state of the switch: true here, false at the second call below.
    EXPECT_TRUE(ToggleTipsSwitch());
    host.textHeight = 72;  // three lines
    ASSERT_TRUE(tip->ShowTip("Recruit soldiers here.", true));
    EXPECT_TRUE(Tip().visible);
    EXPECT_EQ(Tip().Find("TEXT_COMMON")->text, "Recruit soldiers here.");
    EXPECT_EQ(host.sizes["ICON_BG_LINE"], (std::pair<int, int>{504, 48 + 60}));
    EXPECT_EQ(host.textPositions["TEXT_COMMON"], 0);

    // The item pane is at (800, 300) on the screen and 64 pixels wide; the frame sits at (4, 6) in its slot.
    tip->PlaceLeftOfPane(kItemSlot, "BTN_CMD");
    // The frame's right edge, 316 in its own layout, meets the item's left edge at 800, which puts
    // the layout at x 484; y 294 lines up the two tops. The size recorded above plays no part, as
    // the host leaves the pane's rectangle unchanged.
    EXPECT_EQ(Tip().x, 800 - 316);
    EXPECT_EQ(Tip().y, 300 - 6);
    tip->PlaceRightOfPane(kItemSlot, "BTN_CMD");
    EXPECT_EQ(Tip().x, 800 + 64 - 4) << "the frame's left edge meets the item's right edge";
    EXPECT_EQ(Tip().y, 300 - 6);
    // A null item is accepted just like a name the layout does not have.
    tip->PlaceLeftOfItem(nullptr);
    tip->PlaceLeftOfPane(kItemSlot, "NO_SUCH_PANE");
    EXPECT_EQ(Tip().y, 300 - 6) << "an unknown pane leaves the box where it is";

    tip->SetVisible(false);
    EXPECT_FALSE(Tip().visible);
    tip->SetVisible(true);
    EXPECT_TRUE(Tip().visible);
    EXPECT_FALSE(ToggleTipsSwitch());
    EXPECT_FALSE(Tip().visible) << "turning the switch off hides the tip";
    EXPECT_FALSE(tip->IsTipVisible());
}

TEST_F(TipBoxTest, AProgramStartedAgainInTheSameProcessStartsWithTheTipsOff) {
    // The first program switched the tips on and ended; the next one's start-up makes the box again.
    CreateTutorialDialog();
    ASSERT_TRUE(ToggleTipsSwitch());
    // The switch is still on when the box goes. After the next creation it has to read off, or
    // tips would appear that nobody turned on.
    DestroyTutorialDialog();
    CreateTutorialDialog();
    ASSERT_NE(GetTutorialDialogHolder(), nullptr);
    EXPECT_FALSE(GetTipsSwitch());
    EXPECT_FALSE(GetTutorialDialog()->ShowTip("Recruit soldiers here.", true));
    EXPECT_FALSE(Tip().Find("TEXT_COMMON")->visible);
}

TEST_F(TipBoxTest, TheOneTipBoxComesFromTheApplicationHeap) {
    // Makes the next allocation from the heap fail, once: the first creation leaves no holder and
    // the second succeeds.
    s_failuresLeft = 1;
    CreateTutorialDialog();
    EXPECT_EQ(GetTutorialDialogHolder(), nullptr) << "no memory, no tip box";
    CreateTutorialDialog();
    ASSERT_NE(GetTutorialDialogHolder(), nullptr);
    // The holder is a pointer to the box pointer, and is null while there is no box.
    EXPECT_EQ(*GetTutorialDialogHolder(), GetTutorialDialog());
    DestroyTutorialDialog();
    EXPECT_EQ(GetTutorialDialogHolder(), nullptr);
    // Destroying again with no box left must do nothing.
    DestroyTutorialDialog();
}

}  // namespace
