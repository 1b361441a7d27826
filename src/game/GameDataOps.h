#pragma once
#include "data/GameTables.h"

#include <cstdint>

class CRunningGame;

// Operations on the running game's lists and records. A general is in exactly one list; every walk is
// bounded by the size of its table, so a damaged list cannot hang the rules.

// A ruler goes to the head of the serving list (the country's delegation bit cleared), anyone else to its
// end; record state serving. A country that was not under attack and had no general gets the unrest shield
// and joins the general's influence. A ruler's country not under attack moves to the front of the chain.
void AttachGeneralToCountry(CRunningGame& game, SCountryData* country, SGeneralData* general);
// owner := the influence; the country becomes the chain's only, first (ruler governs it) or last country.
void AttachCountryToInfluence(CRunningGame& game, SInfluenceData* influence, SCountryData* country);
void RemoveCountryFromChain(SInfluenceData* influence, SCountryData* country);
// Unlinks him from the serving list; the next general becomes governor; an emptied country leaves its
// owner's chain but keeps its owner byte.
void DetachGeneralFromCountry(CRunningGame& game, SCountryData* country, SGeneralData* general);
// Frees an unlinked general into the country: a sleeper first tries to go home to his master.
void ReleaseGeneral(CRunningGame& game, SCountryData* country, SGeneralData* general);
void AddFreeGeneral(CRunningGame& game, SCountryData* country, SGeneralData* general);
void HideGeneral(CRunningGame& game, SCountryData* country, SGeneralData* general);
void RemoveFreeGeneral(SCountryData* country, SGeneralData* general);
void RemoveHiddenGeneral(SCountryData* country, SGeneralData* general);
void BuryGeneral(SGeneralData* general);
void JoinInfluence(CRunningGame& game, SGeneralData* general, SInfluenceData* influence);
void ResetLoyaltyForNewLord(CRunningGame& game, SGeneralData* general, SInfluenceData* influence);
void ClearGeneralSecretFlags(SGeneralData* general);
void ResetCountryOwnership(SCountryData* country);
void MakeGovernor(SCountryData* country, SGeneralData* general);
// Chooses a country's governor again among its serving generals (the human ruler picks for his country).
void ReappointGovernor(CRunningGame& game, SCountryData* country);
// The computer's pick: a kinsman of the ruler at once, else the best score, the first of equals.
SGeneralData* ChooseGovernorCandidate(CRunningGame& game, SCountryData* country);

// List walks.
SGeneralData* FindPrevGeneral(SGeneralData* first, const SGeneralData* general);  // null: head or absent
SGeneralData* LastGeneralInList(SGeneralData* first);
int CountGeneralsInList(const SGeneralData* first);
SCountryData* LastCountryInChain(SCountryData* country);
// The link (chain head or a country's nextCountry) that points at the country; null when absent.
SCountryData** FindCountryLink(SInfluenceData* influence, const SCountryData* country);
bool IsGeneralInList(const SGeneralData* first, const SGeneralData* general);
SCountryData* FindCountryOfGeneral(CRunningGame& game, const SGeneralData* general);
// The general record in use with that number; null from 999 on and for records not in use.
SGeneralData* GetGeneral(CRunningGame& game, uint32_t number);

// Derived values.
EGeneralPost GetGeneralStatus(CRunningGame& game, const SGeneralData* general);
uint32_t GetGeneralArmsPercent(const SGeneralData* general);
uint32_t SumCountrySoldiers(const SCountryData* country);
uint32_t GetCountryTroopsInHundreds(const SCountryData* country);
int CountCountriesOfInfluence(const SInfluenceData* influence);
int CountInfluenceGenerals(const SInfluenceData* influence);
uint32_t GetAverageStat(const SGeneralData* general);  // (intellect + power + charm) / 3, 0 for none
uint32_t GetHighestStat(const SGeneralData* general);
const char* GetCountryExtraText(const SCountryData* country);
// |compatibility of a - compatibility of b|.
uint32_t CompatibilityDistance(const SGeneralData* a, const SGeneralData* b);
// Same family, not 0xFFFF.
bool AreKin(const SGeneralData* a, const SGeneralData* b);

// Predicates.
bool IsCountryDelegated(const SCountryData* country);
bool IsCountryTurnDone(const SCountryData* country);
bool IsCountryUnderAttack(const SCountryData* country);
bool IsCountryUnowned(const SCountryData* country);
bool HaveSameOwner(const SCountryData* a, const SCountryData* b);
bool IsGeneralServingIn(const SGeneralData* general, const SCountryData* country);
bool HasGeneralActed(const SGeneralData* general);
bool IsGeneralIdle(const SGeneralData* general);
bool IsGeneralAvailable(const SGeneralData* general);
void MarkGeneralActed(SGeneralData* general);
bool IsRuler(CRunningGame& game, const SGeneralData* general);
bool IsWanderingInfluence(const SInfluenceData* influence);
bool IsHumanInfluence(CRunningGame& game, const SInfluenceData* influence);
bool IsAllComputerGame(CRunningGame& game);
bool IsStrongRuler(const SInfluenceData* influence);
bool IsTurnInterrupted(const SInfluenceData* influence);
bool IsAlliedWith(CRunningGame& game, const SInfluenceData* a, const SInfluenceData* b);
bool HasAnyAlly(const SInfluenceData* influence);
bool CanRulerReceiveEnvoy(CRunningGame& game, const SInfluenceData* influence);
bool IsForeignTargetCountry(CRunningGame& game, const SCountryData* country);
