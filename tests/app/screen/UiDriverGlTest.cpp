// Dialogs of the UI framework on the real screen stack, driven through SDL's event queue by the headless
// UI driver: the plain question window of slot 112 (EDIT_BTLMAPCOMMAND, which no screen opens) with its OK
// and Cancel buttons.
#include "app/screen/LayoutSlots.h"
#include "app/screen/CScreenManager.h"
#include "engine/scl/CPaneBase.h"
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CEventDialog.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CDlgItemListBox.h"
#include "orvik_plume/CDlgItemListCtrl.h"
#include "orvik_plume/CUserException.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

using namespace orvik_plume;

constexpr int32_t kSlot = LAYOUT_EDIT_BTLMAPCOMMAND;

// Uses the base dialog's behaviour for everything but the message text, so what the tests see of
// buttons, sounds and modal count comes from CDialog.
class SampleDialog : public CDialog {
public:
    SampleDialog() : CDialog(kSlot, 0) {}
    bool OnInitDialog() override {
        // A failed base initialisation is passed on before any pane is touched.
        if (!CDialog::OnInitDialog())
            return false;
        SetPaneText("TEXT_MESSAGE", "Save the scenario?");
        return true;
    }
};

TEST(UiDriverGlTest, ClicksReachDialogButtonsThroughSdlEvents) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    struct Case {
        const char* pane;
        int result;
        int sound;
    };
    // Each button is paired with the DoModal result and the closing sound it must give.
    const Case cases[] = {{"BTN_OK", IDOK, kSeDecide}, {"BTN_CANCEL", IDCANCEL, kSeCancel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane);
        // The driver outlives both cases and collects their sounds in one list. Without this, the
        // Cancel case could find sounds left by the OK case.
        ui.sound.effects.clear();
        bool seen = false;
        // DoModal does not return until the dialog ends, so the checks and the click have to run
        // from this frame callback.
        ui.onFrame = [&](int frame) {
            if (frame > 200)
                ADD_FAILURE() << "the click did not end the dialog";
            // ADD_FAILURE only records the failure and lets the callback go on. The throw is what
            // unwinds DoModal, so a lost click cannot hang the test run.
            if (frame > 200)
                ThrowUserException();
            if (seen)
                return;
            // Set before the checks, since a failed ASSERT returns from the callback at once. The
            // checks and the click then happen on one frame, and later frames wait for the dialog
            // to end.
            seen = true;
            EXPECT_TRUE(ui.IsLayoutVisible(kSlot));
            EXPECT_TRUE(ui.IsPaneVisible(kSlot, c.pane));
            EXPECT_EQ(ui.PaneText(kSlot, "TEXT_MESSAGE"), "Save the scenario?");
            EXPECT_EQ(GetOpenModalCount(), 1);
            // Inside the lambda this ASSERT leaves only the callback. If the click fails, the
            // dialog stays open until the frame limit above ends it.
            ASSERT_TRUE(ui.ClickPane(kSlot, c.pane));
        };
        SampleDialog dialog;
        EXPECT_EQ(dialog.DoModal(), c.result);
        ASSERT_FALSE(ui.sound.effects.empty());
        // Only the last sound is compared, so earlier ones in the same run of the dialog do not
        // matter.
        EXPECT_EQ(ui.sound.effects.back(), c.sound);
        EXPECT_FALSE(ui.IsLayoutVisible(kSlot));
        EXPECT_EQ(GetOpenModalCount(), 0);
    }
}

