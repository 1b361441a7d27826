/*
 * Checks the N-list control as a dialog uses it: built from a layout, bound to a wrapper, filled,
 * drawn and driven by mouse input. A test first adds the layout to the host, then calls
 * BuildItems, which makes the items from it, and then binds the wrapper through DDX_NListCtrl,
 * mostly by way of UpdateData(false); rows can be inserted after that. No modal loop runs: the
 * dialogs' Input methods hand each item a hand-made mouse snapshot, one call per frame. Results
 * are read back from the fake layout's panes, from the wrapper and from counters in the dialogs.
 * Small host classes vary text measuring and colours.
 */
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CDlgItemHinttext.h"
#include "orvik_plume/CDlgItemNListCtrl.h"
#include "orvik_plume/CNListCtrl.h"
#include "orvik_plume/IListPaneRects.h"
#include "orvik_plume/IListTextServices.h"
#include "support/FakeFrameworkHost.h"

#include "ListTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orvik_plume;
using test_support::FakeFrameworkHost;
using test_support::FakeLayout;
using list_test::ListHost;

constexpr int32_t kNListItemSlot = 47;
// Links the dialog's item table with DDX_NListCtrl; both must use the same id for the wrapper to
// find its list.
constexpr int32_t kListId = 900;

// A save-slot list: two headers with their sort arrows, four rows of two cells, the scroller. With extra
// cells (another list name), each row also has two 20-pixel extra cells at its right end (x 240-280).
void AddSaveList(FakeLayout& layout, bool damaged = false, const char* name = "NLIST_SAVE", bool extraCells = false) {
    layout.Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 400, 300})
        .Add(name, "WndBase", PANE_KIND_NULL, {0, 0, 300, 220});
    // Two headers of 140 pixels cover x 0-140 and 140-280, matching the two cells of a row; the
    // last 20 pixels of the list belong to the scroller.
    for (int h = 0; h < 2; ++h) {
        const std::string head = "NLIST_HEAD_0" + std::to_string(h);
        layout.Add(head.c_str(), name, PANE_KIND_PICTURE, {h * 140, 0, h * 140 + 140, 20})
            .Add((head + "_UP").c_str(), head.c_str(), PANE_KIND_PICTURE, {0, 0, 8, 8})
            .Add((head + "_DN").c_str(), head.c_str(), PANE_KIND_PICTURE, {0, 0, 8, 8});
    }
    for (int r = 0; r < 4; ++r) {
        const std::string row = "NLIST_ROW_0" + std::to_string(r);
        const std::string group = row + "_CELLS";
        // Rows are 50 high below the 20-pixel header: tops at 20, 70, 120 and 170, so the fourth
        // ends at the list's bottom edge, 220.
        const int top = 20 + r * 50;
        layout.Add(row.c_str(), name, PANE_KIND_NULL, {0, top, 280, top + 50})
            .Add(group.c_str(), row.c_str(), PANE_KIND_PICTURE, {0, top, 280, top + 50});
        if (extraCells)
            layout.Add((row + "_X1").c_str(), row.c_str(), PANE_KIND_PICTURE, {240, top, 260, top + 20})
                .Add((row + "_X2").c_str(), row.c_str(), PANE_KIND_PICTURE, {260, top, 280, top + 20});
        // The damaged form drops the second cell of row 2 alone, so the rows no longer share one
        // shape.
        const int cells = (damaged && r == 2) ? 1 : 2;
        for (int c = 0; c < cells; ++c)
            layout.Add((group + "_" + std::to_string(c)).c_str(), group.c_str(), PANE_KIND_TEXT,
                       {c * 140, top, c * 140 + 140, top + 50});
    }
    // The thumb's page area is y 40-200, between the two arrows. The hint pane lies at x 320-400,
    // clear of the list, so that the pointer can be over one without the other.
    layout.Add("NLIST_UP", name, PANE_KIND_PICTURE, {280, 20, 300, 40})
        .Add("NLIST_DOWN", name, PANE_KIND_PICTURE, {280, 200, 300, 220})
        .Add("NLIST_BLOCK_BASE", name, PANE_KIND_PICTURE, {280, 40, 300, 200})
        .Add("NLIST_BLOCK", name, PANE_KIND_PICTURE, {280, 40, 300, 80})
        .Add("HINTTEXT_SAVE", "WndBase", PANE_KIND_PICTURE, {320, 0, 400, 40});
}

