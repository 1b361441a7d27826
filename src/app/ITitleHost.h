#pragma once
#include <cstdint>

// Everything the title view does outside itself: slots, sound, fades, the main loop's queue, the program's
// flags, the title dialogs and the new-game set-up. Results of the dialogs are 1 for OK; kNotAvailable
// when that dialog is not in the program.
class ITitleHost {
public:
    static constexpr int kNotAvailable = -1;

    virtual ~ITitleHost() = default;

    // Slots and the map.
    virtual void ShowLayout(int32_t slot, bool show) = 0;
    virtual void SetLayoutAlpha(int32_t slot, uint8_t alpha) = 0;
    virtual void HideAllLayouts() = 0;
    virtual void InvalidateSlot(int32_t slot) = 0;
    virtual void SetStateRulerColour(int32_t state, int32_t ruler) = 0;
    // Colours every state by the chosen scenario's owners.
    virtual void ColourMapFromScenario() = 0;
    virtual void RequestMapRefresh() = 0;
    virtual void ReleaseFaceTextures() = 0;

    // Sound.
    virtual bool IsSePlaying(int32_t id) = 0;
    virtual void StopSe(int32_t id, int32_t fadeMs) = 0;
    virtual int32_t GetCurrentBgm() = 0;
    virtual void PlayBgm(int32_t music, bool loop) = 0;
    virtual void StopBgm(int32_t fadeMs) = 0;

    // Fades of the view and of the menu.
    virtual void FadeIn(int32_t ms, int32_t steps) = 0;
    virtual void FadeOut(int32_t ms, int32_t steps) = 0;
    virtual void FadeMenuOut(int32_t ms) = 0;

    // The main loop and the program's flags.
    virtual void PostCommand(uint32_t id) = 0;
    virtual void RequestQuit() = 0;
    virtual void SetTitleRunning(bool running) = 0;
    virtual void SetGameRunning(bool running) = 0;
    virtual void SetEditorRunning(bool running) = 0;
    virtual void SetFadeInRequest(bool request) = 0;
    virtual void ChangeOptionFlags(uint8_t clear, uint8_t set) = 0;
    virtual void ShowTweetButton(bool show) = 0;

    // The title dialogs.
    virtual void OpenTitleDialogs(bool open) = 0;
    virtual void PrepareTitleMenu() = 0;
    virtual void RestartMenuAnimation() = 0;
    // The menu's chosen command (0x11000001-0x11000004), 0 when none.
    virtual uint32_t TakeMenuChoice() = 0;
    virtual int RunLoadGame() = 0;
    virtual void CloseLoadGame() = 0;
    virtual int RunScenarioSelect(bool cameBack) = 0;
    virtual void CloseScenarioSelect() = 0;
    virtual int RunRulerSelect(bool cameBack) = 0;
    // The confirmation: 1 to begin, otherwise the step chosen to go back to (0 title, 1 scenario, 2 rulers).
    virtual int RunConfirm(int32_t* choice) = 0;
    virtual void CloseConfirm() = 0;
    virtual bool AskYesNo(int32_t messageLine, int32_t placement) = 0;
    // Tells the user that the chosen screen is not in the program yet.
    virtual void ShowNotAvailable() = 0;
    // Whether the scenario editor is in the program; when it is not, the editor entry is told as not available.
    virtual bool IsEditorAvailable() { return true; }
    // Whether a new game can begin once everything is chosen; when it cannot, the user is told so
    // (ShowGameNotAvailable) and the title menu comes back.
    virtual bool CanBeginGame() { return true; }
    virtual void ShowGameNotAvailable() { ShowNotAvailable(); }

    // The scenario list and the new game.
    virtual void LoadScenarioList() = 0;
    virtual void FreeScenarioList() = 0;
    virtual void ScanUserFaceFiles() = 0;
    virtual void ClearLoadedGameName() = 0;
    virtual void ClearFastMode() = 0;
    virtual void WriteOptions() = 0;
    // The new-game set-up in order: chosen human rulers, countries, pending generals, finish.
    virtual void RunNewGameSetup() = 0;
    virtual int32_t GetScenarioKind() = 0;
    virtual int32_t GetScenarioTitleBgm() = 0;
    virtual int32_t GetGameStartBgm() = 0;
    // The title display: started (picture or story), done, one step of its input.
    virtual bool StartTitleDisplay() = 0;
    virtual bool IsTitleDisplayDone() = 0;
    virtual void PumpTitleDisplay() = 0;
};
