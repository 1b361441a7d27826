#pragma once
#include "CScreenGallery.h"

#include <vector>

namespace gallery {

// The domestic and military commands' pages on the demo world: a wizard's general page, conscription's
// distribution page and the fortress site picker, plain and with a refused site.
std::vector<SGalleryEntry> DomesticEntries();

}  // namespace gallery
