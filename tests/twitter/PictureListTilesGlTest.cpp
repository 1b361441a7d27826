// The sharing screens with real screenshots in the folder. The picture list's two displays: the same row
// panes sit on the list's places, or on the tiles' places with each picture's thumbnail drawn in its tile, and
// the tiles page through the folder with the list's scroll bar. The status entry: the chosen picture's
// thumbnail.
#include "app/PresentedFrame.h"
#include "app/screen/LayoutSlots.h"
#include "data/CImageCache.h"
#include "engine/scl/CPaneBase.h"
#include "editor/EditorScreenFixture.h"
#include "twitter/FlatScreenshot.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/DialogIds.h"
#include "orvik_plume/PanePool.h"
#include "orvik_plume/TabButtons.h"
#include "support/ScratchFolder.h"
#include "twitter/CDlgTwitterPictureList.h"
#include "twitter/CProgramTweetFlowScreens.h"
#include "twitter/PictureListRowPanes.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kTileListSlot = CDlgTwitterPictureList::kSlot;
constexpr int kPictures = 8;
// The tile list's eleven row panes; six of them are the tiles.
constexpr int kRowPanes = 11;
constexpr int kTilePage = 6;

// Each screenshot is one flat colour, so that a thumbnail on screen tells which picture it is.
constexpr uint32_t kColours[kPictures] = {0xd02020, 0x20c020, 0x2040d0, 0xe0d020,
                                          0xc020c0, 0x20c0c0, 0xe08020, 0x808080};

std::string Pane(const char* format, int number) { return PictureListPaneName(format, number); }

