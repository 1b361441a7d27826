// The whole program, in-process and headless: a year of the demo world played through the screens by one
// human ruler who gives commands each month before he waits: in the first month he declares war from Corveth
// on Galdin and fights the battle on the hex map; later he gives charity, sends a general to search for hidden
// talent and sends an alliance envoy. In the sixth month he saves into slot 5 and plays on, giving the month's
// commands, to the twelfth month's end, where the game's digest is
// taken (a save into slot 6); then back to the title, slot 5 is loaded through the title's Load, and the same
// commands are given in the same months: the loaded game reaches the same digest (a save into slot 7) as the
// game that went on after its save.
#include "e2e/ProgramUser.h"
#include "e2e/SaveLoadProgram.h"
#include "e2e/war/BattleProgram.h"
#include "e2e/year/YearWalks.h"
#include "app/program/COrvikApp.h"
#include "commands/battle/CBattleScreens.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "game/NewGameSetup.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

using program_user::FifthRowSlot;
using program_user::PaneCentre;
using program_user::PaneText;
using program_user::PushClick;
using program_user::RunProgramWithin;
using program_user::SaveLoadProgram;
using program_user::Shown;

// Months after the first command view: the save in the sixth month, the digest at the twelfth month's end.
// The whole year took 299 s on an eight-core machine beside another full test run: start-up and the war month
// about 70 s, then about 10 s a month through the screens, mostly the program's own frames drawn by the
// software renderer. A two-core machine takes about twice as long, within the test's bound below.
constexpr int kSaveMonth = 5;
constexpr int kYearEnd = 12;

constexpr uint32_t kYearSeed = 20261216;
// The settings dialog's "short" message wait and its horse ride "off".
constexpr uint8_t kShortMessageWait = 3;
constexpr uint8_t kNoHorseRide = 0;

// The ruler's commands of each month: war in the first; in the second charity and a search for hidden
// talent; then an alliance envoy, charity and a search by turns (the same list for the game that goes on
// after its save and for the save loaded).
enum class ECommand { War, Charity, Search, Alliance };
std::vector<ECommand> CommandsOfMonth(int month) {
    if (month == 0)
        return {ECommand::War};
    if (month == 1)
        return {ECommand::Charity, ECommand::Search};
    static constexpr ECommand kTurns[] = {ECommand::Alliance, ECommand::Charity, ECommand::Search};
    return {kTurns[(month - 2) % 3]};
}

// The program with the hex battles on their screens (the war's battle is fought there), its new game seeded
// so that the computer rulers play the same months each run, and Corveth given a second officer so that two
// generals march without the governor.
struct YearProgram {
    YearProgram() {
        program.services.battle = &battleScreens;
        program.campaign.SetBattlePlayer(&battleScreens);
        program.shellScreens.SetCampaignStart([this] {
            const bool begun = program.campaign.BeginNewCampaign();
            SeedNewGame(program.game, kYearSeed);
            program_user::BringSecondOfficer(program.game);
            // The ruler's settings, as he would choose them in the settings dialog: short message waits and no
            // envoy rides on the map (they pace what is shown; the save carries them to the loaded game).
            program.data.SetMessageSpeed(kShortMessageWait);
            program.data.SetHorseSpeed(kNoHorseRide);
            // The rules' pauses at their shortest ("FixWaitValue" of the settings, which the program hands the
            // rules before each step): they pace what is shown and change nothing the rules decide.
            if (COrvikApp* app = GetApp())
                app->SetFixWaitValue(1);
            return begun;
        });
    }
    ~YearProgram() { program.campaign.SetBattlePlayer(nullptr); }
    YearProgram(const YearProgram&) = delete;
    YearProgram& operator=(const YearProgram&) = delete;

    SaveLoadProgram program;
    commands::CBattleScreens battleScreens{program.screens};
};

