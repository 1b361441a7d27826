// A face of the user's own, played through the whole program as a user meets it in a temporary home, with
// the desktop's file chooser answered by a portal of the test's own on a private message bus: from the title
// into the editor's face registration, the first slot, the picture the portal gives, the cut-out screen's
// Decide and the list's Decide; then the new-general registration, where the general editor's face list
// offers the new face (by its number, among the user's own faces) and the general is decided with it; back
// to the title and Exit. The face file holds exactly the part of the picture under the cut-out frame.
#include "data/CRegisteredGeneralStore.h"
#include "data/SFaceBlock.h"
#include "e2e/EditorProgram.h"
#include "e2e/ProgramUser.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "platform/dialog/PortalFileDialog.h"
#include "support/FakeFilePortal.h"
#include "support/PrivateMessageBus.h"
#include "support/TempFolder.h"
#include "tools/lib/PictureFileWriter.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using program_user::EditorProgram;
using program_user::PaneCentre;
using program_user::PaneText;
using program_user::PushClick;
using program_user::RunProgramWithin;
using program_user::SClickPacer;
using program_user::Shown;

using test_support::FakePortal;

struct SFaceRunSeen {
    int exitCode = -1;
    bool cutDecided = false;   // Decide on the cut-out screen
    bool faceStored = false;   // Decide on the face list
    bool userFaceOffered = false;  // the general's face list showed the new face first
    bool generalDecided = false;
    bool finished = false;
};

}  // namespace

