#pragma once
#include "CScreenGallery.h"

#include <vector>

namespace gallery {

// The command view's menu (the ruler's and the wandering ruler's) over the map, and each of its sub-menus
// opened beside it, with their buttons' captions.
std::vector<SGalleryEntry> CommandMenuEntries();

}  // namespace gallery
