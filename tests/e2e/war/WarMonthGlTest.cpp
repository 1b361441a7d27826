// The whole program, in-process and headless: a new game on the demo scenario with one human ruler, who waits
// in his first two states and declares war from the third (Corveth) on its neighbour Galdin: the target, two
// marching generals, their commander, 100 gold and all the rice on the keypad, and Yes to going to battle. The
// battle is fought on the battle map by clicks (his units step towards the enemy and attack, then the army
// withdraws), the war result screen shows and is clicked away, the turn carries on, and the month runs on to
// the next command phase; back to the title and Exit.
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
#include <string>
#include <thread>
#include <vector>

namespace {

using program_user::BattleCampaignProgram;
using program_user::PaneCentre;
using program_user::PaneText;
using program_user::PushClick;
using program_user::RunProgramWithin;
using program_user::Shown;

constexpr uint32_t kWarSeed = 20261215;
using program_user::BringSecondOfficer;
constexpr uint8_t kHome = program_user::kWarHome;
constexpr uint8_t kTarget = program_user::kWarTarget;

uint32_t SoldiersOf(const std::vector<SGeneralData*>& generals) {
    uint32_t sum = 0;
    for (const SGeneralData* g : generals)
        sum += g->soldiers;
    return sum;
}

TEST(WarMonth, TheRulerDeclaresWarFightsOnTheMapSeesTheResultAndTheMonthGoesOn) {
    test_support::ScopedUserHome home;
    BattleCampaignProgram battleProgram(kWarSeed, BringSecondOfficer);
    program_user::CampaignProgram& program = battleProgram.program;
    CScreenManager& screens = program.screens;
    CRunningGame& game = program.game;

    enum EStage { TITLE, TURNS, WAR, WAIT, MONTH, TO_TITLE, EXIT };
    std::atomic<int> stage{TITLE};
    std::atomic<bool> done{false};
    int firstMonth = -1;
    int secondMonth = -1;
    int targetOwnerBefore = -1;
    int targetOwnerAfter = -1;
    bool turnCarriedOn = false;
    int32_t goldBefore = -1;
    int32_t goldAfter = -1;
    SGeneralData* governorAfter = nullptr;
    uint32_t marchersAfter = 0;
    bool marchersActed = false;
    uint8_t outcome = 0xFF;
    program_user::SWarWalk war(battleProgram.battleScreens, kHome);
    std::thread user([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(600);
        program_user::SNewGameWalk newGame;
        program_user::SClickPacer pacer;
        int settle = 0;
        bool waitAnswered = false;
        const auto click = [&](uint32_t id, int32_t x, int32_t y) {
            if (pacer.Ready())
                PushClick(id, x, y);
        };
        while (!done.load() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            const program_user::CLook looking(program.headless.turn);
            uint32_t id = 0;
            if (program_user::StepOpening(screens, program.shellScreens, "war stage " + std::to_string(stage.load()), id))
                continue;
            int32_t x = 0;
            int32_t y = 0;
            SCountryData* country = game.turn.currentCountry;
            const bool menuReady = game.commandPhase && Shown(screens, LAYOUT_MAINCOMMAND_NEW) &&
                                   !Shown(screens, LAYOUT_MOVE_KUNI) && !Shown(screens, LAYOUT_NUMKEYBOARD);
            if (stage.load() == WAR) {
                if (war.step < program_user::SWarWalk::BATTLE && Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                    click(id, 8, 8);
                } else if (war.Step(screens, id, game, menuReady)) {
                    // Back in Corveth's turn after the war: what the war left, then the ruler waits.
                    turnCarriedOn = country == game.Country(kHome);
                    targetOwnerAfter = game.Country(kTarget)->owner;
                    goldAfter = game.Country(kHome)->gold;
                    marchersAfter = SoldiersOf(war.marchers);
                    marchersActed = !war.marchers.empty();
                    for (SGeneralData* g : war.marchers)
                        marchersActed = marchersActed && HasGeneralActed(g);
                    outcome = game.battle.outcome;
                    governorAfter = game.Country(kHome)->governor;
                    stage.store(WAIT);
                }
                continue;
            }
            if (Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                click(id, 8, 8);
                continue;
            }
            switch (stage.load()) {
            case TITLE:
                if (game.commandPhase && Shown(screens, LAYOUT_MAINCOMMAND_NEW)) {
                    firstMonth = game.calendar.month;
                    stage.store(TURNS);
                } else if (program_user::StepNewGame(screens, id, newGame)) {
                } else if (!Shown(screens, LAYOUT_MAINCOMMAND_NEW)) {
                    click(id, 8, 8);
                }
                break;
            case TURNS:
                // The human's states before Corveth wait; Corveth's turn goes to war (a Wait taken late there
                // is answered No).
                if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, country == game.Country(kHome) ? "BTN_NO" : "BTN_YES",
                               &x, &y)) {
                    click(id, x, y);
                } else if (menuReady && country == game.Country(kHome) && ++settle > 3) {
                    settle = 0;
                    targetOwnerBefore = game.Country(kTarget)->owner;
                    goldBefore = country->gold;
                    stage.store(WAR);
                } else if (menuReady && country != game.Country(kHome) &&
                           PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_TAIKI", &x, &y)) {
                    click(id, x, y);
                }
                break;
            case WAIT:
                if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                    waitAnswered = true;
                    click(id, x, y);
                } else if (waitAnswered) {
                    stage.store(MONTH);
                } else if (menuReady && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_TAIKI", &x, &y)) {
                    click(id, x, y);
                }
                break;
            case MONTH:
                if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                    click(id, x, y);
                } else if (game.commandPhase && game.calendar.month != firstMonth &&
                           PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_KINOU", &x, &y)) {
                    secondMonth = game.calendar.month;
                    click(id, x, y);
                    stage.store(TO_TITLE);
                } else if (game.commandPhase && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_TAIKI", &x, &y)) {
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

    const program_user::CBattleUser& battle = war.battle;
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(stage.load(), EXIT) << "the play got as far as stage " << stage.load();
    // The war command's pages: the commander was chosen on his own page, and the army was sent off.
    EXPECT_TRUE(war.commanderPage);
    EXPECT_TRUE(war.askedToGo);
    ASSERT_EQ(war.marchers.size(), 2u);
    // The battle was fought on the map at Galdin: a unit stepped off its hex, first to the neighbour clicked.
    EXPECT_TRUE(battle.sawMap);
    EXPECT_EQ(battle.country, kTarget);
    ASSERT_NE(battle.moved.unit, nullptr);
    EXPECT_TRUE(battle.moved.checked);
    EXPECT_EQ(program_user::BattleHexDistance(battle.moved.from, battle.moved.to), 1);
    EXPECT_NE(battle.moved.at, battle.moved.from);
    // An attack clicked (when the enemy let a unit come next to it) cost soldiers.
    if (battle.attack.unit != nullptr) {
        EXPECT_TRUE(battle.attack.checked);
        EXPECT_LT(battle.attack.soldiersAfter, battle.attack.soldiersBefore);
    }
    // The army withdrew: the defender keeps Galdin, the marchers came home poorer in soldiers, having acted.
    EXPECT_GT(battle.retreatMenus, 0);
    EXPECT_EQ(outcome, OUTCOME_ATTACKER_GONE);
    EXPECT_EQ(targetOwnerAfter, targetOwnerBefore);
    EXPECT_LT(marchersAfter, war.soldiersSent);
    EXPECT_TRUE(marchersActed);
    EXPECT_EQ(governorAfter, war.governor) << "the governor stayed at home";
    EXPECT_EQ(goldAfter, goldBefore - 100) << "the army took 100 gold";
    // The result was shown, Corveth's turn carried on after it, and the month ran on.
    EXPECT_TRUE(war.resultShown);
    EXPECT_TRUE(turnCarriedOn);
    EXPECT_EQ(secondMonth, (firstMonth + 1) % 12);
}

}  // namespace
