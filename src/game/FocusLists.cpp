/*
 * Keeps two bounded lists in the game's turn data, one of country numbers and one of general
 * pointers, ordered from oldest to newest. Both are filled through one shared template, which
 * keeps entries unique and packed at the front. An empty marker ends the used part, so the readers
 * stop at the first marker or at the end of a full list.
 */
#include "game/FocusLists.h"

#include "game/CRunningGame.h"

#include <algorithm>

namespace {

// Moves the entry at index to the end of the used part [0, used) and returns the index where it now is.
template <class T>
void MoveToEnd(T* list, int index, int used) {
    std::rotate(list + index, list + index + 1, list + used);
}

// Remembering 7 in {3, 7, 9} gives {3, 9, 7}; in a full list a new value takes the place of the
// first entry.
template <class T>
void Remember(T* list, int capacity, T none, T value) {
    int used = 0;
    while (used < capacity && list[used] != none)
        ++used;
    for (int i = 0; i < used; ++i) {
        if (list[i] == value) {
            MoveToEnd(list, i, used);
            return;
        }
    }
    if (used == capacity) {
        // Full: the oldest entry gives way.
        MoveToEnd(list, 0, used);
        list[used - 1] = value;
        return;
    }
    list[used] = value;
    // The slot after the new entry may hold old data, so it is marked empty; a list that has just
    // become full needs no marker.
    if (used + 1 < capacity)
        list[used + 1] = none;
}

}  // namespace

void RememberKnownCountry(CRunningGame& game, uint8_t country) {
    // Also keeps out NO_COUNTRY, which would end the list early.
    if (country >= COUNTRY_COUNT)
        return;
    Remember<uint8_t>(game.turn.countryFocus, COUNTRY_COUNT, NO_COUNTRY, country);
}

void ClearKnownCountries(CRunningGame& game) { std::fill_n(game.turn.countryFocus, COUNTRY_COUNT, NO_COUNTRY); }

int CountKnownCountries(CRunningGame& game) {
    int count = 0;
    while (count < COUNTRY_COUNT && game.turn.countryFocus[count] != NO_COUNTRY)
        ++count;
    return count;
}

bool IsCountryKnown(CRunningGame& game, uint8_t country) {
    const int used = CountKnownCountries(game);
    return std::find(game.turn.countryFocus, game.turn.countryFocus + used, country) != game.turn.countryFocus + used;
}

void RememberKnownGeneral(CRunningGame& game, SGeneralData* general) {
    if (general == nullptr)
        return;
    Remember<SGeneralData*>(game.turn.generalFocus, GENERAL_FOCUS_SIZE, nullptr, general);
}

void ClearKnownGenerals(CRunningGame& game) {
    std::fill_n(game.turn.generalFocus, GENERAL_FOCUS_SIZE, nullptr);
}

bool IsGeneralKnown(CRunningGame& game, const SGeneralData* general) {
    if (general == nullptr)
        return false;
    for (const SGeneralData* g : game.turn.generalFocus) {
        if (g == nullptr)
            return false;
        if (g == general)
            return true;
    }
    return false;
}
