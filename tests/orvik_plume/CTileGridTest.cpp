/*
 * Drives the tile grid's model through its input handler and checks selection, painting, scrolling
 * and the limits of the storage. The fixture lays out a page of six tiles in two lines of three,
 * and each simulated pass changes the model and may report a selection change. The top index
 * counts tiles but moves by whole lines, so scroll results are multiples of 3. A press, the held
 * passes and the release form one gesture whose state lives in the input object.
 */
#include "orvik_plume/CTileGridInput.h"
#include "orvik_plume/CTileGridModel.h"

#include "ListTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using orvik_plume::CTileGridInput;
using orvik_plume::CTileGridModel;
using orvik_plume::EButtonEdge;
using orvik_plume::SListItem;
using orvik_plume::STileGridGeometry;
using orvik_plume::STileGridPass;

struct Events : orvik_plume::IListEvents {
    int selChanges = 0;
    void NotifySelChange() override { ++selChanges; }
};

class TileGridTest : public list_test::HeapFixture {
protected:
    void SetUp() override {
        HeapFixture::SetUp();
        ASSERT_TRUE(model.Allocate(1024));
        // Six tiles per page and three per line, matching the six rectangles below. A different
        // pair here would part the model's lines from the drawn ones.
        model.SetPageGeometry(6, 3);
        geometry.item = {0, 100, 200, 120};
        // Tiles are 50 square and start 60 apart, so 10 pixels between neighbours belong to no
        // tile. Tile 4, for example, lies at x 70, y 160.
        for (int k = 0; k < 6; ++k)
            geometry.tiles[k] = {10 + 60 * (k % 3), 100 + 60 * (k / 3), 50, 50};
        // Up button, bar and down button stack to the height of the grid: 16 + 88 + 16 = 120.
        geometry.up = {200, 100, 16, 16};
        geometry.down = {200, 204, 16, 16};
        geometry.bar = {200, 116, 16, 88};
        geometry.thumbPaneHeight = 88;
    }
    // Gives tile i the image i, so that the images show the order after a sort. The grid must be
    // empty at the call, since each insert is expected to return i.
    void Fill(int tiles) {
        for (int i = 0; i < tiles; ++i) {
            SListItem item;
            item.mask = SListItem::kData | SListItem::kImage;
            item.row = model.GetItemCount();
            item.data = 500 + static_cast<uint32_t>(i);
            item.image = i;
            ASSERT_EQ(model.InsertItem(item, false, true, false), i);
        }
    }
    void Pass(int x, int y, EButtonEdge left, int wheel = 0) {
        input.OnInput(geometry, STileGridPass{x, y, left, wheel}, events);
    }
    // Panes are places on screen. They equal tile indexes only while the top index is 0.
    int TileX(int pane) const { return geometry.tiles[pane].x + 5; }
    int TileY(int pane) const { return geometry.tiles[pane].y + 5; }
    void Click(int pane) {
        Pass(TileX(pane), TileY(pane), EButtonEdge::Pressed);
        Pass(TileX(pane), TileY(pane), EButtonEdge::Released);
        Pass(TileX(pane), TileY(pane), EButtonEdge::Up);
    }
    // Unselected tiles are listed as 0, whatever order number they may still hold.
    std::vector<int> Orders() const {
        std::vector<int> orders;
        for (int i = 0; i < model.GetItemCount(); ++i)
            orders.push_back(model.IsSelected(i) ? model.GetItemSelectOrder(i) : 0);
        return orders;
    }

    // Has to be declared before input, whose initialiser uses it.
    CTileGridModel model;
    CTileGridInput input{model};
    STileGridGeometry geometry;
    Events events;
};

TEST_F(TileGridTest, SingleSelectionKeepsOneTile) {
    Fill(6);
    Click(0);
    Click(4);
    // The search begins after the given index, so -1 starts at the first tile, and the answer -1
    // means that no further tile is selected. The two clicks raise two notices: replacing a tile
    // does not report its deselection separately.
    EXPECT_EQ(model.GetNextItem(-1, orvik_plume::kListStateSelected), 4);
    EXPECT_EQ(model.GetNextItem(4, orvik_plume::kListStateSelected), -1);
    EXPECT_EQ(model.GetSelectedCount(), 1);
    EXPECT_EQ(events.selChanges, 2);
}

