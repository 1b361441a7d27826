// The picture list as a user meets it: its rows are the framework's check-mark list, so a click on a row
// checks it (numbered in the order chosen when choosing for a tweet), the scroll bar moves the rows through a
// folder longer than a page, and the dialog's decisions follow what was checked there.
#include "editor/EditorScreenFixture.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/DialogIds.h"
#include "support/ScratchFolder.h"
#include "twitter/CDlgTwitterPictureList.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int32_t kSlot = CDlgTwitterPictureList::kSlot;

std::string RowPane(const char* format, int row) {
    char name[48];
    std::snprintf(name, sizeof name, format, row);
    return name;
}

class PictureListGl : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartScreens());
        for (int order = 1; order <= 4; ++order)
            ui.messages[2511 + order] = std::to_string(order);
        // Fifteen pictures: more than the eleven rows of a page.
        for (int day = 1; day <= 15; ++day) {
            char name[40];
            std::snprintf(name, sizeof name, "2026_05_%02d-12-00-00-000.jpg", day);
            folder.Write(name, "jpeg");
        }
        catalogue.ScanPictures(folder.Path());
        ASSERT_EQ(catalogue.GetPictureCount(), 15);
    }
    void TearDown() override {
        ui.onFrame = nullptr;
        StopScreens();
    }

    // Runs the dialog; once it shows, the steps run one at a time, each once the input before it was taken
    // and a few frames passed. The dialog's result.
    int Run(CDlgTwitterPictureList& list, std::vector<std::function<void()>> steps) {
        size_t next = 0;
        ui.onFrame = [&](int frame) {
            if (frame > 1200) {
                ADD_FAILURE() << "the list never ended; step " << next;
                orvik_plume::ThrowUserException();
            }
            if (ui.InputPending() || frame % 4 != 0 || !ui.IsLayoutVisible(kSlot) || next >= steps.size())
                return;
            steps[next++]();
        };
        const int result = list.DoModal();
        ui.onFrame = nullptr;
        EXPECT_EQ(next, steps.size());
        return result;
    }
    std::function<void()> Click(const std::string& pane) {
        return [this, pane] { EXPECT_TRUE(ui.ClickPane(kSlot, pane.c_str())) << pane; };
    }
    std::string Name(int row) { return ui.PaneText(kSlot, RowPane("CGNLIST_ROW_ITEM_TXT_%03d_000", row).c_str()); }
    std::string Number(int row) {
        const std::string mark = RowPane("CGNLIST_ROW_CKMRK_%04d", row);
        return ui.IsPaneVisible(kSlot, mark.c_str()) ? ui.PaneText(kSlot, mark.c_str()) : std::string();
    }

    kvtest::ScratchFolder folder;
    CScreenshotCatalog catalogue;
    bool descending = false;
};

TEST_F(PictureListGl, RowsAreCheckedInOrderAndScrolledByTheBar) {
    CDlgTwitterPictureList list(CDlgTwitterPictureList::kModeChoose, catalogue, descending, {});
    std::string firstRowBefore, secondRowBefore;
    const int result = Run(
        list, {
                  [&] {
                      // A page of eleven rows, with the scroll bar shown for the four that do not fit.
                      EXPECT_TRUE(ui.IsPaneVisible(kSlot, "CGNLIST_BLOCK"));
                      EXPECT_FALSE(Name(10).empty());
                      firstRowBefore = Name(0);
                      secondRowBefore = Name(1);
                  },
                  Click("CGNLIST_ROW_PLATE_0000"),
                  Click("CGNLIST_ROW_PLATE_0002"),
                  Click("CGNLIST_ROW_PLATE_0005"),
                  [&] {
                      EXPECT_EQ(Number(0), "1");
                      EXPECT_EQ(Number(2), "2");
                      EXPECT_EQ(Number(5), "3");
                      EXPECT_EQ(Number(1), "");
                      EXPECT_EQ(list.Model().SelectedCount(), 3);
                  },
                  // Unchecking the first renumbers the others.
                  Click("CGNLIST_ROW_PLATE_0000"),
                  [&] {
                      EXPECT_EQ(Number(0), "");
                      EXPECT_EQ(Number(2), "1");
                      EXPECT_EQ(Number(5), "2");
                      EXPECT_EQ(list.Model().SelectionNumber(2), 1);
                  },
                  // The bar's down arrow moves the rows up a line; the checks go with their pictures.
                  Click("CGNLIST_DOWN"),
                  [&] {
                      EXPECT_EQ(list.List().GetTopIndex(), 1);
                      EXPECT_EQ(Name(0), secondRowBefore);
                      EXPECT_EQ(Number(1), "1");
                      EXPECT_EQ(Number(4), "2");
                  },
                  Click("CGNLIST_UP"),
                  [&] {
                      EXPECT_EQ(list.List().GetTopIndex(), 0);
                      EXPECT_EQ(Name(0), firstRowBefore);
                  },
                  Click("BTN_DECIDE"),
              });
    EXPECT_EQ(result, orvik_plume::IDOK);
    // The tweet takes the checked pictures in the order chosen.
    EXPECT_EQ(catalogue.GetSelectedPictureCount(), 2);
    EXPECT_EQ(catalogue.GetSelectedSlot(0), list.Model().TileCatalogueIndex(2));
    EXPECT_EQ(catalogue.GetSelectedSlot(1), list.Model().TileCatalogueIndex(5));
    EXPECT_EQ(catalogue.GetSelectedSlot(2), -1);
}

