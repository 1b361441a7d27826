#pragma once
#include "data/SCountryData.h"
#include "data/SGeneralData.h"
#include "data/SInfluenceData.h"
#include "data/SItemData.h"

#include <cstdint>
#include <cstring>

// The turn state and game settings as scenario images carry them, links as numbers (255 / 0xFFFF none).
// An image of the editor's scenario copy carries the start values of a new game.
struct SImageTurnState {
    uint8_t humanFlags[INFLUENCE_COUNT];
    uint8_t turnOrder[INFLUENCE_COUNT + 1];  // influence numbers, 255 for empty places
    uint8_t mainPassPosition;
    uint8_t wanderingPassPosition;
    uint8_t currentInfluence;
    uint16_t currentRuler;
    uint8_t optionKeptBytes[2];
    uint8_t currentCountry;
    uint8_t turnFlags;
    uint8_t savedBytes[2];
    uint8_t disasterListB[9];
    uint8_t disasterListA[9];
    uint8_t level;
    uint8_t options;
    uint8_t messageWait;
    uint8_t horseSpeed;
    uint8_t itemAvailability[ITEM_COUNT];
    uint8_t itemsHandedOut;
};

// The start values of a new game: no human ruler, empty turn order and disaster lists, level 1, the
// option byte 0x5f.
inline SImageTurnState InitialImageTurnState() {
    SImageTurnState s{};
    std::memset(s.turnOrder, 0xFF, sizeof(s.turnOrder));
    s.currentInfluence = NO_INFLUENCE;
    s.currentRuler = NO_GENERAL;
    s.currentCountry = NO_COUNTRY;
    std::memset(s.disasterListA, 0xFF, sizeof(s.disasterListA));
    std::memset(s.disasterListB, 0xFF, sizeof(s.disasterListB));
    s.level = 1;
    s.options = 0x5f;
    return s;
}
