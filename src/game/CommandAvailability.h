#pragma once
#include "data/GameTables.h"

class CRunningGame;

// The tests the command screens ask before opening a command. "We" are the current influence; a foreign
// target is a country owned by another influence than the current country's owner and not under attack.

bool AnyRulerToAlly(CRunningGame& game);
bool AnyRulerCanReceiveEnvoy(CRunningGame& game);
int CountRulersReceivingEnvoys(CRunningGame& game);
bool AnyForeignTargetCountry(CRunningGame& game);
// An ally who can receive an envoy, and an owned country at peace, owned by neither of us, that borders a
// country of ours and a country of the ally's.
bool AnyJointFrontPossible(CRunningGame& game);
bool CanProposeJointFrontTo(CRunningGame& game, const SInfluenceData* ally);
// Some ruler allied with the influence who can receive an envoy has a country that can help at war.
bool AnyAllyCanHelp(CRunningGame& game, const SInfluenceData* influence);
bool CanRequestHelpFrom(CRunningGame& game, const SInfluenceData* influence, const SInfluenceData* other);
bool AnyForeignGovernorNotRuler(CRunningGame& game);
bool AnyForeignCountryWithTargetGeneral(CRunningGame& game);
bool AnyRecruitTarget(CRunningGame& game);
bool AnyOurSleeperServingAbroad(CRunningGame& game);
bool AnyOurSleeperFreeAbroad(CRunningGame& game);

// The per-country forms, for the country lists.
bool HasOurSleeperServing(CRunningGame& game, const SCountryData* country);
bool HasOurSleeperFree(CRunningGame& game, const SCountryData* country);
bool IsStratagemTarget(CRunningGame& game, const SCountryData* country);
bool IsTigerWolfTarget(CRunningGame& game, const SCountryData* country);
bool IsRecruitTargetCountry(CRunningGame& game, const SCountryData* country);
bool CanHelpForInfluence(CRunningGame& game, const SCountryData* country, const SInfluenceData* influence);
