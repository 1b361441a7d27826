#pragma once
#include "CScreenGallery.h"

#include <vector>

namespace gallery {

// The general editor in both of its modes and the face list on the demo data.
std::vector<SGalleryEntry> GeneralEditorEntries();

}  // namespace gallery
