#pragma once
#include "CScreenGallery.h"

#include <vector>

namespace gallery {

// The save, load and comment dialogs over sample slots, and the settings dialog.
std::vector<SGalleryEntry> SaveScreenEntries();

}  // namespace gallery
