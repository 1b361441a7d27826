#pragma once
#include "game/IHumanDecisions.h"

class CRunningGame;
class CScreenManager;

namespace commands {

// The prompts of another ruler's envoy reaching a human ruler, on their dialogs, with the main command
// panels hidden while they ask. In a game without human rulers the messenger, transport and letter are only
// shown: the dialog closes by itself after the message time or on a click, and the fixed answer comes back.
EMessengerAnswer PromptMessenger(CRunningGame& game, const SEnvoyMission& mission);
ETransportAnswer PromptTransport(CRunningGame& game, const SEnvoyMission& mission);
ELetterAnswer PromptSecretLetter(CRunningGame& game, const SEnvoyMission& mission);
// The captured envoy's fate, with his face when the screens are given; closing the dialog without a choice
// employs (or frees) him.
EPrisonerAnswer PromptPrisoner(CRunningGame& game, const SEnvoyMission& mission, CScreenManager* screens = nullptr);

}  // namespace commands
