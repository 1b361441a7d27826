// The scenario editor and the game in one run, as a user meets them, in-process and headless: from the title
// into the editor, a new scenario on the demo scenario, the influence editor's New with a ruler picked from
// the candidates and a free colour, Decide in the form and in the list, back to the scenario menu, Save (the
// notice), End and back to the title; then New game, the user's tab, the saved scenario and its ruler list,
// where the new influence's ruler is found and chosen, and the game begins with him as the human ruler.
// Everything happens in a temporary home.
#include "app/screen/CScreenManager.h"
#include "app/screen/CShownPanes.h"
#include "app/screen/LayoutSlots.h"
#include "data/GameTables.h"
#include "e2e/ProgramUser.h"
#include "e2e/editor/EditorCampaignProgram.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

using program_user::EditorCampaignProgram;
using program_user::PaneCentre;
using program_user::PaneText;
using program_user::PushClick;
using program_user::RunProgramWithin;
using program_user::SClickPacer;
using program_user::Shown;

// The title of the scenario list's menu (message 2199), as the screens hold it: the influence editor's menu
// shares the slot.
const std::string kScenarioListTitle = "\x83\x56\x83\x69\x83\x8A\x83\x49\x95\xD2\x8F\x57";

// Ends of the list met while paging, each way, before the ruler is taken as missing from it.
constexpr int kMostRulerPages = 3;

}  // namespace

