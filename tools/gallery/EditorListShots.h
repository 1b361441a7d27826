#pragma once
#include "CScreenGallery.h"

#include <vector>

namespace gallery {

// The editor's general check list, the family picker and the family delete list on sample records.
std::vector<SGalleryEntry> EditorListEntries();

}  // namespace gallery
