// The delete list as a user meets it: two user scenarios ticked, one of whose files cannot be deleted.
// That one keeps its row and its list entry, and a notice says that a scenario was not deleted.
#include "runtime/CAppHeapManager.h"
#include "app/screen/CScreenPaneScreen.h"
#include "editor/kit/EditorQuestions.h"
#include "editor/kit/EditorStrings.h"
#include "editor/scenario/CDlgEditScenarioDeleteList.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/IPaneScreen.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace orvik_plume;

// strncpy stops one byte short of each array and fills what is left of that span with zeros, so a
// name shorter than its array ends up terminated.
SScenarioListEntry DeleteListUserEntry(const char* file, const char* name) {
    SScenarioListEntry entry;
    std::strncpy(entry.fileName, file, sizeof(entry.fileName) - 1);
    std::strncpy(entry.name, name, sizeof(entry.name) - 1);
    entry.setting = 1;
    return entry;
}

TEST(ScenarioDeleteListGl, AFileThatStaysKeepsItsRowAndANoticeSaysSo) {
    // The list's rows come from the game heap.
    std::vector<uint64_t> heap((4u << 20) / sizeof(uint64_t));
    // The heap works directly in the vector's storage, 4 MB here, and the uint64_t elements give
    // that storage eight-byte alignment. It has to be in place before the list opens and asks for
    // row memory.
    GetAppHeapManager()->GetGameHeap().Init(reinterpret_cast<uint8_t*>(heap.data()), heap.size() * sizeof(uint64_t));
    // Locals are destroyed in reverse order, so this guard, declared after the vector, detaches
    // the heap before the storage is freed. The dialog and the driver, declared later still, go
    // while the heap is usable. It also runs when an ASSERT returns early.
    struct SHeapReset {
        ~SHeapReset() { GetAppHeapManager()->GetGameHeap().Init(nullptr, 0); }
    } heapReset;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    CScreenPaneScreen paneScreen(ui.Screens());
    SetPaneScreen(&paneScreen);

    std::vector<SScenarioListEntry> entries = {DeleteListUserEntry("ScnData_a.dat", "A"),
                                               DeleteListUserEntry("ScnData_b.dat", "B")};
    std::vector<std::string> tried;
    bool noticeShown = false;
    std::string noticeText;
    CDlgEditScenarioDeleteList list;
    list.SetList(&entries, 7);
    // The delete action records every file it is asked for and reports failure for ScnData_b.dat
    // alone, so one run covers both outcomes. The last action puts up the real notice on the
    // driver's screens.
    list.SetActions(
        [&](const SScenarioListEntry& e) {
            tried.emplace_back(e.fileName);
            return std::strcmp(e.fileName, "ScnData_b.dat") != 0;
        },
        [](const std::string&) { return true; },
        [&] { ShowEditorNotice(ui.Screens(), GetEditorString(EDITOR_STRING_DELETE_FAILED), false); });
    // This hook answers the notice from inside DeleteSelected, which does not return while the
    // notice waits. Past frame 600 it records a failure and throws, so a notice that stays open
    // cannot hang the run.
    ui.onFrame = [&](int frame) {
        if (frame > 600) {
            ADD_FAILURE() << "the notice never closed";
            ThrowUserException();
        }
        if (ui.InputPending() || !ui.IsLayoutVisible(CCommonNotifyMessageDialog::kSlot) || frame % 4 != 0)
            return;
        // The text is kept from the first sighting only. The notice may still be visible on a
        // later fourth frame, and then the click is simply repeated.
        if (!noticeShown)
            noticeText = ui.PaneText(CCommonNotifyMessageDialog::kSlot, "TEXT_COMMON");
        noticeShown = true;
        ui.ClickAt(8, 8);
    };
    ASSERT_TRUE(list.Open());
    ASSERT_EQ(list.List().GetItemCount(), 2);
    for (int32_t row = 0; row < 2; ++row)
        list.List().SetItemState(row, kListStateSelected, kListStateSelected);

    // The result counts the deletions that succeeded: two rows were selected and one was refused,
    // which leaves 1.
    EXPECT_EQ(list.DeleteSelected(), 1);
    // What the open list shows is copied into locals first, the file name as a string of its own,
    // because the checks run only after the dialog is closed and the pane screen unset.
    const int32_t rowsLeft = list.List().GetItemCount();
    const SScenarioListEntry* rowLeft = list.List().GetEntry(0);
    const std::string rowFile = rowLeft != nullptr ? rowLeft->fileName : "";
    list.Close();
    ui.onFrame = nullptr;
    SetPaneScreen(nullptr);

    EXPECT_EQ(tried, (std::vector<std::string>{"ScnData_a.dat", "ScnData_b.dat"}));
    // This has to be an ASSERT, since the next line reads entries[0].
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_STREQ(entries[0].fileName, "ScnData_b.dat");
    EXPECT_EQ(rowsLeft, 1);
    EXPECT_EQ(rowFile, "ScnData_b.dat");
    EXPECT_TRUE(noticeShown) << "the user is told a scenario was not deleted";
    EXPECT_NE(noticeText.find(GetEditorString(EDITOR_STRING_DELETE_FAILED)), std::string::npos) << noticeText;
}

TEST(ScenarioDeleteListGl, EveryUserScenarioHasARowPastAThousandAndTwentyFour) {
    // With 1100 rows instead of two, the test gives the heap 8 MB, twice what the test above uses.
    std::vector<uint64_t> heap((8u << 20) / sizeof(uint64_t));
    GetAppHeapManager()->GetGameHeap().Init(reinterpret_cast<uint8_t*>(heap.data()), heap.size() * sizeof(uint64_t));
    struct SHeapReset {
        ~SHeapReset() { GetAppHeapManager()->GetGameHeap().Init(nullptr, 0); }
    } heapReset;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    CScreenPaneScreen paneScreen(ui.Screens());
    SetPaneScreen(&paneScreen);
    std::vector<SScenarioListEntry> entries;
    // Rows count from 0, so 1100 entries end at row 1099, which must carry ScnData_1099.dat. A
    // list that stopped at 1024 rows would fail both the count and that last lookup.
    for (int i = 0; i < 1100; ++i) {
        const std::string file = "ScnData_" + std::to_string(i) + ".dat";
        entries.push_back(DeleteListUserEntry(file.c_str(), "S"));
    }
    CDlgEditScenarioDeleteList list;
    list.SetList(&entries, 7);
    ASSERT_TRUE(list.Open());
    const int32_t rows = list.List().GetItemCount();
    const SScenarioListEntry* last = list.List().GetEntry(1099);
    list.Close();
    SetPaneScreen(nullptr);
    EXPECT_EQ(rows, 1100);
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->fileName, "ScnData_1099.dat");
}

}  // namespace