// Covers two ways out of DoModal: a normal cancel, and an exception thrown through it. The open
// modal count must return to zero after the exception too.
TEST(UiDriverGlTest, RightClickCancelsAndUnwindingKeepsTheCount) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    ui.onFrame = [&](int frame) {
        if (frame == 1)
            ui.RightClickAt(640, 360);
        if (frame > 200) {
            ADD_FAILURE() << "the right click did not end the dialog";
            ThrowUserException();
        }
    };
    {
        // The inner scope destroys this dialog before the second one is created on the same slot.
        SampleDialog dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    // Replaces the right-click callback for the second dialog. Frames up to 2 pass, so the
    // exception comes while the modal loop is running.
    ui.onFrame = [](int frame) {
        if (frame > 2)
            ThrowUserException();
    };
    // The exception is thrown as a pointer, so the expected type is CUserException*. The dialog
    // lives inside the checked statement and is destroyed by the unwinding, before the count below
    // is read.
    EXPECT_THROW(
        {
            SampleDialog dialog;
            dialog.DoModal();
        },
        CUserException*);
    EXPECT_EQ(GetOpenModalCount(), 0);
    EXPECT_TRUE(ui.IsLayoutVisible(kSlot)) << "an unwound dialog's slot stays until a screen takes it over";
}

// The same window's text list and list boxes, bound by the dialog's ids.
constexpr int32_t kListId = 9400;
constexpr int32_t kListBoxId = 9401;
constexpr int32_t kNoArrowsId = 9402;
constexpr SDlgItemId kListIds[] = {{"LIST_SAMPLE", kListId}, {"LB_SAMPLE", kListBoxId}, {"LB_NO_ARROWS", kNoArrowsId}};

class ListDialog : public CDialog {
public:
    // The ids are set before OnInitDialog asks for the items by id. The count is written by hand
    // and must change with the table.
    ListDialog() : CDialog(kSlot, 0) { SetDlgItemIdList(kListIds, 3); }
    bool OnInitDialog() override {
        if (!CDialog::OnInitDialog())
            return false;
        // The casts give null if an id is not bound or is bound to another kind of item. The
        // filling below is skipped then, and the test reports the null on its first frame.
        list = dynamic_cast<CDlgItemListCtrl*>(GetDlgItem(kListId));
        box = dynamic_cast<CDlgItemListBox*>(GetDlgItem(kListBoxId));
        if (list != nullptr) {
            list->InsertColumn("Name", 12, 0);
            // Rows are numbered from 00, so Dunmere, the fourth name, starts in row 03, and Elst
            // is the first name out of view.
            for (const char* name : {"Aldren", "Brisk", "Corvane", "Dunmere", "Elst", "Farrow"})
                list->AddEntry(0, &name, 1, 0);
        }
        if (box != nullptr) {
            box->AddString("North", 0);
            box->AddString("South", 1);
        }
        return true;
    }
    CDlgItemListCtrl* list = nullptr;
    CDlgItemListBox* box = nullptr;
};

