// The scenario editor played as a user meets it, in-process and headless: from the title's Editor into the
// editor's main menu, Scenario edit, New, the demo scenario as the base, the settings, a new name typed into
// the name entry, the settings decided, Save (the notice), End, back to the editor's menu and to the title;
// New game lists the saved scenario among the user's under its new name and loads it; the editor deletes it
// again (ticked, Decide, Yes); then Exit and Yes. Everything happens in a temporary home.
#include "util/AppStrings.h"
#include "app/util/AppTypes.h"
#include "app/program/CMainFrame.h"
#include "app/program/CMainWindow.h"
#include "app/program/CProgramShellScreens.h"
#include "app/screen/CScreenHostInstallation.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "app/program/ProgramMain.h"
#include "data/CGameDataServices.h"
#include "data/CProgramContentScan.h"
#include "data/EditorModeFlag.h"
#include "editor/CProgramEditorViews.h"
#include "editor/kit/CProgramEditorData.h"
#include "game/CRunningGame.h"
#include "game/CTitleScenarioChoice.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "platform/window/Window.h"
#include "sound/IGameSoundService.h"
#include "support/HeadlessProgramPlatform.h"
#include "support/TempFolder.h"
#include "app/PresentedFrame.h"
#include "e2e/EditorProgram.h"
#include "e2e/ProgramUser.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace {


using program_user::EditorProgram;
using program_user::PaneCentre;
using program_user::PushClick;
using program_user::RunProgramWithin;
using program_user::RecordingSound;
using program_user::Shown;
using program_user::WatchedShellScreens;
using program_user::PushKey;
using program_user::PushTextInput;

std::vector<std::filesystem::path> ScenarioFiles(const std::filesystem::path& home) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home))
        if (const std::string name = entry.path().filename().string();
            entry.is_regular_file() && name.rfind("ScnData_", 0) == 0 && name.size() > 4 &&
            name.compare(name.size() - 4, 4, ".dat") == 0)
            found.push_back(entry.path());
    return found;
}

// With KV_EDITOR_SHOTS naming a folder, each screen the user meets is kept there as a PPM picture, to be
// looked at by eye.
void KeepScreen(CScreenManager& screens, const char* name) {
    const char* folder = std::getenv("KV_EDITOR_SHOTS");
    if (folder == nullptr)
        return;
    // The screen settles (fades, slides) before it is kept.
    const std::vector<uint32_t> frame = program_user::OutsideLook([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        return test_support::ReadPresentedFrame(screens, [] {}, 3000);
    });
    if (frame.size() != 1280u * 720u)
        return;
    std::ofstream out(std::filesystem::path(folder) / (std::string(name) + ".ppm"), std::ios::binary);
    out << "P6\n1280 720\n255\n";
    for (uint32_t pixel : frame) {
        const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel)};
        out.write(rgb, 3);
    }
}

}  // namespace

