/*
 * Builds list panes in a fake layout, lets a dialog turn them into list controls and list boxes,
 * and checks the texts and colours written back to the panes. Presses go through the dialog to its
 * items, which answer with notifications that the dialog counts. A fake host supplies text widths
 * and colours as simple arithmetic, so each expected value can be worked out by hand. A test clock
 * decides whether two presses make a double click. Panes must be in the layout before the dialog
 * builds its items, since a list that lacks required parts gets no item.
 */
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CDlgItemListBox.h"
#include "orvik_plume/CDlgItemListCtrl.h"
#include "orvik_plume/IListTextServices.h"
#include "support/FakeFrameworkHost.h"

#include "ListTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace orvik_plume;
using test_support::FakeLayout;

constexpr int32_t kTextListItemSlot = 104;

// Pane rectangles plus measuring (every byte 10 pixels wide), ruler colours 0xFF0000nn and a palette that
// gives influence n the index n + 1 (influence 7 has none).
class TextListHost : public list_test::ListHost, public IListTextServices {
public:
    using ListHost::ListHost;
    // With a fixed width for each byte, pixels convert to characters by a division by ten, which
    // the column and colour cell checks rely on.
    int32_t MeasureTextWidth(int32_t, const char*, const char* text) override {
        return static_cast<int32_t>(std::strlen(text)) * 10;
    }
    bool GetRulerColour(int32_t index, uint32_t* colour) override {
        *colour = 0xFF000000u | static_cast<uint32_t>(index);
        return true;
    }
    int32_t GetInfluencePalette(int32_t influence) override { return influence == 7 ? kNoPalette : influence + 1; }
};

// A text list of `rows` rows, 20 pixels high from y = 20, each with a 20-pixel colour cell; `base` names
// the header and rows ("LIST_X" or the "ST_X" form); parts can be left out to damage it.
void AddTextList(FakeLayout& layout, const char* name, const std::string& base, int rows, bool header = true,
                 bool arrows = true) {
    layout.Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 400, 400}).Add(name, "WndBase", PANE_KIND_NULL, {0, 0, 300, 400});
    if (header)
        layout.Add((base + "_HEAD").c_str(), name, PANE_KIND_TEXT, {0, 0, 280, 20});
    for (int r = 0; r < rows; ++r) {
        // One digit follows the fixed 0, so the names keep their two-digit form for up to ten
        // rows.
        const std::string row = base + "_ROW_0" + std::to_string(r);
        layout.Add(row.c_str(), name, PANE_KIND_TEXT, {0, 20 + r * 20, 280, 40 + r * 20})
            .Add((row + "_CELL").c_str(), row.c_str(), PANE_KIND_PICTURE, {0, 20 + r * 20, 20, 40 + r * 20});
    }
    // The arrows are named after the list itself, even when the header and rows use the other
    // base.
    if (arrows)
        layout.Add((std::string(name) + "_UP").c_str(), name, PANE_KIND_PICTURE, {280, 20, 300, 40})
            .Add((std::string(name) + "_DOWN").c_str(), name, PANE_KIND_PICTURE, {280, 60, 300, 80});
}

class ListDialog : public CDialog {
public:
    ListDialog() : CDialog(kTextListItemSlot, 0) {}
    int selChanges = 0;
    int doubleClicks = 0;
    int boxChanges = 0;
    int headerColumn = -1;
    void OnSelChange(int32_t) override { ++selChanges; }
    void OnListDoubleClick(int32_t) override { ++doubleClicks; }
    void OnHeaderClick(int32_t, int32_t column) override { headerColumn = column; }
    void OnListBoxSelChange(int32_t) override { ++boxChanges; }
    // Offers the press to each item in turn, and the items decide by position whether it is
    // theirs. No release is sent, so each call stands for a new click.
    void Press(int32_t x, int32_t y) {
        SMouseSnapshot mouse;
        mouse.x = x;
        mouse.y = y;
        mouse.left = MOUSE_PRESSED;
        for (int i = 0; i < GetItemCount(); ++i)
            GetItem(i)->OnInput(this, &mouse);
    }
};

class TextListItemTest : public ::testing::Test {
protected:
    platform::testing::ScopedTestClock clock;
    TextListHost host{&clock};
    // Bound to the host's own layout, so the host must be declared first. Assigning through this
    // reference replaces the layout's contents in place.
    FakeLayout& layout = host.layouts[kTextListItemSlot];
    test_support::FakePane& Pane(const std::string& name) {
        test_support::FakePane* pane = layout.Find(name.c_str());
        EXPECT_NE(pane, nullptr) << name;
        // Stands in for a pane that was not found, so the test reports the missing name and
        // carries on instead of dereferencing null. It is static because a reference to it is
        // returned.
        static test_support::FakePane none;
        return pane != nullptr ? *pane : none;
    }
};

