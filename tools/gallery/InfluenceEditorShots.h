#pragma once
#include "CScreenGallery.h"

#include <vector>

namespace gallery {

// The influence editor's list, form, colour picker and delete list on a small scenario.
std::vector<SGalleryEntry> InfluenceEditorEntries();

}  // namespace gallery
