// A face of the user's own, from the picture to a game, played through the whole program in a temporary home
// with the desktop's file chooser answered by a portal of the test's own: the editor's face registration cuts
// the face out of the chosen picture; a new scenario's first ruler is given that face in
// the scenario's general editor and the scenario is saved and ended; back at the title, New game on the saved
// scenario with that ruler. The confirmation shows the ruler's face through the screen manager's face cache,
// and the cached picture holds exactly the cut-out part of the chosen picture; the game begins with the ruler's
// record carrying the user face.
#include "app/PresentedFrame.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/FacePictures.h"
#include "data/SFaceBlock.h"
#include "e2e/ProgramUser.h"
#include "e2e/editor/EditorCampaignProgram.h"
#include "e2e/year/YearWalks.h"
#include "engine/gfx/CDX9Texture.h"
#include "game/GeneralFace.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "platform/dialog/PortalFileDialog.h"
#include "support/FakeFilePortal.h"
#include "support/PrivateMessageBus.h"
#include "support/TempFolder.h"
#include "tools/lib/PictureFileWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using program_user::EditorCampaignProgram;
using program_user::PaneCentre;
using program_user::PaneText;
using program_user::PushClick;
using program_user::RunProgramWithin;
using program_user::SClickPacer;
using program_user::Shown;

// The picture the portal hands over, and where the cut-out screen's frame starts on it: its top-left corner
// 352 and 240 pixels in, the picture lying at the area's corner.
constexpr int32_t kPictureWidth = 520;
constexpr int32_t kPictureHeight = 420;
constexpr int32_t kCutLeft = 352;
constexpr int32_t kCutTop = 240;

// The demo scenario's first ruler (general 0, the ruler of influence 0), the ruler list's first row.
const std::string kFirstRuler = "AldricOst";

enum EStage { REGISTER, GIVE, SAVE, TO_TITLE, PLAY, LEAVE, QUIT };

struct SWalkSeen {
    bool faceStored = false;      // Decide on the face registration's list
    bool faceGiven = false;       // the user face was clicked in the general's face list
    bool generalDecided = false;  // Decide in the general editor after that
    bool saved = false;           // Save and end on the scenario menu
    std::string generalName;      // the general given the face, as the editor showed him
    std::string confirmedRuler;   // the confirmation's first ruler
    std::vector<int32_t> cachedMatches;  // generals whose cached face is the cut-out picture
    int32_t cachedFaces = 0;             // generals with a cached face when it was read
    std::vector<int32_t> userFaceGenerals;  // generals of the begun game with the scenario's stored user face
    int32_t rulerGeneral = -1;              // the human ruler of the begun game
};

// The pointer moved to (x, y) of the window, nothing pressed.
void PointAt(uint32_t windowId, int32_t x, int32_t y) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = windowId;
    motion.motion.x = x;
    motion.motion.y = y;
    SDL_PushEvent(&motion);
}

// The ruler list's first row, each cell between '|'s (empty while the list is not filled).
std::string FirstRulerRow(CScreenManager& screens) {
    std::string row = "|";
    for (int32_t c = 0; c < 6; ++c) {
        char cell[32];
        std::snprintf(cell, sizeof cell, "NLIST_ROW_00_CELLS_%d", static_cast<int>(c));
        row += PaneText(screens, LAYOUT_SCENARIO_KUNSYU, cell) + "|";
    }
    return row.find_first_not_of('|') == std::string::npos ? std::string() : row;
}

// Whether the running game holds the saved scenario: a general of it carries the scenario's stored user face
// (the built-in scenario of the same name has none). Read inside a look.
bool SavedScenarioLoaded(CRunningGame& game) {
    for (uint32_t g = 0; g < GENERAL_COUNT; ++g)
        if (GeneralFaceId(game, static_cast<int32_t>(g)) == StoredFaceBlockNumber(0))
            return true;
    return false;
}

