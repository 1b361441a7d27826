#include "orvik_plume/CDialog.h"
#include "orvik_plume/CDlgItemHinttext.h"
#include "orvik_plume/CDlgItemNListCtrl.h"
#include "orvik_plume/CNListCtrl.h"
#include "orvik_plume/IListPaneRects.h"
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

constexpr int32_t kSlot = 47;
constexpr int32_t kListId = 900;

// A save-slot list: two headers with their sort arrows, four rows of two cells, the scroller.
void AddSaveList(FakeLayout& layout, bool damaged = false) {
    layout.Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 400, 300})
        .Add("NLIST_SAVE", "WndBase", PANE_KIND_NULL, {0, 0, 300, 220});
    for (int h = 0; h < 2; ++h) {
        const std::string head = "NLIST_HEAD_0" + std::to_string(h);
        layout.Add(head.c_str(), "NLIST_SAVE", PANE_KIND_PICTURE, {h * 140, 0, h * 140 + 140, 20})
            .Add((head + "_UP").c_str(), head.c_str(), PANE_KIND_PICTURE, {0, 0, 8, 8})
            .Add((head + "_DN").c_str(), head.c_str(), PANE_KIND_PICTURE, {0, 0, 8, 8});
    }
    for (int r = 0; r < 4; ++r) {
        const std::string row = "NLIST_ROW_0" + std::to_string(r);
        const std::string group = row + "_CELLS";
        const int top = 20 + r * 50;
        layout.Add(row.c_str(), "NLIST_SAVE", PANE_KIND_NULL, {0, top, 280, top + 50})
            .Add(group.c_str(), row.c_str(), PANE_KIND_PICTURE, {0, top, 280, top + 50});
        const int cells = (damaged && r == 2) ? 1 : 2;
        for (int c = 0; c < cells; ++c)
            layout.Add((group + "_" + std::to_string(c)).c_str(), group.c_str(), PANE_KIND_TEXT,
                       {c * 140, top, c * 140 + 140, top + 50});
    }
    layout.Add("NLIST_UP", "NLIST_SAVE", PANE_KIND_PICTURE, {280, 20, 300, 40})
        .Add("NLIST_DOWN", "NLIST_SAVE", PANE_KIND_PICTURE, {280, 200, 300, 220})
        .Add("NLIST_BLOCK_BASE", "NLIST_SAVE", PANE_KIND_PICTURE, {280, 40, 300, 200})
        .Add("NLIST_BLOCK", "NLIST_SAVE", PANE_KIND_PICTURE, {280, 40, 300, 80})
        .Add("HINTTEXT_SAVE", "WndBase", PANE_KIND_PICTURE, {320, 0, 400, 40});
}

class SaveListDialog : public CDialog {
public:
    SaveListDialog() : CDialog(kSlot, 0) { SetDlgItemIdList(kIds, 2); }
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
    ListHost host{&clock};
};

TEST_F(NListItemTest, BindsFillsDrawsAndSelectsThroughTheDialog) {
    AddSaveList(host.layouts[kSlot]);
    SaveListDialog dialog;
    ASSERT_TRUE(dialog.BuildItems());
    auto* item = dynamic_cast<CDlgItemNListCtrl*>(dialog.GetDlgItem(kListId));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(dialog.UpdateData(false));
    ASSERT_TRUE(dialog.list.IsBound());
    EXPECT_EQ(dialog.list.GetVisibleRowCount(), 4);
    EXPECT_FALSE(host.layouts[kSlot].Find("NLIST_UP")->visible) << "no rows yet: no scroller";

    for (int i = 0; i < 6; ++i) {
        SListItem row;
        row.mask = SListItem::kText | SListItem::kData;
        row.row = i;
        const std::string text = "slot " + std::to_string(i);
        row.text = text.c_str();
        row.data = static_cast<uint32_t>(i);
        ASSERT_EQ(dialog.list.InsertItem(row, false, true, false), i);
    }
    EXPECT_EQ(host.layouts[kSlot].Find("NLIST_ROW_01_CELLS_0")->text, "slot 1");
    EXPECT_TRUE(host.layouts[kSlot].Find("NLIST_UP")->visible);

    dialog.ClickRow(2);
    EXPECT_EQ(dialog.list.GetNextItem(-1, kListStateSelected), 2);
    EXPECT_EQ(dialog.list.selChanges, 1);
    EXPECT_EQ(host.layouts[kSlot].Find("NLIST_ROW_02_CELLS")->texture, 192u) << "the selected row's texture";
    EXPECT_TRUE(dialog.IsSilent()) << "the row press made the dialog silent";

    dialog.Input(50, 100, MOUSE_UP, -240);
    EXPECT_EQ(dialog.list.GetTopIndex(), 2);
    EXPECT_EQ(host.layouts[kSlot].Find("NLIST_ROW_00_CELLS_0")->text, "slot 2");
    EXPECT_EQ(host.layouts[kSlot].Find("NLIST_ROW_00_CELLS")->texture, 192u);

    dialog.Input(150, 10, MOUSE_PRESSED);
    dialog.Input(150, 10, MOUSE_RELEASED);
    EXPECT_EQ(dialog.list.headers, std::vector<int>{1});
    EXPECT_TRUE(host.layouts[kSlot].Find("NLIST_HEAD_01_UP")->visible);
    EXPECT_FALSE(host.layouts[kSlot].Find("NLIST_HEAD_01_DN")->visible);

    dialog.Input(330, 10, MOUSE_UP);
    dialog.Input(10, 290, MOUSE_UP);
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"enter 901", "leave 901"}));
}

TEST_F(NListItemTest, AListOnAWronglyShapedLayoutIsRefusedNotCrashed) {
    AddSaveList(host.layouts[kSlot], true);
    SaveListDialog dialog;
    ASSERT_TRUE(dialog.BuildItems());
    EXPECT_EQ(dialog.GetItemByPaneName("NLIST_SAVE") == nullptr ||
                  dialog.GetItemByPaneName("NLIST_SAVE")->GetKind() != DLGITEM_NLIST,
              true);
    ASSERT_TRUE(dialog.UpdateData(false));
    EXPECT_FALSE(dialog.list.IsBound());
    SListItem row;
    row.mask = SListItem::kData;
    EXPECT_EQ(dialog.list.InsertItem(row, false, true, false), -1);
    EXPECT_EQ(dialog.list.GetItemCount(), 0);
    dialog.Input(50, 45, MOUSE_PRESSED);
    dialog.Input(50, 45, MOUSE_RELEASED);
}

TEST_F(NListItemTest, DestroyingTheListTellsTheWrapperAndUnbindsIt) {
    AddSaveList(host.layouts[kSlot]);
    struct Wrapper : CNListCtrl {
        int destroyed = 0;
        void OnDestroyList() override { ++destroyed; }
    } wrapper;
    {
        SaveListDialog dialog;
        ASSERT_TRUE(dialog.BuildItems());
        CDataExchange dx(&dialog, false);
        DDX_NListCtrl(&dx, kListId, &wrapper, 8);
        ASSERT_TRUE(wrapper.IsBound());
    }
    EXPECT_EQ(wrapper.destroyed, 1);
    EXPECT_FALSE(wrapper.IsBound());
    EXPECT_EQ(wrapper.GetItemCount(), 0);
}

}  // namespace