TEST(ProgramEditor, SavesANewScenarioThatNewGameListsAndDeletesItAgain) {
    test_support::ScopedUserHome home;
    EditorProgram program;
    CScreenManager& screens = program.screens;
    WatchedShellScreens& shellScreens = program.shellScreens;

    // What the user is doing: saving a new scenario, looking for it in New game, deleting it, leaving.
    enum EStage { SAVE, NEW_GAME, DELETE, EXIT };
    std::atomic<int> stage{SAVE};
    std::atomic<bool> done{false};
    std::atomic<bool> editMenuShown{false};
    std::atomic<bool> saved{false};
    std::atomic<bool> rulersShown{false};
    std::atomic<bool> userTabClicked{false};
    std::atomic<bool> deleteListShown{false};
    std::atomic<bool> deleteAsked{false};
    std::atomic<bool> yesClicked{false};
    std::atomic<int> filesWhenListed{-1};
    std::atomic<bool> saveClicked{false};
    // The new scenario's new name, 札苗貴盛 (as the screens hold it, in Shift-JIS).
    const std::string newName = "\x8E\x44\x95\x63\x8B\x4D\x90\xB7";
    std::atomic<bool> renamed{false};
    std::atomic<bool> settingsShown{false};
    std::atomic<bool> listedUnderNewName{false};
    // The file name of the scenario New game loaded, read while its rulers were shown.
    std::mutex chosenLock;
    std::string chosenFile;
    // The frame presented after each dialog closed against a whole redraw.
    program_user::SWalkFrameChecks frameChecks(screens);
    std::thread user([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(600);
        int32_t yesX = 8;
        int32_t yesY = 8;
        bool onNotice = false;
        bool onRow = true;
        int newGameStep = 0;
        auto lastSaveClick = std::chrono::steady_clock::now();
        auto lastRenameClick = std::chrono::steady_clock::now() - std::chrono::seconds(10);
        int renameStep = 0;
        program_user::SClickPacer settingsClicks;
        std::chrono::steady_clock::time_point rulersSince{};
        auto lastCancelClick = std::chrono::steady_clock::now() - std::chrono::seconds(10);
        std::string lastScreen;
        // Notes each screen once as it comes (and keeps its picture when asked to).
        auto meet = [&](const char* screen) {
            if (lastScreen == screen)
                return;
            lastScreen = screen;
            std::fprintf(stderr, "editor flow: %s\n", screen);
            KeepScreen(screens, (std::to_string(stage.load()) + "_" + screen).c_str());
        };
        while (!done.load() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            const program_user::CLook looking(program.headless.turn);
            const uint32_t id = shellScreens.windowId.load();
            if (id == 0)
                continue;
            frameChecks.Look(screens, "editor-flow-stage" + std::to_string(stage.load()));
            int32_t x = 0;
            int32_t y = 0;
            if (!shellScreens.titleMade.load() || yesClicked.load()) {
                PushClick(id, yesClicked.load() ? yesX : 8, yesClicked.load() ? yesY : 8);
                continue;
            }
            if (Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                meet("notice");
                // The notice after the save; one notice however many clicks close it.
                if (!onNotice && stage.load() == SAVE && editMenuShown.load())
                    saved.store(true);
                onNotice = true;
                PushClick(id, 8, 8);
                continue;
            }
            onNotice = false;
            if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                meet("question");
                if (stage.load() == DELETE) {
                    deleteAsked.store(true);
                } else if (stage.load() == EXIT) {
                    // The quit question: Yes, and Yes again until the program has gone.
                    yesX = x;
                    yesY = y;
                    yesClicked.store(true);
                }
                // Else Yes, once: End after the rename asks (the scenario was changed; it was saved), and the new
                // game's confirmation asks whether to go back to the title (should a click on a slow machine
                // have reached the rulers' OK).
                PushClick(id, x, y);
            } else if (Shown(screens, LAYOUT_SCENARIO_CONFIRM)) {
                meet("new_game_confirm");
                if (PaneCentre(screens, LAYOUT_SCENARIO_CONFIRM, "BTN_CANCEL", &x, &y))
                    PushClick(id, x, y);
            } else if (Shown(screens, LAYOUT_SCENARIO_KUNSYU)) {
                meet("rulers");
                if (!rulersShown.load()) {
                    std::lock_guard<std::mutex> lock(chosenLock);
                    chosenFile = shellScreens.TitleHost().GetChoice().fileName;
                }
                rulersShown.store(true);
                // Cancel once the list has come to rest: a click computed while it still slides in may land on
                // its OK.
                const auto now = std::chrono::steady_clock::now();
                if (rulersSince == std::chrono::steady_clock::time_point{})
                    rulersSince = now;
                if (now - rulersSince > std::chrono::milliseconds(1500) && now - lastCancelClick > std::chrono::seconds(2) &&
                    PaneCentre(screens, LAYOUT_SCENARIO_KUNSYU, "BTN_CANCEL", &x, &y)) {
                    lastCancelClick = now;
                    PushClick(id, x, y);
                }
            } else if (Shown(screens, LAYOUT_SCENARIO_SELECT)) {
                meet("new_game_scenarios");
                if (rulersShown.load()) {
                    if (PaneCentre(screens, LAYOUT_SCENARIO_SELECT, "BTN_CANCEL", &x, &y))
                        PushClick(id, x, y);
                } else {
                    // The user tab, its first row, OK: round again should a click come before the list took it.
                    static constexpr const char* kSteps[] = {"TAB_00", "NLIST_ROW_00_CELLS", "BTN_OK"};
                    bool userRowShown = false;
                    if (newGameStep == 2)
                        for (const char* cell : {"NLIST_ROW_00_CELLS_0", "NLIST_ROW_00_CELLS_1", "NLIST_ROW_00_CELLS_2",
                                                 "NLIST_ROW_00_CELLS_3"}) {
                            if (program_user::PaneText(screens, LAYOUT_SCENARIO_SELECT, cell) == newName)
                                userRowShown = true;
                        }
                    if (userRowShown)
                        listedUnderNewName.store(true);
                    // OK only once the first row is the saved scenario: on a slow machine the tab's click may not
                    // have been taken yet, and OK would choose a built-in scenario.
                    if (newGameStep == 2 && !userRowShown)
                        newGameStep = 0;
                    else if (PaneCentre(screens, LAYOUT_SCENARIO_SELECT, kSteps[newGameStep], &x, &y)) {
                        PushClick(id, x, y);
                        userTabClicked.store(true);
                        newGameStep = (newGameStep + 1) % 3;
                    }
                }
            } else if (Shown(screens, LAYOUT_EDIT_CONFIG_SCE_FONT)) {
                // The name entry: the field, the old name rubbed out and the new one typed, Enter, Decide.
                if (Shown(screens, LAYOUT_EDIT_TEXT_INPUT)) {
                    meet("name_typing");
                    if (renameStep == 1) {
                        // The click put the cursor inside the old name: clear both sides of it.
                        for (int i = 0; i < 34; ++i) {
                            PushKey(id, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
                            PushKey(id, SDL_SCANCODE_DELETE, SDLK_DELETE);
                        }
                        PushTextInput(id, "札苗貴盛");
                        renameStep = 2;
                    } else if (renameStep == 2) {
                        PushKey(id, SDL_SCANCODE_RETURN, SDLK_RETURN);
                        renameStep = 3;
                    }
                } else if (renameStep >= 3) {
                    meet("name_entered");
                    if (PaneCentre(screens, LAYOUT_EDIT_CONFIG_SCE_FONT, "BTN_DECIDE", &x, &y)) {
                        renamed.store(true);
                        PushClick(id, x, y);
                    }
                } else {
                    meet("name_entry");
                    if (PaneCentre(screens, LAYOUT_EDIT_CONFIG_SCE_FONT, "ED_NAME", &x, &y)) {
                        renameStep = 1;
                        PushClick(id, x, y);
                    }
                }
            } else if (Shown(screens, LAYOUT_EDIT_SCENARIO_CONFIG)) {
                // The settings: the name's button opens the name entry; once renamed, Decide takes the new name
                // back to the edit menu (each click again only should it not have been taken).
                meet(renamed.load() ? "settings_renamed" : "settings");
                if (settingsClicks.Ready(std::chrono::milliseconds(4000)) &&
                    PaneCentre(screens, LAYOUT_EDIT_SCENARIO_CONFIG, renamed.load() ? "BTN_DECIDE" : "BTN_NAME", &x, &y)) {
                    settingsShown.store(true);
                    PushClick(id, x, y);
                }
            } else if (Shown(screens, LAYOUT_EDIT_SCENARIO_MENU) && !renamed.load() && stage.load() == SAVE) {
                meet("edit_menu");
                editMenuShown.store(true);
                // The settings button opens the settings (again, should a click come before the menu took it).
                const auto now = std::chrono::steady_clock::now();
                if (now - lastRenameClick > std::chrono::seconds(4) &&
                    PaneCentre(screens, LAYOUT_EDIT_SCENARIO_MENU, "BTN_MENU_SCENARIO_CONFIG", &x, &y)) {
                    lastRenameClick = now;
                    PushClick(id, x, y);
                }
            } else if (Shown(screens, LAYOUT_EDIT_SCENARIO_MENU)) {
                meet("edit_menu");
                editMenuShown.store(true);
                // Save once (again only when a click found the menu not yet enabled and no notice came); once
                // its notice was closed, End.
                const auto now = std::chrono::steady_clock::now();
                if (saved.load() || !saveClicked.load() || now - lastSaveClick > std::chrono::seconds(4))
                    if (PaneCentre(screens, LAYOUT_EDIT_SCENARIO_MENU, saved.load() ? "BTN_CANCEL" : "BTN_SAVE", &x, &y)) {
                        saveClicked.store(true);
                        if (!saved.load())
                            lastSaveClick = now;
                        PushClick(id, x, y);
                    }
            } else if (Shown(screens, LAYOUT_EDIT_SELECT_BASESCENARIO_LIST)) {
                meet("picker");
                if (PaneCentre(screens, LAYOUT_EDIT_SELECT_BASESCENARIO_LIST, "NLIST_ROW_000_CELLS", &x, &y))
                    PushClick(id, x, y);
            } else if (Shown(screens, LAYOUT_EDIT_SCENARIO_LIST_CHKBOX)) {
                meet("delete_list");
                deleteListShown.store(true);
                const char* pane = deleteAsked.load() ? "BTN_CANCEL" : onRow ? "NLIST_ROW_000_CELLS" : "BTN_DECIDE";
                if (!deleteAsked.load())
                    onRow = !onRow;
                if (PaneCentre(screens, LAYOUT_EDIT_SCENARIO_LIST_CHKBOX, pane, &x, &y))
                    PushClick(id, x, y);
            } else if (Shown(screens, LAYOUT_EDIT_MENU2)) {
                meet("scenario_list");
                const char* button = stage.load() == SAVE && !saved.load() ? "BTN_MENU_000"
                                     : stage.load() == DELETE && !deleteAsked.load() ? "BTN_MENU_002"
                                                                                     : "BTN_MENU_003";
                if (stage.load() == DELETE && !deleteAsked.load())
                    onRow = true;
                if (PaneCentre(screens, LAYOUT_EDIT_MENU2, button, &x, &y))
                    PushClick(id, x, y);
            } else if (Shown(screens, LAYOUT_EDIT_MAIN)) {
                meet("main_menu");
                const bool leaving = (stage.load() == SAVE && saved.load()) || (stage.load() == DELETE && deleteAsked.load());
                if (PaneCentre(screens, LAYOUT_EDIT_MAIN, leaving ? "BTN_EDIT_MENU_BUSHOU_003" : "BTN_EDIT_MENU_BUSHOU_002", &x, &y))
                    PushClick(id, x, y);
            } else if (Shown(screens, LAYOUT_TITLE_MENU)) {
                meet("title");
                // Back on the title: the next thing to do.
                if (stage.load() == SAVE && saved.load()) {
                    stage.store(NEW_GAME);
                    filesWhenListed.store(static_cast<int>(ScenarioFiles(home.Path()).size()));
                    onRow = true;
                } else if (stage.load() == NEW_GAME && rulersShown.load()) {
                    stage.store(DELETE);
                } else if (stage.load() == DELETE && deleteAsked.load()) {
                    stage.store(EXIT);
                }
                const char* entry = stage.load() == NEW_GAME ? "BTN_TITLE_MENU_01"
                                    : stage.load() == EXIT   ? "BTN_TITLE_MENU_03"
                                                             : "BTN_TITLE_MENU_02";
                if (PaneCentre(screens, LAYOUT_TITLE_MENU, entry, &x, &y))
                    PushClick(id, x, y);
            }
        }
    });
    const int exitCode = RunProgramWithin(660, screens, program.services, program.headless.platform,
                                         [&] { return "stage " + std::to_string(stage.load()); });
    done.store(true);
    user.join();

    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(saved.load()) << "the save's notice came";
    EXPECT_EQ(filesWhenListed.load(), 1) << "the save wrote one user scenario file";
    EXPECT_TRUE(settingsShown.load()) << "the edit menu's settings button opened the settings";
    EXPECT_TRUE(renamed.load()) << "the new scenario was renamed through the settings' name entry";
    EXPECT_TRUE(userTabClicked.load());
    EXPECT_TRUE(listedUnderNewName.load()) << "New game lists the saved scenario under the name it was given";
    EXPECT_TRUE(rulersShown.load()) << "New game loaded the saved scenario from the user tab";
    {
        std::lock_guard<std::mutex> lock(chosenLock);
        EXPECT_EQ(chosenFile.rfind("ScnData_", 0), 0u) << "New game loaded the user file: " << chosenFile;
    }
    EXPECT_TRUE(deleteListShown.load());
    EXPECT_TRUE(deleteAsked.load()) << "Decide asks before deleting";
    EXPECT_EQ(stage.load(), EXIT);
    EXPECT_EQ(EditorModeFlag, 0) << "leaving the editor turns the accessors back to the running game";
    EXPECT_TRUE(ScenarioFiles(home.Path()).empty()) << "the editor deleted the scenario file";
    std::printf("editor flow: %s\n", frameChecks.Summary().c_str());
    EXPECT_GT(frameChecks.check.Checks(), 0);
    for (const std::string& failure : frameChecks.failures)
        ADD_FAILURE() << failure;
}
