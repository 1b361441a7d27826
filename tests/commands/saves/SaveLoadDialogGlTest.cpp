// The save and load dialogs on the demo layouts, clicked as a user does: a save asks for its comment and
// writes the slot; a save that cannot be written says so and changes nothing; a load takes only used slots
// and stays open after a failed read; the slot list sorts by a clicked column and back.
#include "app/screen/CScreenManager.h"
#include "app/screen/CScreenPaneScreen.h"
#include "app/screen/LayoutSlots.h"
#include "engine/scl/CPaneBase.h"
#include "commands/info/DemoGame.h"
#include "commands/saves/CLoadGameDialog.h"
#include "commands/saves/CSaveGameCommentDialog.h"
#include "commands/saves/CSaveGameDialog.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CImeInput.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/IPaneScreen.h"
#include "platform/ime/SdlTextInputService.h"
#include "support/UiDriver.h"
#include "FakeSaveSlots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using commands::CLoadGameDialog;
using commands::CSaveGameDialog;
using commands::CSaveLoadListCtrl;
using savestest::FakeSaveSlots;

constexpr int32_t kListSlot = LAYOUT_SAVE_LOAD;
constexpr int32_t kCommentSlot = LAYOUT_SAVE_LOAD_COMMENT;

// Ends a dialog that a script left running.
void GiveUpAfter(int frame, int last) {
    // The limit itself still passes: with last at 400, frame 401 is the first to throw. A script
    // whose awaited pane never appears then ends in failed expectations instead of a modal loop
    // without end.
    if (frame > last)
        orvik_plume::ThrowUserException();
}

// The frame callback runs inside DoModal and steps through stages: click the row, accept the
// comment, read the row back, cancel. Each stage waits for the layout it needs and for pending
// input to drain, so a click is not sent to a dialog that is still opening or closing. A stage
// below 3 at the end shows where the script stuck.
TEST(SaveDialogGl, ASaveAsksForTheCommentWritesTheSlotAndShowsItsRow) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    struct SCase {
        const char* name;
        bool writeSucceeds;
    };
    for (const SCase& c : {SCase{"written", true}, SCase{"the write fails", false}}) {
        FakeSaveSlots slots;
        slots.writeSucceeds = c.writeSucceeds;
        slots.Use(0, "Older save", "199年1月", "Old", "2026/01/01 09:00");
        int asked = 0;
        // Answers yes if it is ever called, so an unwanted question would not block the script but
        // would show in the count, which must stay 0 for the empty slot.
        CSaveGameDialog dialog(slots, [&](const char*) {
            ++asked;
            return true;
        });
        int stage = 0;
        std::string shownNumber;
        std::string shownComment;
        std::string rowComment;
        // The driver's frame count runs on from one case to the next, so each case measures its
        // frames from its own start.
        const int start = ui.Frames();
        ui.onFrame = [&](int pump) {
            const int frame = pump - start;
            if (stage == 0 && frame == 20) {
                // Slot 2 (the second row) is empty: no question before the comment.
                ui.ClickPane(kListSlot, "NLIST_ROW_01");
                stage = 1;
            } else if (stage == 1 && ui.IsLayoutVisible(kCommentSlot) && !ui.InputPending()) {
                shownNumber = ui.PaneText(kCommentSlot, "EDIT_NO_TXT");
                shownComment = ui.PaneText(kCommentSlot, "ED_COMMENT_TXT");
                ui.ClickPane(kCommentSlot, "BTN_DECIDE");
                stage = 2;
            } else if (stage == 2 && !ui.IsLayoutVisible(kCommentSlot) && !ui.InputPending()) {
                // Read only after the comment dialog has gone and before Cancel, so the text is
                // what the list shows once the save attempt is over.
                rowComment = ui.PaneText(kListSlot, "NLIST_ROW_01_CELLS_1");
                ui.ClickPane(kListSlot, "BTN_CANCEL");
                stage = 3;
            }
            GiveUpAfter(frame, 400);
        };
        // The save dialog stays open after the attempt, written or not, and the script's Cancel is
        // what ends it. Whether anything was saved is told by Saved(), not by this result.
        EXPECT_EQ(dialog.DoModal(), orvik_plume::IDCANCEL) << c.name;
        EXPECT_EQ(stage, 3) << c.name;
        EXPECT_EQ(asked, 0) << c.name;
        // The user sees slot numbers from 1 while the code counts from 0: row 01 is slot index 1
        // and is shown as 2.
        EXPECT_EQ(shownNumber, "2") << c.name;
        EXPECT_EQ(shownComment, "Demo") << c.name << ": an empty comment becomes the scenario's name";
        // The fake counts the attempt before it returns its result, so the failing case expects 1
        // as well.
        EXPECT_EQ(slots.writes, 1) << c.name;
        // The header is handed over before the write, so taken is filled in both cases; only the
        // checks on headers below tell a written slot from a failed one.
        EXPECT_EQ(std::string(slots.taken.comment), "Demo") << c.name;
        EXPECT_EQ(slots.taken.slot, 1) << c.name;
        EXPECT_EQ(std::string(slots.taken.rulerName), "Ruler") << c.name;
        EXPECT_EQ(std::string(slots.taken.savedTime), "2026/12/15 10:30") << c.name;
        if (c.writeSucceeds) {
            EXPECT_TRUE(slots.errors.empty()) << c.name;
            EXPECT_FALSE(slots.modified) << c.name << ": the progress is saved";
            EXPECT_EQ(std::string(slots.headers[1].comment), "Demo") << c.name;
            EXPECT_EQ(rowComment, "Demo") << c.name << ": the row shows the new header at once";
            EXPECT_EQ(slots.loadedName, "Demo") << c.name;
            EXPECT_TRUE(dialog.Saved()) << c.name;
        } else {
            // The failed write is told, the unsaved flag stays (the quit question still warns) and the row
            // keeps what the slot's file still holds.
            EXPECT_EQ(slots.errors, std::vector<uint32_t>{CSaveGameDialog::kSaveFailedCode}) << c.name;
            EXPECT_TRUE(slots.modified) << c.name;
            // The slot's own header may change only after the write succeeds. If it were filled
            // earlier, a failed save would show a row that the file does not hold.
            EXPECT_EQ(slots.headers[1].comment[0], 0) << c.name;
            EXPECT_NE(rowComment, "Demo") << c.name;
            EXPECT_TRUE(slots.loadedName.empty()) << c.name;
            EXPECT_FALSE(dialog.Saved()) << c.name;
        }
    }
}

