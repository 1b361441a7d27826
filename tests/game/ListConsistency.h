#pragma once
// Checks that a running game's lists agree with its records: each general in at most one list, with the
// status and country of that list; each influence's chain without loops, its countries owned by it and in
// no other chain.
#include "game/CRunningGame.h"

#include <set>
#include <sstream>
#include <string>

namespace kvtest {

inline std::string CheckListConsistency(CRunningGame& game) {
    std::ostringstream problems;
    std::set<const SGeneralData*> seen;
    auto walk = [&](const SGeneralData* head, uint8_t status, uint8_t country, const char* list) {
        int steps = 0;
        for (const SGeneralData* g = head; g != nullptr; g = g->next) {
            if (++steps > GENERAL_COUNT) {
                problems << list << " of country " << int(country) << " loops; ";
                return;
            }
            if (!seen.insert(g).second)
                problems << "general " << game.IndexOf(g) << " is in two lists; ";
            // A doomed general (death at the next year change) carries the dead status while still listed.
            const bool doomed = (g->flags & GENERAL_FLAG_DOOMED) != 0 && g->status == GENERAL_STATUS_DEAD;
            if (g->status != status && !doomed)
                problems << "general " << game.IndexOf(g) << " in the " << list << " list has status "
                         << int(g->status) << "; ";
            if (g->country != country)
                problems << "general " << game.IndexOf(g) << " in the " << list << " list of " << int(country)
                         << " says country " << int(g->country) << "; ";
        }
    };
    for (uint8_t c = 0; c < COUNTRY_COUNT; ++c) {
        const SCountryData* country = game.Country(c);
        walk(country->governor, GENERAL_STATUS_SERVING, c, "serving");
        walk(country->freeGenerals, GENERAL_STATUS_FREE, c, "free");
        walk(country->hiddenGenerals, GENERAL_STATUS_HIDDEN, c, "hidden");
    }
    std::set<const SCountryData*> chained;
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        int steps = 0;
        for (const SCountryData* c = game.Influence(i)->firstCountry; c != nullptr; c = c->nextCountry) {
            if (++steps > COUNTRY_COUNT) {
                problems << "chain of influence " << int(i) << " loops; ";
                break;
            }
            if (!chained.insert(c).second)
                problems << "country " << int(game.IndexOf(c)) << " is in two chains; ";
            if (c->owner != i)
                problems << "country " << int(game.IndexOf(c)) << " in the chain of " << int(i) << " has owner "
                         << int(c->owner) << "; ";
        }
    }
    // An owned country with generals belongs to its owner's chain.
    for (uint8_t c = 0; c < COUNTRY_COUNT; ++c) {
        const SCountryData* country = game.Country(c);
        if (country->owner != NO_INFLUENCE && country->governor != nullptr && chained.count(country) == 0)
            problems << "country " << int(c) << " is owned and manned but in no chain; ";
    }
    return problems.str();
}

}  // namespace kvtest
