#pragma once
#include "CScreenGallery.h"

#include <vector>

namespace gallery {

// A human ruler's help requests and other rulers' envoys on the demo world: the state and general dialogs of
// a request (a busy general locked in the joint attack's list), the refusal asked again over the darkened
// screen, the messenger before and after his letter was read, the transport, the letter and the prisoner.
std::vector<SGalleryEntry> RequestEventEntries();

}  // namespace gallery
