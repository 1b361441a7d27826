// The whole program, in-process and headless: a year of the demo world played through the screens by one
// human ruler who gives a command each month before he waits: in the first month he declares war from
// Corveth on Galdin and fights the battle on the hex map, then by turns he gives charity, sends a general to
// search for hidden talent and sends an alliance envoy. In the sixth month he saves into slot 5 and plays on
// to the end of the twelfth month, where the game's digest is taken (a save into slot 6); then back to the
// title, slot 5 is loaded through the title's Load, and the same commands are given in the same months: the
// loaded game ends the year with the same digest (a save into slot 7) as the game that went on after its save.
#include "e2e/ProgramUser.h"
#include "e2e/SaveLoadProgram.h"
#include "e2e/war/BattleProgram.h"
#include "e2e/year/YearWalks.h"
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

namespace {

using program_user::FifthRowSlot;
using program_user::PaneCentre;
using program_user::PaneText;
using program_user::PushClick;
using program_user::RunProgramWithin;
using program_user::SaveLoadProgram;
using program_user::Shown;

// Months after the first command view: the save in the sixth month, the digest at the twelfth month's end.
constexpr int kSaveMonth = 5;
constexpr int kDigestMonth = 12;

constexpr uint32_t kYearSeed = 20261216;
constexpr uint8_t kHome = 2;      // Corveth, the human's state that borders a rival
constexpr uint8_t kTarget = 6;    // Galdin, the rival's state next to it
constexpr uint16_t kMarcher = 5;  // FennRook, brought to Corveth so that two generals besides the governor march
constexpr uint32_t kGoToBattleLine = 1796;

// The ruler's command of each month: war in the first, then charity, a search and an alliance envoy by turns
// (the same list for the game that goes on after its save and for the save loaded).
enum class ECommand { War, Charity, Search, Alliance };
ECommand CommandOfMonth(int month) {
    if (month == 0)
        return ECommand::War;
    static constexpr ECommand kTurns[] = {ECommand::Charity, ECommand::Search, ECommand::Alliance};
    return kTurns[(month - 1) % 3];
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
            CRunningGame& game = program.game;
            SGeneralData* officer = game.General(kMarcher);
            SCountryData* from = game.Country(1);
            if (officer != nullptr && from != nullptr && IsGeneralInList(from->governor, officer)) {
                DetachGeneralFromCountry(game, from, officer);
                AttachGeneralToCountry(game, game.Country(kHome), officer);
            }
            return begun;
        });
    }
    ~YearProgram() { program.campaign.SetBattlePlayer(nullptr); }
    YearProgram(const YearProgram&) = delete;
    YearProgram& operator=(const YearProgram&) = delete;

    SaveLoadProgram program;
    commands::CBattleScreens battleScreens{program.screens};
};

// The war from Corveth, one look at a time: the war menu, Galdin, the two officers below the governor ticked,
// the second as commander, 100 gold and all the rice, Yes to going to battle; the battle on the map (the
// army steps towards the enemy, attacks, withdraws), its result clicked away; over once Corveth's command
// view shows again. Page turns are paced long: a second click would land on the page the first opened.
struct SWarWalk {
    explicit SWarWalk(commands::CBattleScreens& battleScreens) : battle(battleScreens, 10) {}

