#pragma once
#include "data/GameTables.h"

#include <cstdint>
#include <span>

class CRunningGame;

namespace commands {

// The heir of a human ruler who died, chosen on screen among the successor candidates (message 232 with the
// dead ruler's name). A prompt with nobody to choose is not shown: the rules' own choice stands, so the
// month never waits on a dialog that cannot end.
SGeneralData* PromptHeir(CRunningGame& game, const SInfluenceData* influence,
                         std::span<SGeneralData* const> candidates, SGeneralData* defaultChoice);
// The new governor of a human state among its serving generals (message 590 with the owner's ruler and the
// state's number); nobody to choose keeps the rules' choice.
SGeneralData* PromptGovernor(CRunningGame& game, uint8_t country, std::span<SGeneralData* const> candidates,
                             SGeneralData* defaultChoice);

}  // namespace commands