TEST_F(TextListItemTest, EmptyListsBindWithHiddenArrowsAndIgnorePresses) {
    AddTextList(layout, "LIST_A", "LIST_A", 3);
    // This list hangs under the WndBase that AddTextList has just added. Its row has no colour
    // cell, and it still becomes a list box.
    layout.Add("LB_B", "WndBase", PANE_KIND_NULL, {300, 0, 400, 100})
        .Add("LB_B_ROW_00", "LB_B", PANE_KIND_TEXT, {300, 0, 400, 20})
        .Add("LB_B_UP", "LB_B", PANE_KIND_PICTURE, {300, 40, 320, 60})
        .Add("LB_B_DOWN", "LB_B", PANE_KIND_PICTURE, {300, 60, 320, 80});
    ListDialog dialog;
    ASSERT_TRUE(dialog.BuildItems());
    ASSERT_NE(dynamic_cast<CDlgItemListCtrl*>(dialog.GetItemByPaneName("LIST_A")), nullptr);
    ASSERT_NE(dynamic_cast<CDlgItemListBox*>(dialog.GetItemByPaneName("LB_B")), nullptr);
    for (const char* arrow : {"LIST_A_UP", "LIST_A_DOWN", "LB_B_UP", "LB_B_DOWN"})
        EXPECT_FALSE(Pane(arrow).visible) << arrow;
    EXPECT_EQ(Pane("LIST_A_ROW_01").colour, 0xFF000000u);
    EXPECT_EQ(Pane("LIST_A_ROW_01_CELL").colour, 0u) << "colour cells start transparent";
    // The presses land on the first row of each list, which has no entry to select.
    dialog.Press(100, 30);
    dialog.Press(350, 10);
    EXPECT_EQ(dialog.selChanges + dialog.boxChanges + dialog.doubleClicks, 0);
}

