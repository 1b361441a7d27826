#pragma once
#include "app/title/CDlgTitle.h"
#include "app/IStartEndHost.h"

#include <memory>

class CBaseView;
class CScreenManager;
namespace sonel {
class IGameSoundService;
}

// The start/end view's outside in the running program: the stills on the STARTEND slot, the view's own
// fades, the main window's messages, the game's sound, the press-a-button title screen on slot TITLE and
// the main loop. The title screen runs as a dialog between RunTitleScreen and CloseTitleScreen.
class CProgramStartEndHost : public IStartEndHost {
public:
    CProgramStartEndHost(CScreenManager& screens, sonel::IGameSoundService& sound)
        : m_screens(screens), m_sound(sound) {}

    // The view whose fades and window this host uses.
    void SetView(CBaseView* view) { m_view = view; }

    void ShowStillPicture(int32_t picture) override;
    void ShowClosingPicture() override;
    void HideSlotsExcept(int32_t keep1, int32_t keep2) override;
    void ClearStill() override;
    void BeginFade(bool in, int32_t stepMs, int32_t steps) override;
    bool StepFade() override;
    EMessage TakeMessage(bool dispatch) override;
    uint64_t NowMilliseconds() override;
    bool IsMinimised() override;
    void RestoreWindow() override;
    void EnableCloseBox(bool enable) override;
    void PostClose() override;
    void StopSe(int32_t id, int32_t fadeMs) override;
    void PlayBgm(int32_t music, bool loop) override;
    void StopBgm(int32_t fadeMs) override;
    int RunTitleScreen() override;
    void CloseTitleScreen() override;
    void FadeViewOut(int32_t ms, int32_t steps) override;
    void PostCommand(uint32_t id) override;
    void SetTitleRunning(bool running) override;
    void RequestQuit() override;

private:
    CScreenManager& m_screens;
    sonel::IGameSoundService& m_sound;
    CBaseView* m_view = nullptr;
    // The press-a-button title screen from its run until its close.
    std::unique_ptr<CDlgTitle> m_title;
};
