#pragma once
#include "battle/CHexBattle.h"

#include <cstdint>

// The player's commands for the current unit of his side. The battle view runs them from its menus; a test
// runs them from a script. Hex picks and questions go through battle.player.

enum EBattleCommand : uint16_t {
    CMD_BATTLE_MOVE = 32841,
    CMD_BATTLE_LURE = 32842,
    CMD_BATTLE_ATTACK_NORMAL = 32843,
    CMD_BATTLE_ATTACK_FIRE = 32844,
    CMD_BATTLE_ATTACK_VOLLEY = 32845,
    CMD_BATTLE_ATTACK_CHARGE = 32846,
    CMD_BATTLE_NEXT = 32847,
    CMD_BATTLE_INFO = 32848,
    CMD_BATTLE_GO_FRONT = 32849,
    CMD_BATTLE_BETRAY = 32850,
    CMD_BATTLE_RETREAT = 32851,
    CMD_BATTLE_INFO_DIRECT = 32902,
};

// Runs the command for the unit; false for an id that is not a battle command. Restart and exit (32859,
// 32860) and the information list leave the battle's rules: the battle view runs them itself. The subject is
// the unit a menu was opened for (the information on one unit); the current unit when none is given.
bool RunBattleCommand(CHexBattle& battle, SGeneralData* unit, uint16_t command, SGeneralData* subject = nullptr);

void CmdMove(CHexBattle& battle, SGeneralData* unit);
void CmdLure(CHexBattle& battle, SGeneralData* unit);
// Kinds 1-4 (EAttackKind): a neighbour is picked; an allied target may be betrayed after a yes.
void CmdAttack(CHexBattle& battle, SGeneralData* unit, uint8_t kind);
// One movement point more (up to 6); the unit has acted.
void CmdWait(CHexBattle& battle, SGeneralData* unit);
void CmdRetreat(CHexBattle& battle, SGeneralData* unit);
void CmdBetray(CHexBattle& battle, SGeneralData* unit);
void CmdGoFront(CHexBattle& battle, SGeneralData* unit);
// Information on a unit: an enemy's costs the coalition 10 gold; true when it may be shown.
bool CmdInfoOnUnit(CHexBattle& battle, SGeneralData* unit, SGeneralData* other);
// The information on one unit the player clicked: shown when CmdInfoOnUnit allows it.
void CmdInfoDirect(CHexBattle& battle, SGeneralData* unit, SGeneralData* other);
