// Where the number keypad opens and how the user moves it, on the demo layout: at the caller's row of the
// placement table, centred, or beside the button it edits; dragged by its background it follows the pointer,
// pressed anywhere else it stays; the screen cover lies under it while it runs when the caller asks.
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/keypad/CDlgNumKeyboard.h"
#include "orvik_plume/CUserException.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using commands::CDlgNumKeyboard;

// A dialog on a battle sub-menu's slot, placed where a test wants it, whose "BTN_FUNC_EXIT" is the button
// the keypad edits.
class CKeypadOwner : public orvik_plume::CDialog {
public:
    static constexpr int32_t kButton = 32860;
    CKeypadOwner() : CDialog(static_cast<int32_t>(LAYOUT_BTLMENUSUB_04), 0) { SetDlgItemIdList(kIds, 1); }
    bool Open(orvik_plume::SPoint at) {
        if (!Create())
            return false;
        MoveWindow(at);
        return true;
    }

private:
    static constexpr orvik_plume::SDlgItemId kIds[] = {{"BTN_FUNC_EXIT", kButton}};
};

class NumKeyboardPlaceGl : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ui.Started()) << ui.Error(); }
    SPaneRect Rect(int32_t slot, const char* pane) {
        SPaneRect rect;
        EXPECT_TRUE(ui.Screens().GetPaneRect(slot, pane, &rect)) << pane;
        return rect;
    }
    // Runs the keypad; `during` runs once it shows, then the keypad is cancelled.
    void RunKeypad(CDlgNumKeyboard& keypad, const std::function<void()>& during) {
        bool acted = false;
        ui.onFrame = [&](int frame) {
            if (frame > 400)
                orvik_plume::ThrowUserException();
            if (acted || frame < 4 || !ui.IsLayoutVisible(CDlgNumKeyboard::kSlot))
                return;
            acted = true;
            during();
            ui.ClickPane(CDlgNumKeyboard::kSlot, "BTN_CANCEL");
        };
        EXPECT_EQ(keypad.DoModal(), orvik_plume::IDCANCEL);
        ui.onFrame = nullptr;
        EXPECT_TRUE(acted);
    }

    test_support::UiDriver ui;
};

TEST_F(NumKeyboardPlaceGl, TheKeypadOpensWhereItsCallerAsks) {
    const struct {
        const char* name;
        std::function<void(CDlgNumKeyboard&)> place;
        int32_t left, top;  // the keypad's background on the screen
    } cases[] = {
        {"unplaced", [](CDlgNumKeyboard&) {}, 312, 228},
        {"row 3", [](CDlgNumKeyboard& k) { k.PlaceAt(3); }, 868, 322},
        {"row out of the table", [](CDlgNumKeyboard& k) { k.PlaceAt(7); }, 312, 228},
        {"centred", [](CDlgNumKeyboard& k) { k.CenterOnScreen(); }, 640 - 160, 360 - 168},
        {"a null item", [](CDlgNumKeyboard& k) { k.PlaceNearItem(nullptr); }, 312, 228},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDlgNumKeyboard keypad("", 0, 100, 0);
        c.place(keypad);
        SPaneRect shown;
        RunKeypad(keypad, [&] { shown = Rect(CDlgNumKeyboard::kSlot, "WndBG"); });
        EXPECT_EQ(shown.left, c.left);
        EXPECT_EQ(shown.top, c.top);
    }
}

