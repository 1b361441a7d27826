#pragma once
#include "data/SCountryData.h"
#include "data/SGeneralData.h"
#include "data/SInfluenceData.h"
#include "data/SItemData.h"

#include <cstdint>

// The month's phases, stepped once per idle while a game runs.
enum ETurnPhase : uint8_t {
    TURN_PHASE_MONTH_CHANGE = 0,
    TURN_PHASE_RULERS_ACT = 1,
    TURN_PHASE_END_OF_TURN = 2,
};

// The two ruler passes of the rulers-act phase.
enum ERulerPass : uint8_t {
    RULER_PASS_COUNTRIES = 0,
    RULER_PASS_WANDERING = 1,
};

enum ETurnFlag : uint8_t {
    TURN_FLAG_BATTLE_PENDING = 0x01,  // a war just started and is fought before the acting country goes on
    TURN_FLAG_GAME_OVER = 0x02,       // the land is unified; the next step shows the victory ending
};

inline constexpr int TURN_ORDER_SIZE = 42;        // 41 influences and the null end
inline constexpr int GENERAL_FOCUS_SIZE = 60;

// The campaign's turn state, stored with the game.
struct STurnState {
    uint8_t humanFlags[INFLUENCE_COUNT];          // 0 computer, else the player's order of choice (1 up)
    uint8_t turnFlags;                            // ETurnFlag bits
    uint8_t wanderingPassPosition;                // influence number handled in pass 1
    uint8_t mainPassPosition;                     // index into turnOrder handled in pass 0
    SInfluenceData* currentInfluence;
    SInfluenceData* turnOrder[TURN_ORDER_SIZE];   // weakest first, null-terminated
    SGeneralData* currentRuler;
    SCountryData* currentCountry;                 // or the wandering ruler's location
    uint8_t savedBytes[2];                        // only saved and restored
    uint8_t itemsFound;
    SGeneralData* pendingGenerals;                // generals waiting to appear, by year
    uint8_t itemAvailability[ITEM_COUNT];         // 1 while the item can still be found
    uint8_t countryFocus[COUNTRY_COUNT];          // country indices, 255-terminated
    SGeneralData* generalFocus[GENERAL_FOCUS_SIZE];  // null-terminated
};
