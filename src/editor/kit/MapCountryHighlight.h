#pragma once
#include <cstdint>

class CScreenManager;

// Highlights a country on the main map as the editor's screens do (255 or any number past the map's
// countries: none): a country without an owner in the working copy flashes in the unowned look, an owned
// one in the owned look.
void HighlightEditorCountry(CScreenManager& screens, uint8_t country);