// Beside the button, level with its top: right of it where there is room, else left of it.
TEST_F(NumKeyboardPlaceGl, TheKeypadOpensBesideTheItemItEdits) {
    for (const orvik_plume::SPoint at : {orvik_plume::SPoint{100, 150}, orvik_plume::SPoint{1000, 300}}) {
        SCOPED_TRACE(at.x);
        CKeypadOwner owner;
        ASSERT_TRUE(owner.Open(at));
        const SPaneRect button = Rect(LAYOUT_BTLMENUSUB_04, "BTN_FUNC_EXIT");
        CDlgNumKeyboard keypad("", 0, 100, 0);
        keypad.PlaceNearItem(owner.GetDlgItem(CKeypadOwner::kButton));
        SPaneRect shown;
        RunKeypad(keypad, [&] { shown = Rect(CDlgNumKeyboard::kSlot, "WndBG"); });
        EXPECT_EQ(shown.top, button.top);
        if (at.x < 640)
            EXPECT_EQ(shown.left, button.right + 8);
        else
            EXPECT_EQ(shown.right, button.left - 8);
        owner.CloseImmediately();
    }
}

// Pressed on its background and dragged, the keypad follows the pointer; pressed on a button or the display
// and dragged, it stays where it is.
TEST_F(NumKeyboardPlaceGl, ADragByTheBackgroundMovesTheKeypadAndOnlyThat) {
    const struct {
        const char* name;
        const char* pane;  // null: the background's free corner
        bool moves;
    } cases[] = {{"background", nullptr, true}, {"digit button", "BTN_NUM5", false}, {"display", "COUNT_BG", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDlgNumKeyboard keypad("", 0, 100, 0);
        SPaneRect before;
        SPaneRect after;
        std::string shown;
        int step = 0;
        ui.onFrame = [&](int frame) {
            if (frame > 600)
                orvik_plume::ThrowUserException();
            if (ui.InputPending() || frame % 8 != 0 || !ui.IsLayoutVisible(CDlgNumKeyboard::kSlot))
                return;
            if (step == 0) {
                before = Rect(CDlgNumKeyboard::kSlot, "WndBG");
                const SPaneRect from = c.pane != nullptr ? Rect(CDlgNumKeyboard::kSlot, c.pane) : before;
                const int32_t x = c.pane != nullptr ? (from.left + from.right) / 2 : from.left + 5;
                const int32_t y = c.pane != nullptr ? (from.top + from.bottom) / 2 : from.top + 5;
                ui.DragFromTo(x, y, x + 120, y + 60);
            } else if (step == 1) {
                after = Rect(CDlgNumKeyboard::kSlot, "WndBG");
                shown = ui.PaneText(CDlgNumKeyboard::kSlot, "COUNT_TXT");
                ui.ClickPane(CDlgNumKeyboard::kSlot, "BTN_CANCEL");
            }
            ++step;
        };
        EXPECT_EQ(keypad.DoModal(), orvik_plume::IDCANCEL);
        ui.onFrame = nullptr;
        EXPECT_EQ(after.left - before.left, c.moves ? 120 : 0);
        EXPECT_EQ(after.top - before.top, c.moves ? 60 : 0);
        // A press dragged off a button is no click.
        EXPECT_EQ(shown, "0");
    }
}

// The cover lies under the keypad while it runs when asked, and is gone after; a keypad without a cover
// leaves the cover of the dialog under it as it was.
TEST_F(NumKeyboardPlaceGl, TheCoverLiesUnderTheKeypadOnlyWhenAsked) {
    CDlgNumKeyboard covered("", 0, 100, 0);
    covered.SetCoverSlot(&ui.Screens(), CDlgNumKeyboard::kSlot);
    bool coverWhileOpen = false;
    RunKeypad(covered, [&] { coverWhileOpen = ui.IsPaneVisible(LAYOUT_ROOT_LAYOUT, "Cover"); });
    EXPECT_TRUE(coverWhileOpen);
    EXPECT_FALSE(ui.IsPaneVisible(LAYOUT_ROOT_LAYOUT, "Cover"));

    ui.Screens().ShowCover(LAYOUT_BTLMENUSUB_04);
    CDlgNumKeyboard plain("", 0, 100, 0);
    RunKeypad(plain, [] {});
    EXPECT_TRUE(ui.IsPaneVisible(LAYOUT_ROOT_LAYOUT, "Cover")) << "the dialog under the keypad keeps its cover";
    ui.Screens().HideCover();
}

}  // namespace
