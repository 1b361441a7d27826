/*
 * Drives the list model through its input handler, one simulated input pass at a time, and checks
 * the rules for selection, scrolling, sorting, headers and dragging. The fixture holds a model, an
 * input object built on it, a fixed screen geometry and an event recorder. A pass hands geometry,
 * pointer, wheel and time to the input object, which changes the model and reports to the
 * recorder; the tests then read the results from all three. Press, hold and release are separate
 * passes, because the input object keeps the state of a press from one pass to the next.
 */
#include "orvik_plume/CNListInput.h"
#include "orvik_plume/CNListModel.h"

#include "ListTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orvik_plume::CNListInput;
using orvik_plume::CNListModel;
using orvik_plume::EButtonEdge;
using orvik_plume::EListLook;
using orvik_plume::SListItem;
using orvik_plume::SNListGeometry;
using orvik_plume::SNListPass;

// Plays the receiving side of the list's events and records what arrives. The two flags choose the
// answers: a selection change counts as handled only with both set, while a header click looks at
// wrapperHandles alone. With wrapperHandles false, both kinds go on to the Notify methods and can
// be counted there.
struct RecordingEvents : orvik_plume::INListEvents {
    bool wrapper = false;
    bool wrapperHandles = false;
    int selChanges = 0;
    int wheelResets = 0;
    std::vector<int> headerClicks;
    std::vector<int> sounds;
    std::vector<int> positions;
    bool HasWrapper() override { return wrapper; }
    bool WrapperSelChange() override { return wrapper && wrapperHandles; }
    bool WrapperHeaderClick(int32_t) override { return wrapperHandles; }
    void NotifySelChange() override { ++selChanges; }
    void NotifyHeaderClick(int32_t column) override { headerClicks.push_back(column); }
    void NotifyPosChange(int32_t top) override { positions.push_back(top); }
    void PlaySound(int32_t id) override { sounds.push_back(id); }
    void ResetWheelDelta() override { ++wheelResets; }
};

constexpr int kVisible = 5;

// Rectangles are x, y, width, height. The list covers y 100 to 200 with five rows of 20, and the
// headers sit above it from y 80. Several tests use literal pointer positions based on these
// numbers, so a change here can move what they hit.
SNListGeometry MakeGeometry(int headers = 3, bool checkAll = false) {
    SNListGeometry g;
    g.item = {0, 100, 200, 20 * kVisible};
    for (int r = 0; r < kVisible; ++r)
        g.rows[r] = {0, 100 + 20 * r, 200, 20};
    // The scroll column fills the list height without a gap: up arrow 100 to 116, page area 116 to
    // 184, down arrow 184 to 200, that is 16 + 68 + 16 = 100.
    g.up = {210, 100, 16, 16};
    g.down = {210, 100 + 20 * kVisible - 16, 16, 16};
    g.pageArea = {210, 116, 16, 20 * kVisible - 32};
    g.thumbPaneHeight = 68;
    g.header.headerCount = headers;
    for (int h = 0; h < headers; ++h) {
        // Headers lie side by side, 60 wide, so x 10, 70 and 130 hit headers 0, 1 and 2. Three of
        // them end at x 180, clear of the check-all box at 190.
        g.header.headers[h] = {h * 60, 80, 60, 20};
        g.header.headerColumns[h] = h;
    }
    g.header.hasCheckAll = checkAll;
    g.header.checkAll = {190, 80, 10, 20};
    return g;
}