class PictureListTilesGl : public editor_test::EditorScreenFixture {
protected:
    PictureListTilesGl() : EditorScreenFixture(&GetImageCache()) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartScreens());
        ui.messages[kMsgPictureDateFormat] = "%04d/%02d/%02d";
        ui.messages[kMsgPictureTimeFormat] = "%02d:%02d";
        for (int order = 1; order <= 4; ++order)
            ui.messages[2511 + order] = std::to_string(order);
        for (int day = 1; day <= kPictures; ++day) {
            char name[40];
            std::snprintf(name, sizeof name, "2026_06_%02d-18-30-00-000.jpg", day);
            const uint32_t colour = kColours[day - 1];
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

    // Runs the dialog; once it shows (any time for a slot of -1), each step is run every few frames until it returns true, the first time
    // a few frames after the input before it was delivered (the dialog takes it in the frame after).
    int Run(CDlgTwitterPictureList& list, std::vector<std::function<bool()>> steps) {
        return Run(kTileListSlot, [&] { return list.DoModal(); }, std::move(steps));
    }
    int Run(int32_t slot, const std::function<int()>& dialog, std::vector<std::function<bool()>> steps) {
        size_t next = 0;
        int lastInput = 0;
        ui.onFrame = [&](int frame) {
            if (frame > 1500) {
                ADD_FAILURE() << "the list never ended; step " << next;
                orvik_plume::ThrowUserException();
            }
            if (ui.InputPending())
                lastInput = frame;
            if (frame - lastInput < 3 || frame % 4 != 0 || (slot >= 0 && !ui.IsLayoutVisible(slot)) ||
                next >= steps.size())
                return;
            if (steps[next]())
                ++next;
        };
        const int result = dialog();
        ui.onFrame = nullptr;
        EXPECT_EQ(next, steps.size());
        return result;
    }
    std::function<bool()> Click(const std::string& pane, int32_t slot = kTileListSlot) {
        return [this, pane, slot] {
            EXPECT_TRUE(ui.ClickPane(slot, pane.c_str())) << pane;
            return true;
        };
    }
    SPaneRect Rect(const std::string& pane, int32_t slot = kTileListSlot) {
        SPaneRect rect{};
        EXPECT_TRUE(ui.Screens().GetPaneRect(slot, pane.c_str(), &rect)) << pane;
        return rect;
    }
    // The pane covers its place on screen exactly.
    void ExpectOn(const std::string& pane, const std::string& place) {
        const SPaneRect at = Rect(pane);
        const SPaneRect to = Rect(place);
        EXPECT_EQ(at.left, to.left) << pane << " on " << place;
        EXPECT_EQ(at.top, to.top) << pane << " on " << place;
        EXPECT_EQ(at.right, to.right) << pane << " on " << place;
        EXPECT_EQ(at.bottom, to.bottom) << pane << " on " << place;
    }
    bool ThumbnailsShown(CDlgTwitterPictureList& list) {
        for (int p = 0; p < kTilePage; ++p)
            if (list.List().RowToIndex(p) >= 0 && !ui.IsPaneVisible(kTileListSlot, Pane("CGNLIST_ROW_ITEM_STILL_%04d", p).c_str()))
                return false;
        return true;
    }
    uint32_t ColourOfTile(CDlgTwitterPictureList& list, int tile) {
        const STwitterPictureData* picture = list.Model().TilePicture(tile);
        return picture != nullptr ? colours[picture->fileName] : 0;
    }
    // The colour drawn at the middle of the pane in the next frame is the picture's.
    void ExpectColourAt(const std::vector<uint32_t>& frame, const std::string& place, uint32_t colour,
                        int32_t slot = kTileListSlot) {
        const SPaneRect rect = Rect(place, slot);
        const int x = (rect.left + rect.right) / 2;
        const int y = (rect.top + rect.bottom) / 2;
        ASSERT_EQ(frame.size(), 1280u * 720u);
        const uint32_t pixel = frame[static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)];
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xff), static_cast<int>((colour >> shift) & 0xff), 24)
                << place << " shows " << std::hex << pixel << " for " << colour;
    }
    uint32_t Pixel(const std::vector<uint32_t>& frame, int x, int y) {
        return frame.size() == 1280u * 720u && x >= 0 && x < 1280 && y >= 0 && y < 720
                   ? frame[static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)]
                   : 0;
    }
    // The scroll bar's thumb as drawn: it covers the bar from the place of the top line (not the first) to its
    // end, and leaves the arrow below the bar uncovered.
    void ExpectThumbFrom(const std::vector<uint32_t>& frame, double from, uint32_t downArrow) {
        const SPaneRect bar = Rect("CGNLIST_BLOCK_BASE");
        const int x = (bar.left + bar.right) / 2;
        const int height = bar.bottom - bar.top;
        const uint32_t thumb = Pixel(frame, x, bar.top + static_cast<int>(height * (from + 1.0) / 2.0));
        EXPECT_EQ(Pixel(frame, x, bar.top + static_cast<int>(height * from) + 3), thumb) << "the thumb's top";
        EXPECT_EQ(Pixel(frame, x, bar.bottom - 3), thumb) << "the thumb's bottom";
        EXPECT_NE(Pixel(frame, x, bar.top + static_cast<int>(height * from) - 3), thumb) << "above the thumb";
        const SPaneRect down = Rect("CGNLIST_DOWN");
        EXPECT_EQ(Pixel(frame, (down.left + down.right) / 2, (down.top + down.bottom) / 2), downArrow)
            << "the down arrow";
    }
    std::vector<uint32_t> Frame() {
        return test_support::ReadPresentedFrame(ui.Screens(), [] { SDL_Delay(5); }, 3000);
    }
    std::string Shown(const std::string& pane) {
        return ui.IsPaneVisible(kTileListSlot, pane.c_str()) ? ui.PaneText(kTileListSlot, pane.c_str()) : std::string();
    }

    kvtest::ScratchFolder folder;
    CScreenshotCatalog catalogue;
    std::map<std::string, uint32_t> colours;
    uint32_t downArrow = 0;
    bool descending = false;
};