// A dialog with the save list and a hint item that records what it hears: selection changes and
// header clicks in the wrapper, pointer enter and leave events in the dialog itself.
class SaveListDialog : public CDialog {
public:
    SaveListDialog() : CDialog(kNListItemSlot, 0) { SetDlgItemIdList(kIds, 2); }
    struct Wrapper : CNListCtrl {
        int selChanges = 0;
        std::vector<int> headers;
        bool OnSelChange() override {
            ++selChanges;
            return true;
        }
        bool OnHeaderClick(int32_t column) override {
            headers.push_back(column);
            return true;
        }
    } list;
    std::vector<std::string> events;
    // Run by UpdateData; the wrapper stays unbound until then, so the tests call UpdateData(false)
    // before they touch the list.
    void DoDataExchange(CDataExchange* pDX) override { DDX_NListCtrl(pDX, kListId, &list, 32); }
    void OnItemMouseEnter(int32_t id) override { events.push_back("enter " + std::to_string(id)); }
    void OnItemMouseLeave(int32_t id) override { events.push_back("leave " + std::to_string(id)); }
    // One pass of the items' input with a hand-made mouse state.
    void Input(int32_t x, int32_t y, int32_t left, int32_t wheel = 0) {
        SMouseSnapshot mouse;
        mouse.x = x;
        mouse.y = y;
        mouse.left = left;
        mouse.wheel = wheel;
        for (int i = 0; i < GetItemCount(); ++i)
            GetItem(i)->OnInput(this, &mouse);
    }
    // r counts the row panes in view, not the rows of the list; after scrolling the two differ.
    // Row pane 2 is clicked at y 145, within its 120-170.
    void ClickRow(int r) {
        Input(50, 45 + 50 * r, MOUSE_PRESSED);
        Input(50, 45 + 50 * r, MOUSE_RELEASED);
    }

private:
    static constexpr SDlgItemId kIds[] = {{"NLIST_SAVE", kListId}, {"HINTTEXT_SAVE", 901}};
};

class NListItemTest : public list_test::HeapFixture {
protected:
    platform::testing::ScopedTestClock clock;
    // Built after the clock it points to, and so destroyed before it.
    ListHost host{&clock};
    list_test::WheelScreen screen;
};

