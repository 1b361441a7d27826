/*
 * Forwards the two leave questions to whichever battle a finder function returns, and does nothing
 * when it returns null. The finder is called anew for each question, so no pointer to a view is
 * kept that could outlive it.
 */
#include "twitter/CBattleLeaveQuestions.h"

#include "app/program/CMainFrame.h"
#include "app/program/COrvikApp.h"
#include "commands/battle/CHexWarView.h"

#include <utility>

IBattleLeaveQuestions* CBattleLeaveQuestions::CurrentBattleView() {
    COrvikApp* app = GetApp();
    CMainFrame* frame = app != nullptr ? app->GetFrame() : nullptr;
    // The cast yields null when the current view is of another kind, which then counts as no
    // battle.
    auto* view = frame != nullptr ? dynamic_cast<commands::CHexWarView*>(frame->GetCurrentView()) : nullptr;
    return view != nullptr ? &view->LeaveQuestions() : nullptr;
}

CBattleLeaveQuestions::CBattleLeaveQuestions(Finder current) : m_current(std::move(current)) {
    if (!m_current)
        m_current = CurrentBattleView;
}

// The menu runs inside a frame of the battle's own waits; the battle's answer unwinds from there.
void CBattleLeaveQuestions::AskReturnToTitle() {
    if (IBattleLeaveQuestions* battle = m_current())
        battle->AskReturnToTitle();
}

void CBattleLeaveQuestions::AskQuitGame() {
    if (IBattleLeaveQuestions* battle = m_current())
        battle->AskQuitGame();
}
