#pragma once
#include "data/GameTables.h"
#include "orvik_plume/CFixedSizeString.h"

#include <cstdint>

class CRunningGame;

// The chance (percent) of finding an item after a conquest by the human attacking winner, from the case of
// the scenario's item rule; 0 when every item in the game was found.
uint32_t ItemFoundChance(CRunningGame& game, const SInfluenceData* winner, const SCountryData* country);
// Draws an item that can still be found (up to 10,001 draws of rand(100)); 255 when none.
uint8_t DrawFoundItem(CRunningGame& game);
// What the spoils screen shows of a found item.
struct SFoundItemScreen {
    uint16_t picture = 0;                              // in the item-picture pack
    orvik_plume::CFixedSizeString<16> name;
    orvik_plume::CFixedSizeString<24> reading;
    orvik_plume::CFixedSizeString<256> message;        // what the kind of item does
    orvik_plume::CFixedSizeString<256> value;          // "+<effect>", or the kind's word for kinds 3 and 5
    bool plusShown = true;                             // the plus mark, hidden for kinds 4 and 5
};
SFoundItemScreen BuildFoundItemScreen(const SItemData& item);

// The whole event: the item (game.options.lastFoundItem) is shown and its bonus given, then it can no
// longer be found.
void RunItemFound(CRunningGame& game, SInfluenceData* influence, SCountryData* country);
// Gives the item's bonus: to the general for kinds 0-3, to the influence and its ruler for 4 and 5.
void AssignFoundItem(CRunningGame& game, SInfluenceData* influence, SGeneralData* general);