class NListTest : public list_test::HeapFixture {
protected:
    void SetUp() override {
        HeapFixture::SetUp();
        ASSERT_TRUE(model.Allocate(64));
        // Must agree with the row rectangles of the geometry, since the largest top index and the
        // page step follow from this count.
        model.SetVisibleRowCount(kVisible);
    }
    // Appends rows whose data counts up from firstData. The assertion compares the returned row
    // with i, so the list must be empty at the call. A failed assertion leaves only this helper,
    // not the test that called it.
    void Fill(int rows, uint32_t firstData = 100) {
        for (int i = 0; i < rows; ++i) {
            SListItem item;
            item.mask = SListItem::kData | SListItem::kText;
            item.row = model.GetItemCount();
            const std::string text = "row " + std::to_string(i);
            item.text = text.c_str();
            item.data = firstData + static_cast<uint32_t>(i);
            ASSERT_EQ(model.InsertItem(item, false, true, false), i);
        }
    }
    // The time stands still unless a test moves nowMs itself, so auto-scroll steps can be checked
    // to the millisecond.
    void Pass(int x, int y, EButtonEdge left, int wheel = 0) {
        input.OnInput(geometry, SNListPass{{x, y, left, wheel}, nowMs}, events);
    }
    // A full click (press, release) on a visible row.
    void ClickRow(int visibleRow) {
        // The argument is a position on screen. It equals the list row only while the top index is
        // 0.
        const int y = geometry.rows[visibleRow].y + 5;
        Pass(10, y, EButtonEdge::Pressed);
        Pass(10, y, EButtonEdge::Released);
        Pass(10, y, EButtonEdge::Up);
    }
    std::vector<int> Orders() const {
        std::vector<int> orders;
        for (int i = 0; i < model.GetItemCount(); ++i)
            orders.push_back(model.GetRow(i)->selectOrder);
        return orders;
    }

    // Members are initialised in order of declaration, so the model has to stand before the input
    // object built on it.
    CNListModel model;
    CNListInput input{model};
    SNListGeometry geometry = MakeGeometry();
    RecordingEvents events;
    uint64_t nowMs = 1000;
};

