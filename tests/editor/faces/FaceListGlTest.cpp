// The face selection list as a user meets it: the catalogue's usable faces sorted by category, a click on a
// face button ends the run with that face; the category button narrows the list to the next used category;
// a scrolled list picks from its top line; cancel picks nothing; the list keeps clear of the editor's bands.
#include "app/screen/CScreenPaneScreen.h"
#include "app/screen/LayoutSlots.h"
#include "data/CFaceCatalog.h"
#include "editor/faces/CDlgEditFaceList.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/IPaneScreen.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace orvik_plume;

class FaceListGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui = std::make_unique<test_support::UiDriver>();
        ASSERT_TRUE(ui->Started()) << ui->Error();
        paneScreen = std::make_unique<CScreenPaneScreen>(ui->Screens());
        SetPaneScreen(paneScreen.get());
        // Faces 0..29: even faces in category 4, odd ones in category 2.
        CFaceCatalog& catalog = GetFaceCatalog();
        catalog.Reset();
        for (uint32_t i = 0; i < 30; ++i) {
            SFaceCatalogEntry* e = catalog.GetEntry(i);
            e->picture = 500;
            e->faceNumber = static_cast<uint16_t>(i);
            e->value = 1;
            e->category = i % 2 == 0 ? 4 : 2;
            char name[16];
            std::snprintf(name, sizeof name, "F%02u", static_cast<unsigned>(i));
            e->SetNameBlock(name);
        }
        catalog.SetCategoryUsed(2, true);
        catalog.SetCategoryUsed(4, true);
    }
    void TearDown() override {
        ui.reset();
        SetPaneScreen(nullptr);
        GetFaceCatalog().Reset();
    }
    void ClickInTurn(std::vector<const char*> panes) {
        std::vector<std::pair<int32_t, const char*>> clicks;
        for (const char* pane : panes)
            clicks.emplace_back(LAYOUT_EDIT_FACE_ENTRY, pane);
        ClickInTurn(clicks);
    }
    // Each pane is clicked once its slot shows.
    void ClickInTurn(std::vector<std::pair<int32_t, const char*>> clicks) {
        ui->onFrame = [this, clicks, next = size_t{0}](int frame) mutable {
            if (frame > 900) {
                ADD_FAILURE() << "the list never took the clicks";
                ThrowUserException();
            }
            if (next < clicks.size() && !ui->InputPending() && frame % 20 == 0 && frame > 60 &&
                ui->IsLayoutVisible(clicks[next].first) && ui->ClickPane(clicks[next].first, clicks[next].second))
                ++next;
        };
    }
    std::unique_ptr<test_support::UiDriver> ui;
    std::unique_ptr<CScreenPaneScreen> paneScreen;
    SFaceListFilter filter;
};

TEST_F(FaceListGlTest, AClickedFacePicksItsEntryInCategoryOrder) {
    CDlgEditFaceList list(CDlgEditFaceList::MODE_SELECTION, filter, nullptr);
    ClickInTurn({"BTN_Face_002"});
    const int32_t result = list.DoModal();
    EXPECT_EQ(result, kFaceButtonFirstId + 2);
    EXPECT_EQ(list.EntryCount(), 30);
    // Category 2 first (the odd faces, in catalogue order): 1, 3, 5.
    EXPECT_EQ(list.ChosenFace(result), 5);
    EXPECT_EQ(ui->PaneText(LAYOUT_EDIT_FACE_ENTRY, "face_txt_000"), "F01");
}

TEST_F(FaceListGlTest, TheCategoryButtonNarrowsTheListAndTheFilterStays) {
    {
        CDlgEditFaceList list(CDlgEditFaceList::MODE_SELECTION, filter, nullptr);
        // The pull-down lists the used categories in number order: 2, then 4.
        ClickInTurn({{LAYOUT_EDIT_FACE_ENTRY, "BTN_CTG_PULL"},
                     {LAYOUT_EDIT_FACE_LIST_CTG, "BTN_CTG_0013"},
                     {LAYOUT_EDIT_FACE_ENTRY, "BTN_Face_001"}});
        const int32_t result = list.DoModal();
        EXPECT_EQ(list.EntryCount(), 15);
        EXPECT_EQ(list.ChosenFace(result), 2);  // category 4: 0, 2, ...
        EXPECT_EQ(filter.category, 4);
    }
    // The next run starts from the last filter.
    CDlgEditFaceList again(CDlgEditFaceList::MODE_SELECTION, filter, nullptr);
    ClickInTurn({"BTN_CANCEL"});
    const int32_t result = again.DoModal();
    EXPECT_EQ(result, kFaceListCancelId);
    EXPECT_EQ(again.EntryCount(), 15);
    EXPECT_EQ(again.ChosenFace(result), 0xFFFF);
}

