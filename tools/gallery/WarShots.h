#pragma once
#include "CScreenGallery.h"

#include <vector>

namespace gallery {

// The war's screens on the demo world: the wizard's general page with two generals ticked, the go-to-battle
// question over its still picture, the war result won and lost, and an item found after the conquest.
std::vector<SGalleryEntry> WarEntries();

}  // namespace gallery
