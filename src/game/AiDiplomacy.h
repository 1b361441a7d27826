#pragma once
#include "data/GameTables.h"
#include "game/AiTurns.h"

#include <cstdint>

class CRunningGame;

// The computer ruler's prelude to a country turn and the influence's diplomacy, run from the capital. Every
// mission goes out with the acting general of the turn. Entries return true when the country's turn must
// end.

bool RunAiCountryPrelude(CRunningGame& game, SAiTurn& turn);
bool RunAiCapitalDiplomacy(CRunningGame& game, SAiTurn& turn);

// The diplomacy entries, in table order.
bool AiSeekAlly(CRunningGame& game, SAiTurn& turn);
bool AiProposeJointFront(CRunningGame& game, SAiTurn& turn);
bool AiRecruitForeignGeneral(CRunningGame& game, SAiTurn& turn);
bool AiScheme(CRunningGame& game, SAiTurn& turn);
bool AiContactSleeper(CRunningGame& game, SAiTurn& turn);

bool AiCourtRuler(CRunningGame& game, SAiTurn& turn, SInfluenceData* target);
bool AiSchemeAgainst(CRunningGame& game, SAiTurn& turn, SCountryData* country);
bool AiSendSleeperAgent(CRunningGame& game, SAiTurn& turn, SCountryData* target);

// The prelude's supply steps: -1 when they did not act, else 1 when the turn must end and 0 when not.
int AiBuyRiceForTroops(CRunningGame& game, SAiTurn& turn);
int AiSendTransport(CRunningGame& game, SAiTurn& turn);
int AiSendGiftToAlly(CRunningGame& game, SAiTurn& turn);

void UpdateAiEnemies(CRunningGame& game);
void ChooseCourtedAlly(CRunningGame& game);
// True when the ruler gave up his last country and took to wandering.
bool AiConsiderWandering(CRunningGame& game);
void ChooseAiStrategist(CRunningGame& game);
// True when the turn must end (after exposures the acting general starts again from the list's start).
bool ExposeSleepers(CRunningGame& game, SAiTurn& turn);

// The country's defence: the governor's soldiers / 70, plus soldiers / 90 of each reliable officer, minus
// soldiers / 150 of each unreliable one (the sum floors at 0).
uint32_t CalcDefenceStrength(CRunningGame& game, const SCountryData* country);
// The country's strength by its generals' unit values: the governor's / 7, each reliable officer's / 9, less
// each unreliable one's / 15 (floor 0).
uint32_t CalcAttackStrength(CRunningGame& game, const SCountryData* country);