TEST_F(FaceListGlTest, AScrolledListPicksFromItsTopLine) {
    CDlgEditFaceList list(CDlgEditFaceList::MODE_SELECTION, filter, nullptr);
    // 30 faces: 6 lines with the empty one, 3 on a page; the last top line is 3.
    ClickInTurn({"SCR_BTM", "SCR_BTM", "SCR_BTM", "SCR_BTM", "BTN_Face_000"});
    const int32_t result = list.DoModal();
    EXPECT_EQ(list.TopLine(), 3);
    EXPECT_EQ(list.ChosenFace(result), 6);  // entry 18: the fourth of category 4's
    EXPECT_TRUE(ui->IsPaneVisible(LAYOUT_EDIT_FACE_ENTRY, "BTN_Face_011"));   // entry 29 is the last
    EXPECT_FALSE(ui->IsPaneVisible(LAYOUT_EDIT_FACE_ENTRY, "BTN_Face_012"));
}

// A press and a release outside the open pull-down's panel close it and keep the category; the list stays.
TEST_F(FaceListGlTest, APressOutsideTheCategoryPullDownClosesIt) {
    CDlgEditFaceList list(CDlgEditFaceList::MODE_SELECTION, filter, nullptr);
    const int32_t categoryBefore = filter.category;
    int step = 0;
    int pressedAt = 0;
    ui->onFrame = [&](int frame) {
        if (frame > 900) {
            ADD_FAILURE() << "the pull-down never closed";
            ThrowUserException();
        }
        if (ui->InputPending() || frame % 20 != 0 || frame <= 60)
            return;
        if (step == 0 && ui->ClickPane(LAYOUT_EDIT_FACE_ENTRY, "BTN_CTG_PULL")) {
            step = 1;
        } else if (step == 1 && ui->IsLayoutVisible(LAYOUT_EDIT_FACE_LIST_CTG)) {
            ui->ClickAt(1200, 690);
            pressedAt = frame;
            step = 2;
        } else if (step == 2 && frame > pressedAt + 40 && !ui->IsLayoutVisible(LAYOUT_EDIT_FACE_LIST_CTG) &&
                   ui->ClickPane(LAYOUT_EDIT_FACE_ENTRY, "BTN_CANCEL")) {
            step = 3;
        }
    };
    EXPECT_EQ(list.DoModal(), kFaceListCancelId);
    EXPECT_EQ(step, 3);
    EXPECT_EQ(filter.category, categoryBefore);
    EXPECT_EQ(list.EntryCount(), 30);
}

// The list lies between the editor's title band and its foot band (slot 105), whose title stays readable
// above it; everything of the list, from its title to its buttons, lies on its own panel.
TEST_F(FaceListGlTest, TheListKeepsClearOfTheEditorsTitleBand) {
    CDlgEditFaceList list(CDlgEditFaceList::MODE_SELECTION, filter, nullptr);
    const auto rectOf = [this](int32_t slot, const char* pane) {
        SPaneRect rect;
        EXPECT_TRUE(ui->Screens().GetPaneRect(slot, pane, &rect)) << pane;
        return rect;
    };
    bool measured = false;
    ui->onFrame = [&](int frame) {
        if (frame > 600) {
            ADD_FAILURE() << "the list never showed";
            ThrowUserException();
        }
        if (measured || !ui->IsLayoutVisible(LAYOUT_EDIT_FACE_ENTRY))
            return;
        measured = true;
        const SPaneRect band = rectOf(LAYOUT_EDIT_BG, "BG_TOP");
        const SPaneRect foot = rectOf(LAYOUT_EDIT_BG, "BG_FOOT");
        const SPaneRect panel = rectOf(LAYOUT_EDIT_FACE_ENTRY, "PANEL");
        EXPECT_GE(panel.top, band.bottom) << "the list (top " << panel.top << ") covers the title band";
        EXPECT_LE(panel.bottom, foot.top) << "the list covers the foot band";
        for (const char* pane : {"TextBox_Title", "BTN_CTG_PULL", "SCR_TOP", "BTN_Face_000", "BTN_Face_017", "SCR_BTM",
                                 "HINT_BASE", "BTN_CANCEL"}) {
            const SPaneRect r = rectOf(LAYOUT_EDIT_FACE_ENTRY, pane);
            EXPECT_TRUE(r.top >= panel.top && r.bottom <= panel.bottom && r.left >= panel.left && r.right <= panel.right)
                << pane << " lies off the panel";
        }
        ui->ClickPane(LAYOUT_EDIT_FACE_ENTRY, "BTN_CANCEL");
    };
    EXPECT_EQ(list.DoModal(), kFaceListCancelId);
    EXPECT_TRUE(measured);
}

}  // namespace