TEST_F(PictureListTilesGl, TheRowsLieOnEachDisplaysPlacesAndTheTilesShowTheirPictures) {
    CDlgTwitterPictureList list(CDlgTwitterPictureList::kModeChoose, catalogue, descending,
                                [this](const char* pane, plume::CDX9Texture* texture) {
                                    ui.Screens().SetPaneTexture(kTileListSlot, pane, texture, pane, false);
                                    return true;
                                });
    const int result = Run(
        list,
        {
            [&] {
                // The list: a row a picture on the line places, the column lines shown, no thumbnails.
                for (int r = 0; r < kRowPanes; ++r) {
                    ExpectOn(Pane("CGNLIST_ROW_PLATE_%04d", r), Pane("NULLPOS_LIST_LINE_BASE_%04d", r));
                    ExpectOn(Pane("CGNLIST_ROW_ITEM_TXT_%03d_000", r), Pane("NULLPOS_LIST_LINE_TXT_%04d", r));
                    ExpectOn(Pane("CGNLIST_ROW_CKBOX_%04d", r), Pane("NULLPOS_LIST_LINE_CHECK_%04d", r));
                    EXPECT_FALSE(ui.IsPaneVisible(kTileListSlot, Pane("CGNLIST_ROW_ITEM_STILL_%04d", r).c_str()));
                }
                EXPECT_EQ(Shown("CGNLIST_ROW_ITEM_TXT_007_000").substr(0, 10), "2026_06_08");
                EXPECT_TRUE(ui.IsPaneVisible(kTileListSlot, "Lines"));
                KeepScreen("picture_list_rows", [] { SDL_Delay(5); });
                return true;
            },
            Click("BTN_TAB_00"),
            [&] { return ThumbnailsShown(list); },
            [&] {
                // Six tiles on the tile places, each with its name under the thumbnail of its own picture.
                for (int p = 0; p < kTilePage; ++p) {
                    ExpectOn(Pane("CGNLIST_ROW_PLATE_%04d", p), Pane("NULLPOS_LIST_BASE_%04d", p));
                    ExpectOn(Pane("CGNLIST_ROW_ITEM_TXT_%03d_000", p), Pane("NULLPOS_LIST_TXT_%04d", p));
                    ExpectOn(Pane("CGNLIST_ROW_CKBOX_%04d", p), Pane("NULLPOS_LIST_CHECK_%04d", p));
                    ExpectOn(Pane("CGNLIST_ROW_ITEM_STILL_%04d", p), Pane("NULLPOS_LIST_STILL_%04d", p));
                    EXPECT_EQ(Shown(Pane("CGNLIST_ROW_ITEM_TXT_%03d_000", p)).substr(0, 10), "2026_06_0" + std::to_string(p + 1));
                }
                for (int r = kTilePage; r < kRowPanes; ++r)
                    EXPECT_FALSE(ui.IsPaneVisible(kTileListSlot, Pane("CGNLIST_ROW_%03d", r).c_str()));
                EXPECT_FALSE(ui.IsPaneVisible(kTileListSlot, "Lines"));
                const std::vector<uint32_t> frame = Frame();
                for (int p = 0; p < kTilePage; ++p)
                    ExpectColourAt(frame, Pane("NULLPOS_LIST_STILL_%04d", p), ColourOfTile(list, p));
                // Three lines of four in view, from the first: the thumb covers the bar's upper three quarters.
                const SPaneRect down = Rect("CGNLIST_DOWN");
                downArrow = Pixel(frame, (down.left + down.right) / 2, (down.top + down.bottom) / 2);
                const SPaneRect bar = Rect("CGNLIST_BLOCK_BASE");
                const int x = (bar.left + bar.right) / 2;
                const int height = bar.bottom - bar.top;
                EXPECT_EQ(Pixel(frame, x, bar.top + 3), Pixel(frame, x, bar.top + height / 2)) << "the thumb's top";
                EXPECT_NE(Pixel(frame, x, bar.bottom - 3), Pixel(frame, x, bar.top + height / 2)) << "below the thumb";
                return true;
            },
            // The bar's down arrow moves the tiles up a line; the thumbnails follow their pictures.
            Click("CGNLIST_DOWN"),
            [&] { return list.List().GetTopIndex() == 2 && ThumbnailsShown(list); },
            [&] {
                EXPECT_EQ(Shown("CGNLIST_ROW_ITEM_TXT_005_000").substr(0, 10), "2026_06_08");
                const std::vector<uint32_t> frame = Frame();
                for (int p = 0; p < kTilePage; ++p)
                    ExpectColourAt(frame, Pane("NULLPOS_LIST_STILL_%04d", p), ColourOfTile(list, p + 2));
                // The last three lines in view: the thumb covers the bar from its first quarter to its end.
                ExpectThumbFrom(frame, 0.25, downArrow);
                return true;
            },
            // A click on a tile checks its picture; the pointer on it shows it large.
            Click("CGNLIST_ROW_PLATE_0003"),
            [&] { return ui.IsPaneVisible(kTileListSlot, "IMG_STILL"); },
            [&] {
                EXPECT_EQ(list.Model().SelectionNumber(5), 1);
                EXPECT_EQ(Shown("CGNLIST_ROW_CKMRK_0003"), "1");
                ExpectOn("CGNLIST_ROW_CKMRK_0003", "NULLPOS_LIST_CHK_TXT_0003");
                ExpectColourAt(Frame(), "NULL_IMG_STILL_POS", ColourOfTile(list, 5));
                KeepScreen("picture_list_tiles", [] { SDL_Delay(5); });
                return true;
            },
            // Back to the list: the rows return to their lines and the thumbnails go.
            Click("BTN_TAB_01"),
            [&] {
                for (int r = 0; r < kRowPanes; ++r) {
                    ExpectOn(Pane("CGNLIST_ROW_PLATE_%04d", r), Pane("NULLPOS_LIST_LINE_BASE_%04d", r));
                    ExpectOn(Pane("CGNLIST_ROW_ITEM_TXT_%03d_001", r), Pane("NULLPOS_LIST_LINE_TIME_TXT_00_%04d", r));
                    EXPECT_TRUE(ui.IsPaneVisible(kTileListSlot, Pane("CGNLIST_ROW_%03d", r).c_str()));
                    EXPECT_FALSE(ui.IsPaneVisible(kTileListSlot, Pane("CGNLIST_ROW_ITEM_STILL_%04d", r).c_str()));
                }
                EXPECT_TRUE(ui.IsPaneVisible(kTileListSlot, "Lines"));
                return true;
            },
            Click("BTN_DECIDE"),
        });
    EXPECT_EQ(result, orvik_plume::IDOK);
    EXPECT_EQ(catalogue.GetSelectedPictureCount(), 1);
}

