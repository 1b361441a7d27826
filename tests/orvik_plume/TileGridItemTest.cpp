/*
 * Drives a tile grid inside a dialog through fake pane layouts and checks what ends up on the
 * panes: selection textures, scroll thumb, pressed offsets and tile pictures. AddFacesGrid lays
 * out the panes, BuildItems makes the dialog's items from them, and UpdateData(false) binds the
 * grid member to its item; tiles can be inserted only after that. Mouse snapshots then go straight
 * to the items' OnInput. The picture tests use a host that records which picture each pane was
 * given, so that drawing can be read back as data.
 */
#include "orvik_plume/CCGNListCtrl.h"
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CDlgItemCGNListCtrl.h"
#include "orvik_plume/IListPaneRects.h"
#include "orvik_plume/IListTextServices.h"
#include "support/FakeFrameworkHost.h"

#include "ListTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace orvik_plume;
using test_support::FakeFrameworkHost;
using test_support::FakeLayout;
using list_test::ListHost;

// Slot whose layout the dialog is built on; a test fills host.layouts at this number before it
// calls BuildItems.
constexpr int32_t kTileGridItemSlot = 103;
// Ties the pane name in the dialog's item list to the grid member in DoDataExchange, so both
// places have to use it.
constexpr int32_t kGridId = 1629;

// A faces grid of two lines of three tiles; each tile has its text box and its face picture.
void AddFacesGrid(FakeLayout& layout, const char* name = "CGNLIST_KING", bool damaged = false) {
    layout.Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 400, 300})
        .Add(name, "WndBase", PANE_KIND_NULL, {0, 0, 220, 120});
    for (int k = 0; k < 6; ++k) {
        const std::string tile = "CGNLIST_ROW_00" + std::to_string(k);
        const int x = (k % 3) * 60;
        const int y = (k / 3) * 60;
        layout.Add(tile.c_str(), name, PANE_KIND_PICTURE, {x, y, x + 50, y + 50})
            .Add((tile + "_TXT").c_str(), tile.c_str(), PANE_KIND_TEXT, {x, y, x + 50, y + 10});
        // A damaged grid lacks the face picture of tile 4, which makes one tile unlike the other
        // five.
        if (!(damaged && k == 4))
            layout.Add((tile + "_FACE").c_str(), tile.c_str(), PANE_KIND_PICTURE, {x, y + 10, x + 50, y + 50});
    }
    // The bar between the two arrows runs from y 20 to 100, so the thumb has 80 pixels to move in.
    layout.Add("CGNLIST_SCROLLER", name, PANE_KIND_NULL, {200, 0, 220, 120})
        .Add("NLIST_UP", "CGNLIST_SCROLLER", PANE_KIND_PICTURE, {200, 0, 220, 20})
        .Add("NLIST_DOWN", "CGNLIST_SCROLLER", PANE_KIND_PICTURE, {200, 100, 220, 120})
        .Add("NLIST_BLOCK_BASE", "CGNLIST_SCROLLER", PANE_KIND_PICTURE, {200, 20, 220, 100})
        .Add("NLIST_BLOCK", "CGNLIST_SCROLLER", PANE_KIND_PICTURE, {200, 20, 220, 100});
}

class GridDialog : public CDialog {
public:
    explicit GridDialog(const char* pane = "CGNLIST_KING") : CDialog(kTileGridItemSlot, 0) {
        m_ids[0] = {pane, kGridId};
        SetDlgItemIdList(m_ids, 1);
    }
    struct Wrapper : CCGNListCtrl {
    } grid;
    int selChanges = 0;
    // Runs inside UpdateData and connects the grid to the item with this id. A grid that stays
    // unbound answers InsertItem with -1.
    void DoDataExchange(CDataExchange* pDX) override { DDX_CGNListCtrl(pDX, kGridId, &grid, 1024); }
    void OnSelChange(int32_t) override { ++selChanges; }
    // Gives one snapshot to each item in turn without a message pump, so a test decides exactly
    // how many input passes happen.
    void Input(int32_t x, int32_t y, int32_t left, int32_t wheel = 0) {
        SMouseSnapshot mouse;
        mouse.x = x;
        mouse.y = y;
        mouse.left = left;
        mouse.wheel = wheel;
        for (int i = 0; i < GetItemCount(); ++i)
            GetItem(i)->OnInput(this, &mouse);
    }
    // Presses and releases at the middle of a pane. The number is that of the pane on the screen,
    // not of the tile: once the grid has scrolled by a line, pane 1 shows tile 4.
    void Click(int pane) {
        const int x = (pane % 3) * 60 + 25;
        const int y = (pane / 3) * 60 + 25;
        Input(x, y, MOUSE_PRESSED);
        Input(x, y, MOUSE_RELEASED);
    }

private:
    SDlgItemId m_ids[1];
};

class TileGridItemTest : public list_test::HeapFixture {
protected:
    // Declared before the host, which takes its address: members are made in this order and
    // destroyed in reverse.
    platform::testing::ScopedTestClock clock;
    ListHost host{&clock};
    list_test::WheelScreen screen;
};

