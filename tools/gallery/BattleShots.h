#pragma once
#include "CScreenGallery.h"

#include <vector>

namespace gallery {

// The hex battle's screens on the demo world: the battle map with its units and side panels, the command
// menu beside a unit, the attack sub-menu and the withdrawal menu.
std::vector<SGalleryEntry> BattleEntries();

}  // namespace gallery
