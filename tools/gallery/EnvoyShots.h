#pragma once
#include "CScreenGallery.h"

#include <vector>

namespace gallery {

// The envoy commands' screens on the demo world: the diplomacy wizard's ruler page, the single ruler choice,
// the two-tigers ruler list with one ruler ticked, the recruit's country list and the army help's envoy list.
std::vector<SGalleryEntry> EnvoyEntries();

}  // namespace gallery
