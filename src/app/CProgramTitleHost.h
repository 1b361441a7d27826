#pragma once
#include "app/ITitleHost.h"

class CBaseView;
class CScreenManager;
class ICommonDialogs;
namespace sonel {
class IGameSoundService;
}

// The title view's outside in the running program: the screen manager's slots, the game's sound, the main
// loop and the application's flags. The load, scenario, ruler and confirmation dialogs are not in the
// program: choosing them tells the user so (a notice) and the title menu comes back.
// Partial: the title menu is read from clicks on its four buttons (slot TITLE_MENU); the menu dialog with
// its sliding buttons is not built, and the new-game set-up and the title display do nothing.
class CProgramTitleHost : public ITitleHost {
public:
    // The notice's message line.
    static constexpr uint32_t kNotAvailableLine = 3100;

    CProgramTitleHost(CScreenManager& screens, sonel::IGameSoundService& sound) : m_screens(screens), m_sound(sound) {}

    void SetView(CBaseView* view) { m_view = view; }
    // A left click released at (x, y) on the title (screen coordinates); the next TakeMenuChoice reads it.
    void OnClick(int32_t x, int32_t y);

    void ShowLayout(int32_t slot, bool show) override;
    void SetLayoutAlpha(int32_t slot, uint8_t alpha) override;
    void HideAllLayouts() override;
    void InvalidateSlot(int32_t) override {}
    void SetStateRulerColour(int32_t, int32_t) override {}
    void ColourMapFromScenario() override {}
    void RequestMapRefresh() override {}
    void ReleaseFaceTextures() override {}

    bool IsSePlaying(int32_t id) override;
    void StopSe(int32_t id, int32_t fadeMs) override;
    int32_t GetCurrentBgm() override;
    void PlayBgm(int32_t music, bool loop) override;
    void StopBgm(int32_t fadeMs) override;

    void FadeIn(int32_t ms, int32_t steps) override;
    void FadeOut(int32_t ms, int32_t steps) override;
    void FadeMenuOut(int32_t) override {}

    void PostCommand(uint32_t id) override;
    void RequestQuit() override;
    void SetTitleRunning(bool running) override;
    void SetGameRunning(bool running) override;
    void SetEditorRunning(bool running) override;
    void SetFadeInRequest(bool) override {}
    void ChangeOptionFlags(uint8_t, uint8_t) override {}
    void ShowTweetButton(bool) override {}

    void OpenTitleDialogs(bool) override {}
    void PrepareTitleMenu() override { m_click = false; }
    void RestartMenuAnimation() override {}
    uint32_t TakeMenuChoice() override;
    int RunLoadGame() override { return kNotAvailable; }
    void CloseLoadGame() override {}
    int RunScenarioSelect(bool) override { return kNotAvailable; }
    void CloseScenarioSelect() override {}
    int RunRulerSelect(bool) override { return kNotAvailable; }
    int RunConfirm(int32_t*) override { return kNotAvailable; }
    void CloseConfirm() override {}
    bool AskYesNo(int32_t messageLine, int32_t placement) override;
    void ShowNotAvailable() override;
    bool IsEditorAvailable() override;

    void LoadScenarioList() override {}
    void FreeScenarioList() override {}
    void ScanUserFaceFiles() override {}
    void ClearLoadedGameName() override {}
    void ClearFastMode() override;
    void WriteOptions() override {}
    void RunNewGameSetup() override {}
    int32_t GetScenarioKind() override { return 0; }
    int32_t GetScenarioTitleBgm() override { return 0; }
    int32_t GetGameStartBgm() override { return 0; }
    bool StartTitleDisplay() override { return false; }
    bool IsTitleDisplayDone() override { return true; }
    void PumpTitleDisplay() override {}

private:
    CScreenManager& m_screens;
    sonel::IGameSoundService& m_sound;
    CBaseView* m_view = nullptr;
    bool m_click = false;
    int32_t m_clickX = 0;
    int32_t m_clickY = 0;
};
