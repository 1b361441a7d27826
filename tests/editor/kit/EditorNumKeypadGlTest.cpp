// The editor's number keypad as a user meets it: opened beside the button it edits, clear of it, with the
// screen cover beneath it while it runs; digits clicked and OK give the number, cancel gives none.
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "editor/kit/CEditorNumKeypad.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/IListPaneRects.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

using orvik_plume::SSlotRect;

class EditorNumKeypadGlTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ui.Started()) << ui.Error(); }
    // Clicks the keypad's panes in turn; `during` runs once while the keypad shows.
    void ClickInTurn(std::vector<const char*> panes) {
        ui.onFrame = [this, panes, next = size_t{0}](int frame) mutable {
            if (frame > 600) {
                ADD_FAILURE() << "the keypad never took the clicks";
                orvik_plume::ThrowUserException();
            }
            if (next >= panes.size() || ui.InputPending() || frame % 10 != 0 || frame < 20)
                return;
            if (next == 0)
                Observe();
            if (ui.IsLayoutVisible(commands::CDlgNumKeyboard::kSlot) &&
                ui.ClickPane(commands::CDlgNumKeyboard::kSlot, panes[next]))
                ++next;
        };
    }
    void Observe() {
        coverWhileOpen = ui.IsPaneVisible(LAYOUT_ROOT_LAYOUT, "Cover");
        ui.Host().GetLayoutRect(commands::CDlgNumKeyboard::kSlot, &keypadRect);
        orvik_plume::GetListPaneRects()->GetPaneScreenRect(LAYOUT_EDIT_BUSHOU, "BTN_HEI", &buttonRect);
    }

    test_support::UiDriver ui;
    bool coverWhileOpen = false;
    SSlotRect keypadRect;
    SSlotRect buttonRect;
};

// A dialog on the general editor's slot whose soldiers button opens the keypad.
class COwner : public orvik_plume::CDialog {
public:
    static constexpr int32_t kSoldiers = 0x10000022;
    COwner() : CDialog(LAYOUT_EDIT_BUSHOU, 0) { SetDlgItemIdList(kIds, 1); }
    bool Open() { return Create(); }

private:
    static constexpr orvik_plume::SDlgItemId kIds[] = {{"BTN_HEI", kSoldiers}};
};

TEST_F(EditorNumKeypadGlTest, DigitsAndOkBesideTheButtonGiveTheNumberUnderTheCover) {
    COwner owner;
    ASSERT_TRUE(owner.Open());
    ClickInTurn({"BTN_NUM4", "BTN_NUM2", "BTN_NUM0", "BTN_OK"});
    const std::optional<uint32_t> value =
        AskEditorNumber({"", 0, 10000, 7, &owner, COwner::kSoldiers, &ui.Screens()});
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, 420u);
    EXPECT_TRUE(coverWhileOpen);
    EXPECT_FALSE(ui.IsPaneVisible(LAYOUT_ROOT_LAYOUT, "Cover"));
    // Clear of the button, level with it.
    ASSERT_LT(buttonRect.left, buttonRect.right);
    EXPECT_TRUE(keypadRect.left >= buttonRect.right || keypadRect.right <= buttonRect.left)
        << keypadRect.left << ".." << keypadRect.right << " against " << buttonRect.left << ".." << buttonRect.right;
    owner.CloseImmediately();
}

TEST_F(EditorNumKeypadGlTest, CancelGivesNothingAndACentredKeypadLiesMidScreen) {
    ClickInTurn({"BTN_NUM9", "BTN_CANCEL"});
    EXPECT_FALSE(AskEditorNumber({"", 1, 9999, 5, nullptr, 0, nullptr}).has_value());
    EXPECT_FALSE(coverWhileOpen);
    const int32_t middle = (keypadRect.left + keypadRect.right) / 2;
    EXPECT_NEAR(middle, 640, 2);
}

// Placement beside a button: right of it, flipped left at the screen's right edge, kept on the screen.
TEST(EditorNumKeypadPlace, BesideTheItemAndOnTheScreen) {
    struct Case {
        SSlotRect item;
        int32_t x, y;
    } const cases[] = {
        {{100, 200, 180, 230}, 188, 200},    // room on the right
        {{1100, 200, 1180, 230}, 792, 200},  // no room on the right: left of it
        {{100, 600, 180, 630}, 188, 420},    // near the bottom: lifted onto the screen
        {{100, -20, 180, 10}, 188, 0},
    };
    for (const Case& c : cases) {
        const orvik_plume::SPoint at = commands::PlaceKeypadBeside(c.item, 300, 300);
        EXPECT_EQ(at.x, c.x) << c.item.left;
        EXPECT_EQ(at.y, c.y) << c.item.top;
    }
}

}  // namespace
