#pragma once
#include <cstdint>
#include <functional>
#include <string>

class CRunningGame;
struct SGeneralData;
struct SInfluenceData;

namespace commands {

// What the ruler's strategist says when asked for advice: the mode drawn for the talk (0 reports on a
// neighbour, another influence's general or our own doubtful men; 1 on our own generals; 2 on rival rulers)
// and his words (Shift-JIS, at most 255 bytes, names as plain text). Asking sets the influence's
// advised-this-month flag unless the talk was a mode-0 refusal; an influence advised already this month
// hears one of the two stock replies.
struct SStrategistWords {
    uint8_t mode = 0;
    std::string text;
};
SStrategistWords ComposeStrategistAdvice(CRunningGame& game, SGeneralData* strategist);

// The serving generals of the influence's countries not under attack, rulers left out, for which the
// predicate holds, into the candidate list in chain and list order; returns the count.
int CollectOwnGeneralsMatching(CRunningGame& game, const SInfluenceData* influence,
                               const std::function<bool(const SGeneralData&)>& predicate);
// The number of the influence's country (not under attack) whose serving list holds the general; 255 none.
uint8_t FindCountryOfOwnGeneral(CRunningGame& game, const SInfluenceData* influence, const SGeneralData* general);

}  // namespace commands