TEST_F(NListItemTest, BindsFillsDrawsAndSelectsThroughTheDialog) {
    AddSaveList(host.layouts[kNListItemSlot]);
    // The layout has to be complete by now, because BuildItems chooses and makes the items from
    // the panes it finds.
    SaveListDialog dialog;
    ASSERT_TRUE(dialog.BuildItems());
    auto* item = dynamic_cast<CDlgItemNListCtrl*>(dialog.GetDlgItem(kListId));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(dialog.UpdateData(false));
    ASSERT_TRUE(dialog.list.IsBound());
    EXPECT_EQ(dialog.list.GetVisibleRowCount(), 4);
    EXPECT_FALSE(host.layouts[kNListItemSlot].Find("NLIST_UP")->visible) << "no rows yet: no scroller";

    // Six rows for four row panes: enough to bring up the scroller and to leave two rows to
    // scroll.
    for (int i = 0; i < 6; ++i) {
        SListItem row;
        row.mask = SListItem::kText | SListItem::kData;
        row.row = i;
        const std::string text = "slot " + std::to_string(i);
        // Borrowed from a string local to this pass of the loop, so the pointer is good for the
        // InsertItem call below and no longer.
        row.text = text.c_str();
        row.data = static_cast<uint32_t>(i);
        ASSERT_EQ(dialog.list.InsertItem(row, false, true, false), i);
    }
    EXPECT_EQ(host.layouts[kNListItemSlot].Find("NLIST_ROW_01_CELLS_0")->text, "slot 1");
    EXPECT_TRUE(host.layouts[kNListItemSlot].Find("NLIST_UP")->visible);

    dialog.ClickRow(2);
    // A start of -1 searches from before the first row, so row 0 is included.
    EXPECT_EQ(dialog.list.GetNextItem(-1, kListStateSelected), 2);
    EXPECT_EQ(dialog.list.selChanges, 1);
    EXPECT_EQ(host.layouts[kNListItemSlot].Find("NLIST_ROW_02_CELLS")->texture, 192u) << "the selected row's texture";
    EXPECT_TRUE(dialog.IsSilent()) << "the row press made the dialog silent";

    // The wheel comes from the screen's accumulator (two notches since the last pass), not from the frame
    // snapshot, and the pass consumes it.
    screen.wheel = -240;
    dialog.Input(50, 100, MOUSE_UP);
    EXPECT_EQ(dialog.list.GetTopIndex(), 2);
    EXPECT_EQ(screen.wheel, 0);
    dialog.Input(50, 100, MOUSE_UP, -120);
    EXPECT_EQ(dialog.list.GetTopIndex(), 2) << "a snapshot read by a second pass scrolls no second time";
    EXPECT_EQ(host.layouts[kNListItemSlot].Find("NLIST_ROW_00_CELLS_0")->text, "slot 2");
    // The selection belongs to the row and not to the pane: row 2 is now drawn in pane 0, which
    // takes over the selected texture.
    EXPECT_EQ(host.layouts[kNListItemSlot].Find("NLIST_ROW_00_CELLS")->texture, 192u);
    // The thumb shows four of six rows in view and sits at the bottom of its page area.
    const auto* thumb = host.layouts[kNListItemSlot].Find("NLIST_BLOCK");
    EXPECT_NEAR(thumb->scaleY, 4.0f / 6.0f, 1e-5f);
    // Negative, since y grows upwards in a layout and the thumb has moved down.
    EXPECT_LT(thumb->translateY, -100.0f);

    // x 150 is in the second header (140-280), hence column 1 below. The first click on it shows
    // the up arrow.
    dialog.Input(150, 10, MOUSE_PRESSED);
    dialog.Input(150, 10, MOUSE_RELEASED);
    EXPECT_EQ(dialog.list.headers, std::vector<int>{1});
    EXPECT_TRUE(host.layouts[kNListItemSlot].Find("NLIST_HEAD_01_UP")->visible);
    EXPECT_FALSE(host.layouts[kNListItemSlot].Find("NLIST_HEAD_01_DN")->visible);

    // Over the hint pane, then below the list and off the hint. The whole event list is compared,
    // so it also shows that moving over the list itself, item 900, reported no enter or leave.
    dialog.Input(330, 10, MOUSE_UP);
    dialog.Input(10, 290, MOUSE_UP);
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"enter 901", "leave 901"}));

    // What is held down is drawn one pixel right and down (layout y grows upwards) while the pointer stays
    // on it, and goes back when the pointer leaves or the button comes up.
    const auto offset = [&](const char* pane) {
        const auto* found = host.layouts[kNListItemSlot].Find(pane);
        return std::make_pair(found->translateX, found->translateY);
    };
    const std::pair<float, float> pressed{1.0f, -1.0f}, rest{0.0f, 0.0f};
    // y 95 falls in row pane 1 (70-120). The offsets are tied to panes, so the scrolled top index
    // does not matter here.
    dialog.Input(50, 95, MOUSE_PRESSED);
    EXPECT_EQ(offset("NLIST_ROW_01_CELLS"), pressed);
    EXPECT_EQ(offset("NLIST_ROW_00_CELLS"), rest);
    dialog.Input(290, 95, MOUSE_HELD);  // off the rows, on the scroller beside them
    EXPECT_EQ(offset("NLIST_ROW_01_CELLS"), rest);
    // Ends the press that began on the row, so that the next one starts afresh on the header.
    dialog.Input(290, 95, MOUSE_RELEASED);
    dialog.Input(150, 10, MOUSE_PRESSED);
    EXPECT_EQ(offset("NLIST_HEAD_01_DN"), pressed);
    dialog.Input(150, 10, MOUSE_RELEASED);
    EXPECT_EQ(offset("NLIST_HEAD_01_DN"), rest);
    EXPECT_EQ(offset("NLIST_ROW_01_CELLS"), rest);
}

