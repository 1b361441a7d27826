#pragma once
#include "battle/CBattleStage.h"
#include "commands/services/CScreenRulesPresenter.h"
#include "game/CHeadlessDecisions.h"
#include "game/ICampaignServices.h"
#include "game/IFramePump.h"
#include "game/IGameFlow.h"
#include "game/IHumanTurnDriver.h"

class CRunningGame;
class CScreenManager;
namespace sonel {
class IGameSoundService;
}

namespace commands {

// The rules' frame pump in the program: the main loop's nested frame, which runs the current view's frame
// step (the command view's menus) and may unwind.
class CProgramFramePump : public IFramePump {
public:
    void PumpFrame() override;
    void WaitMilliseconds(uint32_t ms) override;
};

// The end of a game in the program: the ending view, or back to the title through the main loop.
class CProgramGameFlow : public IGameFlow {
public:
    void PostEnding() override;
    void ReturnToTitle() override;
};

// In the program the command view gives the human's commands inside the frame pump.
class CProgramHumanTurn : public IHumanTurnDriver {
public:
    void OnCommandFrame(CRunningGame&) override {}
    // The wander view shown by the wandering pass plays the turn.
    void RunWanderTurn(CRunningGame&) override;
};

// The human's prompts on screen: every decision the rules ask of a human ruler has its dialog.
class CScreenHumanDecisions : public CHeadlessDecisions {
public:
    bool AskYesNo(int kind, const char* text) override;
    // The heir and the governor on their prompt dialogs.
    SGeneralData* ChooseHeir(const SInfluenceData* influence, std::span<SGeneralData* const> candidates,
                             SGeneralData* defaultChoice) override;
    SGeneralData* ChooseGovernor(uint8_t country, std::span<SGeneralData* const> candidates,
                                 SGeneralData* defaultChoice) override;
    // The human defender's help request on the army help dialogs.
    SInfluenceData* ChooseHelpAlly(const SInfluenceData*, std::span<SInfluenceData* const> allies) override;
    SGeneralData* ChooseHelpEnvoy(std::span<SGeneralData* const> generals, SGeneralData*) override;
    // A prisoner of war on the prisoner dialog.
    ECaptiveFate AskAboutCaptive(const SGeneralData* captive, uint8_t mode) override;
    // The found item's recipient on the item recipient wizard.
    SGeneralData* ChooseItemRecipient(const SInfluenceData* influence, uint8_t item) override;
    // Another ruler's envoy before the human ruler, on the event dialogs.
    EMessengerAnswer AskAboutMessenger(const SEnvoyMission& mission) override;
    ETransportAnswer AskAboutTransport(const SEnvoyMission& mission) override;
    ELetterAnswer AskAboutSecretLetter(const SEnvoyMission& mission) override;
    EPrisonerAnswer AskAboutPrisoner(const SEnvoyMission& mission) override;
    // The help a human ruler sends to a battle, on the request's state and general dialogs.
    SCountryData* ChooseHelpCountry(const SInfluenceData* helper, std::span<SCountryData* const> countries) override;
    EHelpGeneralsAnswer ChooseHelpGenerals(const SInfluenceData* helper, const SCountryData* country,
                                           std::span<SGeneralData* const> candidates, std::span<uint8_t> marks,
                                           int atMost) override;

    CRunningGame* game = nullptr;
    CScreenManager* screens = nullptr;
};

// The campaign as the program runs it: the running game with its ports on the screens, stepped once per
// idle while a game runs.
class CProgramCampaign : public CUnavailableCampaignServices {
public:
    CProgramCampaign(CRunningGame& game, CScreenManager& screens, sonel::IGameSoundService& sound);

    // The title's new game begins: the month's phases start from the month change. True.
    bool BeginNewCampaign();

    bool StepTurnPhase() override;
    void TakeRulesSettings(const SRulesSettings& settings) override;
    bool IsPlayerWandering() override;
    bool IsAllComputerGame() override;
    int32_t GetSceneBgm(int32_t entry) override;
    int32_t GetCurrentCountryBgm() override;

    // The screen manager's rules for the command menu and the city panel: the menu shows while the command
    // phase takes commands, the city panel takes its second form while nobody plays.
    void InstallShowRules(CScreenManager& screens);

    CRunningGame& Game() { return m_game; }
    CScreenRulesPresenter& Presenter() { return m_presenter; }
    // The battle screens that take the human's decisions in hex battles.
    void SetBattlePlayer(IBattlePlayer* player) { m_battles.SetPlayer(player); }

private:
    CRunningGame& m_game;
    CScreenRulesPresenter m_presenter;
    CScreenHumanDecisions m_decisions;
    CProgramFramePump m_pump;
    CProgramGameFlow m_flow;
    CProgramHumanTurn m_humanTurn;
    CBattleStage m_battles;
};

}  // namespace commands
