#pragma once
#include "battle/CHexBattle.h"

// A hex battle from set-up to the hand-over of its result. battle.rules and battle.player must be set.

// The whole battle of game.battle.country: set-up, the duel offer (a new battle), the days, then carry-over
// or hand-over, and clean-up.
void RunHexBattle(CHexBattle& battle);
// Set-up: outcome and day reset, the map loaded, the carried battle resumed or the defenders chosen, the
// castle and the attacker's entry found, deployment.
void BeginHexBattle(CHexBattle& battle);
// The governor and the generals who go to the front with him form side 0.
void ChooseDefenders(CHexBattle& battle);
// Days 1-30 with every side's turn; true when 30 days pass without a winner.
bool RunBattleDays(CHexBattle& battle);
// The player's turn of a side, unit by unit; true when the battle is decided.
bool RunPlayerSideTurn(CHexBattle& battle, uint8_t side);
// The unit's status line: whose unit it is and its movement points.
void ShowUnitStatusLine(CHexBattle& battle, const SGeneralData* unit);
// True when the battle is decided after the current unit's action (fire, the castle taken).
bool CheckBattleEndAfterAction(CHexBattle& battle);
// An undecided battle: the country's situation marks, and the battle stored in its carried record.
void CarryOverBattle(CHexBattle& battle);
// The losing coalition's units, pending allies and support troops escape or are captured.
void HandOverBattleResult(CHexBattle& battle);
// The battle's toll on the country's land, people and flood control.
void CleanUpBattle(CHexBattle& battle);