// Select orders count from 1 in click order, and 0 in the expected lists means not selected. A
// maximum of 0 sets no limit.
TEST_F(NListTest, ClickSelectionRules) {
    struct Case {
        const char* name;
        bool multiple;
        int maximum;
        std::vector<int> clicks;
        std::vector<int> expectedOrders;
        int expectedCount;
    };
    // In single mode the row that replaces another carries order 2 although only one row is
    // selected, so there the order is no position. In the renumbering case the clicks 3, 0, 2 give
    // orders 1, 2, 3; deselecting row 3 moves row 0 to 1 and row 2 to 2. With a maximum of 3,
    // deselecting row 1 moves row 2 down to 2, and row 3 can then take order 3.
    const Case cases[] = {
        {"single: the second row replaces the first", false, 0, {0, 2}, {0, 0, 2, 0, 0}, 1},
        {"single: clicking the selected row keeps it", false, 0, {1, 1}, {0, 1, 0, 0, 0}, 1},
        {"multiple: orders follow the clicks", true, 0, {3, 0, 2}, {2, 0, 3, 1, 0}, 3},
        {"multiple: deselecting renumbers the later ones", true, 0, {3, 0, 2, 3}, {1, 0, 2, 0, 0}, 2},
        {"maximum 3: a fourth is refused", true, 3, {0, 1, 2, 3}, {1, 2, 3, 0, 0}, 3},
        {"maximum 3: freed by a deselection", true, 3, {0, 1, 2, 1, 3}, {1, 0, 2, 3, 0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows of the previous case have to go first, because Fill expects its first insert to
        // land at row 0.
        model.DeleteAllItems();
        Fill(5);
        model.SetSelectionMode(c.multiple, c.maximum, true);
        for (int row : c.clicks)
            ClickRow(row);
        // The order is read only from selected rows, so a number left behind in a deselected row
        // does not affect the comparison.
        std::vector<int> selectedOrders;
        for (int i = 0; i < 5; ++i)
            selectedOrders.push_back(model.IsSelected(i) ? model.GetRow(i)->selectOrder : 0);
        EXPECT_EQ(selectedOrders, c.expectedOrders);
        EXPECT_EQ(model.GetSelectedCount(), c.expectedCount);
    }
}

// A click needs press and release on the same row. The pressed row returns to -1 after the release
// even though nothing was selected, so a later release cannot pair up with the old press.
TEST_F(NListTest, PressOnOneRowReleasedOnAnotherSelectsNothing) {
    Fill(5);
    Pass(10, geometry.rows[0].y + 5, EButtonEdge::Pressed);
    Pass(10, geometry.rows[2].y + 5, EButtonEdge::Held);
    Pass(10, geometry.rows[2].y + 5, EButtonEdge::Released);
    EXPECT_EQ(model.GetSelectedCount(), 0);
    EXPECT_EQ(events.selChanges, 0);
    EXPECT_EQ(input.GetPressedRow(), -1);
}

// The lock goes by data value and not by row. Fill gives rows 0 to 2 the data 100 to 102, and the
// locked row 3 carries 101, so row 1 refuses clicks as well while row 0 still takes them.
TEST_F(NListTest, PreselectedDataLocksEveryRowCarryingIt) {
    Fill(3);
    SListItem locked;
    locked.mask = SListItem::kData;
    locked.row = model.GetItemCount();
    locked.data = 101;  // the same data as row 1
    ASSERT_EQ(model.InsertItem(locked, true, true, false), 3);
    // Multiple selection without a limit, so that a refused click can come only from the lock and
    // not from a maximum.
    model.SetSelectionMode(true, 0, false);
    ClickRow(3);
    ClickRow(1);
    EXPECT_TRUE(model.IsSelected(3));
    EXPECT_FALSE(model.IsSelected(1));
    ClickRow(0);
    EXPECT_TRUE(model.IsSelected(0));
}

// The model's selection changes in both cases; what the wrapper's answer decides is whether
// NotifySelChange follows. The second click keeps the wrapper but lets it decline, and the notice
// arrives.
TEST_F(NListTest, AWrapperThatHandlesTheSelectionKeepsItFromTheDialog) {
    Fill(3);
    events.wrapper = events.wrapperHandles = true;
    ClickRow(0);
    EXPECT_TRUE(model.IsSelected(0));
    EXPECT_EQ(events.selChanges, 0);
    events.wrapperHandles = false;
    ClickRow(1);
    EXPECT_EQ(events.selChanges, 1);
}

// A negative delta scrolls down. The step is one row per 120 units, and a smaller turn still moves
// one row: -60 goes from 0 to 1, -360 from 0 to 3. With 20 rows the largest top is 15, which -1200
// reaches from 5 in ten steps, while 600 from 3 stops at 0.
TEST_F(NListTest, WheelStepsAndTheAccumulatorIsConsumedEachPass) {
    Fill(20);
    const struct {
        int delta;
        int topBefore;
        int topAfter;
    } cases[] = {{-60, 0, 1}, {-360, 0, 3}, {120, 5, 4}, {-1200, 5, 15}, {600, 3, 0}, {60, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        model.SetTopIndex(c.topBefore);
        // The count is compared per pass, so the accumulator must be reset exactly once each time,
        // also when the list is already at its end and does not move.
        const int resets = events.wheelResets;
        Pass(10, 110, EButtonEdge::Up, c.delta);
        EXPECT_EQ(model.GetTopIndex(), c.topAfter);
        EXPECT_EQ(events.wheelResets, resets + 1);
    }
    model.SetTopIndex(0);
    Pass(500, 500, EButtonEdge::Up, -360);  // off the list: not used
    EXPECT_EQ(model.GetTopIndex(), 0);
}

TEST_F(NListTest, DownArrowScrollsOnReleaseAndRepeatsFromTheTenthHeldPass) {
    Fill(40);
    const int x = geometry.down.x + 2;
    const int y = geometry.down.y + 2;
    Pass(x, y, EButtonEdge::Pressed);
    Pass(x, y, EButtonEdge::Released);
    EXPECT_EQ(model.GetTopIndex(), 1);

    model.SetTopIndex(0);
    // After the new press, nine held passes do nothing, the tenth scrolls one row and each of the
    // next two scrolls another. The release adds its own step, hence 3 and then 4.
    Pass(x, y, EButtonEdge::Pressed);
    for (int held = 1; held <= 9; ++held)
        Pass(x, y, EButtonEdge::Held);
    EXPECT_EQ(model.GetTopIndex(), 0);
    Pass(x, y, EButtonEdge::Held);
    EXPECT_EQ(model.GetTopIndex(), 1);
    Pass(x, y, EButtonEdge::Held);
    Pass(x, y, EButtonEdge::Held);
    EXPECT_EQ(model.GetTopIndex(), 3);
    Pass(x, y, EButtonEdge::Released);
    EXPECT_EQ(model.GetTopIndex(), 4);
    EXPECT_EQ(input.GetUpLook(), EListLook::Normal);

    model.SetTopIndex(model.MaxTop());
    // A pass with the pointer away from the arrows brings the looks up to date after the direct
    // change of the top index. At the largest top, 40 - 5 = 35, the down arrow is disabled and a
    // click on it moves nothing.
    Pass(0, 0, EButtonEdge::Up);
    EXPECT_EQ(input.GetDownLook(), EListLook::Disabled);
    Pass(x, y, EButtonEdge::Pressed);
    Pass(x, y, EButtonEdge::Released);
    EXPECT_EQ(model.GetTopIndex(), model.MaxTop());
}

TEST_F(NListTest, ThumbDragAndPageArea) {
    Fill(25);  // range 20
    const auto thumb = input.ThumbRect(geometry);
    ASSERT_EQ(thumb.y, geometry.pageArea.y);
    // The drag starts two pixels inside the thumb. Pointer positions 50 pixels beyond either end
    // of the page area are held to the ends of the range, 20 and 0.
    Pass(thumb.x + 2, thumb.y + 2, EButtonEdge::Pressed);
    Pass(thumb.x + 2, geometry.pageArea.Bottom() + 50, EButtonEdge::Held);
    EXPECT_EQ(model.GetTopIndex(), 20);
    EXPECT_EQ(events.positions.back(), 20);
    Pass(thumb.x + 2, geometry.pageArea.y - 50, EButtonEdge::Held);
    EXPECT_EQ(model.GetTopIndex(), 0);
    Pass(thumb.x + 2, geometry.pageArea.y, EButtonEdge::Released);
    Pass(thumb.x + 2, geometry.pageArea.Bottom() + 50, EButtonEdge::Held);
    EXPECT_EQ(model.GetTopIndex(), 0) << "the drag ended with the release";

    // Below the thumb the page area pages by visible rows - 1, above it back.
    const int belowY = geometry.pageArea.Bottom() - 2;
    // The page area ends at y 184, so y 182 lies below the thumb while the top is 0. One page is 5
    // - 1 = 4 rows, which keeps one row of the old page in view.
    Pass(212, belowY, EButtonEdge::Pressed);
    Pass(212, belowY, EButtonEdge::Released);
    EXPECT_EQ(model.GetTopIndex(), 4);
    // At top 4 the thumb has moved down by 4/20 of its travel, which leaves y 117 above it.
    const int aboveY = geometry.pageArea.y + 1;
    Pass(212, aboveY, EButtonEdge::Pressed);
    Pass(212, aboveY, EButtonEdge::Released);
    EXPECT_EQ(model.GetTopIndex(), 0);
}

// Values with the same hundreds compare as equal, which is what lets the sort test see whether
// equal rows keep their order. The quotients are compared and not subtracted, since an unsigned
// difference would wrap.
int CompareByHundreds(uint32_t a, uint32_t b, intptr_t) {
    return (a / 100 > b / 100) ? 1 : (a / 100 < b / 100 ? -1 : 0);
}

TEST_F(NListTest, SortIsStableAndMovesWholeRows) {
    const uint32_t data[] = {301, 102, 303, 104, 205, 106, 307, 208};
    for (uint32_t d : data) {
        SListItem item;
        item.mask = SListItem::kData | SListItem::kText;
        item.row = model.GetItemCount();
        const std::string text = std::to_string(d);
        item.text = text.c_str();
        item.data = d;
        model.InsertItem(item, false, true, false);
    }
    model.SetSelectionMode(true, 0, false);
    // The arguments are row, new state bits and the mask of bits to change; bit 2 is the selected
    // state. Row 2 holds 303, which the sort carries to row 6 together with its selection and
    // order.
    model.SetItemState(2, 2, 2);  // 303
    ASSERT_TRUE(model.SortItems(&CompareByHundreds, 0));
    std::vector<uint32_t> sorted;
    for (int i = 0; i < model.GetItemCount(); ++i) {
        sorted.push_back(model.GetItemData(i));
        // Each text was made from its own data value, so a mismatch would mean that the sort moved
        // data and text apart.
        EXPECT_EQ(std::to_string(model.GetItemData(i)), model.GetItemText(i, 0));
    }
    EXPECT_EQ(sorted, (std::vector<uint32_t>{102, 104, 106, 205, 208, 301, 303, 307}));
    EXPECT_TRUE(model.IsSelected(6));
    EXPECT_EQ(model.GetRow(6)->selectOrder, 1);
}

TEST_F(NListTest, HeaderSortArrowCycleAndCheckAll) {
    geometry = MakeGeometry(3, true);
    Fill(3);
    // A wrapper that is present but handles nothing: the header clicks are passed on to
    // NotifyHeaderClick and recorded.
    events.wrapper = true;
    auto clickHeader = [&](int x) {
        Pass(x, 85, EButtonEdge::Pressed);
        Pass(x, 85, EButtonEdge::Released);
    };
    // Repeated clicks on a header switch its arrow between 1 and 2. A click on another header
    // starts that one at 1 and clears the first, and check-all clears the arrow too, reporting
    // itself as column 999.
    clickHeader(70);
    EXPECT_EQ(input.Headers().GetSortState(1), 1);
    clickHeader(70);
    EXPECT_EQ(input.Headers().GetSortState(1), 2);
    clickHeader(70);
    EXPECT_EQ(input.Headers().GetSortState(1), 1);
    clickHeader(10);
    EXPECT_EQ(input.Headers().GetSortState(0), 1);
    EXPECT_EQ(input.Headers().GetSortState(1), 0);
    clickHeader(195);
    clickHeader(195);
    EXPECT_EQ(input.Headers().GetCheckAllState(), 2);
    EXPECT_EQ(input.Headers().GetSortState(0), 0);
    EXPECT_EQ(events.headerClicks, (std::vector<int>{1, 1, 1, 0, 999, 999}));

    // A press on one header released on another reports nothing.
    Pass(10, 85, EButtonEdge::Pressed);
    Pass(70, 85, EButtonEdge::Released);
    EXPECT_EQ(events.headerClicks.size(), 6u);
    // A header whose column is negative takes no clicks (the last one of the music-country list).
    geometry.header.headerColumns[2] = -1;
    clickHeader(130);
    EXPECT_EQ(events.headerClicks.size(), 6u);
}

TEST_F(NListTest, DragSelectionPaintsAndAutoScrolls) {
    Fill(12);
    model.SetSelectionMode(true, 0, false);
    model.SetCheckSelect(true);
    ASSERT_TRUE(model.IsCheckSelect());
    // Row 2 is selected beforehand. The drag starts on an unselected row and so only selects; it
    // must leave row 2 selected and not toggle it off.
    model.SetItemState(2, 2, 2);
    // From an unselected row, drag down over three rows: all four become selected, and the row under the
    // pointer is the list's current row all along (a dialog's info panel shows it).
    Pass(10, geometry.rows[0].y + 5, EButtonEdge::Pressed);
    EXPECT_EQ(model.GetCurSel(), 0);
    for (int r = 1; r <= 3; ++r) {
        Pass(10, geometry.rows[r].y + 5, EButtonEdge::Held);
        // A second pass on the same row, one pixel lower, shows that staying on a row does not
        // undo its selection.
        Pass(10, geometry.rows[r].y + 6, EButtonEdge::Held);
        EXPECT_EQ(model.GetCurSel(), r);
    }
    Pass(10, geometry.rows[3].y + 5, EButtonEdge::Released);
    EXPECT_EQ(model.GetCurSel(), 3);
    for (int i = 0; i <= 3; ++i)
        EXPECT_TRUE(model.IsSelected(i)) << i;
    EXPECT_FALSE(model.IsSelected(4));

    // From a selected row, drag below the list: it scrolls a row per 50 ms and deselects what it meets.
    model.SetItemState(5, 2, 2);
    // Rows 5 and 6 are off screen at top 0. They can be deselected only if the drag scrolls to
    // them and paints them.
    model.SetItemState(6, 2, 2);
    Pass(10, geometry.rows[3].y + 5, EButtonEdge::Pressed);
    Pass(10, geometry.rows[4].y + 5, EButtonEdge::Held);
    Pass(10, geometry.rows[4].Bottom() + 30, EButtonEdge::Held);
    // The time runs from the first pass below the list. After 49 ms nothing has moved, at 50 ms
    // the top is 1, and a further 100 ms within one pass gives two steps, to 3. Rows 3 to 7 are
    // then in view and deselected; row 2 was not touched by this drag.
    nowMs += 49;
    Pass(10, geometry.rows[4].Bottom() + 30, EButtonEdge::Held);
    EXPECT_EQ(model.GetTopIndex(), 0);
    nowMs += 1;
    Pass(10, geometry.rows[4].Bottom() + 30, EButtonEdge::Held);
    EXPECT_EQ(model.GetTopIndex(), 1);
    nowMs += 100;
    Pass(10, geometry.rows[4].Bottom() + 30, EButtonEdge::Held);
    EXPECT_EQ(model.GetTopIndex(), 3);
    Pass(10, geometry.rows[4].Bottom() + 30, EButtonEdge::Released);
    for (int i = 3; i <= 7; ++i)
        EXPECT_FALSE(model.IsSelected(i)) << i;
    EXPECT_TRUE(model.IsSelected(2));
    EXPECT_FALSE(input.IsDragging());
}

TEST_F(NListTest, CapacityTopAndColumnsStayInRange) {
    CNListModel small;
    ASSERT_TRUE(small.Allocate(2));
    small.SetVisibleRowCount(5);
    SListItem item;
    item.mask = SListItem::kData;
    for (int i = 0; i < 2; ++i) {
        item.row = i;
        EXPECT_EQ(small.InsertItem(item, false, true, false), i);
    }
    item.row = 2;
    EXPECT_EQ(small.InsertItem(item, false, true, false), -1) << "a full list refuses, not row 0";
    EXPECT_EQ(small.GetItemCount(), 2);
    // Two rows in a window of five leave 0 as the only valid top. The call reports false and the
    // position stays.
    EXPECT_FALSE(small.SetTopIndex(3));
    EXPECT_EQ(small.GetTopIndex(), 0) << "fewer rows than visible keep the top at 0";

    // Inserting before existing rows moves them down instead of overwriting.
    Fill(2);
    item.mask = SListItem::kData;
    item.row = 0;
    item.data = 7;
    EXPECT_EQ(model.InsertItem(item, false, true, false), 0);
    EXPECT_EQ(model.GetItemData(1), 100u);
    EXPECT_EQ(model.GetItemData(2), 101u);

    model.InsertColumn();
    EXPECT_TRUE(model.DeleteColumn(0));
    EXPECT_FALSE(model.DeleteColumn(0)) << "callers delete until it fails";

    const std::string longText(100, 'x');
    EXPECT_TRUE(model.SetItemText(0, 0, longText.c_str()));
    EXPECT_EQ(std::string(model.GetItemText(0, 0)), std::string(63, 'x'));
}

TEST_F(NListTest, FailedBuffersLeaveAnEmptyListThatRefusesRows) {
    CNListModel list;
    // One forced failure is enough to make Allocate fail as a whole. Capacity 0 then turns inserts
    // away with -1, and a sort succeeds because there is nothing to compare.
    s_failuresLeft = 1;  // the scratch buffer
    EXPECT_FALSE(list.Allocate(4));
    s_failuresLeft = 0;
    EXPECT_EQ(list.GetCapacity(), 0);
    SListItem item;
    item.mask = SListItem::kData;
    EXPECT_EQ(list.InsertItem(item, false, true, false), -1);
    EXPECT_TRUE(list.SortItems(&CompareByHundreds, 0));
}

// Marking row 3 takes the mark from row 1. A second toggle clears the bit, yet GetMarkedRow still
// answers 3, so the mark bits have to be read to know whether that row is marked now.
TEST_F(NListTest, ToggleMarkKeepsOneMarkedRow) {
    Fill(4);
    model.SetMarkMask(1);
    model.ToggleMark(1);
    model.ToggleMark(3);
    EXPECT_EQ(model.GetRow(1)->markBits, 0);
    EXPECT_EQ(model.GetRow(3)->markBits, 1);
    EXPECT_EQ(model.GetMarkedRow(), 3);
    model.ToggleMark(3);
    EXPECT_EQ(model.GetRow(3)->markBits, 0);
    EXPECT_EQ(model.GetMarkedRow(), 3);
}

}  // namespace