// Counts the texts the list writes to its panes.
class TextCountingHost : public ListHost {
public:
    using ListHost::ListHost;
    // Counts and then passes the call on; without the second step the panes would stay empty and
    // the text checks could not work.
    void SetPaneTextInColour(int32_t slot, const char* pane, const char* text, int32_t colourCode) override {
        ++texts;
        ListHost::SetPaneTextInColour(slot, pane, text, colourCode);
    }
    int texts = 0;
};

// Has a fixture of its own because it needs the counting host in place of the plain one.
class NListRedrawHoldTest : public list_test::HeapFixture {
protected:
    platform::testing::ScopedTestClock clock;
    TextCountingHost host{&clock};
    list_test::WheelScreen screen;
};

TEST_F(NListRedrawHoldTest, RowsSetUnderHoldsAreDrawnOnceWhenTheLastEnds) {
    AddSaveList(host.layouts[kNListItemSlot]);
    SaveListDialog dialog;
    ASSERT_TRUE(dialog.BuildItems());
    ASSERT_TRUE(dialog.UpdateData(false));
    // Measures how many texts one full drawing writes, so that the later checks compare against
    // that and do not depend on the number of cells.
    int before = host.texts;
    dialog.list.RedrawItems();
    const int perDrawing = host.texts - before;
    // With a count of zero the comparisons below would hold even if nothing were drawn.
    ASSERT_GT(perDrawing, 0);

    before = host.texts;
    {
        // A hold lasts as long as its object. The inner one ends at the inner brace and the outer
        // one at the next, and it is the second ending that triggers the drawing.
        const CNListCtrl::CRedrawHold outer(dialog.list);
        {
            const CNListCtrl::CRedrawHold inner(dialog.list);
            // Each row makes three changes, one insertion and two cell texts, and any of them
            // would draw at once without a hold.
            for (int i = 0; i < 20; ++i) {
                SListItem row;
                row.mask = SListItem::kText;
                row.row = i;
                row.text = "";
                ASSERT_EQ(dialog.list.InsertItem(row, false, true, false), i);
                for (int cell = 0; cell < 2; ++cell)
                    dialog.list.SetItemText(i, cell, ("row " + std::to_string(i) + "." + std::to_string(cell)).c_str());
            }
            // Changes the view under the hold too, so the one drawing must use the new top: pane 0
            // then shows row 1 and pane 3 shows row 4.
            dialog.list.SetTopIndex(1);
        }
        EXPECT_EQ(host.texts, before) << "an inner hold's end draws nothing while another holds";
        // Row 1 already holds "row 1.1" in the list; the pane lags behind until the outer hold
        // ends.
        EXPECT_EQ(host.layouts[kNListItemSlot].Find("NLIST_ROW_00_CELLS_1")->text, "");
    }
    EXPECT_EQ(host.texts - before, perDrawing) << "one drawing when the last hold ends";
    EXPECT_EQ(host.layouts[kNListItemSlot].Find("NLIST_ROW_00_CELLS_1")->text, "row 1.1");
    EXPECT_EQ(host.layouts[kNListItemSlot].Find("NLIST_ROW_03_CELLS_0")->text, "row 4.0");

    before = host.texts;
    // Row 1 is drawn in pane 0. Changing this single cell costs as many text writes as a full
    // drawing, which is what holds save when many cells are set.
    dialog.list.SetItemText(1, 0, "changed");
    EXPECT_EQ(host.texts - before, perDrawing) << "without a hold a change is drawn at once";
    EXPECT_EQ(host.layouts[kNListItemSlot].Find("NLIST_ROW_00_CELLS_0")->text, "changed");
}

