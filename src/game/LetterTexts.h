#pragma once
#include "orvik_plume/CFixedSizeString.h"

class CRunningGame;

// The three lines of the letter an envoy of the mission in flight carries: the addressee, the body by the
// mission's kind, and the sender (the current ruler). The letter screen shows them.
struct SLetterTexts {
    orvik_plume::CFixedSizeString<256> to;
    orvik_plume::CFixedSizeString<256> body;
    orvik_plume::CFixedSizeString<256> from;
};

void ComposeLetterTexts(CRunningGame& game, SLetterTexts& letter);
