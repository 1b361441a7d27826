#pragma once
#include "battle/CHexBattle.h"

#include <cstdint>

// The sides of the current battle, their coalitions and lists.

// 0-3 from the alliance flags: 3 both allies changed, 1 only side 1, 2 only side 3, else 0.
uint8_t GetAllianceState(uint8_t allianceFlags);
// The members of the defender's (coalition 0) or the attacker's (1) coalition in an alliance state,
// terminated by 255 (at most 3 entries).
const uint8_t* GetCoalitionMembers(uint8_t allianceState, uint8_t coalition);
// The coalition a side fights for now (0 the defender's, 1 the attacker's); 255 for side 4.
uint8_t GetSideCoalition(uint8_t allianceState, uint8_t side);

// 0-3: the side whose unit list holds the unit; 4 when none.
uint8_t GetUnitSide(CHexBattle& battle, const SGeneralData* unit);
// True when the unit leads its side (it heads the side's unit list).
bool IsSideCommander(CHexBattle& battle, const SGeneralData* unit);
bool AreSidesAllied(CHexBattle& battle, const SGeneralData* a, const SGeneralData* b);
// Whether the unit's side could turn on the other's (and a player's attack is allowed).
bool MayTurnOn(CHexBattle& battle, const SGeneralData* unit, const SGeneralData* other);
// Side 1 or 3 against side 0 or 2, and the unit's side has not changed coalition yet.
bool IsBetrayal(CHexBattle& battle, const SGeneralData* unit, const SGeneralData* other);
// Side a turns on side b: its units take the marker of the other coalition and the two influences part.
void ChangeCoalition(CHexBattle& battle, uint8_t sideA, uint8_t sideB, bool betrayed);
// The battle's own break of an alliance (no hostility change): the mask bits, the joint-front partners.
void BreakBattleAlliance(CRunningGame& game, SInfluenceData* a, SInfluenceData* b);

// Sets the winner and the outcome together.
void SetBattleWinner(CRunningGame& game, uint8_t winner, uint8_t outcome);
// The same only while no winner is set; true when it set them.
bool DecideBattle(CRunningGame& game, uint8_t winner, uint8_t outcome);

// Unlinks the unit from its side's list, keeps the running walk valid, and decides the battle when a main
// side loses its head (marker 1: outcome 1 or 2 for the attacker; marker 4: 5 or 6 for the defender).
void RemoveUnitFromSide(CHexBattle& battle, SGeneralData* unit, uint8_t marker);
// A ruler heads the list (side 0's commander changes to him); anyone else joins at the end.
void AppendToSideList(CRunningGame& game, SBattleSide& side, SGeneralData* general);
// The general becomes a prisoner of the side for a few months (ruler first in the prisoner list).
void AddPrisoner(CRunningGame& game, SBattleSide& side, SGeneralData* general);

uint32_t SumListSoldiers(const SGeneralData* first, bool onMapOnly);
// Soldiers on the map of the coalition's members now.
uint32_t GetCoalitionSoldiersOnMap(CHexBattle& battle, uint8_t coalition);
// Days of rice of a coalition: rice / max(1, soldiers on the map / 30) + 1; and capped at 255.
uint32_t GetDaysOfRice(CHexBattle& battle, uint8_t coalition);
uint8_t GetDaysOfRiceByte(CHexBattle& battle, uint8_t coalition);
// Units and soldiers of the side's coalition, the given unit not counted.
int CountCoalitionUnits(CHexBattle& battle, uint8_t side, const SGeneralData* except);
uint32_t CountCoalitionSoldiers(CHexBattle& battle, uint8_t side, const SGeneralData* except);

// Stores the side table and stocks (and the occupancy layer) in the country's carried record, and back.
void SaveCarriedOverBattle(CHexBattle& battle, uint8_t country, bool withOccupancy);
void LoadCarriedOverBattle(CHexBattle& battle, uint8_t country, bool withOccupancy);