TEST_F(TileGridItemTest, FacesGridSelectsScrollsAndDraws) {
    AddFacesGrid(host.layouts[kTileGridItemSlot]);
    GridDialog dialog;
    ASSERT_TRUE(dialog.BuildItems());
    ASSERT_TRUE(dialog.UpdateData(false));
    ASSERT_TRUE(dialog.grid.IsBound());
    auto* item = dynamic_cast<CDlgItemCGNListCtrl*>(dialog.GetDlgItem(kGridId));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetStyle(), CDlgItemCGNListCtrl::STYLE_FACES);
    EXPECT_EQ(item->Model().GetItemsPerLine(), 3);
    EXPECT_EQ(item->Model().GetPageSize(), 6);

    // Ten tiles in lines of three make four lines, two more than fit, so the scroller comes into
    // view.
    for (int i = 0; i < 10; ++i) {
        SListItem tile;
        tile.mask = SListItem::kData | SListItem::kImage;
        tile.row = dialog.grid.GetItemCount();
        tile.data = static_cast<uint32_t>(100 + i);
        tile.image = i;
        ASSERT_EQ(dialog.grid.InsertItem(tile, false, true, false), i);
    }
    EXPECT_TRUE(host.layouts[kTileGridItemSlot].Find("NLIST_UP")->visible);
    dialog.grid.SetSelectionMode(true, 2, true);
    dialog.Click(0);
    dialog.Click(4);
    dialog.Click(5);
    EXPECT_EQ(dialog.grid.GetSelectedCount(), 2) << "the limit of two";
    EXPECT_EQ(dialog.selChanges, 3) << "a refused click is reported all the same";
    EXPECT_EQ(host.layouts[kTileGridItemSlot].Find("CGNLIST_ROW_004")->texture, 192u);

    // One notch accumulated since the last pass (the frame snapshot holds none): one line on.
    screen.wheel = -120;
    dialog.Input(30, 30, MOUSE_UP);
    EXPECT_EQ(dialog.grid.GetTopIndex(), 3);
    EXPECT_EQ(screen.wheel, 0);
    dialog.Input(30, 30, MOUSE_UP, -120);
    EXPECT_EQ(dialog.grid.GetTopIndex(), 3) << "a snapshot read by a second pass scrolls no second time";
    EXPECT_EQ(host.layouts[kTileGridItemSlot].Find("CGNLIST_ROW_001")->texture, 192u) << "tile 4 is now on pane 1";
    // The thumb is drawn where it is hit: two of four lines in view, the second line at the top, so half
    // the bar long and a quarter of the 80-pixel bar down (layout y grows upwards).
    const auto* thumb = host.layouts[kTileGridItemSlot].Find("NLIST_BLOCK");
    EXPECT_FLOAT_EQ(thumb->scaleY, 0.5f);
    EXPECT_FLOAT_EQ(thumb->translateY, -20.0f);

    // A tile held down draws its text and face one pixel right and down until the button comes up.
    const auto* text = host.layouts[kTileGridItemSlot].Find("CGNLIST_ROW_001_TXT");
    const auto* face = host.layouts[kTileGridItemSlot].Find("CGNLIST_ROW_001_FACE");
    // The point lies on pane 1, which covers x 60 to 110 and y 0 to 50. The shift down shows as -1
    // because layout y grows upwards.
    dialog.Input(85, 25, MOUSE_PRESSED);
    EXPECT_FLOAT_EQ(text->translateX, 1.0f);
    EXPECT_FLOAT_EQ(face->translateY, -1.0f);
    dialog.Input(85, 25, MOUSE_RELEASED);
    EXPECT_FLOAT_EQ(text->translateX, 0.0f);
    EXPECT_FLOAT_EQ(face->translateY, 0.0f);
}

TEST_F(TileGridItemTest, MisfitTilesAndUnknownNamesAreRefused) {
    {
        // The block ends this first dialog before the layout it was built on is replaced below.
        AddFacesGrid(host.layouts[kTileGridItemSlot], "CGNLIST_KING", true);
        GridDialog dialog;
        ASSERT_TRUE(dialog.BuildItems());
        // BuildItems succeeds in spite of the damage. The pane may have no item or one of another
        // kind, as long as it does not become a tile grid.
        CDlgItemBase* item = dialog.GetItemByPaneName("CGNLIST_KING");
        EXPECT_TRUE(item == nullptr || item->GetKind() != DLGITEM_CGNLIST || dynamic_cast<CDlgItemCGNListCtrl*>(item) == nullptr);
        ASSERT_TRUE(dialog.UpdateData(false));
        EXPECT_FALSE(dialog.grid.IsBound());
        EXPECT_EQ(dialog.grid.InsertItem(SListItem(), false, true, false), -1);
    }
    // Emptied first, or the panes of the damaged grid would still be there beside the new ones.
    host.layouts[kTileGridItemSlot] = FakeLayout();
    // The panes are complete this time, so it is the grid's name that gets it refused.
    AddFacesGrid(host.layouts[kTileGridItemSlot], "CGNLIST_OTHER");
    GridDialog other("CGNLIST_OTHER");
    ASSERT_TRUE(other.BuildItems());
    ASSERT_TRUE(other.UpdateData(false));
    EXPECT_FALSE(other.grid.IsBound());
}

}  // namespace

