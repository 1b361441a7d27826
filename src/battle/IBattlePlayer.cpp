/*
 * Gives players without their own placement choice a default answer, HEX_OFF_MAP when no entry is
 * free.
 */
#include "battle/IBattlePlayer.h"

#include "battle/CHexBattle.h"

uint8_t IBattlePlayer::PickPlacementHex(CHexBattle& battle, SGeneralData*, uint8_t country) {
    uint8_t list[BATTLE_MAP_CELLS];
    return battle.map.CollectFreeEntries(country, list) > 0 ? list[0] : HEX_OFF_MAP;
}
