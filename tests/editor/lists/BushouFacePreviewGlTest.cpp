// The face beside a general list's row as a user meets it: the pointer resting on a row shows that general's
// face where the row's face place lies, another row another face, and a general whose face number is 40,000
// or more shows none.
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "data/GameTables.h"
#include "data/SFaceBlock.h"
#include "editor/EditorScreenFixture.h"
#include "editor/lists/CEditBushouSelectMulti.h"
#include "orvik_plume/CUserException.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace orvik_plume;

// Runs the check list of generals on the fixture's screen and compares the centre of the face pane
// with the centre of the face place in the row under the pointer. The fixture's picture reader
// logs the face numbers it is asked for in facesRead, so the test knows what was read as well as
// what is shown. The frame callback works while DoModal runs: a step first looks at the outcome of
// the click before it, then clicks the next pane. The expectations are checked once Cancel has
// ended the dialog.
class BushouFacePreviewGlTest : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override {
        StartScreens();
        for (auto& r : records)
            r.country = 255;
        // Only these six records get a name. General g takes face 10 + g, so row 2 has to ask for
        // face 12 and row 4 for face 14.
        for (int32_t g = 0; g < 6; ++g) {
            auto& r = records[static_cast<size_t>(g)];
            std::snprintf(r.name, sizeof r.name, "G%02d", static_cast<int>(g));
            r.faceId = static_cast<uint16_t>(10 + g);
        }
        // Replaces the 13 given by the loop, so it has to come after it.
        records[3].faceId = 40000;
        // The reader succeeds for whatever number it is given, so a face missing on row 3 cannot
        // come from a failed read.
        ui.Screens().SetFacePictureReader([this](uint16_t face, uint8_t* pixels) {
            facesRead.push_back(face);
            for (uint32_t i = 0; i < FACE_PIXEL_BYTES; ++i)
                pixels[i] = static_cast<uint8_t>(face);
            return true;
        });
    }
    void TearDown() override { StopScreens(); }

    struct SSeen {
        bool shown = false;
        int32_t x = 0, y = 0;      // the face's centre
        int32_t px = 0, py = 0;    // the centre of the row's face place
    };
    SSeen Look(int32_t position) {
        SSeen seen;
        seen.shown = ui.IsPaneVisible(kSlot, "FACE");
        char place[16];
        std::snprintf(place, sizeof place, "FACE_P_%04d", static_cast<int>(position));
        ui.PaneCentre(kSlot, "FACE", &seen.x, &seen.y);
        ui.PaneCentre(kSlot, place, &seen.px, &seen.py);
        return seen;
    }

    static constexpr int32_t kSlot = LAYOUT_EDIT_BUSHOU_LIST_CHKBOX;
    std::vector<SGeneralData> records = std::vector<SGeneralData>(kBushouListRecordCount);
    std::unique_ptr<SGameRecordTables> tables = std::make_unique<SGameRecordTables>();
    SListSortState sort = kGeneralListSortStart;
    std::vector<uint16_t> facesRead;
};

TEST_F(BushouFacePreviewGlTest, TheRowUnderThePointerShowsItsGeneralsFaceBesideIt) {
    CEditBushouSelectMulti select(records.data(), kBushouListRecordCount, tables.get(), false, sort, 999);
    SSeen beforeHover, onRow2, onRow4, onRow3;
    std::vector<uint16_t> readAfterRow2;
    int step = 0;
    ui.onFrame = [&](int frame) {
        // DoModal returns only when the dialog ends, so a click that never lands would hang the
        // test; past frame 1500 it fails and throws instead.
        if (frame > 1500) {
            ADD_FAILURE() << "the list never took the clicks";
            ThrowUserException();
        }
        if (ui.InputPending() || frame % 20 != 0 || frame < 60 || !ui.IsLayoutVisible(kSlot))
            return;
        // Each click leaves the pointer resting on the row it ticked.
        switch (step++) {
        case 0: beforeHover = Look(0); ui.ClickPane(kSlot, "NLIST_ROW_002_CELLS"); break;
        // facesRead is copied now because resting on row 4 adds another read before the
        // expectations run.
        case 1: onRow2 = Look(2); readAfterRow2 = facesRead; ui.ClickPane(kSlot, "NLIST_ROW_004_CELLS"); break;
        case 2: onRow4 = Look(4); ui.ClickPane(kSlot, "NLIST_ROW_003_CELLS"); break;
        case 3: onRow3 = Look(3); ui.ClickPane(kSlot, "BTN_CANCEL"); break;
        default: break;
        }
    };
    EXPECT_EQ(select.DoModal(), CEditBushouSelect::kCancelId);
    EXPECT_FALSE(beforeHover.shown) << "no face before the pointer rests on a row";
    ASSERT_TRUE(onRow2.shown);
    EXPECT_EQ(std::make_pair(onRow2.x, onRow2.y), std::make_pair(onRow2.px, onRow2.py)) << "beside row 2";
    EXPECT_EQ(readAfterRow2, (std::vector<uint16_t>{12})) << "general 2's face, read once while resting";
    ASSERT_TRUE(onRow4.shown);
    EXPECT_EQ(std::make_pair(onRow4.x, onRow4.y), std::make_pair(onRow4.px, onRow4.py)) << "beside row 4";
    EXPECT_NE(onRow2.y, onRow4.y);
    // The pointer went on to row 3 after row 4, yet 14 is still the last entry: 40,000 never
    // followed it to the reader.
    EXPECT_EQ(facesRead.back(), 14) << "general 4's face";
    EXPECT_FALSE(onRow3.shown) << "face number 40,000 shows nothing";
    EXPECT_NE(ui.Screens().GetCachedFace(CBushouFacePreview::kCacheNumber), nullptr);
}

}  // namespace
