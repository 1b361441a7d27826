// The whole program, in-process and headless: a new game on the demo scenario with one human ruler, allied
// with Galdin's lord, whose state Karnwy's lord means to take this month (Karnwy's officers are strong and its
// stores full). Galdin, too weak to hold alone, sends an envoy to ask the human for help: the letter comes,
// the human accepts it, picks Corveth (the state beside Galdin) on the help-request dialog and ticks its
// officer on the general dialog. The officer rides to the battle, which is shown on the battle map while his
// unit waits, and the month runs on to the next command phase; back to the title and Exit.
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "e2e/ProgramUser.h"
#include "e2e/war/BattleProgram.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using program_user::BattleCampaignProgram;
using program_user::PaneCentre;
using program_user::PaneText;
using program_user::PushClick;
using program_user::RunProgramWithin;
using program_user::Shown;

constexpr uint32_t kRequestSeed = 20261215;
constexpr uint8_t kHuman = 0;
constexpr uint8_t kAlly = 3;       // Galdin's lord
constexpr uint8_t kAttacker = 1;   // Karnwy's lord
constexpr uint8_t kHelper = 2;     // Corveth, the human's state beside Galdin
constexpr uint8_t kBesieged = 6;   // Galdin
constexpr uint8_t kFrom = 9;       // Karnwy
constexpr uint16_t kOfficer = 7;   // HaleQuin, Corveth's officer
constexpr uint32_t kProtectCountryLine = 1881;
constexpr uint32_t kProtectGeneralsLine = 1882;

// The human and Galdin's lord are allies; Karnwy's lord marches on Galdin: his three officers lead 6,000
// armed soldiers each, his stores can feed them, he himself stays at home, and Galdin holds 1,000 a general.
void SetUpAllyUnderAttack(CRunningGame& game) {
    game.Influence(kHuman)->SetAllied(kAlly, true);
    game.Influence(kAlly)->SetAllied(kHuman, true);
    SCountryData* from = game.Country(kFrom);
    from->warTarget = kBesieged;
    from->rice = 120000;
    for (SGeneralData* g = from->governor; g != nullptr; g = g->next) {
        g->soldiers = g == from->governor ? 7000 : 6000;
        g->armedSoldiers = g->soldiers;
        g->loyalty = std::max<uint8_t>(g->loyalty, 90);
    }
    // Galdin's garrison is thin: even one of those officers outweighs it.
    for (SGeneralData* g = game.Country(kBesieged)->governor; g != nullptr; g = g->next)
        g->soldiers = g->armedSoldiers = 1000;
}

