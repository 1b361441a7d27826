#pragma once
#include "CScreenGallery.h"

#include <vector>

namespace gallery {

// The command view's own commands: the ruler choice of the hand-over to the computer, and the strategist's
// advice beside the country panel.
std::vector<SGalleryEntry> BasicCommandEntries();

}  // namespace gallery
