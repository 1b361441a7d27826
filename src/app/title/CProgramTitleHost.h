#pragma once
#include "app/title/CDlgDisplayEditTitle.h"
#include "app/title/CProgramEditTitleScreen.h"
#include "app/title/CTitleMainDialog.h"
#include "app/ITitleHost.h"
#include "app/ITitleScenarios.h"
#include "app/title/SNewGameChoice.h"
#include "commands/ICommandScreens.h"

#include <functional>
#include <utility>

class CBaseView;
class CScreenManager;
class ICommonDialogs;
namespace sonel {
class IGameSoundService;
}

// The title view's outside in the running program: the screen manager's slots, the game's sound, the main
// loop and the application's flags, the title menu and the new-game dialogs over the scenario data, and the
// command screens' load dialog. What is not in the program tells the user so (a notice) and the title menu
// comes back.
class CProgramTitleHost : public ITitleHost {
public:
    CProgramTitleHost(CScreenManager& screens, sonel::IGameSoundService& sound)
        : m_screens(screens), m_sound(sound), m_displayScreen(screens), m_display(m_displayScreen) {
        m_menu.SetSoundReset([this] { ResetTitleSound(); });
    }

    void SetView(CBaseView* view) { m_view = view; }
    // The scenario data of the new-game dialogs; without it a new game is told as not available.
    void SetScenarios(ITitleScenarios* scenarios) { m_scenarios = scenarios; }
    const SNewGameChoice& GetChoice() const { return m_choice; }
    SNewGameChoice& GetChoice() { return m_choice; }

    void ShowLayout(int32_t slot, bool show) override;
    void SetLayoutAlpha(int32_t slot, uint8_t alpha) override;
    void HideAllLayouts() override;
    void InvalidateSlot(int32_t) override {}
    void SetStateRulerColour(int32_t state, int32_t ruler) override;
    void ColourMapFromScenario() override;
    // The command and wanderer views recolour every state each time they are entered and keep no countries
    // from one entry to the next, so there is nothing to ask of them.
    void RequestMapRefresh() override {}
    void ReleaseFaceTextures() override;

    bool IsSePlaying(int32_t id) override;
    void StopSe(int32_t id, int32_t fadeMs) override;
    int32_t GetCurrentBgm() override;
    void PlayBgm(int32_t music, bool loop) override;
    void StopBgm(int32_t fadeMs) override;

    void FadeIn(int32_t ms, int32_t steps) override;
    void FadeOut(int32_t ms, int32_t steps) override;
    void FadeMenuOut(int32_t ms) override;

    void PostCommand(uint32_t id) override;
    void RequestQuit() override;
    void SetTitleRunning(bool running) override;
    void SetGameRunning(bool running) override;
    void SetEditorRunning(bool running) override;
    // The application keeps the request for the main-map view the title switches to.
    void SetFadeInRequest(bool request) override;
    void ChangeOptionFlags(uint8_t clear, uint8_t set) override;
    // The tweet button's overlay of the running program's sharing services (none: nothing).
    void ShowTweetButton(bool show) override;

    void OpenTitleDialogs(bool open) override;
    void PrepareTitleMenu() override;
    void RestartMenuAnimation() override { m_menu.RestartAnimation(); }
    uint32_t TakeMenuChoice() override;
    // The load dialog over the game slots comes from the command screens; without them Load, offered once a
    // slot holds a saved game, tells the user it is not available.
    void SetLoadDialog(ICommandScreens* screens) { m_loadDialog = screens; }
    int RunLoadGame() override;
    void CloseLoadGame() override {}
    int RunScenarioSelect(bool cameBack) override;
    void CloseScenarioSelect() override {}
    int RunRulerSelect(bool cameBack) override;
    int RunConfirm(int32_t* choice) override;
    void CloseConfirm() override {}
    bool AskYesNo(int32_t messageLine, int32_t placement) override;
    void ShowNotAvailable() override;
    bool IsEditorAvailable() override;
    // Whether the chosen new game begins: the campaign's start when the program has one (it readies the
    // month's phases), else the new game is told as not available.
    bool CanBeginGame() override { return m_beginCampaign ? m_beginCampaign() : false; }
    void SetCampaignStart(std::function<bool()> begin) { m_beginCampaign = std::move(begin); }
    void ShowGameNotAvailable() override;

    // The scenario selection lists the scenarios itself each time it opens (ITitleScenarios::ListScenarios),
    // so the view keeps no list of its own.
    void LoadScenarioList() override {}
    void FreeScenarioList() override {}
    // The registered-general store's scan of the user face files, run on the way into the editor so that
    // its screens know which user faces exist (none handed in: nothing is scanned).
    void SetUserFaceScan(std::function<void()> scan) { m_scanUserFaces = std::move(scan); }
    void ScanUserFaceFiles() override {
        if (m_scanUserFaces)
            m_scanUserFaces();
    }
    void ClearLoadedGameName() override;
    void ClearFastMode() override;
    // Writes the option data (level and watch-battles flag among it) through the data services' file job.
    void WriteOptions() override;
    void RunNewGameSetup() override;
    int32_t GetScenarioKind() override;
    int32_t GetScenarioTitleBgm() override;
    int32_t GetGameStartBgm() override;
    bool StartTitleDisplay() override;
    bool IsTitleDisplayDone() override;
    void PumpTitleDisplay() override;

    // The title menu's sound: unless the title music plays, music and effects are switched on in the option
    // flags at half volume, the music stops with a 1 s fade and the title music starts, looping.
    void ResetTitleSound();

    // The title display (for tests).
    CDlgDisplayEditTitle& TitleDisplay() { return m_display; }

private:
    CScreenManager& m_screens;
    sonel::IGameSoundService& m_sound;
    CBaseView* m_view = nullptr;
    ITitleScenarios* m_scenarios = nullptr;
    ICommandScreens* m_loadDialog = nullptr;
    CTitleMainDialog m_menu;
    CProgramEditTitleScreen m_displayScreen;
    CDlgDisplayEditTitle m_display;
    SNewGameChoice m_choice;
    uint8_t m_owners[41]{};
    bool m_ownersKnown = false;
    std::function<bool()> m_beginCampaign;
    std::function<void()> m_scanUserFaces;
};