// Both callbacks are replaced by counters, so the test sees which steps a click leads to without
// opening another dialog. Answering no must stop before the comment step; answering yes, or having
// no comment to lose, must reach it once.
TEST(SaveDialogGl, OverwritingASlotWithACommentAsksFirst) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    struct SCase {
        const char* name;
        const char* comment;  // of the clicked slot 1
        bool answer;
        int asked;
        int comments;
    };
    const SCase cases[] = {
        {"a used slot, answered no", "Older save", false, 1, 0},
        {"a used slot, answered yes", "Older save", true, 1, 1},
        {"texts set but no comment: no question", "", true, 0, 1},
    };
    for (const SCase& c : cases) {
        FakeSaveSlots slots;
        // Only the comment varies; date, ruler and time get their default texts. The third case is
        // thus a slot with texts but an empty comment, which shows that the comment alone decides
        // whether the question is asked.
        slots.Use(0, c.comment);
        int asked = 0;
        int comments = 0;
        CSaveGameDialog dialog(
            slots,
            [&](const char*) {
                ++asked;
                return c.answer;
            },
            [&](int32_t, const std::string&, std::string& out) {
                ++comments;
                out = "New";
                return orvik_plume::IDCANCEL;  // cancelled: the slot is left as it was
            });
        // Starts at the value the check rejects, so the test fails if frame 40 is never reached.
        bool selectedAfter = true;
        const int start = ui.Frames();
        ui.onFrame = [&](int pump) {
            const int frame = pump - start;
            if (frame == 20)
                ui.ClickPane(kListSlot, "NLIST_ROW_00");
            if (frame == 40) {
                // Looked at 20 frames after the click, when question and comment step are over.
                // The selection must be gone in all three cases, also after a refusal.
                selectedAfter = dialog.List().GetSelectedHeader() != nullptr;
                ui.ClickPane(kListSlot, "BTN_CANCEL");
            }
            GiveUpAfter(frame, 200);
        };
        EXPECT_EQ(dialog.DoModal(), orvik_plume::IDCANCEL) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
        EXPECT_EQ(comments, c.comments) << c.name;
        EXPECT_EQ(slots.writes, 0) << c.name;
        EXPECT_EQ(std::string(slots.headers[0].comment), c.comment) << c.name;
        EXPECT_FALSE(selectedAfter) << c.name << ": the row is deselected";
    }
}

