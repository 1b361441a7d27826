/*
 * Forwards the view's activation, left and right map presses and each frame's mouse position to
 * the battle screens; the base view's own frame work runs before they get theirs.
 */
#include "commands/battle/CHexWarView.h"

#include "commands/battle/CBattleScreens.h"

namespace commands {

void CHexWarView::OnActivateView(bool activate) { m_screens.OnViewActivated(activate); }

void CHexWarView::OnFrame() {
    CBaseView::OnFrame();
    m_screens.OnViewFrame(GetMouseSnapshot().x, GetMouseSnapshot().y);
}

void CHexWarView::OnLButtonDown(int32_t x, int32_t y) { m_screens.OnMapButton(x, y, true); }
void CHexWarView::OnRButtonDown(int32_t x, int32_t y) { m_screens.OnMapButton(x, y, false); }

IBattleLeaveQuestions& CHexWarView::LeaveQuestions() { return m_screens; }

}  // namespace commands
