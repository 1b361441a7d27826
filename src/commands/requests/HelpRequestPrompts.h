#pragma once
#include "game/IHumanDecisions.h"

#include <cstdint>
#include <span>

class CRunningGame;

namespace commands {

// The state a human helper sends generals from, on the state dialog of the request running now; null when
// he refuses (or there is nothing to offer).
SCountryData* PromptHelpCountry(CRunningGame& game, const SInfluenceData* helper,
                                std::span<SCountryData* const> countries);
// The generals that state sends, on the general dialog: Send leaves the ticked candidates (never more than
// atMost) marked and every other mark cleared; Back asks for the state again; Refuse sends nothing.
EHelpGeneralsAnswer PromptHelpGenerals(CRunningGame& game, const SCountryData* country,
                                       std::span<SGeneralData* const> candidates, std::span<uint8_t> marks,
                                       int atMost);

}  // namespace commands