// Tries both ends of the accepted range and the first length past it: 1 and 40 bytes pass, 41 does
// not. The limit counts bytes, so a text of multibyte characters reaches it with fewer than 40
// characters.
TEST(SaveCommentGl, DecideTakesOneToFortyBytes) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    struct SCase {
        size_t bytes;
        bool enabled;
    };
    for (const SCase& c : {SCase{40, true}, SCase{41, false}, SCase{1, true}}) {
        commands::CSaveGameCommentDialog dialog(5, std::string(c.bytes, 'x'), "Demo");
        // Preset to the wrong answer, so a callback that never ran cannot pass for a correct
        // button state.
        bool enabled = !c.enabled;
        const int start = ui.Frames();
        ui.onFrame = [&](int pump) {
            const int frame = pump - start;
            if (frame == 15) {
                enabled = dialog.GetDlgItem(commands::CSaveGameCommentDialog::kIdDecide)->IsWindowEnabled();
                // Sends the command straight to the dialog, past the button's disabled state. With
                // 41 bytes the dialog must therefore refuse by itself and stay open.
                dialog.OnCommand(commands::CSaveGameCommentDialog::kIdDecide);
            }
            // Ends the refused case. An accepted comment has closed the dialog at frame 15
            // already, so its result is IDOK.
            if (frame == 25)
                ui.ClickPane(kCommentSlot, "BTN_CANCEL");
            GiveUpAfter(frame, 200);
        };
        const int result = dialog.DoModal();
        EXPECT_EQ(enabled, c.enabled) << c.bytes << " bytes";
        EXPECT_EQ(result, c.enabled ? orvik_plume::IDOK : orvik_plume::IDCANCEL) << c.bytes << " bytes";
    }
}

// One click on OK while the comment is being typed ends the typing and saves; a click elsewhere only ends
// the typing.
// The program's pane screen (where a text entry finds its box) and SDL's text input, while a test runs.
class CProgramTyping {
public:
    // Registers pointers to its own members, so the object must outlive each dialog that types
    // through them.
    explicit CProgramTyping(CScreenManager& screens) : m_panes(screens) {
        orvik_plume::SetPaneScreen(&m_panes);
        platform::ime::SetTextInputService(&m_service);
    }
    // The body runs before the members are destroyed, so the registered pointers are cleared while
    // their targets still exist.
    ~CProgramTyping() {
        platform::ime::SetTextInputService(nullptr);
        orvik_plume::SetPaneScreen(nullptr);
    }
    // A copy's destructor would clear the registrations while the original still needed them.
    CProgramTyping(const CProgramTyping&) = delete;
    CProgramTyping& operator=(const CProgramTyping&) = delete;

private:
    CScreenPaneScreen m_panes;
    platform::ime::SdlTextInputService m_service;
};

// Clicks once while the comment is being typed and then waits. On the OK button that single click
// must both end the typing and close the dialog with IDOK; on the caption it must only end the
// typing, which leaves the dialog to the later Cancel.
TEST(SaveDialogGl, OneClickOnOkWhileTypingTheCommentTakesIt) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    // Declared after the driver and so destroyed before it, since it works on the driver's
    // screens.
    const CProgramTyping typingAsTheProgramDoes(ui.Screens());
    struct SCase {
        const char* pane;  // clicked while the comment is typed
        int result;
    };
    for (const SCase& c : {SCase{"BTN_DECIDE", orvik_plume::IDOK}, SCase{"CAPTION_TXT", orvik_plume::IDCANCEL}}) {
        SCOPED_TRACE(c.pane);
        commands::CSaveGameCommentDialog dialog(5, "Spring", "Demo");
        const int start = ui.Frames();
        // Holds the frame at which typing began, with -1 for not yet, and later the frame at which
        // it ended. Both waits are counted from it.
        int typingSince = -1;
        bool clicked = false;
        bool typingEnded = false;
        ui.onFrame = [&](int pump) {
            const int frame = pump - start;
            if (frame == 15)
                ui.ClickPane(kCommentSlot, "ED_COMMENT");
            const bool typing = ui.IsLayoutVisible(orvik_plume::CImeInput::kSlot);
            if (typing && typingSince < 0)
                typingSince = frame;
            // Waits 10 frames after the entry appears: typing first seen at frame 18 gives the
            // click at frame 28.
            if (typing && !clicked && frame - typingSince == 10) {
                ui.ClickPane(kCommentSlot, c.pane);
                clicked = true;
            }
            // The end counts only once the click has been worked through, and typingEnded keeps
            // the frame from being set again, which would push the Cancel back on each frame.
            if (clicked && !typing && !ui.InputPending() && !typingEnded) {
                typingEnded = true;
                typingSince = frame;
            }
            // Nothing more is clicked: only Cancel, a while after the typing ended, ends a dialog still open.
            if (typingEnded && frame - typingSince == 40)
                ui.ClickPane(kCommentSlot, "BTN_CANCEL");
            GiveUpAfter(frame, 400);
        };
        // If OK needed a second click, the dialog would still be open 40 frames after the typing
        // ended, Cancel would close it and the first case would fail with IDCANCEL.
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_TRUE(clicked);
        // The callback holds references to this round's locals, so it is dropped before they go
        // out of scope.
        ui.onFrame = nullptr;
    }
}

