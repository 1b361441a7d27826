#pragma once
#include "data/GameTables.h"

#include <cstdint>
#include <vector>

class CRunningGame;

// A successor candidate and the country he was found in (255 for a wandering ruler's follower).
struct SSuccessorCandidate {
    SGeneralData* general;
    uint8_t country;
};

// The entry every rule uses when a ruler dies: his influence passes on (or disappears), then he is buried.
void KillRuler(CRunningGame& game, SGeneralData* ruler);
// The death of the ruler: successor, or the influence's end and, when nobody is left, the defeat ending.
void HandleRulerDeath(CRunningGame& game, SGeneralData* ruler);

std::vector<SSuccessorCandidate> CollectSuccessorCandidates(CRunningGame& game, SInfluenceData* influence);
// The computer's pick: the most ambitious kinsman, else the best score; null for no candidates.
const SSuccessorCandidate* ChooseSuccessor(const std::vector<SSuccessorCandidate>& candidates,
                                           const SGeneralData* oldRuler);
void InstallSuccessor(CRunningGame& game, SInfluenceData* influence, SGeneralData* oldRuler,
                      const SSuccessorCandidate& successor);
void SeatSuccessor(CRunningGame& game, SInfluenceData* influence, const SSuccessorCandidate& successor);
void ReconfirmLoyaltyAfterSuccession(CRunningGame& game, SInfluenceData* influence);
void ForgetSleepersOf(CRunningGame& game, SInfluenceData* influence);

// A governor's rebellion: he founds a new influence with his country. False when no influence slot is free.
bool FoundRebelInfluence(CRunningGame& game, SCountryData* country, SGeneralData* governor);

void ShowDefeatEnding(CRunningGame& game, uint8_t influence, const SInfluenceData& saved);
