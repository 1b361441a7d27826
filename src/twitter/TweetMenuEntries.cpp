/*
 * Runs the overlay's small menu and carries out the entry chosen in it. RunTweetMenu waits for the
 * modal dialog and turns the selected position into an action; PerformTweetMenuAction then looks
 * up the current views afresh, so an action chosen for a view that has since gone does nothing.
 * The battle entries skip that check and go to the questions object the caller passes in.
 */
#include "twitter/TweetMenuEntries.h"

#include "app/program/CMainFrame.h"
#include "app/program/COrvikApp.h"
#include "app/program/MainLoop.h"
#include "app/screen/LayoutSlots.h"
#include "commands/view/COrvikView.h"
#include "commands/view/CommandIds.h"
#include "commands/wander/CWanderView.h"
#include "editor/menus/CDlgEditVersatileMenu.h"
#include "orvik_plume/IFrameworkHost.h"

namespace {

// Null when there is no app, no frame, or a current view of another class, which is what the
// dynamic_cast tells apart.
commands::COrvikView* CurrentCommandViewForMenu() {
    COrvikApp* app = GetApp();
    CMainFrame* frame = app != nullptr ? app->GetFrame() : nullptr;
    return frame != nullptr ? dynamic_cast<commands::COrvikView*>(frame->GetCurrentView()) : nullptr;
}

// No message or event box may stay on screen under the ruler choice of the hand-over.
void HideBoxesBeforeHandOver() {
    orvik_plume::IFrameworkHost& host = orvik_plume::GetFrameworkHost();
    for (int32_t slot : {LAYOUT_NOTIFY_MSG_LINE_01, LAYOUT_INFO_LETTER, LAYOUT_EVENT_NEW, LAYOUT_FOUND_MESSENGER,
                         LAYOUT_FOUND_TRANSPORT, LAYOUT_SECRET_LETTER})
        host.ShowLayout(slot, false, false);
}

}  // namespace

ETweetMenuAction RunTweetMenu(int viewKind, bool fastMode) {
    CDlgEditVersatileMenu menu(TweetMenuKind(viewKind), true, fastMode);
    if (menu.DoModal() != orvik_plume::IDOK)
        return ETweetMenuAction::kNone;
    // The same position means different things by view: 2 is kExitWithDelegation on the command
    // view and kDelegateToComputer on the wandering view, so viewKind must be the one the menu was
    // opened with.
    return TweetMenuAction(viewKind, menu.GetSelectedPosition());
}

void PerformTweetMenuAction(ETweetMenuAction action, IBattleLeaveQuestions& battle) {
    commands::COrvikView* command = CurrentCommandViewForMenu();
    commands::CWanderView* wander = commands::CurrentWanderView();
    switch (action) {
    case ETweetMenuAction::kToggleFastMode:
        if (command != nullptr || wander != nullptr)
            ToggleFastMode();
        return;
    case ETweetMenuAction::kBackToTitle:
        // A command view already implies an app, but the wandering view comes from a separate
        // lookup, so the app is tested for itself.
        if ((command != nullptr || wander != nullptr) && GetApp() != nullptr)
            GetApp()->ReturnToTitle(false);
        return;
    case ETweetMenuAction::kExitWithDelegation:
        if (command != nullptr) {
            // The boxes are hidden only once the view is known to be there, so an entry that does
            // nothing leaves the screen as it was, and before the command starts.
            HideBoxesBeforeHandOver();
            command->RunCommand(commands::ID_CMD_EXIT_WITH_DELEGATION);
        }
        return;
    case ETweetMenuAction::kAppExit:
        if (command != nullptr)
            command->RunCommand(commands::ID_CMD_EXIT);
        return;
    case ETweetMenuAction::kDelegateToComputer:
        if (wander != nullptr) {
            HideBoxesBeforeHandOver();
            wander->OnExitWithDelegation();
        }
        return;
    case ETweetMenuAction::kWanderQuit:
        if (wander != nullptr)
            wander->OnAppExit();
        return;
    case ETweetMenuAction::kBattleReturnToTitle: battle.AskReturnToTitle(); return;
    case ETweetMenuAction::kBattleQuit: battle.AskQuitGame(); return;
    case ETweetMenuAction::kNone: return;
    }
}