TEST_F(PictureListGl, AFifthCheckIsRefusedWhenChoosingForATweet) {
    CDlgTwitterPictureList list(CDlgTwitterPictureList::kModeChoose, catalogue, descending, {});
    std::vector<std::function<void()>> steps;
    for (int row = 0; row < 5; ++row)
        steps.push_back(Click(RowPane("CGNLIST_ROW_PLATE_%04d", row)));
    steps.push_back([&] {
        EXPECT_EQ(Number(3), "4");
        EXPECT_EQ(Number(4), "");
        EXPECT_EQ(list.Model().SelectedCount(), 4);
    });
    steps.push_back(Click("BTN_CANCEL"));
    EXPECT_EQ(Run(list, steps), orvik_plume::IDCANCEL);
    EXPECT_EQ(catalogue.GetSelectedPictureCount(), 0);
}

TEST_F(PictureListGl, TheTwoDisplaysShareTheChecksAndThePointedRowIsPreviewed) {
    CDlgTwitterPictureList list(CDlgTwitterPictureList::kModeChoose, catalogue, descending, {});
    const int result = Run(
        list, {
                  Click("CGNLIST_ROW_PLATE_0001"),
                  [&] {
                      EXPECT_EQ(Number(1), "1");
                      // The pointer rests on the row it checked: its picture is asked for as the preview.
                      EXPECT_TRUE(catalogue.IsPreviewRequested());
                  },
                  Click("BTN_TAB_00"),
                  [&] {
                      EXPECT_EQ(list.Display(), 0);
                      EXPECT_EQ(Number(1), "1");
                  },
                  // A tile is checked like a row: the same panes, laid out as tiles.
                  Click("CGNLIST_ROW_PLATE_0003"),
                  [&] { EXPECT_EQ(Number(3), "2"); },
                  Click("BTN_TAB_01"),
                  [&] {
                      EXPECT_EQ(Number(1), "1");
                      EXPECT_EQ(Number(3), "2");
                  },
                  // The rows number on from what the tiles chose.
                  Click("CGNLIST_ROW_PLATE_0001"),
                  [&] {
                      EXPECT_EQ(Number(1), "");
                      EXPECT_EQ(Number(3), "1");
                      EXPECT_EQ(list.Model().SelectionNumber(3), 1);
                  },
                  Click("BTN_CANCEL"),
              });
    EXPECT_EQ(result, orvik_plume::IDCANCEL);
}

TEST_F(PictureListGl, TheHeadersSortTheRowsAndTheChecksGoWithThem) {
    CDlgTwitterPictureList list(CDlgTwitterPictureList::kModeManage, catalogue, descending, {});
    std::string first, last;
    const int result = Run(
        list, {
                  Click("CGNLIST_ROW_PLATE_0004"),
                  // The name header sorts ascending, then descending on a second click.
                  Click("CGNLIST_HEAD_000"),
                  [&] {
                      first = Name(0);
                      EXPECT_FALSE(descending);
                  },
                  Click("CGNLIST_HEAD_000"),
                  [&] {
                      EXPECT_TRUE(descending);
                      EXPECT_NE(Name(0), first);
                      EXPECT_EQ(list.Model().TilePicture(14)->fileName.substr(0, 10), first.substr(0, 10));
                  },
                  // The check-all header puts the checked row first.
                  Click("CGNLIST_CKBOX"),
                  [&] {
                      EXPECT_TRUE(ui.IsPaneVisible(kSlot, "CGNLIST_ROW_CKMRK_PICT_0000"));
                      EXPECT_FALSE(ui.IsPaneVisible(kSlot, "CGNLIST_ROW_CKMRK_PICT_0004"));
                      EXPECT_EQ(list.Model().SelectionNumber(0), 1);
                  },
                  Click("BTN_CANCEL"),
              });
    EXPECT_EQ(result, orvik_plume::IDCANCEL);
}

TEST_F(PictureListGl, CheckedRowsAreDeletedAndTheListShowsWhatIsLeft) {
    int asked = 0;
    CDlgTwitterPictureList list(CDlgTwitterPictureList::kModeManage, catalogue, descending, {},
                                [&asked](const std::string&) { return ++asked == 2; });
    std::string kept;
    const int result = Run(
        list, {
                  Click("CGNLIST_ROW_PLATE_0001"),
                  Click("CGNLIST_ROW_PLATE_0003"),
                  [&] {
                      // Managing, the rows show plain marks.
                      EXPECT_TRUE(ui.IsPaneVisible(kSlot, "CGNLIST_ROW_CKMRK_PICT_0001"));
                      EXPECT_FALSE(ui.IsPaneVisible(kSlot, "CGNLIST_ROW_CKMRK_PICT_0002"));
                      EXPECT_EQ(list.Model().SelectedCount(), 2);
                      kept = Name(2);
                  },
                  // No to the question keeps everything.
                  Click("BTN_DECIDE"),
                  [&] { EXPECT_EQ(list.Model().TileCount(), 15); },
                  Click("BTN_DECIDE"),
                  [&] {
                      EXPECT_EQ(list.Model().TileCount(), 13);
                      EXPECT_EQ(list.List().GetItemCount(), 13);
                      EXPECT_EQ(Name(1), kept);
                      EXPECT_FALSE(ui.IsPaneVisible(kSlot, "CGNLIST_ROW_CKMRK_PICT_0001"));
                  },
                  Click("BTN_CANCEL"),
              });
    EXPECT_EQ(result, orvik_plume::IDCANCEL);
    EXPECT_EQ(asked, 2);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++files;
    EXPECT_EQ(files, 13);
}

}  // namespace