TEST_F(NListItemTest, AListOnAWronglyShapedLayoutIsRefusedNotCrashed) {
    AddSaveList(host.layouts[kNListItemSlot], true);
    SaveListDialog dialog;
    ASSERT_TRUE(dialog.BuildItems());
    // Either outcome passes, no item at all or an item of another kind. The null test comes first
    // so that GetKind is not called through a null pointer.
    EXPECT_EQ(dialog.GetItemByPaneName("NLIST_SAVE") == nullptr ||
                  dialog.GetItemByPaneName("NLIST_SAVE")->GetKind() != DLGITEM_NLIST,
              true);
    // Data exchange still succeeds when the list is missing; the wrapper merely stays unbound.
    ASSERT_TRUE(dialog.UpdateData(false));
    EXPECT_FALSE(dialog.list.IsBound());
    SListItem row;
    row.mask = SListItem::kData;
    // An unbound wrapper answers an insertion with -1 and keeps no row, so callers need not check
    // IsBound first.
    EXPECT_EQ(dialog.list.InsertItem(row, false, true, false), -1);
    EXPECT_EQ(dialog.list.GetItemCount(), 0);
    // No expectation follows: getting through both input passes without a crash is the check.
    dialog.Input(50, 45, MOUSE_PRESSED);
    dialog.Input(50, 45, MOUSE_RELEASED);
}

TEST_F(NListItemTest, DestroyingTheListTellsTheWrapperAndUnbindsIt) {
    AddSaveList(host.layouts[kNListItemSlot]);
    // Declared outside the inner block so that it outlives the dialog and can be asked about its
    // state after the list is gone.
    struct Wrapper : CNListCtrl {
        int destroyed = 0;
        void OnDestroyList() override { ++destroyed; }
    } wrapper;
    {
        SaveListDialog dialog;
        ASSERT_TRUE(dialog.BuildItems());
        // Binds by hand, without UpdateData, so that this wrapper takes the list and not the
        // dialog's own member.
        CDataExchange dx(&dialog, false);
        DDX_NListCtrl(&dx, kListId, &wrapper, 8);
        ASSERT_TRUE(wrapper.IsBound());
    }
    // Exactly one notice, sent while the dialog was being destroyed at the end of the block.
    EXPECT_EQ(wrapper.destroyed, 1);
    EXPECT_FALSE(wrapper.IsBound());
    EXPECT_EQ(wrapper.GetItemCount(), 0);
}

// The host with ruler colours 0xFF0000nn for palette index n.
class ColourHost : public ListHost, public IListTextServices {
public:
    using ListHost::ListHost;
    // With a width of zero each text fits its cell, so the colour and mark tests are not affected
    // by cutting.
    int32_t MeasureTextWidth(int32_t, const char*, const char*) override { return 0; }
    bool GetRulerColour(int32_t index, uint32_t* colour) override {
        *colour = 0xFF000000u | static_cast<uint32_t>(index);
        return true;
    }
    int32_t GetInfluencePalette(int32_t) override { return kNoPalette; }
};

// A dialog with one N-list of the given pane name and the mark clicks it hears.
class NamedListDialog : public CDialog {
public:
    // The table keeps the pane pointer itself, so the name must outlive the dialog; the tests pass
    // literals. The same name has to be given to the layout, or no list is found.
    explicit NamedListDialog(const char* pane) : CDialog(kNListItemSlot, 0) {
        m_ids[0] = {pane, kListId};
        SetDlgItemIdList(m_ids, 1);
    }
    // Overrides nothing, so selection changes reach the dialog's OnSelChange, which does the
    // counting here.
    struct Wrapper : CNListCtrl {
    } list;
    int markClicks = 0;
    int selChanges = 0;
    void DoDataExchange(CDataExchange* pDX) override { DDX_NListCtrl(pDX, kListId, &list, 32); }
    void OnListMarkClick(int32_t) override { ++markClicks; }
    void OnSelChange(int32_t) override { ++selChanges; }
    void Input(int32_t x, int32_t y, int32_t left) {
        SMouseSnapshot mouse;
        mouse.x = x;
        mouse.y = y;
        mouse.left = left;
        for (int i = 0; i < GetItemCount(); ++i)
            GetItem(i)->OnInput(this, &mouse);
    }
    // Returns void because ASSERT_EQ needs it; a failed insertion leaves this method but not the
    // calling test.
    void Fill(int rows) {
        for (int i = 0; i < rows; ++i) {
            SListItem row;
            row.mask = SListItem::kText | SListItem::kData | SListItem::kImage;
            row.row = i;
            row.text = "tune";
            row.data = static_cast<uint32_t>(i);
            // Row i gets 10 + i, so row 1 carries 11; the extra colour cell reads this as its
            // palette index and ends up as 0xFF00000B.
            row.image = 10 + i;
            ASSERT_EQ(list.InsertItem(row, false, true, false), i);
        }
    }

private:
    SDlgItemId m_ids[1];
};