TEST(ProgramFaceToGeneral, AFaceCutOutOfAChosenPictureIsOfferedForANewGeneral) {
    test_support::ScopedUserHome home;
    test_support::TempFolder busFolder;
    test_support::PrivateMessageBus bus(busFolder.Path());
    ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon could not be started";
    // A picture larger than the cut-out frame's starting place, which lies in the middle of the area.
    const kvtools::RgbPicture picture = kvtools::MakePatternPicture(520, 420, 11);
    const std::vector<uint8_t> bmp = kvtools::WriteBmp(picture, 24, false);
    const std::filesystem::path picturePath = busFolder.Path() / "my face.bmp";
    std::ofstream(picturePath, std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    FakePortal portal(bus.Address(), {0, {"file://" + busFolder.Path().string() + "/my%20face.bmp"}});
    ASSERT_TRUE(portal.ready);

    GetRegisteredGeneralStore().ResetGenerals();
    GetRegisteredGeneralStore().ScanUserFaceFiles();
    EditorProgram program;
    platform::dialog::PortalFileDialog chooser(bus.Address(), nullptr);
    program.editor.SetFileDialog(&chooser);
    CScreenManager& screens = program.screens;
    SFaceRunSeen seen;
    std::mutex seenLock;
    std::atomic<bool> done{false};
    std::thread user([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(600);
        SClickPacer pace;
        std::chrono::steady_clock::time_point chooserClicked{};
        bool exitClicked = false;
        SFaceRunSeen now;
        auto click = [&](int32_t slot, const char* pane) {
            int32_t x = 0, y = 0;
            const uint32_t id = program.shellScreens.windowId.load();
            if (id == 0 || !pace.Ready() || !PaneCentre(screens, slot, pane, &x, &y))
                return false;
            PushClick(id, x, y);
            return true;
        };
        while (!done.load() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            const uint32_t id = program.shellScreens.windowId.load();
            if (id == 0)
                continue;
            if (!program.shellScreens.titleMade.load()) {
                PushClick(id, 8, 8);
                continue;
            }
            if (Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                PushClick(id, 8, 8);
            } else if (program_user::ClickYes(screens, id)) {
                now.finished = exitClicked;
            } else if (Shown(screens, LAYOUT_EDIT_FACE_CUTOUT)) {
                now.cutDecided = true;
                click(LAYOUT_EDIT_FACE_CUTOUT, "BTN_DECIDE");
            } else if (Shown(screens, LAYOUT_EDIT_FACE_ENTRY)) {
                // The face editor's list counts the registered faces out of 9999; the general editor's does
                // not. Until the face is stored every face list is the face editor's.
                const bool registration =
                    !now.faceStored || PaneText(screens, LAYOUT_EDIT_FACE_ENTRY, "TextBox_000").ends_with("/9999");
                if (registration) {
                    if (now.cutDecided) {
                        now.faceStored = true;
                        click(LAYOUT_EDIT_FACE_ENTRY, "BTN_DECIDE");
                    } else if (portal.Calls().empty() &&
                               (chooserClicked == std::chrono::steady_clock::time_point{} ||
                                (std::chrono::steady_clock::now() - chooserClicked > std::chrono::seconds(15) &&
                                 !program_user::ClicksQueued()))) {
                        // Once the chooser was asked the picture is on its way: another click meanwhile would
                        // wait in the queue and land on the cut-out screen, moving its frame. Under a slow build
                        // the chooser is asked seconds after the click, so the button is clicked again only
                        // long after, the click taken and no chooser asked.
                        if (click(LAYOUT_EDIT_FACE_ENTRY, "BTN_Face_000"))
                            chooserClicked = std::chrono::steady_clock::now();
                    }
                } else {
                    // The user's own faces are listed last (their category is the last one): the list is
                    // scrolled down until the new face, named by its number, shows.
                    int32_t shownAt = -1;
                    for (int32_t k = 0; k < 18 && shownAt < 0; ++k) {
                        char text[24];
                        std::snprintf(text, sizeof text, "face_txt_%03d", static_cast<int>(k));
                        if (PaneText(screens, LAYOUT_EDIT_FACE_ENTRY, text) == "0001" &&
                            program_user::ShownPanes(screens).IsShown(LAYOUT_EDIT_FACE_ENTRY))
                            shownAt = k;
                    }
                    if (shownAt >= 0) {
                        char button[24];
                        std::snprintf(button, sizeof button, "BTN_Face_%03d", static_cast<int>(shownAt));
                        now.userFaceOffered = true;
                        click(LAYOUT_EDIT_FACE_ENTRY, button);
                    } else {
                        int32_t x = 0, y = 0;
                        if (PaneCentre(screens, LAYOUT_EDIT_FACE_ENTRY, "SCR_BTM", &x, &y))
                            PushClick(id, x, y);
                    }
                }
            } else if (Shown(screens, LAYOUT_EDIT_BUSHOU)) {
                if (PaneText(screens, LAYOUT_EDIT_BUSHOU, "ED_NAME_TXT").empty()) {
                    click(LAYOUT_EDIT_BUSHOU, "BTN_AUTO_FREE");
                } else if (!now.userFaceOffered) {
                    click(LAYOUT_EDIT_BUSHOU, "BTN_KAO");
                } else {
                    now.generalDecided = true;
                    click(LAYOUT_EDIT_BUSHOU, "BTN_DECIDE");
                }
            } else if (Shown(screens, LAYOUT_EDIT_BUSHOU_LIST)) {
                click(LAYOUT_EDIT_BUSHOU_LIST, now.generalDecided ? "BTN_CANCEL" : "BTN_MAKE_NEW");
            } else if (Shown(screens, LAYOUT_EDIT_MENU2)) {
                click(LAYOUT_EDIT_MENU2, now.generalDecided ? "BTN_MENU_003" : "BTN_MENU_000");
            } else if (Shown(screens, LAYOUT_EDIT_MAIN)) {
                click(LAYOUT_EDIT_MAIN, !now.faceStored      ? "BTN_EDIT_MENU_BUSHOU_000"
                                        : !now.generalDecided ? "BTN_EDIT_MENU_BUSHOU"
                                                              : "BTN_EDIT_MENU_BUSHOU_003");
            } else if (Shown(screens, LAYOUT_TITLE_MENU)) {
                exitClicked = now.generalDecided;
                click(LAYOUT_TITLE_MENU, now.generalDecided ? "BTN_TITLE_MENU_03" : "BTN_TITLE_MENU_02");
            }
            if (std::getenv("KV_E2E_TRACE") != nullptr) {
                char state[96];
                std::snprintf(state, sizeof state, "cut %d stored %d offered %d decided %d first %s", now.cutDecided,
                              now.faceStored, now.userFaceOffered, now.generalDecided,
                              PaneText(screens, LAYOUT_EDIT_FACE_ENTRY, "face_txt_000").c_str());
                program_user::TraceShownSlots(screens, state);
            }
            std::lock_guard<std::mutex> lock(seenLock);
            seen = now;
        }
    });
    const int exitCode = RunProgramWithin(420, screens, program.services, program.headless.platform);
    done.store(true);
    user.join();
    seen.exitCode = exitCode;

    EXPECT_EQ(seen.exitCode, 0);
    EXPECT_TRUE(seen.finished);
    EXPECT_GE(portal.Calls().size(), 1u) << "the picture came through the portal";
    ASSERT_TRUE(seen.faceStored);
    ASSERT_TRUE(seen.userFaceOffered) << "the general's face list offers the new face";
    ASSERT_TRUE(seen.generalDecided);

    // The face file is the part of the picture under the frame where the cut-out screen starts it: the
    // frame's top-left corner 352 and 240 pixels into the picture, which lies at the area's corner.
    // The program's strings, which name the folders, are gone once it has ended: the files are found under
    // the home folder.
    std::filesystem::path faceFile;
    bool backupLeft = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path())) {
        if (entry.is_regular_file() && entry.path().filename() == "Face0001.dat")
            faceFile = entry.path();
        backupLeft = backupLeft || (entry.is_directory() && entry.path().filename() == "Face_Backup");
    }
    ASSERT_FALSE(faceFile.empty()) << "the face file was written";
    std::ifstream in(faceFile, std::ios::binary);
    const std::vector<uint8_t> face((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(face.size(), FACE_PIXEL_BYTES);
    int wrong = 0;
    for (int32_t y = 0; y < 120; ++y)
        for (int32_t x = 0; x < 96; ++x) {
            const uint8_t* rgb = &picture.rgb[((240 + y) * 520 + 352 + x) * 3];
            const uint8_t* bgr = &face[(y * 96 + x) * 3];
            wrong += bgr[0] != rgb[2] || bgr[1] != rgb[1] || bgr[2] != rgb[0] ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(backupLeft) << "leaving committed the visit";
}