TEST(UiDriverGlTest, TextListsBindToTheirLayoutShowEmptyRowsAndSelectByClick) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    ListDialog dialog;
    // A small script keyed on the frame number. Each click is checked on a later step, about ten
    // frames on, which leaves the queued input time to reach the dialog.
    ui.onFrame = [&](int frame) {
        if (frame == 1) {
            ASSERT_NE(dialog.list, nullptr);
            ASSERT_NE(dialog.box, nullptr);
            // A list box without arrows is refused: its id binds only a plain item.
            ASSERT_NE(dialog.GetDlgItem(kNoArrowsId), nullptr);
            EXPECT_EQ(dialog.GetDlgItem(kNoArrowsId)->GetKind(), DLGITEM_PLAIN);
            // Six entries on four rows scroll: both arrows show. Two entries leave empty rows and no arrows.
            EXPECT_TRUE(ui.IsPaneVisible(kSlot, "LIST_SAMPLE_UP"));
            EXPECT_TRUE(ui.IsPaneVisible(kSlot, "LIST_SAMPLE_DOWN"));
            EXPECT_FALSE(ui.IsPaneVisible(kSlot, "LB_SAMPLE_UP"));
            EXPECT_FALSE(ui.IsPaneVisible(kSlot, "LB_SAMPLE_DOWN"));
            EXPECT_EQ(ui.PaneText(kSlot, "LB_SAMPLE_ROW_01"), "South");
            EXPECT_EQ(ui.PaneText(kSlot, "LB_SAMPLE_ROW_02"), "");
            EXPECT_EQ(ui.PaneText(kSlot, "LB_SAMPLE_ROW_03"), "");
            EXPECT_NE(ui.PaneText(kSlot, "LIST_SAMPLE_ROW_03").find("Dunmere"), std::string::npos);
            ASSERT_TRUE(ui.ClickPane(kSlot, "LB_SAMPLE_ROW_01"));
        }
        if (frame == 10) {
            // Row 01 was clicked with nothing scrolled, so the selected index is 1, South.
            EXPECT_EQ(dialog.box->Model().GetCurSel(), 1);
            ASSERT_TRUE(ui.ClickPane(kSlot, "LB_SAMPLE_ROW_03"));  // an empty row: nothing changes
        }
        if (frame == 20) {
            EXPECT_EQ(dialog.box->Model().GetCurSel(), 1);
            ASSERT_TRUE(ui.ClickPane(kSlot, "LIST_SAMPLE_DOWN"));
        }
        if (frame == 30) {
            // With the top entry now at index 1, row 03 shows index 1 + 3 = 4, which is Elst.
            EXPECT_NE(ui.PaneText(kSlot, "LIST_SAMPLE_ROW_03").find("Elst"), std::string::npos) << "scrolled down by one";
            ASSERT_TRUE(ui.ClickPane(kSlot, "BTN_OK"));
        }
        if (frame > 200) {
            ADD_FAILURE() << "the dialog did not end";
            ThrowUserException();
        }
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST(UiDriverGlTest, TheShootingStarEventShowsOnItsLayoutWaitsForItsStarAndAClickEndsIt) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    ui.onFrame = [&](int frame) {
        if (frame == 5) {
            // Past the (zero) message wait, the event stays while its star counts down to its start.
            EXPECT_TRUE(ui.IsLayoutVisible(LAYOUT_EVENT_NEW));
            EXPECT_EQ(ui.PaneText(LAYOUT_EVENT_NEW, "ST_MESSAGE"), "A star falls over the capital.");
            EXPECT_FALSE(ui.Screens().IsEventSpriteDone());
            EXPECT_GT(ui.Screens().GetEventEffects().StarDelay(), 0);
            // Clicks while the star is still waiting, so the click has to end the event without
            // the star having started.
            ASSERT_TRUE(ui.ClickPane(LAYOUT_EVENT_NEW, "ST_MESSAGE"));
        }
        if (frame > 200) {
            ADD_FAILURE() << "the click did not end the event";
            ThrowUserException();
        }
    };
    CEventDialog dialog(9, "A star falls over the capital.", -1, -1, true, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Ending switched the star off: done, hidden, counters cleared.
    EXPECT_TRUE(ui.Screens().IsEventSpriteDone());
    EXPECT_EQ(ui.Screens().GetEventEffects().StarDelay(), 0);
    plume::scl::CPaneBase* star = ui.Screens().FindPane(LAYOUT_EVENT_NEW, "EFFECT_RYUUSEI");
    ASSERT_NE(star, nullptr);
    EXPECT_FALSE(star->IsVisible());
}

TEST(UiDriverGlTest, TypedKeysReachTheWindowAsKeyMessages) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    ui.TypeKey(SDL_SCANCODE_RETURN);
    ui.TypeKey(SDL_SCANCODE_ESCAPE);
    // TypeKey puts the keys in the queue, and running frames delivers them. The check below makes
    // sure that none is left over.
    ui.Frame();
    ui.Frame();
    EXPECT_FALSE(ui.InputPending());
    // The keys arrive as Windows virtual key codes, 0x0D for Return and 0x1B for Escape, in the
    // order typed.
    EXPECT_EQ(ui.keysDown, (std::vector<uint32_t>{0x0D, 0x1B}));
}

}  // namespace