class NListExtraCellsTest : public list_test::HeapFixture {
protected:
    platform::testing::ScopedTestClock clock;
    ColourHost host{&clock};
    // Pane names must exist in the layout, as the result of Find is used without a test.
    uint32_t Texture(const std::string& pane) { return host.layouts[kNListItemSlot].Find(pane.c_str())->texture; }
};

TEST_F(NListExtraCellsTest, MarkButtonsToggleOneMarkedRowWithoutSelecting) {
    AddSaveList(host.layouts[kNListItemSlot], false, "NLIST_EDIT_BGM_PLAY", true);
    NamedListDialog dialog("NLIST_EDIT_BGM_PLAY");
    ASSERT_TRUE(dialog.BuildItems());
    ASSERT_TRUE(dialog.UpdateData(false));
    ASSERT_TRUE(dialog.list.IsBound());
    // Three rows for four panes, which leaves row pane 3 without a row for the visibility check
    // below.
    dialog.Fill(3);
    EXPECT_EQ(Texture("NLIST_ROW_00_X1"), 95u) << "mark button, normal";
    EXPECT_EQ(Texture("NLIST_ROW_00_X2"), 596u) << "mark cell, off";
    EXPECT_FALSE(host.layouts[kNListItemSlot].Find("NLIST_ROW_03_X1")->visible) << "a row pane without a row";

    // x 250 is within the mark button's 240-260; y comes to 25 + 50 * 1 = 75, within the 70-90 of
    // row 1's button.
    const int markX = 250;
    const int markY = [](int r) { return 25 + 50 * r; }(1);
    // A pass with the button up comes first, to see the hover texture before the pressed one
    // replaces it.
    dialog.Input(markX, markY, MOUSE_UP);
    EXPECT_EQ(Texture("NLIST_ROW_01_X1"), 96u) << "hovered";
    dialog.Input(markX, markY, MOUSE_PRESSED);
    EXPECT_EQ(Texture("NLIST_ROW_01_X1"), 97u) << "pressed";
    EXPECT_TRUE(dialog.IsSilent());
    dialog.Input(markX, markY, MOUSE_RELEASED);
    EXPECT_EQ(dialog.markClicks, 1);
    EXPECT_EQ(dialog.list.GetMarkedRow(), 1);
    EXPECT_EQ(Texture("NLIST_ROW_01_X2"), 597u) << "mark cell, on";
    EXPECT_EQ(dialog.selChanges, 0) << "a mark click selects nothing";
    EXPECT_EQ(dialog.list.GetSelectedCount(), 0);

    // y 25 is the mark button of row 0. Marking it has to clear row 1, since the list keeps a
    // single marked row.
    dialog.Input(markX, 25, MOUSE_PRESSED);
    dialog.Input(markX, 25, MOUSE_RELEASED);
    EXPECT_EQ(dialog.list.GetMarkedRow(), 0);
    EXPECT_EQ(Texture("NLIST_ROW_00_X2"), 597u);
    EXPECT_EQ(Texture("NLIST_ROW_01_X2"), 596u) << "one marked row at a time";

    dialog.Input(100, 125, MOUSE_PRESSED);  // row 2 itself
    dialog.Input(100, 125, MOUSE_RELEASED);
    // Moves the pointer off the list, so the textures below show selected and normal without the
    // hover state.
    dialog.Input(350, 290, MOUSE_UP);
    EXPECT_EQ(dialog.selChanges, 1);
    EXPECT_EQ(Texture("NLIST_ROW_02_X1"), 99u) << "the mark button of a selected row";
    EXPECT_EQ(Texture("NLIST_ROW_00_X1"), 95u) << "no longer hovered";
}

