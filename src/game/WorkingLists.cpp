/*
 * Fills the running game's shared working lists of generals, influences and neighbouring
 * countries. Each collecting function overwrites its list from the start and closes it with null,
 * so a result lasts only until the same list is filled again. Collecting neighbours also draws
 * random numbers and changes the stored direction order.
 */
#include "game/WorkingLists.h"

#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "game/RulesRandom.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// A full list drops further generals silently. The count can reach CANDIDATE_LIST_SIZE, so the
// array needs one more place for the closing null.
void AddCandidate(CRunningGame& game, int& count, SGeneralData* general) {
    if (count < CANDIDATE_LIST_SIZE)
        game.lists.candidates[count++] = general;
}

}  // namespace

int CollectGenerals(CRunningGame& game, const SCountryData* country, uint32_t flags, int kind, int side) {
    int count = 0;
    if (kind == 0 && country != nullptr) {
        if ((flags & COLLECT_SERVING) != 0) {
            // The governor heads the serving chain, and here COLLECT_NO_RULER tests him alone, not
            // the generals after him.
            const bool skipGovernor = (flags & COLLECT_NO_GOVERNOR) != 0 ||
                                      ((flags & COLLECT_NO_RULER) != 0 && IsRuler(game, country->governor));
            // The step limit ends the walk even if the chain loops back on itself.
            int steps = 0;
            for (SGeneralData* g = country->governor; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
                if (!(skipGovernor && g == country->governor))
                    AddCandidate(game, count, g);
            }
        }
        if ((flags & COLLECT_FREE) != 0) {
            int steps = 0;
            for (SGeneralData* g = country->freeGenerals; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps)
                AddCandidate(game, count, g);
        }
    } else if ((kind == 1 || kind == 2) && side >= 0 && side < 4) {
        int steps = 0;
        for (SGeneralData* g = game.battle.sides[side].units; g != nullptr && steps < GENERAL_COUNT;
             g = g->next, ++steps) {
            if ((flags & COLLECT_NO_RULER) == 0 || !IsRuler(game, g))
                AddCandidate(game, count, g);
        }
    }
    game.lists.candidates[count] = nullptr;
    return count;
}

int CollectInfluences(CRunningGame& game, bool includeCurrent, bool includeWandering) {
    int count = 0;
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        SInfluenceData* influence = game.Influence(i);
        if (influence->ruler == nullptr)
            continue;
        if (!includeCurrent && influence == game.turn.currentInfluence)
            continue;
        if (!includeWandering && influence->firstCountry == nullptr)
            continue;
        game.lists.influences[count++] = influence;
    }
    game.lists.influences[count] = nullptr;
    return count;
}

int CollectNeighbourCountries(CRunningGame& game, const SCountryData* country) {
    // The order is kept between calls, so shuffles build on each other. The six draws are made
    // even for a null country, which keeps the random sequence independent of the argument.
    uint8_t* order = game.lists.directionOrder;
    for (int swaps = 0; swaps < 3; ++swaps) {
        const uint32_t a = RandBelow(game, NEIGHBOUR_SLOTS);
        const uint32_t b = RandBelow(game, NEIGHBOUR_SLOTS);
        std::swap(order[a], order[b]);
    }
    int count = 0;
    if (country != nullptr) {
        for (int i = 0; i < NEIGHBOUR_SLOTS; ++i) {
            SCountryData* neighbour = game.Country(country->neighbours[order[i]]);
            // Slots that give no country are passed over, so the count can be below
            // NEIGHBOUR_SLOTS.
            if (neighbour != nullptr)
                game.lists.neighbours[count++] = neighbour;
        }
    }
    game.lists.neighbours[count] = nullptr;
    return count;
}

void ClearCandidateMarks(CRunningGame& game) {
    std::memset(game.lists.candidateMarks, 0, sizeof(game.lists.candidateMarks));
}