TEST_F(TileGridTest, LimitAndRenumbering) {
    Fill(6);
    model.SetSelectionMode(true, 4, true);
    for (int pane : {0, 1, 2, 3, 4})
        Click(pane);
    EXPECT_EQ(Orders(), (std::vector<int>{1, 2, 3, 4, 0, 0})) << "the fifth is refused";
    // Deselecting tile 1, which had order 2, moves tiles 2 and 3 down to 2 and 3. That frees a
    // place under the limit of 4, and tile 4 takes order 4.
    Click(1);
    EXPECT_EQ(Orders(), (std::vector<int>{1, 0, 2, 3, 0, 0}));
    EXPECT_EQ(model.GetSelectedCount(), 3);
    Click(4);
    EXPECT_EQ(Orders(), (std::vector<int>{1, 0, 2, 3, 4, 0}));
}

TEST_F(TileGridTest, PaintingFromASelectedTileDeselectsOnlySelectedTiles) {
    Fill(6);
    model.SetSelectionMode(true, 0, false);
    for (int pane : {0, 1, 3})
        Click(pane);
    // Press on tile 0 (selected), drag over 1 (selected), 2 (not) and 5 (not), release on 3 (selected).
    Pass(TileX(0), TileY(0), EButtonEdge::Pressed);
    // The tile under the press decides the whole stroke. Tile 0 was selected, so the stroke only
    // deselects, and tiles 2 and 5 stay as they were and are not switched on. The second held pass
    // on each tile shows that lingering changes nothing more.
    for (int pane : {1, 2, 5, 3}) {
        Pass(TileX(pane), TileY(pane), EButtonEdge::Held);
        Pass(TileX(pane) + 1, TileY(pane), EButtonEdge::Held);
    }
    Pass(TileX(3), TileY(3), EButtonEdge::Released);
    EXPECT_EQ(Orders(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(model.GetSelectedCount(), 0);
    EXPECT_FALSE(input.IsPainting());
}

TEST_F(TileGridTest, LockedTileIgnoresThePointer) {
    Fill(2);
    SListItem locked;
    locked.mask = SListItem::kData;
    locked.row = model.GetItemCount();
    locked.data = 77;
    // The second argument locks the tile. It appears selected but takes no order number and is not
    // part of the count, which is why the first real click below still gets order 1.
    ASSERT_EQ(model.InsertItem(locked, true, true, false), 2);
    EXPECT_TRUE(model.IsSelected(2));
    EXPECT_EQ(model.GetSelectedCount(), 0) << "shown selected, not counted";
    model.SetSelectionMode(true, 0, false);
    Click(2);
    EXPECT_TRUE(model.IsSelected(2));
    EXPECT_EQ(events.selChanges, 0);

    // A tile shown selected from the start (not counted) that the program deselects leaves the count at 0.
    SListItem shown;
    shown.mask = SListItem::kData;
    shown.row = model.GetItemCount();
    shown.data = 78;
    ASSERT_EQ(model.InsertItem(shown, false, true, true), 3);
    EXPECT_TRUE(model.IsSelected(3));
    // Clears the selected bit of a tile that was never counted. The count has to stay at 0 and not
    // drop to -1, or the next click would give a wrong count and order.
    model.SetItemState(3, 0, orvik_plume::kListStateSelected);
    EXPECT_EQ(model.GetSelectedCount(), 0);
    Click(0);
    EXPECT_EQ(model.GetSelectedCount(), 1);
    EXPECT_EQ(model.GetItemSelectOrder(0), 1);
}

TEST_F(TileGridTest, ScrollLimitsWheelAndButtons) {
    Fill(7);
    // Seven tiles need three lines and a page shows two, so the top can move by one line, which is
    // 3 tiles.
    EXPECT_EQ(model.MaxTop(), 3) << "7 tiles, 3 per line, a page of 6";
    model.DeleteAllItems();
    Fill(30);  // 10 lines, maximum top 24
    // One line per 120 units, with at least one line for a smaller turn: 60 goes from 6 to 3, -360
    // from 0 to 9. At 24, the largest top, -60 changes nothing, and 1200 from 12 stops at 0.
    const struct {
        int delta;
        int before;
        int after;
    } wheel[] = {{60, 6, 3}, {-360, 0, 9}, {-60, 24, 24}, {1200, 12, 0}};
    for (const auto& c : wheel) {
        SCOPED_TRACE(c.delta);
        model.SetTopIndex(c.before);
        Pass(50, 150, EButtonEdge::Up, c.delta);
        EXPECT_EQ(model.GetTopIndex(), c.after);
    }
    model.SetTopIndex(0);
    const int x = geometry.down.x + 2;
    const int y = geometry.down.y + 2;
    // Nine held passes wait and the tenth starts the repeat. From there each held pass and the
    // final release scroll one line: 3, 6, 9.
    Pass(x, y, EButtonEdge::Pressed);
    for (int frame = 1; frame <= 9; ++frame)
        Pass(x, y, EButtonEdge::Held);
    EXPECT_EQ(model.GetTopIndex(), 0);
    Pass(x, y, EButtonEdge::Held);
    EXPECT_EQ(model.GetTopIndex(), 3);
    Pass(x, y, EButtonEdge::Held);
    EXPECT_EQ(model.GetTopIndex(), 6);
    Pass(x, y, EButtonEdge::Released);
    EXPECT_EQ(model.GetTopIndex(), 9);
}

TEST_F(TileGridTest, ThumbDragAndBarPaging) {
    Fill(30);  // 10 lines, 2 per page: range 8 lines
    const auto thumb = input.ThumbRect(geometry);
    Pass(thumb.x + 2, thumb.y + 2, EButtonEdge::Pressed);
    // Far below the bar, so the drag is held to the end of the range: 8 lines of 3 tiles make 24.
    Pass(thumb.x + 2, 1000, EButtonEdge::Held);
    EXPECT_EQ(model.GetTopIndex(), 24);
    Pass(thumb.x + 2, 1000, EButtonEdge::Released);
    // With the thumb at the bottom, the top of the bar lies above it and pages back. Two lines per
    // page less one is one line, from 24 to 21.
    const int barY = geometry.bar.y + 1;
    Pass(205, barY, EButtonEdge::Pressed);
    Pass(205, barY, EButtonEdge::Released);
    EXPECT_EQ(model.GetTopIndex(), 21) << "pages by lines per page - 1";
}

TEST_F(TileGridTest, PaintDragPastTheLastTileScrollsAndPaintsTheNewLine) {
    Fill(12);
    model.SetSelectionMode(true, 0, false);
    Pass(TileX(4), TileY(4), EButtonEdge::Pressed);
    Pass(TileX(4), geometry.tiles[5].Bottom() + 20, EButtonEdge::Held);
    EXPECT_EQ(model.GetTopIndex(), 3);
    for (int index : {6, 7, 8})
        EXPECT_TRUE(model.IsSelected(index)) << index;
    EXPECT_TRUE(model.IsSelected(4)) << "the pressed tile was committed as the pointer left it";
    Pass(TileX(4), geometry.tiles[5].Bottom() + 20, EButtonEdge::Released);
}

// Receives whole items and not just their data values. The subtraction cannot overflow here
// because the images are small numbers, 0 to 4.
int ByImageDescending(const CTileGridModel::S_ITEM& a, const CTileGridModel::S_ITEM& b, intptr_t) {
    return b.image - a.image;
}

TEST_F(TileGridTest, GuardsSortAndClearing) {
    CTileGridModel small;
    ASSERT_TRUE(small.Allocate(2));
    small.SetPageGeometry(6, 3);
    SListItem item;
    item.mask = SListItem::kData;
    for (int i = 0; i < 2; ++i) {
        item.row = i;
        EXPECT_EQ(small.InsertItem(item, false, true, false), i);
    }
    item.row = 2;
    EXPECT_EQ(small.InsertItem(item, false, true, false), -1) << "full storage refuses the insert";
    // Two tiles on a page of six leave no room to scroll, so positions before and after the range
    // are both refused and the top stays 0.
    EXPECT_FALSE(small.SetTopIndex(-5));
    EXPECT_FALSE(small.SetTopIndex(40));
    EXPECT_EQ(small.GetTopIndex(), 0);
    // An empty grid has no scroll range to divide by. The thumb position must still be a finite
    // number, and the thumb keeps its full scale.
    small.DeleteAllItems();
    EXPECT_TRUE(std::isfinite(small.ThumbY(10.0f, 80.0f)));
    EXPECT_EQ(small.ThumbScale(), 1.0f);

    Fill(5);
    ASSERT_TRUE(model.SortItems(&ByImageDescending, 0));
    std::vector<int> images;
    for (int i = 0; i < 5; ++i)
        images.push_back(model.GetItemImage(i));
    EXPECT_EQ(images, (std::vector<int>{4, 3, 2, 1, 0}));

    model.SetSelectionMode(true, 0, false);
    // Two tiles are selected before the clearing to show that the count goes back to 0 along with
    // the tiles.
    model.Toggle(0);
    model.Toggle(1);
    model.DeleteAllItems();
    EXPECT_EQ(model.GetSelectedCount(), 0);
    EXPECT_EQ(model.RowToIndex(0), -1);
}

}  // namespace