TEST_F(TextListItemTest, ListControlLaysOutSelectsScrollsAndReportsClicks) {
    // The "ST_" form of the header and rows.
    AddTextList(layout, "LIST_A", "ST_A", 2);
    ListDialog dialog;
    ASSERT_TRUE(dialog.BuildItems());
    auto* list = dynamic_cast<CDlgItemListCtrl*>(dialog.GetItemByPaneName("LIST_A"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetHeaderPane(), "ST_A_HEAD");
    EXPECT_EQ(list->Model().GetColourCellChars(), 3) << "(20 + 10 + 1) / 10 characters";
    ASSERT_TRUE(list->InsertColumn("Name", 6, 0));
    ASSERT_TRUE(list->InsertColumn("N", 3, CListCtrlModel::kAlignRight));
    // The first title is padded to 6 characters and the second is right-aligned in 3, which puts
    // four spaces between them.
    EXPECT_EQ(Pane("ST_A_HEAD").text, "Name    N");
    const char* rows[][2] = {{"Ab", "1"}, {"Cd", "22"}, {"Ef", "3"}};
    // The middle entry gets colour index 5 and the others 0. Index 0 leaves the cell transparent
    // instead of asking the ruler colours, which would give opaque black.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(list->AddEntry(i, rows[i], 2, i == 1 ? 5 : 0), i);
    // The three characters kept free for the colour cell come out of the first column's 6, not on
    // top of them: three spaces, "Ab" and one space, then "  1".
    EXPECT_EQ(Pane("ST_A_ROW_00").text, "   Ab   1");
    EXPECT_EQ(Pane("ST_A_ROW_01_CELL").colour, 0xFF000005u);
    EXPECT_EQ(Pane("ST_A_ROW_00_CELL").colour, 0u);
    // Three entries on two rows need scrolling, so the arrows appear. At the top the list can go
    // down but not up.
    EXPECT_TRUE(Pane("LIST_A_UP").visible);
    EXPECT_EQ(Pane("LIST_A_UP").colour, SListArrows::kUnusable);
    EXPECT_EQ(Pane("LIST_A_DOWN").colour, SListArrows::kUsable);

    dialog.Press(100, 30);
    // The second press comes well within the double-click time but on another row, so it counts as
    // a new selection.
    clock.Advance(100);
    dialog.Press(100, 50);
    EXPECT_EQ(dialog.selChanges, 2);
    EXPECT_EQ(Pane("ST_A_ROW_00").colour, CListCtrlModel::kRowTint) << "single selection moved on";
    EXPECT_EQ(Pane("ST_A_ROW_01").colour, CListCtrlModel::kSelectedTint);
    // Exactly 300 ms still makes a double click and 301 ms does not. Neither press changes the
    // selection, because the row is already selected.
    clock.Advance(300);
    dialog.Press(100, 50);
    EXPECT_EQ(dialog.doubleClicks, 1) << "a second click within 0.3 s";
    EXPECT_EQ(dialog.selChanges, 2);
    clock.Advance(301);
    dialog.Press(100, 50);
    EXPECT_EQ(dialog.doubleClicks, 1);

    dialog.Press(290, 70);  // down arrow
    // With three entries on two rows, 1 is the last possible top, so the down arrow becomes
    // unusable. The selection belongs to the entry and moves up a row with it.
    EXPECT_EQ(list->Model().GetTop(), 1);
    EXPECT_EQ(Pane("ST_A_ROW_00").text, "   Cd  22");
    EXPECT_EQ(Pane("ST_A_ROW_00").colour, CListCtrlModel::kSelectedTint);
    EXPECT_EQ(Pane("ST_A_ROW_00_CELL").colour, 0xFF000005u) << "the colour cell scrolls with its entry";
    EXPECT_EQ(Pane("LIST_A_DOWN").colour, SListArrows::kUnusable);

    dialog.Press(75, 10);  // the header at x = 75: past "Name  " (60 pixels), in the second column
    EXPECT_EQ(dialog.headerColumn, 1);
}

TEST_F(TextListItemTest, ListBoxSelectionAndInfluenceColours) {
    // A list box does without the header that a list control needs.
    AddTextList(layout, "LB_R", "LB_R", 2, false);
    ListDialog dialog;
    ASSERT_TRUE(dialog.BuildItems());
    auto* box = dynamic_cast<CDlgItemListBox*>(dialog.GetItemByPaneName("LB_R"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->AddString("North", 3), 0);
    EXPECT_EQ(box->AddString("South", 7), 1);
    EXPECT_EQ(box->AddString("East", 0), 2);
    EXPECT_EQ(Pane("LB_R_ROW_00_CELL").colour, 0xFF000004u) << "influence 3 has palette index 4";
    EXPECT_EQ(Pane("LB_R_ROW_01_CELL").colour, 0u) << "an influence without a palette index";

    dialog.Press(100, 30);
    dialog.Press(100, 50);
    EXPECT_EQ(dialog.boxChanges, 2);
    EXPECT_EQ(box->Model().GetCurSel(), 1);
    EXPECT_EQ(box->Model().GetSelectedCount(), 1);
    EXPECT_EQ(Pane("LB_R_ROW_00").colour, CListCtrlModel::kRowTint);
    EXPECT_EQ(Pane("LB_R_ROW_01").colour, CListCtrlModel::kSelectedTint);

    box->SetMultipleSelection(true);
    // Index -1 addresses all entries. Without this, "South" would still be selected from before
    // and the next press on it would deselect it.
    box->SetSel(-1, false);
    dialog.Press(290, 70);
    EXPECT_EQ(Pane("LB_R_ROW_01").text, "East");
    EXPECT_EQ(dialog.boxChanges, 2) << "scrolling is no selection change";
    // After the scroll the two rows show entries 1 and 2. In multiple selection a press toggles
    // its entry: these two presses select both, and the later one on the first row takes entry 1
    // out again.
    dialog.Press(100, 30);
    dialog.Press(100, 50);
    EXPECT_EQ(box->Model().GetSelectedCount(), 2);
    EXPECT_EQ(box->SetCurSel(0), -1) << "no current selection in multiple selection";
    dialog.Press(100, 30);
    EXPECT_FALSE(box->Model().IsSelected(1));
    EXPECT_EQ(Pane("LB_R_ROW_00").colour, CListCtrlModel::kRowTint);
}

TEST_F(TextListItemTest, ListsOfTheWrongShapeAreRefused) {
    struct Case {
        const char* what;
        const char* name;
        int rows;
        bool header;
        bool arrows;
    };
    const Case cases[] = {
        {"list without a header", "LIST_A", 2, false, true},
        {"list without rows", "LIST_A", 0, true, true},
        {"list without arrows", "LIST_A", 2, true, false},
        {"box without rows", "LB_A", 0, true, true},
        {"box without arrows", "LB_A", 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty layout, or the parts left over from the previous case
        // would fill the gap being tested.
        layout = FakeLayout();
        AddTextList(layout, c.name, c.name, c.rows, c.header, c.arrows);
        ListDialog dialog;
        // A damaged list does not fail the build: the dialog comes up without that item, and a
        // press where its row would be must do no harm.
        ASSERT_TRUE(dialog.BuildItems());
        EXPECT_EQ(dialog.GetItemByPaneName(c.name), nullptr);
        dialog.Press(100, 30);
    }
}

}  // namespace
