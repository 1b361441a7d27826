#pragma once
#include "CScreenGallery.h"

#include <vector>

namespace gallery {

// The personnel commands' dialogs on the demo world: the appointment's country choice, the dismissal's general
// choice, the gold reward's dialog, the transport panel and the item recipient's general
// page.
std::vector<SGalleryEntry> PersonnelEntries();

}  // namespace gallery