namespace {

// A host that puts item pictures on panes: the last picture number each pane got.
class PictureHost : public ListHost, public IListTextServices {
public:
    using ListHost::ListHost;
    std::map<std::string, int32_t> itemPictures;
    int32_t MeasureTextWidth(int32_t, const char*, const char* text) override {
        return static_cast<int32_t>(std::string(text).size());
    }
    bool GetRulerColour(int32_t, uint32_t*) override { return false; }
    int32_t GetInfluencePalette(int32_t) override { return kNoPalette; }
    // Keeps the last number for each pane, so a redraw overwrites the earlier one, and checks that
    // the picture goes to the dialog's slot.
    void ShowItemPicture(int32_t slot, const char* pane, int32_t index) override {
        EXPECT_EQ(slot, kTileGridItemSlot);
        itemPictures[pane] = index;
    }
    void ShowGeneralFace(int32_t slot, const char* pane, int32_t general) override {
        EXPECT_EQ(slot, kTileGridItemSlot);
        generalFaces[pane] = general;
    }
    std::map<std::string, int32_t> generalFaces;
};

class TilePictureTest : public list_test::HeapFixture {
protected:
    // Pictures are numbered from 20 so that a tile's picture cannot be mistaken for its index. A
    // failed ASSERT in here leaves this helper, not the test that called it.
    void Fill(GridDialog& dialog, int count) {
        for (int i = 0; i < count; ++i) {
            SListItem tile;
            tile.mask = SListItem::kData | SListItem::kImage;
            tile.row = dialog.grid.GetItemCount();
            tile.image = 20 + i;
            ASSERT_EQ(dialog.grid.InsertItem(tile, false, true, false), i);
        }
    }
    platform::testing::ScopedTestClock clock;
    PictureHost host{&clock};
};

TEST_F(TilePictureTest, ItemTilesShowTheirItemPicturesAndEmptyTilesTheEmptyPicture) {
    AddFacesGrid(host.layouts[kTileGridItemSlot], "CGNLIST_ITEM");
    GridDialog dialog("CGNLIST_ITEM");
    ASSERT_TRUE(dialog.BuildItems());
    ASSERT_TRUE(dialog.UpdateData(false));
    Fill(dialog, 4);
    for (int k = 0; k < 6; ++k) {
        const std::string picture = "CGNLIST_ROW_00" + std::to_string(k) + "_FACE";
        SCOPED_TRACE(picture);
        if (k < 4) {
            EXPECT_EQ(host.itemPictures[picture], 20 + k);
        } else {
            // Asked with count() because operator[] would add the missing pane with a 0.
            EXPECT_EQ(host.itemPictures.count(picture), 0u);
            EXPECT_EQ(host.layouts[kTileGridItemSlot].Find(picture.c_str())->texture, uint32_t(kEmptyItemTilePicture));
        }
    }
    // Sorted in reverse, the pictures follow their tiles.
    dialog.grid.SortItems([](const CTileGridModel::S_ITEM& a, const CTileGridModel::S_ITEM& b, intptr_t) {
        return b.image - a.image;
    }, 0);
    EXPECT_EQ(host.itemPictures["CGNLIST_ROW_000_FACE"], 23);
    EXPECT_EQ(host.itemPictures["CGNLIST_ROW_003_FACE"], 20);
}

TEST_F(TilePictureTest, FaceTilesShowTheirGeneralsFacesAndEmptyTilesTheEmptyFacePicture) {
    AddFacesGrid(host.layouts[kTileGridItemSlot]);
    GridDialog dialog;
    ASSERT_TRUE(dialog.BuildItems());
    ASSERT_TRUE(dialog.UpdateData(false));
    // Two tiles leave panes 2 to 5 empty; the first and the last of these are checked below.
    Fill(dialog, 2);
    EXPECT_EQ(host.generalFaces["CGNLIST_ROW_000_FACE"], 20) << "the tile's image is its general's number";
    EXPECT_EQ(host.generalFaces["CGNLIST_ROW_001_FACE"], 21);
    EXPECT_EQ(host.generalFaces.count("CGNLIST_ROW_002_FACE"), 0u);
    EXPECT_EQ(host.layouts[kTileGridItemSlot].Find("CGNLIST_ROW_002_FACE")->texture, uint32_t(kEmptyFaceTilePicture));
    EXPECT_EQ(host.layouts[kTileGridItemSlot].Find("CGNLIST_ROW_005_FACE")->texture, uint32_t(kEmptyFaceTilePicture));
    EXPECT_TRUE(host.itemPictures.empty()) << "a faces grid puts no item pictures";
}

}  // namespace
