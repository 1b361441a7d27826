#include "commands/war/CWarEndDialog.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/CSteppedFade.h"
#include "app/screen/LayoutSlots.h"
#include "platform/base/Clock.h"
#include "sound/IGameSoundService.h"

namespace commands {

CWarEndDialog::CWarEndDialog(SWarResultInfo info, SWarEndServices services)
    : CDialog(static_cast<int32_t>(info.layoutKind == 1 ? LAYOUT_BTLRESULT : LAYOUT_EVENT_NEW), 0),
      m_info(std::move(info)), m_services(std::move(services)) {}

bool CWarEndDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    CScreenManager* screens = m_services.screens;
    const int32_t slot = GetLayoutSlot();
    if (screens != nullptr) {
        for (int32_t hidden : {LAYOUT_MAININFO_CITY_01, LAYOUT_MAINCOMMAND_NEW, LAYOUT_MAININFO_MSG_LINE_01})
            screens->ShowLayout(hidden, false, false);
    }
    if (BattleLayout()) {
        ShowPane("IMG_WIN", m_info.won != 0);
        ShowPane("IMG_LOSE", m_info.won == 0);
        SetPaneText("LBL_WIN", m_info.won != 0 ? m_info.firstText.c_str() : "");
        SetPaneText("LBL_LOSE1", m_info.won != 0 ? "" : m_info.firstText.c_str());
        SetPaneText("LBL_LOSE2", m_info.won != 0 ? "" : m_info.secondText.c_str());
    } else {
        if (screens != nullptr)
            screens->ShowLayout(LAYOUT_MAININFO_CITY_02, true, false);
        SetPaneImage("ICON_BG_LINE", 0);
        ShowPane("ICON_BG_LINE", true);
        ShowPane("ST_MESSAGE", true);
        if (screens != nullptr)
            screens->SetPaneStillImage(slot, "IMG_STILL", m_info.picture);
        const std::string message = m_info.firstText + "\n" + m_info.secondText;
        SetPaneText("ST_MESSAGE", message.c_str());
        if (screens != nullptr) {
            SPaneRect box;
            const bool placed = screens->GetPaneRect(slot, "ICON_BG_LINE", &box);
            screens->SetPaneSize(slot, "ICON_BG_LINE", 584,
                                 static_cast<uint16_t>(WarEndBoxHeight(screens->MeasureTextByName(slot, "ST_MESSAGE"))));
            // The box grows from its own top-left corner.
            if (placed)
                screens->SetPanePosition(slot, "ICON_BG_LINE", box.left, box.top);
        }
    }
    ShowWindow(true);
    m_clock.Open(m_services.now ? m_services.now() : 0);
    SetTimer(kTimerId, kTimerMs);
    if (m_info.music >= 0 && (m_services.sound == nullptr || !m_services.sound->PlayBgm(m_info.music, false, false)))
        m_info.music = -1;
    if (BattleLayout() && m_services.now) {
        m_fadeClock.Open(m_services.now());
        m_fadeFrames = 0;
        m_fading = true;
        SetAlpha(0);
    }
    return true;
}

// The result layout fades in over its first half second, on the dialog's own clock so that it takes the same
// time at any frame rate. The loop runs meanwhile, so a click or the timer is never lost; a clock that stands
// still cannot keep the layout faded for more than a bounded number of frames.
void CWarEndDialog::OnFrame(SMouseSnapshot*) {
    constexpr int kMostFadeFrames = 1000;
    if (!m_fading)
        return;
    const int64_t elapsed = m_fadeClock.Elapsed(m_services.now());
    if (elapsed >= kWarEndFadeInMs || ++m_fadeFrames >= kMostFadeFrames) {
        m_fading = false;
        SetAlpha(255);
        return;
    }
    SetAlpha(WarEndFadeInAlpha(elapsed));
}

void CWarEndDialog::OnLButtonDown(uint32_t, orvik_plume::SPoint) { m_clicked = true; }

void CWarEndDialog::OnLButtonUp(uint32_t, orvik_plume::SPoint) {
    if (!m_clicked || !IsRunning())
        return;
    if (m_services.sound != nullptr) {
        m_services.sound->StopSe(-1, 100);
        m_services.sound->StopBgm(1000);
    }
    Close();
}

void CWarEndDialog::OnTimer(int32_t id) {
    if (id != kTimerId || !IsRunning())
        return;
    const SWarEndCloseRule rule{
        .waitForMusic = m_info.music >= 0 &&
                        WarEndWaitsForMusic(m_services.effectsOn, m_services.fastMode, m_services.resultMusic),
        .messageWaitMs = m_services.messageWaitMs};
    const bool playing = m_services.sound != nullptr && m_services.sound->IsBgmPlaying();
    if (m_clock.TimeUp(m_services.now ? m_services.now() : 0, rule, playing))
        Close();
}

void CWarEndDialog::OnOK() { Close(); }

void CWarEndDialog::Close() {
    if (m_fading) {
        m_fading = false;
        SetAlpha(255);
    }
    KillTimer(kTimerId);
    if (BattleLayout() && m_services.screens != nullptr)
        FadeToBlack(*m_services.screens);
    EndDialog(orvik_plume::IDOK);
}

// The screen goes to black before the dialog ends, stepped and drawn frame by frame; it stays black for the
// command view, which fades in from it. A clock that stands still cannot hold the loop for more than a
// bounded number of frames.
void CWarEndDialog::FadeToBlack(CScreenManager& screens) {
    screens.ApplyFadeToBattleLayers(255);
    screens.BeginFadeToBlack(m_services.closeFadeMs);
    const uint32_t mostFrames = m_services.closeFadeMs / 8 + 60;
    for (uint32_t frame = 0; frame < mostFrames && screens.GetFadeState() == CSteppedFade::FORWARDS; ++frame) {
        screens.StepFade();
        screens.Redraw();
        platform::Sleep(0);
        Host().PumpFrame();
    }
}

void CWarEndDialog::OnDestroy() {
    CDialog::OnDestroy();
    if (CScreenManager* screens = m_services.screens) {
        screens->ShowLayout(BattleLayout() ? LAYOUT_BTLRESULT : LAYOUT_MAININFO_CITY_02, false, false);
        for (int32_t shown : {LAYOUT_MAININFO_CITY_01, LAYOUT_MAINCOMMAND_NEW, LAYOUT_MAININFO_MSG_LINE_01})
            screens->ShowLayout(shown, true, false);
    }
    KillTimer(kTimerId);
}

}  // namespace commands
