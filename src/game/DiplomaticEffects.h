#pragma once
#include "data/GameTables.h"

#include <cstdint>

class CRunningGame;

// What an envoy mission does when it succeeds or fails, and the diplomatic operations that need no envoy.
// C is the current influence, X the influence the mission faces (the target ruler on arrival). Trust and
// hostility changes stop at 0 and 100.

void MakeAlliance(CRunningGame& game);
// Ends the alliance both ways; with announce a human B hears of it.
void BreakAlliance(CRunningGame& game, SInfluenceData* a, SInfluenceData* b, bool announce);
void MakeJointFront(CRunningGame& game);
// Every present influence whose joint-front partner is that influence loses its partner.
void CancelJointFrontsOn(CRunningGame& game, uint8_t influence);
// A forgets his main enemy and drops war targets of B's countries.
void ForgetGrudgeAgainst(CRunningGame& game, SInfluenceData* a, const SInfluenceData* b);
void ApplyGift(CRunningGame& game);
// The third influence of the mission surrenders its capital to the current influence.
void AnnexSurrenderedInfluence(CRunningGame& game);
void ApplyTigerStratagem(CRunningGame& game);
// Stratagems and transports on arrival; false for the proposal kinds, which the target ruler answers.
bool ResolveStratagemAtTarget(CRunningGame& game);
void NotifyStratagemToTarget(CRunningGame& game);
// The failure of a stratagem: C's trust and X's hostility toward C.
void ApplyStratagemFailure(CRunningGame& game);
