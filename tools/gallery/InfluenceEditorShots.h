#pragma once
#include "CScreenGallery.h"

#include <vector>

namespace gallery {

// The influence editor's list, form and colour picker on a small scenario.
std::vector<SGalleryEntry> InfluenceEditorEntries();

}  // namespace gallery