TEST_F(NListExtraCellsTest, ExtraColourCellAndColumnRange) {
    AddSaveList(host.layouts[kNListItemSlot], false, "NLIST_KUNSYU_SINGLE", true);
    NamedListDialog dialog("NLIST_KUNSYU_SINGLE");
    ASSERT_TRUE(dialog.BuildItems());
    ASSERT_TRUE(dialog.UpdateData(false));
    ASSERT_TRUE(dialog.list.IsBound());
    dialog.Fill(2);
    FakeLayout& layout = host.layouts[kNListItemSlot];
    EXPECT_EQ(layout.Find("NLIST_ROW_01_X2")->colour, 0xFF00000Bu) << "the second colour index 11";
    EXPECT_TRUE(layout.Find("NLIST_ROW_01_X2")->visible);
    EXPECT_FALSE(layout.Find("NLIST_ROW_02_X2")->visible);

    // Column 0 is exempt from the range. Column 1 is outside 2-5 and gets hidden; this layout has
    // no columns 2 to 5, and asking for them does no harm.
    dialog.list.ShowColumnRange(2, 5);
    EXPECT_TRUE(layout.Find("NLIST_HEAD_00")->visible) << "header 0 stays";
    EXPECT_FALSE(layout.Find("NLIST_HEAD_01")->visible);
    EXPECT_TRUE(layout.Find("NLIST_ROW_03_CELLS_0")->visible);
    // Row pane 3 has no row, as two were filled in, yet its cells follow the column range like the
    // others.
    EXPECT_FALSE(layout.Find("NLIST_ROW_03_CELLS_1")->visible);
    dialog.list.ShowColumnRange(1, 1);
    EXPECT_TRUE(layout.Find("NLIST_HEAD_01")->visible);
    EXPECT_TRUE(layout.Find("NLIST_ROW_00_CELLS_1")->visible);
}

TEST_F(NListExtraCellsTest, InfluenceRowsShowTheirRulerColour) {
    // Built by hand because this list is shaped differently: one header, row names with three
    // digits, a colour pane inside each name cell, and the scroller's parts grouped under a pane
    // of their own.
    FakeLayout& layout = host.layouts[kNListItemSlot];
    layout.Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 400, 300})
        .Add("NLIST_INFLUENCE_LIST", "WndBase", PANE_KIND_NULL, {0, 0, 300, 220})
        .Add("NLIST_HEAD_00", "NLIST_INFLUENCE_LIST", PANE_KIND_PICTURE, {0, 0, 280, 20})
        .Add("NLIST_HEAD_00_UP", "NLIST_HEAD_00", PANE_KIND_PICTURE, {0, 0, 8, 8})
        .Add("NLIST_HEAD_00_DN", "NLIST_HEAD_00", PANE_KIND_PICTURE, {0, 0, 8, 8});
    for (int r = 0; r < 2; ++r) {
        const std::string row = "NLIST_ROW_00" + std::to_string(r);
        const int top = 20 + r * 50;
        layout.Add(row.c_str(), "NLIST_INFLUENCE_LIST", PANE_KIND_NULL, {0, top, 280, top + 50})
            .Add((row + "_CELLS").c_str(), row.c_str(), PANE_KIND_PICTURE, {0, top, 280, top + 50})
            .Add((row + "_NAME").c_str(), (row + "_CELLS").c_str(), PANE_KIND_TEXT, {0, top, 280, top + 50})
            .Add((row + "_COLOUR").c_str(), (row + "_NAME").c_str(), PANE_KIND_PICTURE, {0, top, 20, top + 20});
    }
    layout.Add("NLIST_SCROLL", "NLIST_INFLUENCE_LIST", PANE_KIND_NULL, {280, 20, 300, 220});
    // The four parts share one rectangle, which is enough because no input is sent in this test.
    for (const char* part : {"NLIST_UP", "NLIST_DOWN", "NLIST_BLOCK", "NLIST_BLOCK_BASE"})
        layout.Add(part, "NLIST_SCROLL", PANE_KIND_PICTURE, {280, 20, 300, 40});
    NamedListDialog dialog("NLIST_INFLUENCE_LIST");
    ASSERT_TRUE(dialog.BuildItems());
    ASSERT_TRUE(dialog.UpdateData(false));
    ASSERT_TRUE(dialog.list.IsBound());
    dialog.Fill(1);
    // Fill gave the row image 10, but the colour stays 0: here it comes from SetItemColorIndex and
    // not from the image.
    EXPECT_EQ(layout.Find("NLIST_ROW_000_COLOUR")->colour, 0u) << "a row starts without a colour";
    dialog.list.SetItemColorIndex(0, 12);
    // 12 is 0x0C, put into the low byte by the host's GetRulerColour.
    EXPECT_EQ(layout.Find("NLIST_ROW_000_COLOUR")->colour, 0xFF00000Cu);
    dialog.list.SetItemColorIndex(0, CNListModel::kNoColour);
    EXPECT_EQ(layout.Find("NLIST_ROW_000_COLOUR")->colour, 0u) << "no colour: transparent";
    EXPECT_EQ(layout.Find("NLIST_ROW_001_COLOUR")->colour, 0u) << "a row pane without a row";
}

