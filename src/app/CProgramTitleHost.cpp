#include "app/CProgramTitleHost.h"

#include "app/COrvikApp.h"
#include "app/COrvikDoc.h"
#include "app/CScreenManager.h"
#include "app/LayoutSlots.h"
#include "app/MainLoop.h"
#include "app/CTitleView.h"
#include "app/MessageTable.h"
#include "editor/IScenarioEditorViews.h"
#include "orvik_plume/CBaseView.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/ICommonDialogs.h"
#include "sound/IGameSoundService.h"

#include <cstdio>

namespace {

constexpr int32_t kMenuButtons = 4;

}  // namespace

void CProgramTitleHost::OnClick(int32_t x, int32_t y) {
    m_click = true;
    m_clickX = x;
    m_clickY = y;
}

void CProgramTitleHost::ShowLayout(int32_t slot, bool show) { m_screens.ShowLayout(slot, show, false); }
void CProgramTitleHost::SetLayoutAlpha(int32_t slot, uint8_t alpha) { m_screens.SetLayoutAlpha(slot, alpha); }
void CProgramTitleHost::HideAllLayouts() { m_screens.HideAllLayouts(); }

bool CProgramTitleHost::IsSePlaying(int32_t id) { return m_sound.IsSePlaying(id); }
void CProgramTitleHost::StopSe(int32_t id, int32_t fadeMs) { m_sound.StopSe(id, fadeMs); }
int32_t CProgramTitleHost::GetCurrentBgm() { return m_sound.GetCurrentBgm(); }
void CProgramTitleHost::PlayBgm(int32_t music, bool loop) { m_sound.PlayBgm(music, loop, false); }
void CProgramTitleHost::StopBgm(int32_t fadeMs) { m_sound.StopBgm(fadeMs); }

void CProgramTitleHost::FadeIn(int32_t ms, int32_t steps) {
    if (m_view != nullptr)
        m_view->FadeIn(static_cast<uint32_t>(ms), static_cast<uint32_t>(steps));
}

void CProgramTitleHost::FadeOut(int32_t ms, int32_t steps) {
    if (m_view != nullptr)
        m_view->FadeOut(static_cast<uint32_t>(ms), static_cast<uint32_t>(steps));
}

void CProgramTitleHost::PostCommand(uint32_t id) { ::PostCommand(id, 0); }

void CProgramTitleHost::RequestQuit() {
    if (GetApp() != nullptr && GetApp()->GetDocument() != nullptr)
        GetApp()->GetDocument()->RequestQuit(true);
}

void CProgramTitleHost::SetTitleRunning(bool running) {
    if (GetApp() != nullptr)
        GetApp()->SetTitleRunning(running);
}

void CProgramTitleHost::SetGameRunning(bool running) {
    if (GetApp() != nullptr)
        GetApp()->SetGameRunning(running);
}

void CProgramTitleHost::SetEditorRunning(bool running) {
    if (GetApp() != nullptr)
        GetApp()->SetEditorRunning(running);
}

void CProgramTitleHost::ClearFastMode() { ::ClearFastMode(); }

uint32_t CProgramTitleHost::TakeMenuChoice() {
    if (!m_click)
        return 0;
    m_click = false;
    if (!m_screens.IsLayoutVisible(LAYOUT_TITLE_MENU))
        return 0;
    for (int32_t button = 0; button < kMenuButtons; ++button) {
        char pane[32];
        std::snprintf(pane, sizeof(pane), "BTN_TITLE_MENU_%02d", static_cast<int>(button));
        SPaneRect rect;
        if (m_screens.GetPaneRect(LAYOUT_TITLE_MENU, pane, &rect) && m_clickX >= rect.left &&
            m_clickX < rect.right && m_clickY >= rect.top && m_clickY < rect.bottom)
            return CTitleView::kMenuLoad + static_cast<uint32_t>(button);
    }
    return 0;
}

bool CProgramTitleHost::AskYesNo(int32_t messageLine, int32_t) {
    // The centred application question: the placed question's own layout is not in the data yet.
    // Partial: the placement is not applied.
    CCommonYesNoAppDialog question(GetMessageText(static_cast<uint32_t>(messageLine)));
    return question.DoModal() == ICommonDialogs::IDYES;
}

bool CProgramTitleHost::IsEditorAvailable() {
    return GetApp() != nullptr && GetApp()->Services().editor != nullptr && GetApp()->Services().editor->IsAvailable();
}

void CProgramTitleHost::ShowNotAvailable() {
    CCommonNotifyMessageDialog notice(GetMessageText(kNotAvailableLine), false, true, 0, 0, false);
    notice.DoModal();
}