TEST(YearPlay, ASaveLoadedAgainPlaysOnAsTheGameThatWentOnAfterIt) {
    test_support::ScopedUserHome home;

    enum EStage { TITLE, PLAY, WAR, COMMAND, SAVE_MID, SAVE_END, CLOSE_LIST, TO_TITLE, LOAD, LOADING, EXIT };
    std::atomic<int> stage{TITLE};
    std::atomic<int> run{0};        // 0 the game that goes on after its save, 1 the save loaded
    std::atomic<int> monthsIn{-1};  // months since the first command view
    int startMonth = -1;            // year x 12 + month of the first command view
    int loadedMonthsIn = -1;
    uint64_t savedDigest = 0;
    uint64_t takenDigest = 0;
    uint64_t yearDigest[2] = {0, 0};
    // Whether each month's command was given (its last click made and what it does seen), by run.
    const int digestMonth = kYearEnd;
    std::array<std::array<bool, kYearEnd>, 2> given{};
    const auto started = std::chrono::steady_clock::now();
    YearProgram year;
    program_user::SWarWalk war(year.battleScreens, program_user::kWarHome);
    // The frame presented at each month's turn, and after a dialog closed at most every 20 s, against a whole
    // redraw: some 60 checks of a few tenths of a second each over the two runs.
    program_user::SWalkFrameChecks frameChecks(year.program.screens, std::chrono::seconds(20));
    {
        SaveLoadProgram& program = year.program;
        CScreenManager& screens = program.screens;
        CRunningGame& game = program.game;
        std::atomic<bool> done{false};
        std::thread user([&] {
            // Bounds for a stuck run, under the test's own 1,500 s (tests/CMakeLists.txt): the whole year took
            // 299 s on an eight-core machine beside another test run (486 s with four builds beside it), 347 s on
            // two cores alone and 570 s there with a second test beside it.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1400);
            program_user::SNewGameWalk newGame;
            program_user::SSlotSaveWalk save;
            program_user::SClickPacer pacer;
            // The clicks of every month (a notice away, Wait, Yes) wait on what the click before did: a dialog or
            // command view that has shown and held still a moment takes input.
            program_user::SScreenPacer monthPacer{.settle = std::chrono::milliseconds(150),
                                                  .fallback = std::chrono::milliseconds(1000)};
            year_walks::CCommandPathWalk command;
            bool commandDone = false;  // this month's commands were given (or tried and left)
            size_t commandIndex = 0;   // of this month's commands, the one being given
            int32_t riceBefore = 0;
            bool reportSeen = false;  // a notice or an event showed once the command was given
            bool waitAnswered = false;
            const SCountryData* answeredCountry = nullptr;  // whose command view the last Wait was answered in
            uint64_t packedBefore = 0;
            const auto monthIndex = [&] { return game.calendar.year * 12 + game.calendar.month; };
            const auto secondsIn = [&] {
                return static_cast<int>(
                    std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count());
            };
            // This month's next command, started in the command view it is given in.
            const auto startCommand = [&] {
                commandDone = false;
                reportSeen = false;
                switch (CommandsOfMonth(monthsIn.load()).at(commandIndex)) {
                case ECommand::War: stage.store(WAR); return;
                case ECommand::Charity:
                    // A small gift, within what a country of the demo world holds after its first war.
                    command = year_walks::CCommandPathWalk(year_walks::CharityPath("10"));
                    riceBefore = game.turn.currentCountry != nullptr ? game.turn.currentCountry->rice : 0;
                    break;
                case ECommand::Search: command = year_walks::CCommandPathWalk(year_walks::SearchPath()); break;
                case ECommand::Alliance: command = year_walks::CCommandPathWalk(year_walks::AlliancePath()); break;
                }
                stage.store(COMMAND);
            };
            // What the month's command leaves behind: the rice given, or the envoy's report (a notice, or the
            // event of an alliance made; one that closed by itself between two looks was still told).
            const auto commandSettled = [&] {
                const SCountryData* country = game.turn.currentCountry;
                if (CommandsOfMonth(monthsIn.load()).at(commandIndex) == ECommand::Charity)
                    return country != nullptr && country->rice < riceBefore;
                return reportSeen || (game.mission.envoy != nullptr && HasGeneralActed(game.mission.envoy) &&
                                      game.envoyReport.reporter == game.mission.envoy);
            };
            while (!done.load() && std::chrono::steady_clock::now() < end) {
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
                const program_user::CLook looking(program.headless.turn);
                uint32_t id = 0;
                if (program_user::StepOpening(screens, program.shellScreens, "year stage " + std::to_string(stage.load()), id))
                    continue;
                frameChecks.Look(screens, "year-run" + std::to_string(run.load()) + "-month" + std::to_string(monthsIn.load()),
                                 game.running ? monthIndex() : -1);
                int32_t x = 0;
                int32_t y = 0;
                if (stage.load() == WAR) {
                    const bool menuReady = game.commandPhase && Shown(screens, LAYOUT_MAINCOMMAND_NEW) &&
                                           !Shown(screens, LAYOUT_MOVE_KUNI) && !Shown(screens, LAYOUT_NUMKEYBOARD);
                    if (war.step < program_user::SWarWalk::BATTLE && Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                        if (monthPacer.Ready(screens))
                            PushClick(id, 8, 8);
                    } else if (war.Step(screens, id, game, menuReady)) {
                        // Later battles of the year (a computer's attack on the human, say) are decided without
                        // the map, as the rules' own player decides them: a battle played by clicks after the
                        // save could go another way in the loaded game.
                        program.campaign.SetBattlePlayer(nullptr);
                        given[0][0] = war.battle.sawMap && war.resultShown && war.goldAfter == war.goldBefore - 100;
                        commandIndex = 1;
                        commandDone = true;
                        waitAnswered = false;
                        stage.store(PLAY);
                    }
                    continue;
                }
                if (stage.load() == COMMAND && command.LastClicked() &&
                    (Shown(screens, CCommonNotifyMessageDialog::kSlot) || Shown(screens, LAYOUT_EVENT_NEW)))
                    reportSeen = true;
                if (Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                    if (monthPacer.Ready(screens))
                        PushClick(id, 8, 8);
                    continue;
                }
                const bool waitShown = game.commandPhase && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_TAIKI", &x, &y);
                const bool menuReady = waitShown && !Shown(screens, CCommonYesNoSafeDialog::kSlot) &&
                                       !Shown(screens, LAYOUT_MAINCOMMAND_NEW_PERSONNAL) &&
                                       !Shown(screens, LAYOUT_MAINCOMMAND_NEW_DIPLOMACY) &&
                                       !Shown(screens, LAYOUT_MOVE_BUSYOU) && !Shown(screens, LAYOUT_BUSYOU_02) &&
                                       !Shown(screens, LAYOUT_MOVE_KUNSYU) && !Shown(screens, LAYOUT_NUMKEYBOARD);
                // The first month's war is declared from Corveth; any other month's command in the month's first
                // command view.
                const SCountryData* warHome = game.Country(program_user::kWarHome);
                const bool commandDue = !commandDone && (monthsIn.load() != 0 || game.turn.currentCountry == warHome);
                switch (stage.load()) {
                case TITLE:
                    if (waitShown) {
                        startMonth = monthIndex();
                        monthsIn.store(0);
                        commandDone = false;
                        commandIndex = 0;
                        stage.store(PLAY);
                    } else if (!program_user::StepNewGame(screens, id, newGame) && !Shown(screens, LAYOUT_MAINCOMMAND_NEW) &&
                               pacer.Ready()) {
                        PushClick(id, 8, 8);
                    }
                    break;
                case PLAY:
                    // Each new month's first command view is counted: the save in the sixth month (the first run
                    // only), the digest a year in, and the month's command. Then Wait, Yes, in each command view
                    // (the ruler's countries take turns, each its own); a Wait taken late where the command is
                    // still due is answered No.
                    if (!game.commandPhase)
                        waitAnswered = false;
                    if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, commandDue ? "BTN_NO" : "BTN_YES", &x, &y)) {
                        waitAnswered = !commandDue;
                        answeredCountry = game.turn.currentCountry;
                        if (monthPacer.Ready(screens))
                            PushClick(id, x, y);
                    } else if (waitShown && monthIndex() - startMonth != monthsIn.load()) {
                        monthsIn.store(monthIndex() - startMonth);
                        waitAnswered = false;
                        commandDone = false;
                        commandIndex = 0;
                        if (std::getenv("KV_E2E_TRACE") != nullptr)
                            std::fprintf(stderr, "run %d, month %d after %d s\n", run.load(), monthsIn.load(), secondsIn());
                        if (monthsIn.load() == kSaveMonth && run.load() == 0) {
                            save = program_user::SSlotSaveWalk{};
                            save.slot = 5;
                            packedBefore = program.side.packed.load();
                            stage.store(SAVE_MID);
                        } else if (monthsIn.load() >= digestMonth) {
                            save = program_user::SSlotSaveWalk{};
                            save.slot = 6 + run.load();  // a slot of its own: no question about overwriting
                            packedBefore = program.side.packed.load();
                            stage.store(SAVE_END);
                        } else {
                            startCommand();
                        }
                    } else if (commandDue && menuReady) {
                        startCommand();
                    } else if (waitShown && !commandDue && (!waitAnswered || game.turn.currentCountry != answeredCountry) &&
                               monthPacer.Ready(screens)) {
                        // The next country's command view can follow the last one's between two looks, with no
                        // look seeing the command phase end: its own Wait is told by the country.
                        waitAnswered = false;
                        PushClick(id, x, y);
                    }
                    break;
                case COMMAND:
                    if (command.Step(screens, id, menuReady, commandSettled())) {
                        bool& month = given[static_cast<size_t>(run.load())][static_cast<size_t>(monthsIn.load())];
                        month = (commandIndex == 0 || month) && command.given && commandSettled();
                        // The month's next command from the command view, else on to Wait.
                        commandDone = ++commandIndex >= CommandsOfMonth(monthsIn.load()).size();
                        waitAnswered = false;
                        stage.store(PLAY);
                    }
                    break;
                case SAVE_MID:
                case SAVE_END:
                    // Saved once the comment entry is gone from the list after Decide and the game was packed
                    // anew (the entry can read empty as Decide is clicked, its text shown a little later).
                    if (save.Saved(screens) ||
                        (save.step == 4 && !Shown(screens, LAYOUT_SAVE_LOAD_COMMENT) && Shown(screens, LAYOUT_SAVE_LOAD) &&
                         program.side.packed.load() != packedBefore)) {
                        if (stage.load() == SAVE_MID)
                            savedDigest = program.side.packed.load();
                        else
                            yearDigest[run.load()] = program.side.packed.load();
                        stage.store(CLOSE_LIST);
                    } else {
                        save.Step(screens, id);
                    }
                    break;
                case CLOSE_LIST:
                    // Out of the save list (a queued click that opened the slot again is answered No, its comment
                    // entry cancelled), back to the command view: on with the month's command, back to the
                    // title, or out.
                    if (!pacer.Ready(std::chrono::milliseconds(600)))
                        break;
                    if (program_user::StepOutOfSaveList(screens, id))
                        break;
                    if (menuReady) {
                        commandIndex = 0;
                        if (monthsIn.load() < digestMonth)
                            startCommand();
                        else
                            stage.store(run.load() == 0 ? TO_TITLE : EXIT);
                    }
                    break;
                case TO_TITLE:
                    // Yes to the question, the misc menu's New; once the title shows again, its Load.
                    if (program.shellScreens.titles.load() >= 2 && Shown(screens, LAYOUT_TITLE_MENU)) {
                        stage.store(LOAD);
                    } else if (program_user::ClickYes(screens, id)) {
                    } else if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW_MISC, "BTN_NEW", &x, &y)) {
                        if (pacer.Ready(std::chrono::milliseconds(800)))
                            PushClick(id, x, y);
                    } else if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_KINOU", &x, &y) && pacer.Ready()) {
                        PushClick(id, x, y);
                    }
                    break;
                case LOAD:
                    // The title's Load, slot 5's row.
                    if (!pacer.Ready(std::chrono::milliseconds(800)))
                        break;
                    if (Shown(screens, LAYOUT_SAVE_LOAD) && FifthRowSlot(screens) != "5") {
                        if (!FifthRowSlot(screens).empty() && PaneCentre(screens, LAYOUT_SAVE_LOAD, "BTN_CANCEL", &x, &y))
                            PushClick(id, x, y);
                    } else if (PaneCentre(screens, LAYOUT_SAVE_LOAD, "NLIST_ROW_04", &x, &y)) {
                        PushClick(id, x, y);
                        stage.store(LOADING);
                    } else if (PaneCentre(screens, LAYOUT_TITLE_MENU, "BTN_TITLE_MENU_00", &x, &y)) {
                        PushClick(id, x, y);
                    }
                    break;
                case LOADING:
                    if (program.side.taken.load() != 0 && menuReady && !Shown(screens, LAYOUT_SAVE_LOAD)) {
                        takenDigest = program.side.taken.load();
                        loadedMonthsIn = monthIndex() - startMonth;
                        monthsIn.store(loadedMonthsIn);
                        commandIndex = 0;
                        waitAnswered = false;
                        run.store(1);
                        startCommand();
                    } else if (pacer.Ready() && FifthRowSlot(screens) == "5" &&
                               PaneCentre(screens, LAYOUT_SAVE_LOAD, "NLIST_ROW_04", &x, &y)) {
                        // Again should the first click have come before the dialog took input.
                        PushClick(id, x, y);
                    }
                    break;
                case EXIT:
                    // The misc menu's Exit, Yes to the question.
                    if (program_user::ClickYes(screens, id))
                        break;
                    if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW_MISC, "BTN_EXIT", &x, &y) ||
                        PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_KINOU", &x, &y)) {
                        if (pacer.Ready(std::chrono::milliseconds(2000)))
                            PushClick(id, x, y);
                    }
                    break;
                default: break;
                }
            }
        });
        const int exitCode = RunProgramWithin(1420, screens, program.services, program.headless.platform, [&] {
            return "stage " + std::to_string(stage.load()) + ", run " + std::to_string(run.load()) + ", month " +
                   std::to_string(monthsIn.load());
        });
        done.store(true);
        user.join();
        EXPECT_EQ(exitCode, 0);
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    RecordProperty("seconds", static_cast<int>(seconds.count()));
    std::printf("year play: %s\n", frameChecks.Summary().c_str());
    EXPECT_GT(frameChecks.check.Checks(), 0);
    for (const std::string& failure : frameChecks.failures)
        ADD_FAILURE() << failure;
    ASSERT_EQ(stage.load(), EXIT) << "the play got as far as stage " << stage.load() << " of run " << run.load()
                                  << ", month " << monthsIn.load();
    // Every month's command was given: all of them in the first run, those from the save on in the second.
    for (int month = 0; month < digestMonth; ++month) {
        EXPECT_TRUE(given[0][static_cast<size_t>(month)]) << "month " << month << "'s command, first run";
        if (month >= kSaveMonth) {
            EXPECT_TRUE(given[1][static_cast<size_t>(month)]) << "month " << month << "'s command, the save loaded";
        }
    }
    EXPECT_TRUE(war.askedToGo) << "the army was sent off";
    ASSERT_NE(savedDigest, 0u);
    EXPECT_EQ(takenDigest, savedDigest) << "the game loaded is the game that was saved";
    EXPECT_EQ(loadedMonthsIn, kSaveMonth);
    ASSERT_NE(yearDigest[0], 0u);
    EXPECT_EQ(yearDigest[1], yearDigest[0]) << "the loaded game ended the year as the game that went on";
}

}  // namespace
