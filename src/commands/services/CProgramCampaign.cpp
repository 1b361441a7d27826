/*
 * Connects the running game to the program's screens, frame loop and sound. The constructor hands
 * the game a set of ports, and the turn code reaches the player through them: decisions open
 * prompts, the human turn runs the wander view, and the flow posts application commands.
 * StepTurnPhase advances the game by one step per call while it is running. Many decisions fall
 * back to a default or to the headless answer when no game is set.
 */
#include "commands/services/CProgramCampaign.h"

#include "app/program/MainLoop.h"
#include "app/screen/CScreenManager.h"
#include "app/util/AppTypes.h"
#include "commands/diplomacy/ArmyHelpDialogs.h"
#include "commands/battle/BattleGeneralCards.h"
#include "commands/events/EventPrompts.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/personnel/CSpoilsWizard.h"
#include "commands/prompts/SuccessionPrompts.h"
#include "commands/wander/CWanderView.h"
#include "commands/requests/HelpRequestPrompts.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "game/RuleSounds.h"
#include "game/SceneBgm.h"
#include "game/TurnMachine.h"

namespace commands {

// The leading colons select the global function; without them the call would find this method and
// recurse without end.
void CProgramFramePump::PumpFrame() { ::PumpFrame(); }
void CProgramFramePump::WaitMilliseconds(uint32_t ms) { ::WaitMilliseconds(ms); }

void CProgramGameFlow::PostEnding() { PostCommand(ID_CMD_ENDING, 0); }

// Does not return normally. The loop keeps the calling turn from carrying on with a game that is
// being left, and it ends when a pumped frame unwinds past it.
void CProgramGameFlow::ReturnToTitle() {
    PostCommand(ID_CMD_RETURN_TO_TITLE, 0);
    // The command makes the next frames unwind to the main loop.
    for (;;)
        ::PumpFrame();
}

void CProgramHumanTurn::RunWanderTurn(CRunningGame&) {
    // With no current wander view the turn ends at once without any action.
    if (CWanderView* view = CurrentWanderView())
        view->RunTurn();
}

bool CScreenHumanDecisions::AskYesNo(int kind, const char* text) { return commands::AskYesNo(text, kind); }

SGeneralData* CScreenHumanDecisions::ChooseHeir(const SInfluenceData* influence,
                                                std::span<SGeneralData* const> candidates, SGeneralData* defaultChoice) {
    return game != nullptr ? PromptHeir(*game, influence, candidates, defaultChoice) : defaultChoice;
}

SGeneralData* CScreenHumanDecisions::ChooseGovernor(uint8_t country, std::span<SGeneralData* const> candidates,
                                                    SGeneralData* defaultChoice) {
    return game != nullptr ? PromptGovernor(*game, country, candidates, defaultChoice) : defaultChoice;
}

SInfluenceData* CScreenHumanDecisions::ChooseHelpAlly(const SInfluenceData*, std::span<SInfluenceData* const> allies) {
    // Without a game no ally is chosen, and callers get null.
    return game != nullptr ? ChooseArmyHelpAlly(*game, allies) : nullptr;
}

SGeneralData* CScreenHumanDecisions::ChooseHelpEnvoy(std::span<SGeneralData* const> generals, SGeneralData*) {
    // The default choice is ignored here, so without a game the result is null, unlike the heir
    // and governor prompts.
    return game != nullptr ? ChooseArmyHelpEnvoy(*game, generals) : nullptr;
}

ECaptiveFate CScreenHumanDecisions::AskAboutCaptive(const SGeneralData* captive, uint8_t mode) {
    // The prompt dereferences both pointers, so either one missing leads to the headless answer.
    // The qualified name matters: a plain AskAboutCaptive would call this method again.
    if (game == nullptr || screens == nullptr)
        return CHeadlessDecisions::AskAboutCaptive(captive, mode);
    return AskPrisonerFate(*game, *screens, captive, mode);
}

SGeneralData* CScreenHumanDecisions::ChooseItemRecipient(const SInfluenceData* influence, uint8_t item) {
    // The wizard is given the influence but not the item, which just the headless fallback uses.
    return game != nullptr ? RunSpoilsWizard(*game, influence) : CHeadlessDecisions::ChooseItemRecipient(influence, item);
}

EMessengerAnswer CScreenHumanDecisions::AskAboutMessenger(const SEnvoyMission& mission) {
    return game != nullptr ? PromptMessenger(*game, mission) : CHeadlessDecisions::AskAboutMessenger(mission);
}

ETransportAnswer CScreenHumanDecisions::AskAboutTransport(const SEnvoyMission& mission) {
    return game != nullptr ? PromptTransport(*game, mission) : CHeadlessDecisions::AskAboutTransport(mission);
}

ELetterAnswer CScreenHumanDecisions::AskAboutSecretLetter(const SEnvoyMission& mission) {
    return game != nullptr ? PromptSecretLetter(*game, mission) : CHeadlessDecisions::AskAboutSecretLetter(mission);
}

EPrisonerAnswer CScreenHumanDecisions::AskAboutPrisoner(const SEnvoyMission& mission) {
    // The screens pointer is passed on unchecked and may be null here, unlike in AskAboutCaptive.
    return game != nullptr ? PromptPrisoner(*game, mission, screens) : CHeadlessDecisions::AskAboutPrisoner(mission);
}

SCountryData* CScreenHumanDecisions::ChooseHelpCountry(const SInfluenceData* helper,
                                                       std::span<SCountryData* const> countries) {
    return game != nullptr ? PromptHelpCountry(*game, helper, countries)
                           : CHeadlessDecisions::ChooseHelpCountry(helper, countries);
}

EHelpGeneralsAnswer CScreenHumanDecisions::ChooseHelpGenerals(const SInfluenceData* helper,
                                                              const SCountryData* country,
                                                              std::span<SGeneralData* const> candidates,
                                                              std::span<uint8_t> marks, int atMost) {
    // The helper is used by the fallback alone; the prompt works from the country, the candidates,
    // the marks and the limit.
    return game != nullptr ? PromptHelpGenerals(*game, country, candidates, marks, atMost)
                           : CHeadlessDecisions::ChooseHelpGenerals(helper, country, candidates, marks, atMost);
}

CProgramCampaign::CProgramCampaign(CRunningGame& game, CScreenManager& screens, sonel::IGameSoundService& sound)
    : m_game(game), m_presenter(game, screens, sound) {
    m_decisions.game = &game;
    m_decisions.screens = &screens;
    // The game receives addresses of this object's own members, so they are good just as long as
    // this campaign exists. The decisions get their game and screens first, so the port is ready
    // for prompts once installed.
    m_game.SetPorts({.pump = &m_pump,
                     .presenter = &m_presenter,
                     .decisions = &m_decisions,
                     .humanTurn = &m_humanTurn,
                     .flow = &m_flow,
                     .battles = &m_battles});
}

// Sets the starting state without running anything; the first StepTurnPhase afterwards does the
// work of the month change.
bool CProgramCampaign::BeginNewCampaign() {
    m_game.phase = TURN_PHASE_MONTH_CHANGE;
    m_game.subPhase = RULER_PASS_COUNTRIES;
    m_game.running = true;
    return true;
}

bool CProgramCampaign::StepTurnPhase() {
    // A game that has stopped is left untouched, and false tells the caller that no step was run.
    if (!m_game.running)
        return false;
    RunTurnStep(m_game);
    return true;
}

void CProgramCampaign::TakeRulesSettings(const SRulesSettings& settings) { m_game.settings = settings; }

bool CProgramCampaign::IsPlayerWandering() {
    const SInfluenceData* influence = m_game.turn.currentInfluence;
    // Between turns there may be no current influence, which counts as not wandering.
    return influence != nullptr && IsWanderingInfluence(influence);
}

bool CProgramCampaign::IsAllComputerGame() { return ::IsAllComputerGame(m_game); }

void CProgramCampaign::InstallShowRules(CScreenManager& screens) {
    // Both rules read the game when they are called, not when they are installed, so they follow
    // its changes. They capture this object, which therefore has to outlive their use by the
    // screens.
    screens.SetShowRules({[this] { return m_game.commandPhase; }, [this] { return ::IsAllComputerGame(m_game); }});
}

int32_t CProgramCampaign::GetSceneBgm(int32_t entry) { return SceneBgmNumber(m_game.header, entry); }
int32_t CProgramCampaign::GetCurrentCountryBgm() { return CurrentCountryBgm(m_game); }

}  // namespace commands