// The thumb moved by a wheel notch does not stay moved in the layout: the list opened again shows its top
// line with the thumb at the top of the bar.
TEST_F(PictureListTilesGl, AListOpenedAgainDrawsTheThumbAtTheTop) {
    const auto open = [this](std::vector<std::function<bool()>> steps) {
        CDlgTwitterPictureList list(CDlgTwitterPictureList::kModeManage, catalogue, descending,
                                    [this](const char* pane, plume::CDX9Texture* texture) {
                                        ui.Screens().SetPaneTexture(kTileListSlot, pane, texture, pane, false);
                                        return true;
                                    });
        int top = -1;
        steps.insert(steps.begin(), {Click("BTN_TAB_00"), [&] { return ThumbnailsShown(list); }});
        steps.push_back([&] {
            top = list.List().GetTopIndex();
            return true;
        });
        steps.push_back(Click("BTN_CANCEL"));
        EXPECT_EQ(Run(list, std::move(steps)), orvik_plume::IDCANCEL);
        return top;
    };
    const int scrolledTop = open({
        [&] {
            const SPaneRect tile = Rect("CGNLIST_ROW_PLATE_0002");
            ui.MovePointer((tile.left + tile.right) / 2, (tile.top + tile.bottom) / 2);
            SDL_Event event{};
            event.type = SDL_MOUSEWHEEL;
            event.wheel.windowID = ui.WindowId();
            event.wheel.y = -1;
            SDL_PushEvent(&event);
            return true;
        },
        [&] { return ui.Frames() % 40 == 0; },
    });
    EXPECT_EQ(scrolledTop, 2);
    const int top = open({[&] {
        // Three lines of four from the first: the thumb covers the bar's upper three quarters.
        const std::vector<uint32_t> frame = Frame();
        const SPaneRect bar = Rect("CGNLIST_BLOCK_BASE");
        const int x = (bar.left + bar.right) / 2;
        const int height = bar.bottom - bar.top;
        EXPECT_EQ(Pixel(frame, x, bar.top + 3), Pixel(frame, x, bar.top + height / 2)) << "the thumb's top";
        EXPECT_NE(Pixel(frame, x, bar.bottom - 3), Pixel(frame, x, bar.top + height / 2)) << "below the thumb";
        return true;
    }});
    EXPECT_EQ(top, 0);
}

