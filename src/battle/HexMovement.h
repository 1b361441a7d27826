#pragma once
#include "battle/CHexBattle.h"

#include <cstdint>

// Movement of units hex by hex: the computer's one-hex move and walk down a cost map, the player's move
// steered hex by hex, the lure and the fire escape, and the shortest-path search.

inline constexpr uint8_t NO_DIRECTION = 255;

// Ending a turn without acting carries a point into the next day, up to 6.
void AddWaitPoint(SGeneralData* unit);
// The computer moves the unit one hex; true when it may go on (false: refused, or it stopped next to an
// enemy).
bool MoveUnitOneHex(CHexBattle& battle, SGeneralData* unit, uint8_t direction);
// The player's move of the current unit, one picked neighbour at a time; lureDirection NO_DIRECTION for a
// plain move.
void RunPlayerMove(CHexBattle& battle, SGeneralData* unit, uint8_t lureDirection);
// Fills the cost map from the computer side's destination hex until the source is reached; false when the
// source cannot be reached. countUnits adds the penalties of units on the way for the current unit.
bool SearchPath(CHexBattle& battle, uint8_t sourceColumn, uint8_t sourceRow, bool countUnits);
// The step cost of a hex for the current unit.
int GetStepCost(CHexBattle& battle, uint8_t column, uint8_t row, bool countUnits);
// Walks the unit down the cost map; true when it moved.
bool WalkUnit(CHexBattle& battle, SGeneralData* unit);
// The wide cost layer's marks lie above every distance, so that no sum of step costs can be taken for one:
// a distance is held up to PATH_COST_MAX, and the byte layer of the map shows it at most 249 with the marks
// 250 and 251.
inline constexpr uint16_t PATH_UNVISITED = 0xFFFE;
inline constexpr uint16_t PATH_IMPASSABLE = 0xFFFF;
inline constexpr uint16_t PATH_COST_MAX = 0xFFFD;
// The cost a search gave the hex (PATH_UNVISITED, PATH_IMPASSABLE, or the distance).
uint16_t GetPathCost(const CHexBattle& battle, uint8_t column, uint8_t row);
