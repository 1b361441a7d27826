#pragma once
#include "CScreenGallery.h"

#include <vector>

namespace gallery {

// The game lists' dialogs and the information commands on the demo world: the general choice, the general
// list and a general's details, the own and the other states.
std::vector<SGalleryEntry> CommandListEntries();

}  // namespace gallery
