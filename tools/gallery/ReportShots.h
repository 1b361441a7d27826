#pragma once
#include "CScreenGallery.h"

#include <vector>

namespace gallery {

// The messenger's report with the reporting general's face and name, over the map and the country panel: a
// short report and one that fills the box's lines.
std::vector<SGalleryEntry> ReportEntries();

}  // namespace gallery