// The host whose font draws every byte 10 pixels wide.
class MeasuringHost : public ListHost, public IListTextServices {
public:
    using ListHost::ListHost;
    // Counts bytes and not characters, so a two-byte character is 20 pixels wide, and a 140-pixel
    // cell holds 14 bytes.
    int32_t MeasureTextWidth(int32_t, const char*, const char* text) override {
        return static_cast<int32_t>(std::string(text).size()) * 10;
    }
    bool GetRulerColour(int32_t, uint32_t*) override { return false; }
    int32_t GetInfluencePalette(int32_t) override { return kNoPalette; }
};

// A cell shows one line of its text, cut at a character so that it fits the cell (140 pixels: 14 bytes
// here): the text box would otherwise wrap it and show the middle of two lines. A cut text ends in an
// ellipsis (two bytes), so that a reader sees it goes on.
TEST_F(NListItemTest, ACellShowsOneLineCutAtACharacter) {
    platform::testing::ScopedTestClock measuringClock;
    // Built after the fixture's own host, and the test relies on the list measuring and drawing
    // through this later one.
    MeasuringHost measuring{&measuringClock};
    AddSaveList(measuring.layouts[kNListItemSlot]);
    SaveListDialog dialog;
    ASSERT_TRUE(dialog.BuildItems());
    ASSERT_TRUE(dialog.UpdateData(false));
    const std::string kana = "\x82\xa0";  // one two-byte character
    const std::string ellipsis = "\x81\x63";
    // 29 bytes keep 12 plus the ellipsis, 14 in all. Eight two-byte characters keep six, again 14.
    // With a leading "a" five fit, 11 bytes and 13 with the ellipsis, because a sixth would make
    // 15. Exactly 14 bytes stay whole, and a text ended by its line break gets no ellipsis.
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"short", "short"},
        {"exactly 14 byt", "exactly 14 byt"},
        {"a save comment that overflows", "a save comme" + ellipsis},
        {"first line\r\nsecond line", "first line"},
        {kana + kana + kana + kana + kana + kana + kana + kana, kana + kana + kana + kana + kana + kana + ellipsis},
        {"a" + kana + kana + kana + kana + kana + kana + kana, "a" + kana + kana + kana + kana + kana + ellipsis},
    };
    int32_t row = 0;
    for (const auto& c : cases) {
        SListItem item;
        item.mask = SListItem::kText | SListItem::kData;
        item.row = row++;
        item.text = c.text.c_str();
        ASSERT_GE(dialog.list.InsertItem(item, false, true, false), 0);
    }
    // Scrolls each row into view, as six rows do not fit four panes.
    for (row = 0; row < static_cast<int32_t>(std::size(cases)); ++row) {
        dialog.list.SetTopIndex(row);
        // Reads the top index back because the list may stop short of the one asked for: with a
        // last full view at 2, row 5 is found in pane 3 and not in pane 0.
        const std::string pane = "NLIST_ROW_0" + std::to_string(row - dialog.list.GetTopIndex()) + "_CELLS_0";
        EXPECT_EQ(measuring.layouts[kNListItemSlot].Find(pane.c_str())->text, cases[row].shown) << cases[row].text;
    }
}

}  // namespace
