#pragma once
#include "CScreenGallery.h"

#include <vector>

namespace gallery {

// The battle's general lists on the demo world, over the battle map: the general bribed, the general
// looked at, the duellist, the reinforcements from the castle, and the defenders who take the field with
// the governor before the battle.
std::vector<SGalleryEntry> BattlePickerEntries();

}  // namespace gallery
