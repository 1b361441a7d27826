#include "app/title/CTitleView.h"

#include "app/util/AppTypes.h"
#include "app/ITitleHost.h"
#include "app/screen/LayoutSlots.h"

#include <initializer_list>

namespace {

constexpr int32_t kStateCount = 41;
constexpr int32_t kTitleBgm = 0;
constexpr int32_t kMenuBgm = 1;
constexpr int32_t kFirstContentBgm = 1066;
constexpr int32_t kContentStartBgm = 2;
constexpr uint8_t kLoadedGameFlag = 0x20;
constexpr uint8_t kNewGameClearFlag = 0x10;
constexpr uint8_t kNewGameSetFlag = 0x40;

// Scenario kinds whose campaign opens with their own title display and keeps the view unfaded.
bool HasTitleDisplay(int32_t kind) { return kind == 1 || kind == 2; }

}  // namespace

CTitleView::CTitleView(ITitleHost& host) : m_host(host) {}

void CTitleView::PlayBgmUnlessCurrent(int32_t music) {
    if (m_host.GetCurrentBgm() != music)
        m_host.PlayBgm(music, true);
}

void CTitleView::OnActivateView(bool activate) {
    m_host.SetLayoutAlpha(LAYOUT_MAINMAP, 255);
    m_host.SetLayoutAlpha(LAYOUT_MAINMAP_FRAME, 255);
    if (activate) {
        for (int32_t se : {12, 13}) {
            if (m_host.IsSePlaying(se))
                m_host.StopSe(se, 100);
        }
        m_host.HideAllLayouts();
        m_host.ShowLayout(LAYOUT_FADE, true);
    }
    m_host.OpenTitleDialogs(activate);
    m_host.ShowLayout(LAYOUT_TITLE_BG, activate);
    if (activate && m_host.GetCurrentBgm() != kTitleBgm) {
        m_host.StopBgm(1000);
        m_host.PlayBgm(kTitleBgm, true);
    }
    ShowTitleMenu(activate);
    if (activate) {
        m_restartAnimation = true;
        m_host.FadeIn(50, 10);
    }
    m_host.RequestMapRefresh();
    if (activate) {
        m_host.ShowTweetButton(true);
        m_host.LoadScenarioList();
    } else {
        m_host.FreeScenarioList();
    }
}

void CTitleView::ShowTitleMenu(bool show) {
    if (m_mode != 0)
        return;
    if (!show) {
        m_host.ShowLayout(LAYOUT_TITLE_MENU, false);
        return;
    }
    m_host.ShowLayout(LAYOUT_TITLE_MENU, true);
    m_host.ShowLayout(LAYOUT_EDIT_TITLE_DISPLAY, false);
    m_host.PrepareTitleMenu();
    m_keepMap = true;
    if (!m_restartAnimation)
        m_host.RestartMenuAnimation();
}

bool CTitleView::CanCloseFrame() {
    m_host.RequestQuit();
    m_host.SetTitleRunning(false);
    return true;
}

void CTitleView::OnFrame() {
    if (m_inStep)
        return;
    m_inStep = true;
    if (m_mode == 1) {
        StepTitleDisplay();
    } else {
        StepMenu();
        StepNewGame();
    }
    m_inStep = false;
}

void CTitleView::StepTitleDisplay() {
    m_host.InvalidateSlot(LAYOUT_EDIT_TITLE_DISPLAY);
    if (!m_host.IsTitleDisplayDone()) {
        m_host.PumpTitleDisplay();
        return;
    }
    m_mode = 0;
    m_host.ShowTweetButton(true);
    m_host.ShowLayout(LAYOUT_EDIT_TITLE_DISPLAY, false);
    if (!m_host.CanBeginGame()) {
        // The new game is set up, but the campaign cannot run: say so and go back to the title, out of the
        // black the title display's closing fade left.
        if (m_displayStarted)
            m_host.FadeIn(50, 10);
        m_displayStarted = false;
        m_host.ShowGameNotAvailable();
        ReturnToTitleMenu();
        return;
    }
    m_host.StopBgm(1000);
    const int32_t music = m_host.GetGameStartBgm();
    m_host.PlayBgm(music >= kFirstContentBgm ? kContentStartBgm : music, true);
    m_step = STEP_NONE;
    m_host.SetTitleRunning(false);
    m_host.SetGameRunning(true);
    m_host.SetFadeInRequest(true);
    if (!HasTitleDisplay(m_host.GetScenarioKind()))
        m_host.FadeOut(50, 10);
    m_host.PostCommand(ID_CMD_VIEW_COMMAND);
}

void CTitleView::BackToMenuUnavailable() {
    m_host.ShowNotAvailable();
    ReturnToTitleMenu();
}

void CTitleView::ReturnToTitleMenu() {
    m_step = STEP_NONE;
    m_cameBack = false;
    m_host.ShowLayout(LAYOUT_MAINMAP, false);
    m_host.ShowLayout(LAYOUT_MAINMAP_FRAME, false);
    PlayBgmUnlessCurrent(kTitleBgm);
    ShowTitleMenu(true);
}

