// A registered general made in the editor survives a restart of the program, played as a user meets it in a
// temporary home: the title's Editor, the new-general view, New in the general list, the automatic values
// (a random name and reading), a face from the face list, Decide; back to the title and Exit. The program
// starts again with its registered generals forgotten in memory: the general list shows the same general,
// read from the file the first run wrote.
#include "app/program/ProgramMain.h"
#include "app/screen/CScreenHostInstallation.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "data/CGameDataServices.h"
#include "data/CProgramContentScan.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/ScenarioEditing.h"
#include "editor/CProgramEditorViews.h"
#include "editor/kit/CProgramEditorData.h"
#include "game/CRunningGame.h"
#include "game/CTitleScenarioChoice.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "support/HeadlessProgramPlatform.h"
#include "support/TempFolder.h"
#include "e2e/EditorProgram.h"
#include "e2e/ProgramUser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace {

using program_user::EditorProgram;
using program_user::PaneCentre;
using program_user::PaneText;
using program_user::PushClick;
using program_user::RunProgramWithin;
using program_user::RecordingSound;
using program_user::Shown;
using program_user::WatchedShellScreens;

struct SRunSeen {
    int exitCode = -1;
    bool decided = false;
    std::string typedName;   // the name in the editor when Decide was clicked
    std::string listedName;  // the first row of the registered generals' list
    bool finished = false;   // the user left through Exit
};

// One run of the program. With make set the user makes a general; otherwise he only looks at the list.
SRunSeen RunOnce(bool make) {
    EditorProgram program;
    CScreenManager& screens = program.screens;
    WatchedShellScreens& shellScreens = program.shellScreens;
    SRunSeen seen;
    std::mutex seenLock;
    std::atomic<bool> done{false};
    std::thread user([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(600);
        bool yesClicked = false;
        int32_t yesX = 8, yesY = 8;
        bool faceChosen = false;
        bool listSeen = false;
        bool decided = false;
        auto lastClick = std::chrono::steady_clock::now() - std::chrono::seconds(10);
        // A button that opens something gets a moment before it is clicked again.
        auto clickSlowly = [&](uint32_t id, int32_t slot, const char* pane) {
            int32_t x = 0, y = 0;
            const auto now = std::chrono::steady_clock::now();
            if (now - lastClick < std::chrono::milliseconds(1500) || !PaneCentre(screens, slot, pane, &x, &y))
                return;
            lastClick = now;
            PushClick(id, x, y);
        };
        while (!done.load() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            const program_user::CLook looking(program.headless.turn);
            const uint32_t id = shellScreens.windowId.load();
            if (id == 0)
                continue;
            int32_t x = 0, y = 0;
            if (!shellScreens.titleMade.load() || yesClicked) {
                PushClick(id, yesClicked ? yesX : 8, yesClicked ? yesY : 8);
                continue;
            }
            const bool job = make ? !decided : !listSeen;
            if (Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                PushClick(id, 8, 8);
            } else if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                yesX = x;
                yesY = y;
                yesClicked = true;
                std::lock_guard<std::mutex> lock(seenLock);
                seen.finished = true;
                PushClick(id, x, y);
            } else if (Shown(screens, LAYOUT_EDIT_FACE_ENTRY)) {
                faceChosen = true;
                clickSlowly(id, LAYOUT_EDIT_FACE_ENTRY, "BTN_Face_000");
            } else if (Shown(screens, LAYOUT_EDIT_BUSHOU)) {
                const std::string name = PaneText(screens, LAYOUT_EDIT_BUSHOU, "ED_NAME_TXT");
                if (name.empty()) {
                    clickSlowly(id, LAYOUT_EDIT_BUSHOU, "BTN_AUTO_FREE");
                } else if (!faceChosen) {
                    clickSlowly(id, LAYOUT_EDIT_BUSHOU, "BTN_KAO");
                } else {
                    {
                        std::lock_guard<std::mutex> lock(seenLock);
                        seen.typedName = name;
                    }
                    decided = true;
                    clickSlowly(id, LAYOUT_EDIT_BUSHOU, "BTN_DECIDE");
                }
            } else if (Shown(screens, LAYOUT_EDIT_BUSHOU_LIST)) {
                if (make && !decided) {
                    clickSlowly(id, LAYOUT_EDIT_BUSHOU_LIST, "BTN_MAKE_NEW");
                } else {
                    const std::string listed = PaneText(screens, LAYOUT_EDIT_BUSHOU_LIST, "NLIST_ROW_000_CELLS_1");
                    if (!listed.empty()) {
                        std::lock_guard<std::mutex> lock(seenLock);
                        seen.listedName = listed;
                        listSeen = true;
                    }
                    if (listSeen || !make)
                        clickSlowly(id, LAYOUT_EDIT_BUSHOU_LIST, "BTN_CANCEL");
                }
            } else if (Shown(screens, LAYOUT_EDIT_MENU2)) {
                clickSlowly(id, LAYOUT_EDIT_MENU2, job ? "BTN_MENU_000" : "BTN_MENU_003");
            } else if (Shown(screens, LAYOUT_EDIT_MAIN)) {
                clickSlowly(id, LAYOUT_EDIT_MAIN, job ? "BTN_EDIT_MENU_BUSHOU" : "BTN_EDIT_MENU_BUSHOU_003");
            } else if (Shown(screens, LAYOUT_TITLE_MENU)) {
                clickSlowly(id, LAYOUT_TITLE_MENU, job ? "BTN_TITLE_MENU_02" : "BTN_TITLE_MENU_03");
            }
        }
        std::lock_guard<std::mutex> lock(seenLock);
        seen.decided = decided;
    });
    const int exitCode = RunProgramWithin(660, screens, program.services, program.headless.platform);
    done.store(true);
    user.join();
    seen.exitCode = exitCode;
    return seen;
}

// The registered generals' files under the home folder (the program's strings, which name the file, are
// gone once it has ended).
int CountGeneralFiles(const std::filesystem::path& home) {
    int found = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home))
        found += entry.is_regular_file() && entry.path().filename() == "NewBushouSave.dat" ? 1 : 0;
    return found;
}

}  // namespace

TEST(ProgramRegisteredGeneral, AGeneralMadeInTheEditorSurvivesARestart) {
    test_support::ScopedUserHome home;
    GetRegisteredGeneralStore().ResetGenerals();
    const SRunSeen first = RunOnce(true);
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_TRUE(first.finished);
    ASSERT_TRUE(first.decided) << "the general editor decided a new general";
    ASSERT_FALSE(first.typedName.empty());
    EXPECT_EQ(first.listedName, first.typedName) << "the list shows the new general";
    EXPECT_EQ(CountGeneralFiles(home.Path()), 1) << "Decide wrote the registered generals";

    // The program's memory forgets him; only the file the first run wrote can bring him back.
    GetRegisteredGeneralStore().ResetGenerals();
    CountRegisteredGenerals(false);
    const SRunSeen second = RunOnce(false);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.finished);
    EXPECT_EQ(second.listedName, first.typedName) << "the restarted program lists the registered general";
}
