/*
 * Changes which rulers humans play in the middle of a game. The ruler choice supplies the set and
 * a second question confirms it; only then are the human flags rewritten, so backing out at either
 * step leaves them as they were. The outcome says whether the current turn must end and whether a
 * human still plays, and the command acts on these in that order.
 */
#include "commands/basic/ExitWithDelegation.h"

#include "app/program/MainLoop.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/basic/CComputerKingDialog.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandReport.h"
#include "game/CRunningGame.h"
#include "game/CountryTurn.h"
#include "game/GameDataOps.h"
#include "game/WorkingLists.h"

namespace commands {

namespace {

constexpr uint32_t kHandOverDoneLine = 618;
constexpr int32_t kHandOverPlacement = 6;

}  // namespace

// Numbers follow the collected list, not the influence numbers: if the list runs 5, 2, 7 and
// rulers 2 and 7 are chosen, 2 gets 1, 7 gets 2 and 5 gets 0. Influences that are not collected
// keep their flag.
void ApplyHumanChoice(CRunningGame& game, const std::array<bool, INFLUENCE_COUNT>& chosen) {
    const int count = CollectInfluences(game, true, true);
    uint8_t order = 1;
    for (int i = 0; i < count; ++i) {
        const uint8_t number = game.IndexOf(game.lists.influences[i]);
        if (number >= INFLUENCE_COUNT)
            continue;
        game.turn.humanFlags[number] = chosen[number] ? order++ : 0;
    }
}

uint32_t HandOverQuestionLine(bool modified) { return modified ? 619 : 2423; }

SHandOver ApplyHandOver(CRunningGame& game, const std::array<bool, INFLUENCE_COUNT>& chosen, bool currentChosen) {
    ApplyHumanChoice(game, chosen);
    game.Presenter().ShowNotice(GetMessageText(kHandOverDoneLine));
    SHandOver result;
    result.accepted = true;
    result.endTurn = !currentChosen;
    // Asked after the flags are rewritten, so that it answers for the new choice.
    result.humansRemain = !IsAllComputerGame(game);
    // The mode is tested first because the toggle would otherwise switch it on.
    if (result.humansRemain && IsFastMode())
        ToggleFastMode();
    return result;
}

void OnExitWithDelegation(SCommandContext& context) {
    CRunningGame& game = context.game;
    IScreenManager& screens = context.screens;
    game.Presenter().PlaySe(kSeCommandOpen);
    HideMainCommandPanels(screens, true);
    CComputerKingDialog dialog(game);
    if (dialog.DoModal() != orvik_plume::IDOK) {
        screens.SetLayoutAlpha(LAYOUT_MAINCOMMAND_NEW, 255);
        ShowMainCommandPanels(screens, true);
        return;
    }
    screens.ShowLayout(LAYOUT_MAININFO_CITY_02, false, false);
    screens.ShowLayout(LAYOUT_MAININFO_CITY_01, true, false);
    const bool yes = AskYesNo(GetMessageText(HandOverQuestionLine(::IsGameModified())), kHandOverPlacement);
    screens.SetLayoutAlpha(LAYOUT_MAINCOMMAND_NEW, 255);
    screens.ShowLayout(LAYOUT_MAINCOMMAND_NEW, true, false);
    if (yes) {
        const SHandOver handOver = ApplyHandOver(game, dialog.Chosen(), dialog.CurrentChosen());
        // The turn ends after the flags have changed, so whatever runs next already finds this
        // ruler with the computer.
        if (handOver.endTurn && game.turn.currentCountry != nullptr)
            EndCountryTurn(game, game.turn.currentCountry);
        // With nobody left to give commands, the menu just shown is hidden again and the panel
        // swap made before the question is undone.
        if (!handOver.humansRemain) {
            screens.ShowLayout(LAYOUT_MAINCOMMAND_NEW, false, false);
            screens.ShowLayout(LAYOUT_MAININFO_CITY_01, false, false);
            screens.ShowLayout(LAYOUT_MAININFO_CITY_02, true, false);
        }
    }
    screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, true, false);
}

}  // namespace commands
