#pragma once
#include "data/GameTables.h"

#include <cstdint>

inline constexpr int CANDIDATE_LIST_SIZE = 1017;
inline constexpr int NEIGHBOUR_SLOTS = 6;

// The rules' working lists, rebuilt by each call that fills them, null-terminated.
struct SWorkingLists {
    SGeneralData* candidates[CANDIDATE_LIST_SIZE + 1] = {};
    uint8_t candidateMarks[CANDIDATE_LIST_SIZE] = {};
    SInfluenceData* influences[INFLUENCE_COUNT + 1] = {};
    SCountryData* neighbours[NEIGHBOUR_SLOTS + 1] = {};
    SCountryData* countries[COUNTRY_COUNT + 1] = {};
    // The order in which neighbour slots are visited; a permutation of 0-5, shuffled before each collection.
    uint8_t directionOrder[NEIGHBOUR_SLOTS] = {0, 1, 2, 3, 4, 5};
};