// The generals whose cached face texture holds `expected` (96 x 120 pixels of blue, green, red). On the
// render thread, where the textures may be locked.
void MatchCachedFaces(CScreenManager& screens, const std::vector<uint8_t>& expected, SWalkSeen& seen) {
    for (int32_t general = 0; general < static_cast<int32_t>(CScreenManager::kFaceCacheCount); ++general) {
        plume::CDX9Texture* texture = screens.GetCachedFace(general);
        if (texture == nullptr)
            continue;
        ++seen.cachedFaces;
        void* bits = nullptr;
        const int32_t pitch = texture->Lock(&bits, 0, 0);
        if (pitch <= 0 || bits == nullptr)
            continue;
        int wrong = 0;
        for (uint32_t y = 0; y < FACE_HEIGHT; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(bits) + static_cast<size_t>(y) * pitch;
            for (uint32_t x = 0; x < FACE_WIDTH; ++x) {
                const uint8_t* want = &expected[(y * FACE_WIDTH + x) * 3];
                wrong += std::memcmp(row + x * 4, want, 3) != 0 ? 1 : 0;
            }
        }
        if (std::getenv("KV_E2E_TRACE") != nullptr) {
            SFaceBlock file{};
            const bool read = GetRegisteredGeneralStore().ReadUserFace(0, file);
            int fileWrong = 0, flippedWrong = 0;
            for (uint32_t y = 0; y < FACE_HEIGHT; ++y) {
                const uint8_t* row = static_cast<const uint8_t*>(bits) + static_cast<size_t>(y) * pitch;
                for (uint32_t x = 0; x < FACE_WIDTH; ++x) {
                    fileWrong += std::memcmp(row + x * 4, &file.pixels[(y * FACE_WIDTH + x) * 3], 3) != 0 ? 1 : 0;
                    flippedWrong += std::memcmp(row + x * 4, &expected[((FACE_HEIGHT - 1 - y) * FACE_WIDTH + x) * 3], 3) != 0 ? 1 : 0;
                }
            }
            std::fprintf(stderr, "cached face %d: user face file read %d, %d differ from it, %d from the cut-out upside down; file first %02x %02x %02x\n",
                         static_cast<int>(general), read ? 1 : 0, fileWrong, flippedWrong, file.pixels[0], file.pixels[1], file.pixels[2]);
            const uint8_t* t = static_cast<const uint8_t*>(bits);
            std::fprintf(stderr, "cached face %d: pitch %d, %d wrong; first texel %02x %02x %02x %02x, want %02x %02x %02x\n",
                         static_cast<int>(general), static_cast<int>(pitch), wrong, t[0], t[1], t[2], t[3], expected[0],
                         expected[1], expected[2]);
        }
        texture->Unlock(0);
        if (wrong == 0)
            seen.cachedMatches.push_back(general);
    }
}

}  // namespace

