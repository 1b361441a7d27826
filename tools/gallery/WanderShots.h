#pragma once
#include "CScreenGallery.h"

#include <vector>

namespace gallery {

// The wanderer's view with his panels and menu after the first ruler left his home with his generals, the
// move's summary beside its gold page, and the delegation's confirmation.
std::vector<SGalleryEntry> WanderEntries();

}  // namespace gallery