TEST(HelpRequestMonth, AnAllysRequestReachesTheHumanWhoseHelpRidesToTheBattle) {
    test_support::ScopedUserHome home;
    BattleCampaignProgram battleProgram(kRequestSeed, SetUpAllyUnderAttack);
    program_user::CampaignProgram& program = battleProgram.program;
    CScreenManager& screens = program.screens;
    CRunningGame& game = program.game;

    enum EStage { TITLE, TURNS, COUNTRY, GENERALS, BATTLE, MONTH, TO_TITLE, EXIT };
    std::atomic<int> stage{TITLE};
    std::atomic<bool> done{false};
    int firstMonth = -1;
    int secondMonth = -1;
    bool letterAccepted = false;
    bool countryDialog = false;
    bool generalDialog = false;
    bool helpRecorded = false;
    bool officerLeftCorveth = false;
    bool officerActed = false;
    bool officerWithAlly = false;
    const SInfluenceData* allySide = nullptr;
    int besiegedAttacker = -1;
    uint8_t trustBefore = 0;
    uint8_t trustAfter = 0;
    program_user::CBattleUser battle(battleProgram.battleScreens, 0, program_user::CBattleUser::EPlay::Watch);
    std::thread user([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(600);
        program_user::SNewGameWalk newGame;
        program_user::SClickPacer pacer;
        bool ticked = false;
        int listLooks = 0;
        int nextPresses = 0;
        const auto click = [&](uint32_t id, int32_t x, int32_t y) {
            if (pacer.Ready())
                PushClick(id, x, y);
        };
        // A click that turns a dialog's page is not repeated for a long while (see the war test).
        const auto turnPage = [&](uint32_t id, int32_t x, int32_t y) {
            if (pacer.Ready(std::chrono::milliseconds(5000)))
                PushClick(id, x, y);
        };
        while (!done.load() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            const program_user::CLook looking(program.headless.turn);
            uint32_t id = program.shellScreens.windowId.load();
            int32_t x = 0;
            int32_t y = 0;
            // The ally's letter is accepted here, before the common steps would refuse it.
            if (stage.load() <= TURNS && id != 0 && game.mission.kind == ENVOY_HELP_REQUEST &&
                PaneCentre(screens, LAYOUT_SECRET_LETTER, "BTN_OK", &x, &y)) {
                if (pacer.Ready()) {
                    trustBefore = game.Influence(kHuman)->trust;
                    letterAccepted = true;
                    if (firstMonth < 0)
                        firstMonth = game.calendar.month;
                    PushClick(id, x, y);
                    stage.store(COUNTRY);
                }
                continue;
            }
            // A letter still showing after the click is the ally's, to be accepted: the common steps would refuse it.
            if (stage.load() == COUNTRY && Shown(screens, LAYOUT_SECRET_LETTER)) {
                if (PaneCentre(screens, LAYOUT_SECRET_LETTER, "BTN_OK", &x, &y))
                    turnPage(id, x, y);
                continue;
            }
            if (std::getenv("KV_E2E_TRACE") != nullptr && stage.load() >= TURNS) {
                std::fprintf(stderr, "month %d galdin attacker %d owner %d karnwy target %d soldiers %u allied %d mission %d\n",
                             game.calendar.month, game.Country(kBesieged)->attacker, game.Country(kBesieged)->owner,
                             game.Country(kFrom)->warTarget, SumCountrySoldiers(game.Country(kFrom)),
                             IsAlliedWith(game, game.Influence(kHuman), game.Influence(kAlly)) ? 1 : 0, game.mission.kind);
            }
            if (program_user::StepOpening(screens, program.shellScreens, "help stage " + std::to_string(stage.load()), id))
                continue;
            if (stage.load() >= BATTLE) {
                if (battle.sawMap && (Shown(screens, LAYOUT_BTLRESULT) || Shown(screens, LAYOUT_EVENT_NEW))) {
                    click(id, 640, 360);
                    continue;
                }
                if (battle.Step(screens, id)) {
                    if (!helpRecorded) {
                        helpRecorded = true;
                        SGeneralData* officer = game.General(kOfficer);
                        officerLeftCorveth = !IsGeneralInList(game.Country(kHelper)->governor, officer);
                        officerActed = HasGeneralActed(officer);
                        officerWithAlly = IsGeneralInList(game.battle.supplies.allyUnits[0], officer) ||
                                          IsGeneralInList(game.battle.sides[BATTLE_SIDE_DEFENDER_ALLY].units, officer);
                        allySide = game.battle.sides[BATTLE_SIDE_DEFENDER_ALLY].influence;
                        besiegedAttacker = game.Country(kBesieged)->attacker;
                        trustAfter = game.Influence(kHuman)->trust;
                    }
                    continue;
                }
            }
            if (Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                click(id, 8, 8);
                continue;
            }
            const bool menuReady = game.commandPhase && Shown(screens, LAYOUT_MAINCOMMAND_NEW);
            switch (stage.load()) {
            case TITLE:
                if (game.commandPhase && Shown(screens, LAYOUT_MAINCOMMAND_NEW)) {
                    firstMonth = firstMonth < 0 ? game.calendar.month : firstMonth;
                    stage.store(TURNS);
                } else if (program_user::StepNewGame(screens, id, newGame)) {
                } else if (!Shown(screens, LAYOUT_MAINCOMMAND_NEW)) {
                    click(id, 8, 8);
                }
                break;
            case TURNS:
                // The human waits in each state until the letter comes.
                if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y))
                    click(id, x, y);
                else if (menuReady && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_TAIKI", &x, &y))
                    click(id, x, y);
                break;
            case COUNTRY:
                // The state the help comes from: Corveth, the only one beside Galdin.
                if (PaneText(screens, LAYOUT_BUSYOU_02_MUL, "MSG_BOX_TXT") == GetMessageText(kProtectGeneralsLine) &&
                    Shown(screens, LAYOUT_BUSYOU_02_MUL)) {
                    stage.store(GENERALS);
                } else if (Shown(screens, LAYOUT_KUNI_02) &&
                           PaneText(screens, LAYOUT_KUNI_02, "MSG_BOX_TXT") == GetMessageText(kProtectCountryLine) &&
                           PaneCentre(screens, LAYOUT_KUNI_02, "NLIST_ROW_00_CELLS", &x, &y)) {
                    countryDialog = true;
                    turnPage(id, x, y);
                }
                break;
            case GENERALS:
                // Corveth's officer is ticked, and Next sends him. The list is given time to take input after
                // it opened; Next is pressed twice (a press may come before the tick was taken), and when the
                // dialog still shows after that, the tick was lost and is given again.
                if (!Shown(screens, LAYOUT_BUSYOU_02_MUL)) {
                    stage.store(BATTLE);
                } else if (++listLooks > 15 && !ticked &&
                           PaneCentre(screens, LAYOUT_BUSYOU_02_MUL, "NLIST_ROW_00_CELLS", &x, &y) &&
                           pacer.Ready(std::chrono::milliseconds(3000))) {
                    generalDialog = PaneText(screens, LAYOUT_BUSYOU_02_MUL, "NLIST_ROW_00_CELLS_0") == game.General(kOfficer)->name;
                    PushClick(id, x, y);
                    ticked = true;
                    nextPresses = 0;
                } else if (ticked && PaneCentre(screens, LAYOUT_BUSYOU_02_MUL, "BTN_WIZ_NEXT", &x, &y) &&
                           pacer.Ready(std::chrono::milliseconds(4000))) {
                    if (nextPresses++ < 2)
                        PushClick(id, x, y);
                    else
                        ticked = false;
                }
                break;
            case BATTLE:
            case MONTH:
                if (stage.load() == BATTLE && helpRecorded && !Shown(screens, LAYOUT_BTLMAP))
                    stage.store(MONTH);
                if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                    click(id, x, y);
                } else if (stage.load() == MONTH && game.commandPhase && game.calendar.month != firstMonth &&
                           PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_KINOU", &x, &y)) {
                    secondMonth = game.calendar.month;
                    click(id, x, y);
                    stage.store(TO_TITLE);
                } else if (menuReady && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_TAIKI", &x, &y)) {
                    click(id, x, y);
                }
                break;
            case TO_TITLE:
                if (program_user::StepLeaveToTitle(screens, id, program.shellScreens.titles.load(), pacer))
                    stage.store(EXIT);
                break;
            case EXIT: program_user::StepExitFromTitle(screens, id); break;
            default: break;
            }
        }
    });
    const int exitCode = RunProgramWithin(660, screens, program.services, program.headless.platform,
                                         [&] { return "stage " + std::to_string(stage.load()); });
    done.store(true);
    user.join();

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(stage.load(), EXIT) << "the play got as far as stage " << stage.load();
    // Karnwy's lord attacked Galdin, whose envoy brought the request: the letter, then the help-request dialogs.
    EXPECT_EQ(besiegedAttacker, kAttacker);
    EXPECT_TRUE(letterAccepted);
    EXPECT_TRUE(countryDialog);
    EXPECT_TRUE(generalDialog) << "the general dialog listed Corveth's officer";
    // The answer reached the rules: the officer left Corveth for the defender's allied side, having acted, and
    // the human's trust rose with the help sent.
    EXPECT_TRUE(helpRecorded) << "the battle was shown on the map";
    EXPECT_TRUE(officerLeftCorveth);
    EXPECT_TRUE(officerActed);
    EXPECT_TRUE(officerWithAlly);
    EXPECT_EQ(allySide, game.Influence(kHuman));
    EXPECT_EQ(trustAfter, trustBefore + 1);
    EXPECT_EQ(secondMonth, (firstMonth + 1) % 12);
}

}  // namespace