void CTitleView::StepMenu() {
    if (m_restartAnimation) {
        m_host.RestartMenuAnimation();
        m_restartAnimation = false;
    }
    switch (m_host.TakeMenuChoice()) {
    case kMenuLoad: {
        m_host.FadeMenuOut(250);
        m_host.ShowLayout(LAYOUT_TITLE_MENU, false);
        PlayBgmUnlessCurrent(kMenuBgm);
        const int result = m_host.RunLoadGame();
        if (result == ITitleHost::kNotAvailable) {
            BackToMenuUnavailable();
        } else if (result == 1) {
            m_host.SetTitleRunning(false);
            m_host.StopBgm(1000);
            m_host.ChangeOptionFlags(0, kLoadedGameFlag);
            m_host.SetGameRunning(true);
            m_host.SetFadeInRequest(true);
            m_host.FadeOut(50, 10);
            m_host.CloseLoadGame();
            m_host.PostCommand(ID_CMD_VIEW_COMMAND);
            m_host.ShowLayout(LAYOUT_MAINMAP, true);
        } else {
            m_host.CloseLoadGame();
            PlayBgmUnlessCurrent(kTitleBgm);
            ShowTitleMenu(true);
        }
        break;
    }
    case kMenuNewGame: m_step = STEP_SCENARIO; break;
    case kMenuEditor:
        if (!m_host.IsEditorAvailable()) {
            m_host.ShowNotAvailable();
            break;
        }
        m_host.FadeOut(25, 5);
        m_host.ShowLayout(LAYOUT_TITLE_MENU, false);
        PlayBgmUnlessCurrent(kTitleBgm);
        m_host.PostCommand(ID_CMD_EDITOR);
        m_host.SetEditorRunning(true);
        m_host.ScanUserFaceFiles();
        break;
    case kMenuExit:
        if (m_host.AskYesNo(kExitQuestionLine, kExitQuestionPlacement))
            m_host.PostCommand(ID_CMD_QUIT_GAME);
        break;
    default: break;
    }
}

void CTitleView::StepNewGame() {
    switch (m_step) {
    case STEP_SCENARIO: {
        m_host.FadeMenuOut(250);
        m_host.ShowLayout(LAYOUT_TITLE_MENU, false);
        PlayBgmUnlessCurrent(kMenuBgm);
        for (int32_t state = 0; state < kStateCount; ++state)
            m_host.SetStateRulerColour(state, 255);
        if (m_keepMap) {
            m_host.SetLayoutAlpha(LAYOUT_MAINMAP, 0);
            m_host.SetLayoutAlpha(LAYOUT_MAINMAP_FRAME, 0);
            m_host.ShowLayout(LAYOUT_MAINMAP, true);
        }
        const bool cameBack = m_cameBack;
        m_cameBack = false;
        const int result = m_host.RunScenarioSelect(cameBack);
        if (result == ITitleHost::kNotAvailable) {
            BackToMenuUnavailable();
            return;
        }
        if (result == 1) {
            m_host.ReleaseFaceTextures();
            m_host.ClearLoadedGameName();
            m_step = STEP_RULERS;
        } else if (!cameBack) {
            m_step = STEP_NONE;
            PlayBgmUnlessCurrent(kTitleBgm);
            m_host.ShowLayout(LAYOUT_MAINMAP, false);
            ShowTitleMenu(true);
        } else {
            m_step = STEP_CONFIRM;
            m_host.ColourMapFromScenario();
        }
        m_host.CloseScenarioSelect();
        break;
    }
    case STEP_RULERS: {
        const bool cameBack = m_cameBack;
        m_cameBack = false;
        const int result = m_host.RunRulerSelect(cameBack);
        if (result == ITitleHost::kNotAvailable) {
            BackToMenuUnavailable();
        } else if (result == 1 || cameBack) {
            m_step = STEP_CONFIRM;
        } else {
            m_keepMap = false;
            m_step = STEP_SCENARIO;
        }
        break;
    }
    case STEP_CONFIRM: {
        int32_t choice = 0;
        const int result = m_host.RunConfirm(&choice);
        if (result == ITitleHost::kNotAvailable) {
            BackToMenuUnavailable();
            return;
        }
        m_confirmResult = result;
        if (result == 1) {
            m_host.ClearFastMode();
            m_host.WriteOptions();
            m_step = STEP_SETUP;
            m_host.CloseConfirm();
            return;
        }
        // Only the three steps the confirmation offers; anything else goes back to the title.
        m_step = choice == STEP_SCENARIO || choice == STEP_RULERS ? choice : STEP_NONE;
        if (m_step == STEP_NONE) {
            m_host.CloseConfirm();
            m_host.ShowLayout(LAYOUT_MAINMAP, false);
            m_host.ShowLayout(LAYOUT_MAINMAP_FRAME, false);
            ShowTitleMenu(true);
        } else {
            m_cameBack = true;
            if (m_step == STEP_SCENARIO)
                m_keepMap = false;
            m_host.CloseConfirm();
        }
        break;
    }
    case STEP_SETUP:
        m_host.ChangeOptionFlags(kNewGameClearFlag, kNewGameSetFlag);
        m_host.RunNewGameSetup();
        m_displayStarted = HasTitleDisplay(m_host.GetScenarioKind()) && m_host.StartTitleDisplay();
        if (m_displayStarted) {
            m_host.StopBgm(1000);
            m_host.PlayBgm(m_host.GetScenarioTitleBgm(), true);
        }
        m_mode = 1;
        break;
    default: break;
    }
}