// Faults of the program it found, mended: the scenario's general list took seconds to open (it drew its rows
// once per cell it filled) while the generals' menu stayed on screen, and a second click on the menu meanwhile
// landed on the list's row under the pointer once it came; a user scenario started as a new game did not
// bring its own faces, so its ruler showed the placeholder; a general's cached face was kept when he was shown
// with another face. The walk judges by what shows: the saved scenario keeps its base scenario's name, so it
// takes the user scenarios' tab and goes back from a ruler list or confirmation that is not the saved
// scenario's; the face slot is clicked once while the picture is read (a second click placed the cut-out's
// frame elsewhere). It takes about 70 s alone, most of it paced clicks and the new game's opening.
TEST(ProgramFaceToScenarioGeneral, AFaceCutOutInTheEditorShowsOnItsRulerInANewGame) {
    test_support::ScopedUserHome home;
    test_support::TempFolder busFolder;
    test_support::PrivateMessageBus bus(busFolder.Path());
    ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon could not be started";
    const kvtools::RgbPicture picture = kvtools::MakePatternPicture(kPictureWidth, kPictureHeight, 23);
    const std::vector<uint8_t> bmp = kvtools::WriteBmp(picture, 24, false);
    std::ofstream(busFolder.Path() / "portrait.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    test_support::FakePortal portal(bus.Address(), {0, {"file://" + busFolder.Path().string() + "/portrait.bmp"}});
    ASSERT_TRUE(portal.ready);
    // The cut-out as a face holds it: blue, green, red, rows from the top.
    std::vector<uint8_t> expected(FACE_PIXEL_BYTES);
    for (int32_t y = 0; y < static_cast<int32_t>(FACE_HEIGHT); ++y)
        for (int32_t x = 0; x < static_cast<int32_t>(FACE_WIDTH); ++x) {
            const uint8_t* rgb = &picture.rgb[((kCutTop + y) * kPictureWidth + kCutLeft + x) * 3];
            uint8_t* bgr = &expected[(y * FACE_WIDTH + x) * 3];
            bgr[0] = rgb[2];
            bgr[1] = rgb[1];
            bgr[2] = rgb[0];
        }

    GetRegisteredGeneralStore().ResetGenerals();
    GetRegisteredGeneralStore().ScanUserFaceFiles();
    EditorCampaignProgram program;
    platform::dialog::PortalFileDialog chooser(bus.Address(), nullptr);
    program.editor.SetFileDialog(&chooser);
    CScreenManager& screens = program.screens;
    CRunningGame& game = program.game;
    // As the program has them: faces on panes from the face catalogue's pictures (the user's face files among
    // them), in the editor's face lists too, and each general's face from his record in the running game.
    screens.SetFacePictureReader([](uint16_t face, uint8_t* pixels) { return ReadFacePicture(face, pixels); });
    program.installation.Host().SetGeneralFaces([&game](int32_t general) { return GeneralFaceId(game, general); });

    // The new scenario keeps its base scenario's name: its row shows that name on the user scenarios' tab.
    const std::string scenarioName = "The Sundered Crowns";
    std::atomic<int> stage{REGISTER};
    std::atomic<bool> done{false};
    std::mutex seenLock;
    SWalkSeen seen;
    std::thread user([&] {
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::seconds(280);
        SClickPacer pace;
        SWalkSeen now;
        bool cutDecided = false;
        SClickPacer pictureClicks;
        std::chrono::steady_clock::time_point rulersTaken{};  // when the ruler list's OK was last clicked
        bool confirmRead = false;
        bool scenarioMenuSeen = false;
        std::chrono::steady_clock::time_point confirmSince{};
        std::chrono::steady_clock::time_point listSince{};  // since the general list last came
        bool rowPointed = false;
        SClickPacer menuPace;
        year_walks::SScenarioRowWalk newGame;
        SClickPacer backClicks;
        bool tabClicked = false;  // on the scenario list shown now
        std::chrono::steady_clock::time_point scenarioListSince{};
        SClickPacer leaveClicks;
        while (!done.load() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            const program_user::CLook looking(program.headless.turn);
            uint32_t id = 0;
            if (program_user::StepOpening(screens, program.shellScreens, "stage " + std::to_string(stage.load()), id))
                continue;
            auto click = [&](int32_t slot, const char* pane) {
                int32_t x = 0, y = 0;
                if (pace.Ready() && PaneCentre(screens, slot, pane, &x, &y))
                    PushClick(id, x, y);
            };
            const int at = stage.load();
            if (at == PLAY) {
                if (game.commandPhase && Shown(screens, LAYOUT_MAINCOMMAND_NEW)) {
                    // The game has begun: who carries the user face, and whom the human rules with.
                    for (uint32_t g = 0; g < GENERAL_COUNT; ++g)
                        if (GeneralFaceId(game, static_cast<int32_t>(g)) == StoredFaceBlockNumber(0))
                            now.userFaceGenerals.push_back(static_cast<int32_t>(g));
                    for (uint32_t i = 0; i < INFLUENCE_COUNT; ++i)
                        if (const SInfluenceData* influence = game.Influence(i);
                            game.turn.humanFlags[i] != 0 && influence != nullptr && influence->ruler != nullptr)
                            for (uint32_t g = 0; g < GENERAL_COUNT; ++g)
                                if (game.General(g) == influence->ruler)
                                    now.rulerGeneral = static_cast<int32_t>(g);
                    if (std::getenv("KV_E2E_TRACE") != nullptr)
                        std::fprintf(stderr, "begun: ruler general %d with face %d; general 0 face %d\n",
                                     static_cast<int>(now.rulerGeneral),
                                     static_cast<int>(now.rulerGeneral >= 0 ? GeneralFaceId(game, now.rulerGeneral) : -1),
                                     static_cast<int>(GeneralFaceId(game, 0)));
                    stage.store(LEAVE);
                } else if (Shown(screens, LAYOUT_EDIT_TITLE_DISPLAY)) {
                    // The user scenario's title picture, until a click.
                    if (pace.Ready())
                        PushClick(id, 8, 8);
                } else if (Shown(screens, LAYOUT_SCENARIO_CONFIRM) && !confirmRead) {
                    // The chosen ruler's face is on the confirmation: its picture is read from the face cache
                    // once the screen has stood a moment, before OK. A confirmation naming another ruler is of
                    // another scenario: back to the ruler list, which goes back to the scenario list.
                    now.confirmedRuler = PaneText(screens, LAYOUT_SCENARIO_CONFIRM, "CGNLIST_ROW_000_TXT_0");
                    const auto at = std::chrono::steady_clock::now();
                    if (confirmSince == std::chrono::steady_clock::time_point{})
                        confirmSince = at;
                    int32_t x = 0, y = 0;
                    if (!now.confirmedRuler.empty() && now.confirmedRuler != now.generalName) {
                        confirmSince = {};
                        if (backClicks.Ready(std::chrono::milliseconds(2000)) &&
                            PaneCentre(screens, LAYOUT_SCENARIO_CONFIRM, "BTN_KUNSHOU", &x, &y))
                            PushClick(id, x, y);
                    } else if (!now.confirmedRuler.empty() && at - confirmSince > std::chrono::milliseconds(1500)) {
                        // The frame is read while the program runs on: outside the look.
                        SWalkSeen read = program_user::OutsideLook([&] {
                            return test_support::ReadOnNextPresent(
                                screens,
                                [&] {
                                    SWalkSeen faces;
                                    MatchCachedFaces(screens, expected, faces);
                                    return faces;
                                },
                                [] {}, 5000);
                        });
                        if (std::getenv("KV_E2E_TRACE") != nullptr)
                            std::fprintf(stderr, "confirmation: %d cached faces\n", static_cast<int>(read.cachedFaces));
                        now.cachedMatches = read.cachedMatches;
                        now.cachedFaces = read.cachedFaces;
                        confirmRead = true;
                    }
                } else if (const std::string rulerRow = FirstRulerRow(screens);
                           Shown(screens, LAYOUT_SCENARIO_KUNSYU) && !Shown(screens, LAYOUT_SCENARIO_CONFIRM) &&
                           !rulerRow.empty() &&
                           (rulerRow.find("|" + now.generalName + "|") == std::string::npos || !SavedScenarioLoaded(game))) {
                    // Another scenario's rulers (the built-in scenario of the same name when the tab click was
                    // not taken): back to the scenario list, once the list has had time to fill.
                    tabClicked = false;
                    int32_t x = 0, y = 0;
                    if (std::getenv("KV_E2E_TRACE") != nullptr)
                        std::fprintf(stderr, "ruler list: first row %s; general 0 face %d\n", rulerRow.c_str(),
                                     static_cast<int>(GeneralFaceId(game, 0)));
                    if (backClicks.Ready(std::chrono::milliseconds(3000)) &&
                        PaneCentre(screens, LAYOUT_SCENARIO_KUNSYU, "BTN_CANCEL", &x, &y))
                        PushClick(id, x, y);
                } else if (Shown(screens, LAYOUT_SCENARIO_SELECT) && !Shown(screens, LAYOUT_SCENARIO_KUNSYU) &&
                           !Shown(screens, LAYOUT_SCENARIO_CONFIRM) && !tabClicked) {
                    // The list opens on the built-in scenarios, one of them named as the saved scenario: the user
                    // scenarios' tab first, once the list has stood a moment; its row is then chosen by name.
                    const auto at = std::chrono::steady_clock::now();
                    if (scenarioListSince == std::chrono::steady_clock::time_point{})
                        scenarioListSince = at;
                    int32_t x = 0, y = 0;
                    if (at - scenarioListSince > std::chrono::milliseconds(2000) &&
                        PaneCentre(screens, LAYOUT_SCENARIO_SELECT, "TAB_00", &x, &y)) {
                        if (std::getenv("KV_E2E_TRACE") != nullptr)
                            std::fprintf(stderr, "scenario list: the user scenarios' tab at %d,%d\n", x, y);
                        PushClick(id, x, y);
                        tabClicked = true;
                        newGame.rowClicked = false;
                        newGame.clicks.last = std::chrono::steady_clock::now();
                    }
                } else {
                    if (!Shown(screens, LAYOUT_SCENARIO_SELECT) || Shown(screens, LAYOUT_SCENARIO_KUNSYU))
                        scenarioListSince = {};
                    // The saved scenario's row by its name on the user scenarios' tab, then its ruler. The
                    // ruler list's OK is not clicked again while the confirmation may still be coming: that
                    // click would take the confirmation before its face is read.
                    const bool rulers = Shown(screens, LAYOUT_SCENARIO_KUNSYU) && !Shown(screens, LAYOUT_SCENARIO_CONFIRM);
                    const auto clicked = newGame.rest.rulerClicks.last;
                    const bool taking = rulers && newGame.rest.oneLooks >= 2;
                    if (!rulers || std::chrono::steady_clock::now() - rulersTaken > std::chrono::seconds(6))
                        year_walks::StepNewGameOn(screens, id, scenarioName, newGame);
                    if (taking && newGame.rest.rulerClicks.last != clicked)
                        rulersTaken = newGame.rest.rulerClicks.last;
                }
            } else if (at == LEAVE) {
                if (program_user::StepLeaveToTitle(screens, id, program.shellScreens.titles.load(), leaveClicks))
                    stage.store(QUIT);
            } else if (at == QUIT) {
                program_user::StepExitFromTitle(screens, id);
            } else if (Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                PushClick(id, 8, 8);
            } else if (program_user::ClickYes(screens, id)) {
            } else if (Shown(screens, LAYOUT_EDIT_FACE_CUTOUT)) {
                cutDecided = true;
                click(LAYOUT_EDIT_FACE_CUTOUT, "BTN_DECIDE");
            } else if (Shown(screens, LAYOUT_EDIT_FACE_ENTRY)) {
                // The registration's list counts the registered faces out of 9999; the general editor's
                // does not.
                if (at == REGISTER || PaneText(screens, LAYOUT_EDIT_FACE_ENTRY, "TextBox_000").ends_with("/9999")) {
                    if (cutDecided) {
                        now.faceStored = true;
                        click(LAYOUT_EDIT_FACE_ENTRY, "BTN_DECIDE");
                    } else {
                        // The slot's click asks the portal for a picture and opens the cut-out once it is read:
                        // a second click while that takes its time would land on the cut-out's picture and
                        // place the frame there. Again only long after, should the first not have been taken.
                        int32_t x = 0, y = 0;
                        if (PaneCentre(screens, LAYOUT_EDIT_FACE_ENTRY, "BTN_Face_000", &x, &y) &&
                            pictureClicks.Ready(std::chrono::milliseconds(12000)))
                            PushClick(id, x, y);
                    }
                } else {
                    // Again while the list stays: a click it did not take.
                    // The user's own faces are listed last: the list is scrolled down until the new face,
                    // named by its number, shows.
                    int32_t shownAt = -1;
                    for (int32_t k = 0; k < 18 && shownAt < 0; ++k) {
                        char text[24];
                        std::snprintf(text, sizeof text, "face_txt_%03d", static_cast<int>(k));
                        if (PaneText(screens, LAYOUT_EDIT_FACE_ENTRY, text) == "0001")
                            shownAt = k;
                    }
                    if (shownAt >= 0) {
                        char button[24];
                        std::snprintf(button, sizeof button, "BTN_Face_%03d", static_cast<int>(shownAt));
                        now.faceGiven = true;
                        click(LAYOUT_EDIT_FACE_ENTRY, button);
                    } else {
                        int32_t x = 0, y = 0;
                        if (PaneCentre(screens, LAYOUT_EDIT_FACE_ENTRY, "SCR_BTM", &x, &y))
                            PushClick(id, x, y);
                    }
                }
            } else if (Shown(screens, LAYOUT_EDIT_BUSHOU)) {
                listSince = {};
                rowPointed = false;
                now.generalName = PaneText(screens, LAYOUT_EDIT_BUSHOU, "ED_NAME_TXT");
                if (!now.faceGiven) {
                    click(LAYOUT_EDIT_BUSHOU, "BTN_KAO");
                } else {
                    now.generalDecided = true;
                    click(LAYOUT_EDIT_BUSHOU, "BTN_DECIDE");
                }
            } else if (Shown(screens, LAYOUT_EDIT_BUSHOU_LIST)) {
                // The list is left to come to rest first: a row clicked while it slides in lands on another.
                const auto at = std::chrono::steady_clock::now();
                if (listSince == std::chrono::steady_clock::time_point{})
                    listSince = at;
                std::string row;
                for (int32_t r = 0; r < 8 && row.empty(); ++r)
                    for (int32_t c = 0; c < 4 && row.empty(); ++c) {
                        char cell[48];
                        std::snprintf(cell, sizeof cell, "NLIST_ROW_%03d_CELLS_%d", static_cast<int>(r),
                                      static_cast<int>(c));
                        if (PaneText(screens, LAYOUT_EDIT_BUSHOU_LIST, cell) == kFirstRuler)
                            row = std::string(cell, std::strlen(cell) - 2);
                    }
                int32_t x = 0, y = 0;
                if (at - listSince < std::chrono::milliseconds(1500)) {
                } else if (now.generalDecided) {
                    click(LAYOUT_EDIT_BUSHOU_LIST, "BTN_CANCEL");
                } else if (!row.empty() && PaneCentre(screens, LAYOUT_EDIT_BUSHOU_LIST, row.c_str(), &x, &y)) {
                    // The pointer rests on the row before the click, as a hand's would.
                    if (!rowPointed) {
                        PointAt(id, x, y);
                        rowPointed = true;
                        pace.Ready();
                    } else if (pace.Ready(std::chrono::milliseconds(700))) {
                        if (std::getenv("KV_E2E_TRACE") != nullptr) {
                            std::string rows;
                            for (int32_t r = 0; r < 4; ++r)
                                for (int32_t c = 0; c < 3; ++c) {
                                    char cell[48];
                                    std::snprintf(cell, sizeof cell, "NLIST_ROW_%03d_CELLS_%d", static_cast<int>(r),
                                                  static_cast<int>(c));
                                    rows += " " + std::string(cell + 10) + "=" +
                                            PaneText(screens, LAYOUT_EDIT_BUSHOU_LIST, cell);
                                }
                            std::fprintf(stderr, "general list: clicking %s at %d,%d;%s\n", row.c_str(), x, y,
                                         rows.c_str());
                        }
                        PushClick(id, x, y);
                    }
                }
            } else if (Shown(screens, LAYOUT_EDIT_SCENARIO_MENU)) {
                scenarioMenuSeen = true;
                if (now.generalDecided) {
                    now.saved = true;
                    stage.store(SAVE);
                }
                click(LAYOUT_EDIT_SCENARIO_MENU, now.generalDecided ? "BTN_SAVE_END" : "BTN_MENU_BUSHO");
            } else if (Shown(screens, LAYOUT_EDIT_SELECT_BASESCENARIO_LIST)) {
                click(LAYOUT_EDIT_SELECT_BASESCENARIO_LIST, "NLIST_ROW_000_CELLS");
            } else if (Shown(screens, LAYOUT_EDIT_MENU2)) {
                // Before the scenario menu, the scenario list's menu: New (back once the scenario is saved
                // and ended). Within the scenario, the generals' menu: their list, or back (its sixth button)
                // once the general is decided.
                // A second click while the menu gives way would land on the general list's rows.
                int32_t x = 0, y = 0;
                const char* button = now.saved              ? "BTN_MENU_003"
                                     : !scenarioMenuSeen    ? "BTN_MENU_000"
                                     : now.generalDecided   ? "BTN_MENU_005"
                                                            : "BTN_MENU_000";
                if (menuPace.Ready(std::chrono::milliseconds(4000)) &&
                    PaneCentre(screens, LAYOUT_EDIT_MENU2, button, &x, &y))
                    PushClick(id, x, y);
            } else if (Shown(screens, LAYOUT_EDIT_MAIN)) {
                if (now.faceStored && at == REGISTER)
                    stage.store(GIVE);
                click(LAYOUT_EDIT_MAIN, !now.faceStored ? "BTN_EDIT_MENU_BUSHOU_000"
                                        : now.saved    ? "BTN_EDIT_MENU_BUSHOU_003"
                                                       : "BTN_EDIT_MENU_BUSHOU_002");
            } else if (Shown(screens, LAYOUT_TITLE_MENU)) {
                if (now.saved)
                    stage.store(PLAY);
                else
                    click(LAYOUT_TITLE_MENU, "BTN_TITLE_MENU_02");
            }
            if (std::getenv("KV_E2E_TRACE") != nullptr) {
                char state[128];
                std::snprintf(state, sizeof state, "stage %d stored %d given %d decided %d saved %d general '%s'",
                              stage.load(), now.faceStored, now.faceGiven, now.generalDecided, now.saved,
                              now.generalName.c_str());
                std::fprintf(stderr, "%.1f s ", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
                program_user::TraceShownSlots(screens, state);
            }
            std::lock_guard<std::mutex> lock(seenLock);
            seen = now;
        }
    });
    const int exitCode = RunProgramWithin(300, screens, program.services, program.headless.platform,
                                         [&] { return "stage " + std::to_string(stage.load()); });
    done.store(true);
    user.join();

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(stage.load(), QUIT) << "back to the title and out";
    EXPECT_GE(portal.Calls().size(), 1u) << "the picture came through the portal";
    ASSERT_TRUE(seen.faceStored);
    ASSERT_TRUE(seen.faceGiven) << "the scenario general's face list offers the new face";
    ASSERT_TRUE(seen.saved);
    EXPECT_FALSE(seen.generalName.empty());
    EXPECT_EQ(seen.confirmedRuler, seen.generalName) << "the new game's ruler is the general given the face";
    // The cached faces (the ruler's among them) were read, and only the ruler's is the cut-out.
    EXPECT_GE(seen.cachedFaces, 1);
    // The begun game: the general given the face is the human's ruler, and he alone carries the user face,
    // which the scenario file holds as its first face block.
    ASSERT_EQ(seen.userFaceGenerals.size(), 1u) << "one general of the game has the user face";
    EXPECT_EQ(seen.rulerGeneral, seen.userFaceGenerals[0]) << "the human rules with the general given the face";
    EXPECT_EQ(seen.cachedMatches, seen.userFaceGenerals) << "his cached face, and only his, is the cut-out picture";
}
