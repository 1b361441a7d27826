// The picture list scrolled and paged as fast as a user turns the wheel and clicks the arrows, in both displays,
// while the image cache decodes the thumbnails and previews on the render thread: each new request gives up the
// cache's earlier picture while frames built before may still draw it. The panes hold what they show, so the
// run ends with every picture on screen alive and the right one in each tile. CI runs this program under the
// address and the thread sanitizers.
#include "app/PresentedFrame.h"
#include "data/CImageCache.h"
#include "editor/EditorScreenFixture.h"
#include "engine/scl/CLayout.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/DialogIds.h"
#include "support/ScratchFolder.h"
#include "twitter/FlatScreenshot.h"
#include "twitter/CDlgTwitterPictureList.h"
#include "twitter/CProgramTwitterServices.h"
#include "twitter/PictureListRowPanes.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

// Named: the test programs compile their files together, beside the other picture list tests' own names.
namespace picture_list_scroll {

constexpr int32_t kSlot = CDlgTwitterPictureList::kSlot;
constexpr int kPictures = 30;
constexpr int kTilePage = CDlgTwitterPictureList::kTilePage;

class PictureListScrollGl : public editor_test::EditorScreenFixture {
protected:
    PictureListScrollGl() : EditorScreenFixture(&GetImageCache()) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartScreens());
        ui.messages[kMsgPictureDateFormat] = "%04d/%02d/%02d";
        ui.messages[kMsgPictureTimeFormat] = "%02d:%02d";
        // Each picture one flat colour, so that a tile on screen tells which picture it shows.
        for (int n = 0; n < kPictures; ++n) {
            char name[40];
            std::snprintf(name, sizeof name, "2026_07_%02d-10-00-00-000.jpg", n + 1);
            const uint32_t colour = 0x202020u + static_cast<uint32_t>(n % 6) * 0x200000u +
                                    static_cast<uint32_t>(n / 6) * 0x003000u + static_cast<uint32_t>(n % 3) * 0x50u;
            folder.Write(name, test_support::FlatScreenshotJpeg(colour));
            colours[name] = colour;
        }
        catalogue.ScanPictures(folder.Path());
        ASSERT_EQ(catalogue.GetPictureCount(), kPictures);
        GetImageCache().SetPictureFolder(folder.Path());
    }
    void TearDown() override {
        ui.onFrame = nullptr;
        GetImageCache().ClearTwitterPictures();
        StopScreens();
    }

    void Wheel(int notches) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = ui.WindowId();
        event.wheel.y = notches;
        SDL_PushEvent(&event);
    }
    SPaneRect Rect(const std::string& pane) {
        SPaneRect rect{};
        EXPECT_TRUE(ui.Screens().GetPaneRect(kSlot, pane.c_str(), &rect)) << pane;
        return rect;
    }
    // The pointer on the tile's or the row's middle, so that the list asks for its preview.
    void PointAt(const std::string& pane) {
        const SPaneRect rect = Rect(pane);
        ui.MovePointer((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    // Every picture the list put on a pane is held by the pane's layout, not only borrowed from the cache.
    void ExpectPicturesHeld() {
        plume::scl::CLayout* layout = ui.Screens().GetLayout(kSlot);
        ASSERT_NE(layout, nullptr);
        std::vector<std::string> panes = {"IMG_STILL"};
        for (int p = 0; p < kTilePage; ++p)
            panes.push_back(PictureListPaneName("CGNLIST_ROW_ITEM_STILL_%04d", p));
        for (uint32_t i = 0; i < layout->GetTextureSlotCount(); ++i) {
            const plume::scl::CLayout::S_RESOURCE_TEX_INFO& entry = layout->GetTextureSlot(i);
            for (const std::string& pane : panes) {
                if (entry.bound && entry.name != nullptr && pane == entry.name) {
                    EXPECT_NE(entry.texture, nullptr) << pane << " draws a picture it does not hold";
                }
            }
        }
    }

    kvtest::ScratchFolder folder;
    CScreenshotCatalog catalogue;
    std::map<std::string, uint32_t> colours;
    bool descending = false;
};

TEST_F(PictureListScrollGl, ScrollingAndPagingWhilePicturesLoadDrawsOnlyLivePictures) {
    CDlgTwitterPictureList list(CDlgTwitterPictureList::kModeManage, catalogue, descending,
                                PictureListTextureSetter(ui.Screens()));
    // The script: a wheel notch or an arrow click a frame or two apart, the pointer on another tile each time;
    // every few turns the bar below or above the thumb pages. Then the list display, scrolled the same way.
    enum EStage { kToTiles, kTiles, kToList, kList, kSettle, kDone };
    EStage stage = kToTiles;
    int turns = 0;
    int settled = 0;
    std::vector<int> tiles;  // the picture in each tile at rest
    std::vector<uint32_t> rested;
    std::set<int> tileTops;  // the places the tiles and the list were scrolled to
    std::set<int> listTops;
    ui.onFrame = [&](int frame) {
        if (frame > 3000) {
            ADD_FAILURE() << "the script never ended in stage " << stage << " after " << turns << " turns";
            orvik_plume::ThrowUserException();
        }
        if (ui.InputPending() || !ui.IsLayoutVisible(kSlot))
            return;
        const int p = turns % kTilePage;
        switch (stage) {
        case kToTiles:
            // A tab is clicked until its display shows.
            if (list.Display() != CPictureListModel::kDisplayTiles) {
                ui.ClickPane(kSlot, "BTN_TAB_00");
                return;
            }
            stage = kTiles;
            [[fallthrough]];
        case kTiles: {
            // From here the frames follow each other without waiting for the render thread, which draws the
            // frames built before while the list asks for new pictures, as in the program.
            ui.waitForRenderEveryFrame = false;
            tileTops.insert(list.List().GetTopIndex());
            PointAt(PictureListPaneName("CGNLIST_ROW_PLATE_%04d", p));
            const SPaneRect bar = Rect("CGNLIST_BLOCK_BASE");
            const SPaneRect arrow = Rect(turns % 14 < 7 ? "CGNLIST_DOWN" : "CGNLIST_UP");
            if (turns % 7 == 3)
                ui.PushQuickClick((arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2);
            else if (turns % 11 == 5)
                ui.PushQuickClick((bar.left + bar.right) / 2, turns % 22 < 11 ? bar.bottom - 2 : bar.top + 2);
            else
                Wheel(turns % 20 < 12 ? -1 : 1);
            if (++turns == 60)
                stage = kToList;
            return;
        }
        case kToList:
            ui.waitForRenderEveryFrame = true;
            if (list.Display() != CPictureListModel::kDisplayList) {
                ui.ClickPane(kSlot, "BTN_TAB_01");
                return;
            }
            stage = kList;
            [[fallthrough]];
        case kList:
            ui.waitForRenderEveryFrame = false;
            listTops.insert(list.List().GetTopIndex());
            PointAt(PictureListPaneName("CGNLIST_ROW_PLATE_%04d", turns % 11));
            Wheel(turns % 16 < 9 ? -1 : 1);
            if (++turns == 100) {
                ui.waitForRenderEveryFrame = true;
                stage = kSettle;
            }
            return;
        case kSettle: {
            // At rest in the tiles: each tile shows its own picture once the cache has served them all.
            if (list.Display() != CPictureListModel::kDisplayTiles) {
                ui.ClickPane(kSlot, "BTN_TAB_00");
                return;
            }
            if (++settled < 10)
                return;
            for (int tile = 0; tile < kTilePage; ++tile)
                if (list.List().RowToIndex(tile) >= 0 &&
                    !ui.IsPaneVisible(kSlot, PictureListPaneName("CGNLIST_ROW_ITEM_STILL_%04d", tile).c_str()))
                    return;
            for (int tile = 0; tile < kTilePage; ++tile)
                tiles.push_back(list.List().RowToIndex(tile));
            ExpectPicturesHeld();
            rested = test_support::ReadPresentedFrame(ui.Screens(), [] { SDL_Delay(5); }, 3000);
            stage = kDone;
            ui.ClickPane(kSlot, "BTN_CANCEL");
            return;
        }
        case kDone:
            return;
        }
    };
    const int result = list.DoModal();
    ui.onFrame = nullptr;
    EXPECT_EQ(stage, kDone);
    EXPECT_EQ(result, orvik_plume::IDCANCEL);
    EXPECT_GE(tileTops.size(), 5u) << "the tiles hardly moved";
    EXPECT_GE(listTops.size(), 5u) << "the list hardly moved";
    ASSERT_EQ(rested.size(), 1280u * 720u);
    ASSERT_EQ(tiles.size(), static_cast<size_t>(kTilePage));
    for (int p = 0; p < kTilePage; ++p) {
        const STwitterPictureData* picture = list.Model().TilePicture(tiles[p]);
        if (picture == nullptr)
            continue;
        const SPaneRect rect = Rect(PictureListPaneName("NULLPOS_LIST_STILL_%04d", p));
        const uint32_t pixel = rested[static_cast<size_t>((rect.top + rect.bottom) / 2) * 1280 +
                                      static_cast<size_t>((rect.left + rect.right) / 2)];
        const uint32_t colour = colours[picture->fileName];
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xff), static_cast<int>((colour >> shift) & 0xff), 24)
                << "tile " << p << " shows " << std::hex << pixel << " for " << colour;
    }
}

}  // namespace picture_list_scroll