TEST_F(PictureListTilesGl, TheTilesShowTheirDateAndTimeOnceSortedByTheDate) {
    CDlgTwitterPictureList list(CDlgTwitterPictureList::kModeManage, catalogue, descending, {});
    const int result = Run(list, {
                                     Click("BTN_TAB_00"),
                                     [&] {
                                         EXPECT_FALSE(Shown("CGNLIST_ROW_ITEM_TXT_000_000").empty());
                                         EXPECT_EQ(Shown("CGNLIST_ROW_ITEM_TXT_000_001"), "");
                                         return true;
                                     },
                                     // Sorted by the date in the list, the tiles show their dates.
                                     Click("BTN_TAB_01"),
                                     Click("CGNLIST_HEAD_001"),
                                     Click("BTN_TAB_00"),
                                     [&] {
                                         EXPECT_EQ(Shown("CGNLIST_ROW_ITEM_TXT_000_000"), "");
                                         EXPECT_FALSE(Shown("CGNLIST_ROW_ITEM_TXT_000_001").empty());
                                         EXPECT_FALSE(Shown("CGNLIST_ROW_ITEM_TXT_000_002").empty());
                                         return true;
                                     },
                                     Click("BTN_TAB_01"),
                                     Click("CGNLIST_HEAD_000"),
                                     Click("BTN_TAB_00"),
                                     [&] {
                                         EXPECT_FALSE(Shown("CGNLIST_ROW_ITEM_TXT_000_000").empty());
                                         EXPECT_EQ(Shown("CGNLIST_ROW_ITEM_TXT_000_002"), "");
                                         return true;
                                     },
                                     Click("BTN_CANCEL"),
                                 });
    EXPECT_EQ(result, orvik_plume::IDCANCEL);
}

