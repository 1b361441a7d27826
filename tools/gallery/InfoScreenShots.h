#pragma once
#include "CScreenGallery.h"

#include <vector>

namespace gallery {

// The information commands' own screens on the demo world: the battle situation of a state under attack
// and the information map.
std::vector<SGalleryEntry> InfoScreenEntries();

}  // namespace gallery