    enum EStep { MENU, TARGET, GENERALS, COMMANDER, GOLD, RICE, BATTLE, AFTER, OVER };
    // True once the walk is over.
    bool Step(CScreenManager& screens, uint32_t id, CRunningGame& game, bool menuReady) {
        int32_t x = 0;
        int32_t y = 0;
        const auto turnPage = [&] {
            if (pacer.Ready(std::chrono::milliseconds(5000)))
                PushClick(id, x, y);
        };
        if (step >= RICE && step <= BATTLE) {
            if (battle.sawMap && (Shown(screens, LAYOUT_BTLRESULT) || Shown(screens, LAYOUT_EVENT_NEW))) {
                step = AFTER;
            } else if (battle.Step(screens, id)) {
                step = BATTLE;
                return false;
            }
        }
        if (step == AFTER && (Shown(screens, LAYOUT_BTLRESULT) || Shown(screens, LAYOUT_EVENT_NEW))) {
            resultShown = true;
            if (pacer.Ready())
                PushClick(id, 640, 360);
            return false;
        }
        switch (step) {
        case MENU:
            if (Shown(screens, LAYOUT_MOVE_KUNI))
                step = TARGET;
            else if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_NO", &x, &y) && pacer.Ready())
                PushClick(id, x, y);  // a Wait of the state before, taken late
            else if (menuReady && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_SENSOU", &x, &y)) {
                goldBefore = game.Country(kHome)->gold;
                turnPage();
            }
            break;
        case TARGET:
            if (Shown(screens, LAYOUT_MOVE_BUSYOU_MUL))
                step = GENERALS;
            else if (PaneCentre(screens, LAYOUT_MOVE_KUNI, "NLIST_ROW_00", &x, &y))
                turnPage();
            break;
        case GENERALS:
            // Rows 1 and 2 ticked and no other (each tick checked: a lost or doubled click would march
            // another army), then Next to the commander's page.
            if (Shown(screens, LAYOUT_MOVE_BUSYOU)) {
                step = COMMANDER;
            } else if (Shown(screens, LAYOUT_NUMKEYBOARD)) {
                step = GOLD;
            } else if (const char* row = RowToTick(screens)) {
                if (++listLooks > 15 && PaneCentre(screens, LAYOUT_MOVE_BUSYOU_MUL, row, &x, &y) &&
                    pacer.Ready(std::chrono::milliseconds(4000)))
                    PushClick(id, x, y);
            } else if (PaneCentre(screens, LAYOUT_MOVE_BUSYOU_MUL, "BTN_WIZ_NEXT", &x, &y)) {
                turnPage();
            }
            break;
        case COMMANDER:
            if (Shown(screens, LAYOUT_NUMKEYBOARD))
                step = GOLD;
            else if (PaneCentre(screens, LAYOUT_MOVE_BUSYOU, "NLIST_ROW_01", &x, &y))
                turnPage();
            break;
        case GOLD:
            if (!Shown(screens, LAYOUT_NUMKEYBOARD))
                break;
            if (goldMaximum.empty())
                goldMaximum = PaneText(screens, LAYOUT_NUMKEYBOARD, "BTN_MAX_TXT");
            if (goldKeypad.Step(screens, id, "100"))
                step = RICE;
            break;
        case RICE:
        case BATTLE: {
            // The rice page's keypad, told from the gold page's by its maximum; then Yes to going to battle.
            const std::string maximum = PaneText(screens, LAYOUT_NUMKEYBOARD, "BTN_MAX_TXT");
            if (Shown(screens, LAYOUT_NUMKEYBOARD) && !maximum.empty()) {
                if (maximum == goldMaximum)
                    goldKeypad.Step(screens, id, "100");
                else
                    riceKeypad.Step(screens, id, maximum);
            } else if (program_user::QuestionShows(screens, kGoToBattleLine) &&
                       PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y) && pacer.Ready()) {
                askedToGo = true;
                PushClick(id, x, y);
            }
            break;
        }
        case AFTER:
            // A question the war's end brings (an ally to call, say) is answered No; over once Corveth's
            // command view shows again.
            if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_NO", &x, &y)) {
                if (pacer.Ready())
                    PushClick(id, x, y);
            } else if (menuReady && !Shown(screens, LAYOUT_BTLMAP) && game.turn.currentCountry == game.Country(kHome) &&
                       ++settle > 3) {
                goldAfter = game.Country(kHome)->gold;
                step = OVER;
            }
            break;
        case OVER: return true;
        }
        return false;
    }

    // The general list's row whose tick is not as wanted (rows 1 and 2 ticked, no other), or null.
    static const char* RowToTick(CScreenManager& screens) {
        static constexpr const char* kRows[] = {"NLIST_ROW_00", "NLIST_ROW_01", "NLIST_ROW_02", "NLIST_ROW_03",
                                                "NLIST_ROW_04", "NLIST_ROW_05", "NLIST_ROW_06", "NLIST_ROW_07"};
        for (int row = 0; row < 8; ++row) {
            const std::string mark = std::string(kRows[row]) + "_MARK";
            if (program_user::PaneVisible(screens, LAYOUT_MOVE_BUSYOU_MUL, mark.c_str()) != (row == 1 || row == 2))
                return kRows[row];
        }
        return nullptr;
    }

    program_user::CBattleUser battle;
    int step = MENU;
    bool askedToGo = false;
    bool resultShown = false;
    int32_t goldBefore = -1;
    int32_t goldAfter = -1;
    std::string goldMaximum;
    program_user::SKeypadUser goldKeypad;
    program_user::SKeypadUser riceKeypad;
    program_user::SClickPacer pacer;
    int listLooks = 0;
    int settle = 0;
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
    std::array<std::array<bool, kDigestMonth>, 2> given{};
    const auto started = std::chrono::steady_clock::now();
    YearProgram year;
    SWarWalk war(year.battleScreens);
    {
        SaveLoadProgram& program = year.program;
        CScreenManager& screens = program.screens;
        CRunningGame& game = program.game;
        // The rules' pauses at their shortest: they pace what is shown and change nothing the rules decide.
        game.settings.fixWaitValue = 1;
        std::atomic<bool> done{false};
        std::thread user([&] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(880);
            program_user::SNewGameWalk newGame;
            program_user::SSlotSaveWalk save;
            program_user::SClickPacer pacer;
            year_walks::CCommandPathWalk command;
            bool commandDone = false;  // this month's command was given (or tried and left)
            int32_t riceBefore = 0;
            bool waitAnswered = false;
            const SCountryData* answeredCountry = nullptr;  // whose command view the last Wait was answered in
            uint64_t packedBefore = 0;
            const auto monthIndex = [&] { return game.calendar.year * 12 + game.calendar.month; };
            const auto secondsIn = [&] {
                return static_cast<int>(
                    std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count());
            };
            // This month's command, started in the command view it is given in.
            const auto startCommand = [&] {
                commandDone = false;
                const int month = monthsIn.load();
                switch (CommandOfMonth(month)) {
                case ECommand::War: stage.store(WAR); return;
                case ECommand::Charity:
                    command = year_walks::CCommandPathWalk(year_walks::CharityPath("100"));
                    riceBefore = game.turn.currentCountry != nullptr ? game.turn.currentCountry->rice : 0;
                    break;
                case ECommand::Search: command = year_walks::CCommandPathWalk(year_walks::SearchPath()); break;
                case ECommand::Alliance: command = year_walks::CCommandPathWalk(year_walks::AlliancePath()); break;
                }
                stage.store(COMMAND);
            };
            // What the month's command leaves behind: the rice given, or the envoy's report.
            const auto commandSettled = [&] {
                const SCountryData* country = game.turn.currentCountry;
                if (CommandOfMonth(monthsIn.load()) == ECommand::Charity)
                    return country != nullptr && country->rice < riceBefore;
                return game.mission.envoy != nullptr && HasGeneralActed(game.mission.envoy) &&
                       game.envoyReport.reporter == game.mission.envoy;
            };
            while (!done.load() && std::chrono::steady_clock::now() < end) {
                std::this_thread::sleep_for(std::chrono::milliseconds(120));
                const program_user::CLook looking(program.headless.turn);
                uint32_t id = 0;
                if (program_user::StepOpening(screens, program.shellScreens, "year stage " + std::to_string(stage.load()), id))
                    continue;
                int32_t x = 0;
                int32_t y = 0;
                if (stage.load() == WAR) {
                    const bool menuReady = game.commandPhase && Shown(screens, LAYOUT_MAINCOMMAND_NEW) &&
                                           !Shown(screens, LAYOUT_MOVE_KUNI) && !Shown(screens, LAYOUT_NUMKEYBOARD);
                    if (war.step < SWarWalk::BATTLE && Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                        if (pacer.Ready(std::chrono::milliseconds(600)))
                            PushClick(id, 8, 8);
                    } else if (war.Step(screens, id, game, menuReady)) {
                        // Later battles of the year (a computer's attack on the human, say) are decided without
                        // the map, as the rules' own player decides them: a battle played by clicks after the
                        // save could go another way in the loaded game.
                        program.campaign.SetBattlePlayer(nullptr);
                        given[0][0] = war.battle.sawMap && war.resultShown && war.goldAfter == war.goldBefore - 100;
                        commandDone = true;
                        waitAnswered = false;
                        stage.store(PLAY);
                    }
                    continue;
                }
                if (Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                    if (pacer.Ready(std::chrono::milliseconds(600)))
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
                const bool commandDue =
                    !commandDone && (monthsIn.load() != 0 || game.turn.currentCountry == game.Country(kHome));
                switch (stage.load()) {
                case TITLE:
                    if (waitShown) {
                        startMonth = monthIndex();
                        monthsIn.store(0);
                        commandDone = false;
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
                        if (pacer.Ready())
                            PushClick(id, x, y);
                    } else if (waitShown && monthIndex() - startMonth != monthsIn.load()) {
                        monthsIn.store(monthIndex() - startMonth);
                        waitAnswered = false;
                        commandDone = false;
                        if (std::getenv("KV_E2E_TRACE") != nullptr)
                            std::fprintf(stderr, "run %d, month %d after %d s\n", run.load(), monthsIn.load(), secondsIn());
                        if (monthsIn.load() == kSaveMonth && run.load() == 0) {
                            save = program_user::SSlotSaveWalk{};
                            save.slot = 5;
                            packedBefore = program.side.packed.load();
                            stage.store(SAVE_MID);
                        } else if (monthsIn.load() >= kDigestMonth) {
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
                               pacer.Ready()) {
                        // The next country's command view can follow the last one's between two looks, with no
                        // look seeing the command phase end: its own Wait is told by the country.
                        waitAnswered = false;
                        PushClick(id, x, y);
                    }
                    break;
                case COMMAND:
                    if (command.Step(screens, id, menuReady, commandSettled())) {
                        given[static_cast<size_t>(run.load())][static_cast<size_t>(monthsIn.load())] =
                            command.given && commandSettled();
                        commandDone = true;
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
                        if (monthsIn.load() < kDigestMonth)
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
        const int exitCode = RunProgramWithin(890, screens, program.services, program.headless.platform, [&] {
            return "stage " + std::to_string(stage.load()) + ", run " + std::to_string(run.load()) + ", month " +
                   std::to_string(monthsIn.load());
        });
        done.store(true);
        user.join();
        EXPECT_EQ(exitCode, 0);
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    RecordProperty("seconds", static_cast<int>(seconds.count()));
    ASSERT_EQ(stage.load(), EXIT) << "the play got as far as stage " << stage.load() << " of run " << run.load()
                                  << ", month " << monthsIn.load();
    // Every month's command was given: all of them in the first run, those from the save on in the second.
    for (int month = 0; month < kDigestMonth; ++month) {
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