TEST_F(PictureListTilesGl, TheColumnHeadersBelongToTheListDisplay) {
    // The list's headers: the three columns and the check-all header.
    const std::vector<std::string> headers = {"CGNLIST_HEAD_000", "CGNLIST_HEAD_001", "CGNLIST_HEAD_002",
                                              "CGNLIST_CKBOX"};
    std::vector<uint32_t> drawn;  // the colour at each header's middle in the list display
    std::vector<SPaneRect> places;
    CDlgTwitterPictureList list(CDlgTwitterPictureList::kModeManage, catalogue, descending,
                                [this](const char* pane, plume::CDX9Texture* texture) {
                                    ui.Screens().SetPaneTexture(kTileListSlot, pane, texture, pane, false);
                                    return true;
                                });
    auto middle = [](const SPaneRect& rect) { return std::pair{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; };
    // The tab of the display shown stands out; its label keeps its white.
    const auto expectCurrentTab = [&](const char* current, const char* other) {
        const auto colour = [&](std::string pane) { return ui.Screens().FindPane(kTileListSlot, pane.c_str())->GetVertexColor(0); };
        EXPECT_EQ(colour(current), orvik_plume::kCurrentTabColour) << current;
        EXPECT_NE(colour(other), orvik_plume::kCurrentTabColour) << other;
        EXPECT_EQ(colour(std::string(current) + "_TXT"), 0xFFFFFFFFu) << current;
    };
    std::vector<std::function<bool()>> steps = {
        [&] {
            expectCurrentTab("BTN_TAB_01", "BTN_TAB_00");
            const std::vector<uint32_t> frame = Frame();
            for (const std::string& header : headers) {
                EXPECT_TRUE(ui.IsPaneVisible(kTileListSlot, header.c_str())) << header;
                places.push_back(Rect(header));
                const auto [x, y] = middle(places.back());
                drawn.push_back(Pixel(frame, x, y));
            }
            return true;
        },
        Click("BTN_TAB_00"),
        [&] { return ThumbnailsShown(list); },
        [&] {
            expectCurrentTab("BTN_TAB_00", "BTN_TAB_01");
            const std::vector<uint32_t> frame = Frame();
            for (size_t h = 0; h < headers.size(); ++h) {
                EXPECT_FALSE(ui.IsPaneVisible(kTileListSlot, headers[h].c_str())) << headers[h];
                const auto [x, y] = middle(places[h]);
                EXPECT_NE(Pixel(frame, x, y), drawn[h]) << headers[h] << " is still drawn over the tiles";
            }
            return true;
        },
    };
    // Where a header was, a click in the tile display sorts nothing.
    for (size_t h = 0; h < headers.size(); ++h) {
        steps.push_back([&, h] {
            const auto [x, y] = middle(places[h]);
            ui.ClickAt(x, y);
            return true;
        });
        steps.push_back([&, h] {
            EXPECT_EQ(list.Model().LastSortColumn(), -1) << headers[h];
            EXPECT_FALSE(Shown("CGNLIST_ROW_ITEM_TXT_000_000").empty()) << headers[h];
            return true;
        });
    }
    // Back in the list, the headers are there and sort again.
    steps.push_back(Click("BTN_TAB_01"));
    steps.push_back(Click("CGNLIST_HEAD_001"));
    steps.push_back([&] {
        for (const std::string& header : headers)
            EXPECT_TRUE(ui.IsPaneVisible(kTileListSlot, header.c_str())) << header;
        EXPECT_EQ(list.Model().LastSortColumn(), 1);
        return true;
    });
    steps.push_back(Click("BTN_CANCEL"));
    EXPECT_EQ(Run(list, std::move(steps)), orvik_plume::IDCANCEL);
}

TEST_F(PictureListTilesGl, TheStatusEntryShowsTheThumbnailOfTheChosenScreenshot) {
    // As the capture-and-tweet key leaves it: the newest picture chosen for the tweet.
    catalogue.SelectNewestPicture(folder.Path());
    const STwitterPictureData* newest = catalogue.GetPicture(static_cast<unsigned>(catalogue.GetSelectedSlot(0)));
    ASSERT_NE(newest, nullptr);
    const uint32_t colour = colours[newest->fileName];
    CProgramTweetFlowScreens screens(ui.Screens(), catalogue, {});
    constexpr int32_t kPost = LAYOUT_TWITTER_POST;
    std::string text;
    bool posted = true;
    Run(kPost, [&] { posted = screens.EnterStatus("caption", "#tag", &text); return 0; },
        {
            [&] { return ui.IsPaneVisible(kPost, "IMG_THUMBNAIL_0000"); },
            [&] {
                ExpectColourAt(Frame(), "IMG_THUMBNAIL_0000", colour, kPost);
                EXPECT_FALSE(ui.IsPaneVisible(kPost, "IMG_THUMBNAIL_0001"));
                KeepScreen("status_entry_thumbnail", [] { SDL_Delay(5); });
                return true;
            },
            Click("BTN_CANCEL", kPost),
        });
    EXPECT_FALSE(posted);
}

TEST_F(PictureListTilesGl, TheStatusEntryShowsTheTextWhileItIsTyped) {
    UseTextInput();
    CProgramTweetFlowScreens screens(ui.Screens(), catalogue, {});
    constexpr int32_t kPost = LAYOUT_TWITTER_POST;
    // The dark pixels inside the text box: the letters drawn on its white.
    auto letters = [&] {
        const std::vector<uint32_t> frame = Frame();
        const SPaneRect box = Rect("ED_NAME", kPost);
        int dark = 0;
        for (int y = box.top + 2; y < box.bottom - 2; ++y)
            for (int x = box.left + 2; x < box.right - 2; ++x)
                dark += (Pixel(frame, x, y) & 0xff) < 0x80 ? 1 : 0;
        return dark;
    };
    std::string text;
    int before = 0;
    const bool decided = Run(kPost, [&] { return screens.EnterStatus("caption", "#tag", &text) ? 1 : 0; },
                             {
                                 [&] {
                                     before = letters();
                                     EXPECT_GT(before, 0) << "the starting text is not drawn";
                                     return ui.ClickPane(kPost, "ED_NAME");
                                 },
                                 [&] { return Typing(); },
                                 [&] {
                                     ui.TypeKey(SDL_SCANCODE_END);
                                     return true;
                                 },
                                 [&] {
                                     ui.PushText(" hello");
                                     return true;
                                 },
                                 [&] {
                                     // While the typing runs, the box shows the old text and the new.
                                     EXPECT_GT(letters(), before) << "the typed text is not drawn";
                                     KeepScreen("status_entry_typing", [] { SDL_Delay(5); });
                                     return true;
                                 },
                                 // A click on decide ends the typing and decides.
                                 Click("BTN_DECIDE", kPost),
                             }) == 1;
    EXPECT_TRUE(decided);
    EXPECT_EQ(text, "#tag hello");
}

// While the typing runs, the input box covers the whole text box in its own colour, around and below the text:
// the text's pane (of another size than the box) hides no part of it. The status entry's box is taller than the
// text's pane, the PIN entry's far smaller.
TEST_F(PictureListTilesGl, TheInputBoxKeepsItsColourAroundTheTypedText) {
    struct SEntryCase {
        const char* name;
        int32_t slot;
        const char* edit;   // the pane clicked to type
        const char* box;    // the pane the input box covers
        const char* typed;
        int firstColumn;    // the part of the box checked: from this many pixels in, from this many rows down
        int firstRow;
    };
    const SEntryCase cases[] = {
        {"status", LAYOUT_TWITTER_POST, "ED_NAME", "ED_NAME_TXT", " hello", 2, 40},
        {"pin", LAYOUT_TWITTER_INPUT_PIN, "ED_KANA", "ED_KANA_TXT", "1234", 72, 2},
    };
    UseTextInput();
    CProgramTweetFlowScreens screens(ui.Screens(), catalogue, {});
    // The box's colour word has red in its lowest byte; the frame's pixels are 0xRRGGBB.
    const uint32_t word = orvik_plume::GetSpriteColour(0);
    const uint32_t boxColour = (word & 0xff) << 16 | (word & 0xff00) | (word >> 16 & 0xff);
    for (const SEntryCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        std::string text;
        const auto dialog = [&] {
            return entry.slot == LAYOUT_TWITTER_POST ? screens.EnterStatus("caption", "#tag", &text)
                                                     : screens.EnterPin("caption", &text);
        };
        Run(entry.slot, [&] { return dialog() ? 1 : 0; },
            {
                [&] { return ui.ClickPane(entry.slot, entry.edit); },
                [&] { return Typing(); },
                [&] {
                    ui.TypeKey(SDL_SCANCODE_END);
                    return true;
                },
                [&] {
                    ui.PushText(entry.typed);
                    return true;
                },
                [&] {
                    const std::vector<uint32_t> frame = Frame();
                    const SPaneRect box = Rect(entry.box, entry.slot);
                    const int height = box.bottom - box.top;
                    // The upper part and, apart, the lower third (where a cut box shows first).
                    const int top = box.top + entry.firstRow;
                    const int lowerThird = std::max(top, box.bottom - height / 3);
                    for (const auto& [from, to] : {std::pair{top, lowerThird}, std::pair{lowerThird, box.bottom - 2}}) {
                        int other = 0;
                        uint32_t first = boxColour;
                        for (int y = from; y < to; ++y)
                            for (int x = box.left + entry.firstColumn; x < box.right - 2; ++x)
                                if (const uint32_t pixel = Pixel(frame, x, y) & 0xffffff; pixel != boxColour) {
                                    first = other == 0 ? pixel : first;
                                    ++other;
                                }
                        EXPECT_EQ(other, 0) << "rows " << from << "-" << to << " show " << std::hex << first
                                            << " instead of the box's " << boxColour;
                    }
                    KeepScreen((std::string(entry.name) + "_entry_typing_box").c_str(), [] { SDL_Delay(5); });
                    return true;
                },
                Click("BTN_CANCEL", entry.slot),
            });
    }
}

TEST_F(PictureListTilesGl, TheStatusEntryShowsThePictureChosenInTheList) {
    CScreenshotCatalog& chosen = catalogue;
    CProgramTweetFlowScreens screens(ui.Screens(), catalogue, [&] {
        chosen.ScanPictures(folder.Path());
        CDlgTwitterPictureList list(CDlgTwitterPictureList::kModeChoose, chosen, descending,
                                    [this](const char* pane, plume::CDX9Texture* texture) {
                                        ui.Screens().SetPaneTexture(kTileListSlot, pane, texture, pane, false);
                                        return true;
                                    });
        list.DoModal();
    });
    constexpr int32_t kPost = LAYOUT_TWITTER_POST;
    uint32_t colour = 0;
    std::string text;
    Run(-1, [&] { return screens.EnterStatus("caption", "#tag", &text) ? 1 : 0; },
        {
            [&] { return ui.IsLayoutVisible(kPost); },
            Click("BTN_PICT", kPost),
            [&] { return ui.IsLayoutVisible(kTileListSlot); },
            [&] {
                colour = colours[catalogue.GetPicture(static_cast<unsigned>(2))->fileName];
                return true;
            },
            Click("CGNLIST_ROW_PLATE_0002"),
            Click("BTN_DECIDE"),
            [&] { return ui.IsLayoutVisible(kPost) && ui.IsPaneVisible(kPost, "IMG_THUMBNAIL_0000"); },
            [&] {
                ExpectColourAt(Frame(), "IMG_THUMBNAIL_0000", colour, kPost);
                return true;
            },
            Click("BTN_CANCEL", kPost),
        });
}

}  // namespace
