// The whole program, in-process and headless: a new game on the demo scenario with one human ruler, who waits
// in his first two states and declares war from the third (Corveth) on its neighbour Galdin: the target, two
// marching generals, their commander, 100 gold and all the rice on the keypad, and Yes to going to battle. The
// battle is fought on the battle map by clicks (his units step towards the enemy and attack, then the army
// withdraws), the war result screen shows and is clicked away, the turn carries on, and the month runs on to
// the next command phase; back to the title and Exit.
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "app/util/MessageTable.h"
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
constexpr uint8_t kHome = 2;       // Corveth, the human's state that borders a rival
constexpr uint8_t kTarget = 6;     // Galdin, the rival's state next to it
constexpr uint16_t kMarcher = 5;   // FennRook, brought to Corveth so that two generals besides the governor march
constexpr uint32_t kGoToBattleLine = 1796;

// The human's third state gets a second officer (from his second state), so that two generals can march
// without the governor and the commander is chosen on his own page.
void BringSecondOfficer(CRunningGame& game) {
    SGeneralData* officer = game.General(kMarcher);
    SCountryData* from = game.Country(1);
    if (officer == nullptr || from == nullptr || !IsGeneralInList(from->governor, officer))
        return;
    DetachGeneralFromCountry(game, from, officer);
    AttachGeneralToCountry(game, game.Country(kHome), officer);
}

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

    enum EStage { TITLE, TURNS, WAR_MENU, TARGET, GENERALS, COMMANDER, GOLD, RICE, GO, BATTLE, AFTER, MONTH, TO_TITLE, EXIT };
    std::atomic<int> stage{TITLE};
    std::atomic<bool> done{false};
    int firstMonth = -1;
    int secondMonth = -1;
    int targetOwnerBefore = -1;
    int targetOwnerAfter = -1;
    bool commanderPage = false;
    bool askedToGo = false;
    bool resultShown = false;
    bool turnCarriedOn = false;
    int32_t goldBefore = -1;
    int32_t goldAfter = -1;
    std::vector<SGeneralData*> marchers;
    SGeneralData* governor = nullptr;
    SGeneralData* governorAfter = nullptr;
    uint32_t marchersBefore = 0;
    uint32_t marchersAfter = 0;
    bool marchersActed = false;
    uint8_t outcome = 0xFF;
    program_user::CBattleUser battle(battleProgram.battleScreens, 10);
    std::thread user([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(600);
        program_user::SNewGameWalk newGame;
        program_user::SClickPacer pacer;
        program_user::SKeypadUser goldKeypad;
        program_user::SKeypadUser riceKeypad;
        std::string goldMaximum;
        // The general list's row whose tick is not as wanted (rows 1 and 2 ticked, no other), or null.
        const auto rowToClick = [&]() -> const char* {
            static constexpr const char* kRows[] = {"NLIST_ROW_00", "NLIST_ROW_01", "NLIST_ROW_02", "NLIST_ROW_03",
                                                    "NLIST_ROW_04", "NLIST_ROW_05", "NLIST_ROW_06", "NLIST_ROW_07"};
            for (int row = 0; row < 8; ++row) {
                const std::string mark = std::string(kRows[row]) + "_MARK";
                const bool wanted = row == 1 || row == 2;
                if (program_user::PaneVisible(screens, LAYOUT_MOVE_BUSYOU_MUL, mark.c_str()) != wanted)
                    return kRows[row];
            }
            return nullptr;
        };
        int listLooks = 0;
        int settle = 0;
        bool waitAnswered = false;
        const auto click = [&](uint32_t id, int32_t x, int32_t y) {
            if (pacer.Ready())
                PushClick(id, x, y);
        };
        // A click that turns the wizard's page is not repeated for a long while: on a loaded machine a second
        // click would land on the next page (a row of the general list ticked by mistake).
        const auto turnPage = [&](uint32_t id, int32_t x, int32_t y) {
            if (pacer.Ready(std::chrono::milliseconds(5000)))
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
            if (stage.load() == BATTLE || stage.load() == GO) {
                if (battle.sawMap && (Shown(screens, LAYOUT_BTLRESULT) || Shown(screens, LAYOUT_EVENT_NEW))) {
                    resultShown = true;
                    stage.store(AFTER);
                } else if (battle.Step(screens, id)) {
                    stage.store(BATTLE);
                    continue;
                }
            }
            // The war result (or an event) is clicked away whenever it shows after the battle.
            if (stage.load() >= AFTER && (Shown(screens, LAYOUT_BTLRESULT) || Shown(screens, LAYOUT_EVENT_NEW))) {
                click(id, 640, 360);
                continue;
            }
            if (Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                click(id, 8, 8);
                continue;
            }
            SCountryData* country = game.turn.currentCountry;
            const bool menuReady = game.commandPhase && Shown(screens, LAYOUT_MAINCOMMAND_NEW) &&
                                   !Shown(screens, LAYOUT_MOVE_KUNI) && !Shown(screens, LAYOUT_NUMKEYBOARD);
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
                    stage.store(WAR_MENU);
                } else if (menuReady && country != game.Country(kHome) &&
                           PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_TAIKI", &x, &y)) {
                    click(id, x, y);
                }
                break;
            case WAR_MENU:
                // A Wait pressed for the state before, taken late on a loaded machine, asks here: No.
                if (Shown(screens, LAYOUT_MOVE_KUNI))
                    stage.store(TARGET);
                else if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_NO", &x, &y))
                    click(id, x, y);
                else if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_SENSOU", &x, &y))
                    turnPage(id, x, y);
                break;
            case TARGET:
                if (Shown(screens, LAYOUT_MOVE_BUSYOU_MUL))
                    stage.store(GENERALS);
                else if (PaneCentre(screens, LAYOUT_MOVE_KUNI, "NLIST_ROW_00", &x, &y))
                    turnPage(id, x, y);
                break;
            case GENERALS:
                // The officers below the governor (rows 1 and 2) march; Next goes to the commander page.
                if (Shown(screens, LAYOUT_MOVE_BUSYOU)) {
                    commanderPage = true;
                    stage.store(COMMANDER);
                } else if (Shown(screens, LAYOUT_NUMKEYBOARD)) {
                    stage.store(GOLD);
                } else if (const char* row = rowToClick()) {
                    // A row is clicked until its tick mark is as wanted: on a loaded machine a click can come
                    // before the list takes input, or land on a row next to it while the list slides in, and a
                    // tick lost or given twice would march the wrong army. The list is given time to take input
                    // after it opened, and each click a long while to show.
                    if (++listLooks > 15 && PaneCentre(screens, LAYOUT_MOVE_BUSYOU_MUL, row, &x, &y) &&
                        pacer.Ready(std::chrono::milliseconds(4000)))
                        PushClick(id, x, y);
                } else if (PaneCentre(screens, LAYOUT_MOVE_BUSYOU_MUL, "BTN_WIZ_NEXT", &x, &y)) {
                    turnPage(id, x, y);
                }
                break;
            case COMMANDER:
                if (Shown(screens, LAYOUT_NUMKEYBOARD))
                    stage.store(GOLD);
                else if (PaneCentre(screens, LAYOUT_MOVE_BUSYOU, "NLIST_ROW_01", &x, &y))
                    turnPage(id, x, y);
                break;
            case GOLD:
                if (!Shown(screens, LAYOUT_NUMKEYBOARD))
                    break;
                if (goldMaximum.empty())
                    goldMaximum = PaneText(screens, LAYOUT_NUMKEYBOARD, "BTN_MAX_TXT");
                if (goldKeypad.Step(screens, id, "100"))
                    stage.store(RICE);
                break;
            case RICE:
            case GO: {
                // The rice page's keypad, told from the gold page's by its maximum: all the rice the state has.
                // An OK that a loaded machine lost (the keypad still shows a while after it) is pressed again.
                const std::string maximum = PaneText(screens, LAYOUT_NUMKEYBOARD, "BTN_MAX_TXT");
                if (Shown(screens, LAYOUT_NUMKEYBOARD) && !maximum.empty()) {
                    if (maximum == goldMaximum)
                        goldKeypad.Step(screens, id, "100");
                    else if (riceKeypad.Step(screens, id, maximum))
                        stage.store(GO);
                    break;
                }
                if (stage.load() == RICE)
                    break;
                if (program_user::QuestionShows(screens, kGoToBattleLine) &&
                    PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y) && pacer.Ready()) {
                    if (!askedToGo) {
                        for (SGeneralData* g = country != nullptr ? country->governor : nullptr; g != nullptr; g = g->next)
                            if (g != country->governor)
                                marchers.push_back(g);
                        marchersBefore = SoldiersOf(marchers);
                        governor = country != nullptr ? country->governor : nullptr;
                    }
                    askedToGo = true;
                    PushClick(id, x, y);
                }
                break;
            }
            case AFTER:
                // Back in Corveth's turn after the war: the turn goes on, and the ruler waits.
                // Before the Wait, a question the war's end brings (a computer's attack on the human asking
                // whether to call an ally, say) is answered No.
                if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, turnCarriedOn ? "BTN_YES" : "BTN_NO", &x, &y)) {
                    waitAnswered = turnCarriedOn;
                    click(id, x, y);
                } else if (waitAnswered) {
                    stage.store(MONTH);
                } else if (menuReady && !Shown(screens, LAYOUT_BTLRESULT) && !Shown(screens, LAYOUT_BTLMAP) &&
                           PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_TAIKI", &x, &y) && ++settle > 3) {
                    if (!turnCarriedOn) {
                        turnCarriedOn = country == game.Country(kHome);
                        targetOwnerAfter = game.Country(kTarget)->owner;
                        goldAfter = game.Country(kHome)->gold;
                        marchersAfter = SoldiersOf(marchers);
                        marchersActed = !marchers.empty();
                        for (SGeneralData* g : marchers)
                            marchersActed = marchersActed && HasGeneralActed(g);
                        outcome = game.battle.outcome;
                        governorAfter = game.Country(kHome)->governor;
                    }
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

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(stage.load(), EXIT) << "the play got as far as stage " << stage.load();
    // The war command's pages: the commander was chosen on his own page, and the army was sent off.
    EXPECT_TRUE(commanderPage);
    EXPECT_TRUE(askedToGo);
    ASSERT_EQ(marchers.size(), 2u);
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
    EXPECT_LT(marchersAfter, marchersBefore);
    EXPECT_TRUE(marchersActed);
    EXPECT_EQ(governorAfter, governor) << "the governor stayed at home";
    EXPECT_EQ(goldAfter, goldBefore - 100) << "the army took 100 gold";
    // The result was shown, Corveth's turn carried on after it, and the month ran on.
    EXPECT_TRUE(resultShown);
    EXPECT_TRUE(turnCarriedOn);
    EXPECT_EQ(secondMonth, (firstMonth + 1) % 12);
}

}  // namespace