// Three clicks on one open dialog: an empty row, a used row whose read fails, and the same row
// again with the read succeeding. Only the last may close it, so IDOK together with stage 2 shows
// that the dialog outlived the failure.
TEST(LoadDialogGl, OnlyUsedSlotsLoadAndAFailedReadKeepsTheDialog) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    FakeSaveSlots slots;
    slots.Use(2, "Third");
    slots.readSucceeds = false;
    CLoadGameDialog dialog(slots);
    int stage = 0;
    ui.onFrame = [&](int frame) {
        if (frame == 20) {
            ui.ClickPane(kListSlot, "NLIST_ROW_00");  // empty: cannot be chosen
        } else if (frame == 40) {
            stage = 1;
            ui.ClickPane(kListSlot, "NLIST_ROW_02");  // the read fails
        } else if (frame == 70) {
            stage = 2;
            // Switched while the dialog is open; the fake looks at the flag on each read, so the
            // next click succeeds.
            slots.readSucceeds = true;
            ui.ClickPane(kListSlot, "NLIST_ROW_02");
        }
        GiveUpAfter(frame, 300);
    };
    EXPECT_EQ(dialog.DoModal(), orvik_plume::IDOK);
    EXPECT_EQ(stage, 2);
    // Two entries, both slot 2: the click on the empty row 0 caused no read, and the failed slot
    // could be chosen again at once.
    EXPECT_EQ(slots.readSlots, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(slots.errors, std::vector<uint32_t>{CLoadGameDialog::kLoadFailedCode});
    EXPECT_EQ(slots.loadedName, "Third");
    // Two reads but one release, so the face textures are let go only for the load that succeeded.
    EXPECT_EQ(slots.faceReleases, 1);
}

// The slots with the dialogs' cover laid on the driver's screens, as the program lays it.
class CoveredSaveSlots : public FakeSaveSlots {
public:
    explicit CoveredSaveSlots(CScreenManager& screens) : m_screens(screens) {}
    void ShowCover(int32_t slot) override {
        // The base call keeps coverSlot up to date, so the record and the real cover agree.
        FakeSaveSlots::ShowCover(slot);
        m_screens.ShowCover(slot);
    }
    void HideCover() override {
        FakeSaveSlots::HideCover();
        m_screens.HideCover();
    }

private:
    CScreenManager& m_screens;
};