// Partial: not yet well under a minute.
TEST(ProgramInfluenceEdit, AnInfluenceAddedInTheEditorIsSavedAndPlayedFromTheTitle) {
    test_support::ScopedUserHome home;
    EditorCampaignProgram program;
    CScreenManager& screens = program.screens;
    CRunningGame& game = program.game;

    enum EStage { EDIT, PLAY, TO_TITLE, EXIT, QUIT, LOST };
    std::atomic<int> stage{EDIT};
    std::atomic<bool> done{false};
    std::atomic<bool> influenceDecided{false};  // Decide in the form took the new influence into the list
    std::atomic<bool> listDecided{false};       // Decide in the list kept it
    std::atomic<bool> saved{false};
    std::atomic<bool> rulerFound{false};
    std::atomic<bool> commandView{false};
    std::mutex nameLock;
    std::string rulerName;  // the new influence's ruler, as the form showed him
    std::string playedRuler;  // the human ruler of the game that began
    std::thread user([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(600);
        SClickPacer pacer;
        bool onNotice = false;
        bool editMenuSeen = false;
        bool colourPickerSeen = false;
        bool rulerPickSeen = false;  // the ruler pick was opened from the form
        std::string rulerPicked;  // the name in the pick's row that was clicked
        // The new influence needs a country for the scenario to pass its check: its ruler must be a governor
        // of another influence, whose country comes with him after a question. The likeliest candidate is
        // tried first, then the next ones in turn: without that question the new influence is dropped again
        // with the list's Init.
        int rulerRow = -1;  // not chosen until the pick is first seen
        int lostPicks = 0;  // picks of this row that did not take
        bool formDecided = false;
        bool askedAfterDecide = false;
        bool waitingInit = false;  // Init was clicked: its question must come before anything else
        bool initAsked = false;
        int colour = 0;
        int newGameStep = 0;
        std::chrono::steady_clock::time_point scenarioListSince{};  // when the scenario list was first seen
        int backsToScenarios = 0;  // ruler lists left because they were not the saved scenario's
        // The walk through New game's ruler list: exactly the new ruler ticked. A click queued for the scenario
        // list can land on the ruler list once it opens and tick someone else, so the ticks are read from the
        // rows' marks, not assumed.
        struct SRulerSearch {
            std::chrono::steady_clock::time_point since{};  // when the list was first seen
            std::string lookAtClick;   // what the list showed when it was last clicked
            int sameLooks = 0;         // looks since that click that still show the same
            int readyLooks = 0;        // looks in a row that show the ruler alone ticked
            std::string rowsAtPage;    // the rows shown when the list was last paged
            int turns = 0;             // ends of the list met while paging
            bool up = false;           // which way the list is paged
        } rulers;
        while (!done.load() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            const program_user::CLook looking(program.headless.turn);
            uint32_t id = 0;
            if (program_user::StepOpening(screens, program.shellScreens, "stage " + std::to_string(stage.load()), id))
                continue;
            int32_t x = 0;
            int32_t y = 0;
            if (Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                // The save's notice; one notice however many clicks close it.
                if (!onNotice && stage.load() == EDIT && listDecided.load() && editMenuSeen)
                    saved.store(true);
                onNotice = true;
                PushClick(id, 8, 8);
                continue;
            }
            onNotice = false;
            if (stage.load() == PLAY && game.commandPhase && Shown(screens, LAYOUT_MAINCOMMAND_NEW)) {
                // The game has begun: whose turn it is.
                for (uint32_t i = 0; i < INFLUENCE_COUNT; ++i)
                    if (const SInfluenceData* influence = game.Influence(i);
                        game.turn.humanFlags[i] != 0 && influence != nullptr && influence->ruler != nullptr) {
                        const SGeneralData* ruler = influence->ruler;
                        std::lock_guard<std::mutex> lock(nameLock);
                        playedRuler.assign(ruler->name, strnlen(ruler->name, sizeof(ruler->name)));
                    }
                commandView.store(true);
                stage.store(TO_TITLE);
            }
            if (stage.load() == TO_TITLE) {
                // The misc menu's way back to the title.
                if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW_MISC, "BTN_NEW", &x, &y)) {
                    PushClick(id, x, y);
                    stage.store(EXIT);
                } else if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_KINOU", &x, &y)) {
                    PushClick(id, x, y);
                }
                continue;
            }
            if (stage.load() == LOST) {
                // The walk lost its way: back out of New game to the title and leave, so the test ends now.
                if (!pacer.Ready(std::chrono::milliseconds(1500)))
                    continue;
                if (PaneCentre(screens, LAYOUT_SCENARIO_KUNSYU, "BTN_CANCEL", &x, &y) ||
                    PaneCentre(screens, LAYOUT_SCENARIO_SELECT, "BTN_CANCEL", &x, &y))
                    PushClick(id, x, y);
                else
                    program_user::StepExitFromTitle(screens, id);
                continue;
            }
            if (stage.load() == EXIT) {
                if (program_user::StepBackToTitle(screens, id, program.shellScreens.titles.load()) ==
                    program_user::EBackToTitle::ExitClicked)
                    stage.store(QUIT);
                continue;
            }
            if (stage.load() == QUIT) {
                program_user::StepExitFromTitle(screens, id);
                continue;
            }
            if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                // The governor's country joining the new influence; the list's Init; End after the save.
                if (waitingInit)
                    initAsked = true;
                else if (formDecided)
                    askedAfterDecide = true;
                if (pacer.Ready(std::chrono::milliseconds(800)))
                    PushClick(id, x, y);
                continue;
            }
            if (!pacer.Ready(std::chrono::milliseconds(900)))
                continue;
            if (stage.load() == PLAY) {
                if (Shown(screens, LAYOUT_EDIT_TITLE_DISPLAY)) {
                    // The scenario's title and story before the game: a click shows the story, the next ends it
                    // (left alone, the story takes most of a minute to scroll by).
                    PushClick(id, 640, 360);
                } else if (Shown(screens, LAYOUT_SCENARIO_CONFIRM)) {
                    // OK only when it lists the new ruler alone: a tick undone or added by a late click would
                    // start a game the computer plays alone (no command menu ever shows) or another ruler's.
                    // Else back to the ruler list.
                    std::string name;
                    {
                        std::lock_guard<std::mutex> lock(nameLock);
                        name = rulerName;
                    }
                    const bool alone = PaneText(screens, LAYOUT_SCENARIO_CONFIRM, "CGNLIST_ROW_000_TXT_0") == name &&
                                       (PaneText(screens, LAYOUT_SCENARIO_CONFIRM, "CGNLIST_ROW_001_TXT_0").empty() ||
                                        !program_user::PaneVisible(screens, LAYOUT_SCENARIO_CONFIRM, "CGNLIST_ROW_001"));
                    if (!alone)
                        rulers = SRulerSearch{};
                    if (PaneCentre(screens, LAYOUT_SCENARIO_CONFIRM, alone ? "BTN_OK" : "BTN_KUNSHOU", &x, &y))
                        PushClick(id, x, y);
                } else if (Shown(screens, LAYOUT_SCENARIO_KUNSYU)) {
                    // The list is left alone until it has come to rest (a click while it slides in is lost or
                    // lands elsewhere); then each look untick a row ticked by mistake, ticks the new ruler, or
                    // pages to find either; a click is repeated only when the list did not take it. Once he
                    // alone is ticked, OK. A ruler not found in all the pages ends the walk.
                    const auto now = std::chrono::steady_clock::now();
                    if (rulers.since == std::chrono::steady_clock::time_point{})
                        rulers.since = now;
                    if (now - rulers.since < std::chrono::milliseconds(1500))
                        continue;
                    std::string name;
                    {
                        std::lock_guard<std::mutex> lock(nameLock);
                        name = rulerName;
                    }
                    const std::string count = PaneText(screens, LAYOUT_SCENARIO_KUNSYU, "SELECT_NUM_TXT");
                    std::string look = count;
                    std::string rows;
                    int nameRow = -1;
                    int strayRow = -1;
                    bool nameTicked = false;
                    for (int row = 0; row < 8; ++row) {
                        char cell[32];
                        std::snprintf(cell, sizeof(cell), "NLIST_ROW_%02d_CELLS_0", row);
                        const std::string text = PaneText(screens, LAYOUT_SCENARIO_KUNSYU, cell);
                        std::snprintf(cell, sizeof(cell), "NLIST_ROW_%02d_MARK", row);
                        const bool ticked = !text.empty() && program_user::PaneVisible(screens, LAYOUT_SCENARIO_KUNSYU, cell);
                        rows += " " + text;
                        look += " " + text + (ticked ? "*" : "");
                        if (nameRow < 0 && !name.empty() && text == name) {
                            nameRow = row;
                            nameTicked = ticked;
                        } else if (ticked && strayRow < 0) {
                            strayRow = row;
                        }
                    }
                    if (std::getenv("KV_E2E_TRACE") != nullptr)
                        std::fprintf(stderr, "rulers: looking for %s, %s\n", name.c_str(), look.c_str());
                    if (nameRow >= 0)
                        rulerFound.store(true);
                    if (!rulers.lookAtClick.empty()) {
                        // Clicked: wait for the list to change; a click it did not take is repeated.
                        if (look == rulers.lookAtClick && ++rulers.sameLooks <= 5)
                            continue;
                        rulers.lookAtClick.clear();
                    }
                    const char* target = nullptr;
                    char pane[32];
                    const bool alone = nameTicked && strayRow < 0 && count.starts_with("1/");
                    rulers.readyLooks = alone ? rulers.readyLooks + 1 : 0;
                    if (rulers.readyLooks >= 2) {
                        target = "BTN_OK";
                    } else if (alone) {
                        continue;
                    } else if (strayRow >= 0 || (nameRow >= 0 && !nameTicked)) {
                        std::snprintf(pane, sizeof(pane), "NLIST_ROW_%02d_CELLS", strayRow >= 0 ? strayRow : nameRow);
                        target = pane;
                    } else {
                        // The ruler, or someone ticked by mistake, is on another page. A page that showed
                        // nothing new is the list's end that way: the other way next.
                        if (rows == rulers.rowsAtPage) {
                            rulers.up = !rulers.up;
                            if (++rulers.turns > 2 * kMostRulerPages) {
                                // Not the saved scenario's list (the user scenarios' tab click was not taken
                                // and the built-in scenario was chosen): back to the scenario list, a few
                                // times at most.
                                std::fprintf(stderr, "rulers: %s is not in the list (last rows:%s)\n", name.c_str(),
                                             rows.c_str());
                                if (++backsToScenarios > 3) {
                                    stage.store(LOST);
                                } else if (PaneCentre(screens, LAYOUT_SCENARIO_KUNSYU, "BTN_CANCEL", &x, &y)) {
                                    PushClick(id, x, y);
                                    rulers = SRulerSearch{};
                                    newGameStep = 0;
                                    scenarioListSince = {};
                                }
                                continue;
                            }
                        }
                        rulers.rowsAtPage = rows;
                        target = rulers.up ? "NLIST_UP" : "NLIST_DOWN";
                    }
                    if (PaneCentre(screens, LAYOUT_SCENARIO_KUNSYU, target, &x, &y)) {
                        PushClick(id, x, y);
                        if (target != std::string("BTN_OK")) {
                            rulers.lookAtClick = look;
                            rulers.sameLooks = 0;
                        }
                    }
                } else if (Shown(screens, LAYOUT_SCENARIO_SELECT)) {
                    // Left alone until it has come to rest, as the ruler list: then the user's tab, its first
                    // row (the saved scenario), OK.
                    const auto now = std::chrono::steady_clock::now();
                    if (scenarioListSince == std::chrono::steady_clock::time_point{})
                        scenarioListSince = now;
                    if (now - scenarioListSince < std::chrono::milliseconds(1500))
                        continue;
                    static constexpr const char* kSteps[] = {"TAB_00", "NLIST_ROW_00_CELLS", "BTN_OK"};
                    if (newGameStep == 2 && PaneText(screens, LAYOUT_SCENARIO_SELECT, "NLIST_ROW_00_CELLS_0").empty())
                        newGameStep = 0;
                    if (PaneCentre(screens, LAYOUT_SCENARIO_SELECT, kSteps[newGameStep], &x, &y)) {
                        PushClick(id, x, y);
                        newGameStep = (newGameStep + 1) % 3;
                    }
                } else if (PaneCentre(screens, LAYOUT_TITLE_MENU, "BTN_TITLE_MENU_01", &x, &y)) {
                    PushClick(id, x, y);
                }
                continue;
            }
            // Editing.
            if (Shown(screens, LAYOUT_EDIT_SELECT_COLOR_INFLUENCE)) {
                // The colours in use cannot be chosen: the next one, until the form comes back.
                colourPickerSeen = true;
                char pane[32];
                std::snprintf(pane, sizeof(pane), "BTN_SELECT_COLOR_%03d", colour % 60);
                ++colour;
                if (PaneCentre(screens, LAYOUT_EDIT_SELECT_COLOR_INFLUENCE, pane, &x, &y))
                    PushClick(id, x, y);
            } else if (Shown(screens, LAYOUT_EDIT_BUSHOU_LIST_NO_NEW)) {
                // The ruler pick: the no-new list of ruler candidates.
                rulerPickSeen = true;
                char row[32];
                if (rulerRow < 0) {
                    // A governor sits in a country other than his ruler's seat: the list's first general in
                    // a country other than the first row's is tried first.
                    rulerRow = 0;
                    const std::string seat = PaneText(screens, LAYOUT_EDIT_BUSHOU_LIST_NO_NEW, "NLIST_ROW_000_CELLS_9");
                    for (int r = 1; r < 8; ++r) {
                        std::snprintf(row, sizeof(row), "NLIST_ROW_%03d_CELLS_9", r);
                        const std::string country = PaneText(screens, LAYOUT_EDIT_BUSHOU_LIST_NO_NEW, row);
                        if (!country.empty() && country != seat) {
                            rulerRow = r;
                            break;
                        }
                    }
                }
                std::snprintf(row, sizeof(row), "NLIST_ROW_%03d_CELLS_1", rulerRow);
                rulerPicked = PaneText(screens, LAYOUT_EDIT_BUSHOU_LIST_NO_NEW, row);
                if (std::getenv("KV_E2E_TRACE") != nullptr)
                    std::fprintf(stderr, "ruler pick: row %d, %s\n", rulerRow, rulerPicked.c_str());
                std::snprintf(row, sizeof(row), "NLIST_ROW_%03d_CELLS", rulerRow);
                if (PaneCentre(screens, LAYOUT_EDIT_BUSHOU_LIST_NO_NEW, row, &x, &y))
                    PushClick(id, x, y);
            } else if (Shown(screens, LAYOUT_EDIT_INFLUENCE)) {
                // The ruler pick, the colour pick, Decide. A pick that did not take leaves the form without the
                // clicked row's general: the pick again. (The form may already show him before the pick: a
                // ruler that stays the same is no sign of a lost click.) The ruler's name is taken as the form
                // shows it when deciding.
                const std::string ruler = PaneText(screens, LAYOUT_EDIT_INFLUENCE, "TEXT_RULER");
                if (rulerPickSeen && (rulerPicked.empty() || ruler != rulerPicked)) {
                    rulerPickSeen = false;
                    // A row the pick never takes: the next candidate.
                    if (++lostPicks >= 4) {
                        lostPicks = 0;
                        ++rulerRow;
                    }
                }
                const char* button = nullptr;
                if (!rulerPickSeen) {
                    if (std::getenv("KV_E2E_TRACE") != nullptr)
                        std::fprintf(stderr, "influence form: ruler %s\n", ruler.c_str());
                    rulerPicked.clear();
                    button = "BTN_RULER_SELECT";
                } else if (!colourPickerSeen) {
                    button = "BTN_SELECT_COLOR";
                } else {
                    {
                        std::lock_guard<std::mutex> lock(nameLock);
                        rulerName = ruler;
                    }
                    button = "BTN_DECIDE";
                    formDecided = true;
                }
                if (PaneCentre(screens, LAYOUT_EDIT_INFLUENCE, button, &x, &y))
                    PushClick(id, x, y);
            } else if (Shown(screens, LAYOUT_EDIT_SELECT_INFLUENCE)) {
                if (waitingInit) {
                    // Init again until its question has come and been answered.
                    if (!initAsked) {
                        if (PaneCentre(screens, LAYOUT_EDIT_SELECT_INFLUENCE, "BTN_INIT", &x, &y))
                            PushClick(id, x, y);
                        continue;
                    }
                    waitingInit = false;
                    initAsked = false;
                }
                if (formDecided && askedAfterDecide) {
                    influenceDecided.store(true);
                } else if (formDecided) {
                    // Not a governor: drop this influence (Init, yes) and try the next candidate.
                    formDecided = false;
                    rulerPickSeen = false;
                    colourPickerSeen = false;
                    colour = 0;
                    ++rulerRow;
                    lostPicks = 0;
                    waitingInit = true;
                    if (PaneCentre(screens, LAYOUT_EDIT_SELECT_INFLUENCE, "BTN_INIT", &x, &y))
                        PushClick(id, x, y);
                    continue;
                }
                const char* button = influenceDecided.load() ? "BTN_DECIDE" : "BTN_MK_NEW";
                if (influenceDecided.load())
                    listDecided.store(true);
                if (PaneCentre(screens, LAYOUT_EDIT_SELECT_INFLUENCE, button, &x, &y))
                    PushClick(id, x, y);
            } else if (Shown(screens, LAYOUT_EDIT_SCENARIO_MENU)) {
                editMenuSeen = true;
                const char* button = !listDecided.load() ? "BTN_MENU_INFLUENCE" : !saved.load() ? "BTN_SAVE" : "BTN_CANCEL";
                const bool there = PaneCentre(screens, LAYOUT_EDIT_SCENARIO_MENU, button, &x, &y);
                if (std::getenv("KV_E2E_TRACE") != nullptr)
                    std::fprintf(stderr, "scenario menu: %s %d at %d,%d\n", button, there ? 1 : 0, x, y);
                if (there)
                    PushClick(id, x, y);
            } else if (Shown(screens, LAYOUT_EDIT_SELECT_BASESCENARIO_LIST)) {
                if (PaneCentre(screens, LAYOUT_EDIT_SELECT_BASESCENARIO_LIST, "NLIST_ROW_000_CELLS", &x, &y))
                    PushClick(id, x, y);
            } else if (Shown(screens, LAYOUT_EDIT_MENU2)) {
                // The scenario list's menu: New, or back once saved; the influence editor's: its list, or
                // back to the scenario menu once the list was decided.
                const bool scenarioList = PaneText(screens, LAYOUT_EDIT_MENU2, "TextBox") == kScenarioListTitle;
                const char* button = scenarioList ? (saved.load() ? "BTN_MENU_003" : "BTN_MENU_000")
                                                  : (listDecided.load() ? "BTN_MENU_002" : "BTN_MENU_000");
                if (PaneCentre(screens, LAYOUT_EDIT_MENU2, button, &x, &y))
                    PushClick(id, x, y);
            } else if (Shown(screens, LAYOUT_EDIT_MAIN)) {
                if (PaneCentre(screens, LAYOUT_EDIT_MAIN, saved.load() ? "BTN_EDIT_MENU_BUSHOU_003" : "BTN_EDIT_MENU_BUSHOU_002",
                               &x, &y))
                    PushClick(id, x, y);
            } else if (Shown(screens, LAYOUT_TITLE_MENU)) {
                if (saved.load())
                    stage.store(PLAY);
                if (PaneCentre(screens, LAYOUT_TITLE_MENU, saved.load() ? "BTN_TITLE_MENU_01" : "BTN_TITLE_MENU_02", &x, &y))
                    PushClick(id, x, y);
            }
        }
    });
    const int exitCode = RunProgramWithin(660, screens, program.services, program.headless.platform,
                                         [&] { return "stage " + std::to_string(stage.load()); });
    done.store(true);
    user.join();

    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(listDecided.load()) << "the influence editor kept the new influence";
    EXPECT_TRUE(saved.load()) << "the save's notice came";
    EXPECT_TRUE(rulerFound.load()) << "the saved scenario's ruler list names the new influence's ruler";
    EXPECT_TRUE(commandView.load()) << "the game began";
    EXPECT_EQ(stage.load(), QUIT) << "back to the title and out";
    std::lock_guard<std::mutex> lock(nameLock);
    EXPECT_FALSE(rulerName.empty());
    EXPECT_EQ(playedRuler, rulerName) << "the human plays the new influence";
}
