#pragma once
#include "CScreenGallery.h"

class CRunningGame;

namespace gallery {

// The archive's default battlefields put into the running game's country maps, as a new game does: the demo
// scenario brings none of its own, and a battle on an empty field shows neither terrain nor entry hexes.
// False when the archive has no such set (the fields are then left as they were).
bool UseDefaultBattleFields(CGalleryStage& stage, CRunningGame& game);

}  // namespace gallery