TEST(SaveLoadDialogsGl, TheCoverDimsWhatLiesUnderTheDialogUntilItCloses) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    CScreenManager& screens = ui.Screens();
    // The pane is looked up once and watched through all cases; it belongs to the root layout, not
    // to the dialog's own.
    plume::scl::CPaneBase* cover = screens.FindPane(LAYOUT_ROOT_LAYOUT, "Cover");
    ASSERT_NE(cover, nullptr);
    struct SCase {
        const char* name;
        bool save;
        bool loads;  // the load dialog ends by loading slot 3 (else by Cancel)
    };
    for (const SCase& c : {SCase{"save, cancelled", true, false}, SCase{"load, cancelled", false, false},
                           SCase{"load, loaded", false, true}}) {
        CoveredSaveSlots slots(screens);
        slots.Use(2, "Third");
        CSaveGameDialog save(slots);
        CLoadGameDialog load(slots);
        // The two dialogs are different types, so one side is cast to the base to give the
        // conditional a common type; the other then converts by itself. Both objects exist in each
        // case, but only the chosen one runs.
        orvik_plume::CDialog& dialog = c.save ? static_cast<orvik_plume::CDialog&>(save) : load;
        bool shownWhileOpen = false;
        // A preset that the depth check is meant to reject if frame 10 is never reached.
        float depthWhileOpen = -1.0f;
        const int start = ui.Frames();
        ui.onFrame = [&](int pump) {
            const int frame = pump - start;
            if (frame == 10) {
                shownWhileOpen = cover->IsVisible();
                // Element 2 is the z part of the translation, compared below with the depth of the
                // list's slot.
                depthWhileOpen = cover->GetTranslation()[2];
                ui.ClickPane(kListSlot, c.loads ? "NLIST_ROW_02" : "BTN_CANCEL");
            }
            GiveUpAfter(frame, 200);
        };
        dialog.DoModal();
        EXPECT_TRUE(shownWhileOpen) << c.name;
        EXPECT_EQ(depthWhileOpen, screens.GetSlot(kListSlot).depth) << c.name << ": under the dialog, not over it";
        EXPECT_FALSE(cover->IsVisible()) << c.name << ": the cover goes with the dialog";
        // One read in the load case proves that the dialog closed by loading and not by some other
        // way.
        EXPECT_EQ(slots.reads, c.loads ? 1 : 0) << c.name;
    }
}

// Clicks and readings alternate, one frame apart: clicks at frames 10, 12, 14, 16 and 18, row
// orders taken at 11, 13, 15, 17 and 19. The header clicks are sent as calls to the dialog, so the
// test depends on no column position. Cancel follows at frame 22, after the last reading.
TEST(SaveLoadListGl, ColumnClicksSortAndReverse) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    FakeSaveSlots slots;
    slots.Use(4, "b");
    slots.Use(7, "a");
    slots.Use(9, "b");
    CLoadGameDialog dialog(slots);
    std::vector<std::vector<int32_t>> orders;
    ui.onFrame = [&](int frame) {
        // Slot number: 100 first, then 1 first; comment: ascending (equal texts by the larger slot), reversed,
        // then ascending again.
        if (frame == 10)
            dialog.OnHeaderClick(CLoadGameDialog::kListId, 0);
        if (frame == 11)
            orders.push_back(dialog.List().RowSlots());
        if (frame == 12)
            dialog.OnHeaderClick(CLoadGameDialog::kListId, 0);
        if (frame == 13)
            orders.push_back(dialog.List().RowSlots());
        // Three clicks on the comment column: i = 0 clicks at 14 and reads at 15, i = 1 uses 16
        // and 17, i = 2 uses 18 and 19.
        for (int i = 0; i < 3; ++i) {
            if (frame == 14 + 2 * i)
                dialog.OnHeaderClick(CLoadGameDialog::kListId, 1);
            if (frame == 15 + 2 * i)
                orders.push_back(dialog.List().RowSlots());
        }
        if (frame == 22)
            ui.ClickPane(kListSlot, "BTN_CANCEL");
        GiveUpAfter(frame, 200);
    };
    EXPECT_EQ(dialog.DoModal(), orvik_plume::IDCANCEL);
    // A hard stop, because the checks below index orders directly; the size check on each order
    // likewise makes the three-element ranges valid.
    ASSERT_EQ(orders.size(), 5u);
    for (const auto& order : orders)
        ASSERT_EQ(order.size(), 100u);
    // RowSlots counts from 0, so 99 in front is slot number 100 and 0 is slot number 1.
    EXPECT_EQ(orders[0].front(), 99);
    EXPECT_EQ(orders[1].front(), 0);
    // Empty slots' comments are empty texts: they sort first, the larger slot first; then "a", then "b".
    const auto tail = [](const std::vector<int32_t>& order) {
        return std::vector<int32_t>(order.end() - 3, order.end());
    };
    // Slot 7 holds "a" and slots 4 and 9 hold "b", so ascending order ends in 7, then 9 before 4
    // by the tie rule.
    EXPECT_EQ(tail(orders[2]), (std::vector<int32_t>{7, 9, 4}));
    // The second click turns the whole order round, ties included: 7, 9, 4 at the end becomes 4,
    // 9, 7 at the front.
    EXPECT_EQ(std::vector<int32_t>(orders[3].begin(), orders[3].begin() + 3), (std::vector<int32_t>{4, 9, 7}));
    // Compares all 100 rows, so the empty slots too must return to the same places after two
    // reversals.
    EXPECT_EQ(orders[4], orders[2]);
}

}  // namespace
