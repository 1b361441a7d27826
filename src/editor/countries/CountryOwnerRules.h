#pragma once
#include "editor/countries/ICountryQuestions.h"

#include <cstdint>
#include <vector>

// The country editor's rules on the editor's working copy: who owns a country, taking the owner away, and
// stationing generals in it. Each asks before it changes what the user may not expect, and changes nothing
// unless the answer is yes. They return whether anything changed.

// Gives the country to the influence. Taking an influence's head country merges that influence into the new
// owner; an influence that owned no country moves in with its ruler (as governor), strategist and generals.
bool ChangeCountryOwner(uint8_t country, uint8_t newOwner, ICountryQuestions& questions);

// Takes the country from its owner: the owner's only country deletes the whole influence; otherwise the
// owner's serving generals there move to another of its countries (the ruler's, or the first other one
// when the ruler governs here, who then governs there).
bool RemoveCountryOwner(uint8_t country, ICountryQuestions& questions);

// Stations the chosen generals in the country as serving generals of its owner. Rulers of other influences
// end their influences, governors leave their countries, strategists of other influences lose the post;
// the user is asked first when any of these happen.
bool StationServingGenerals(uint8_t country, const std::vector<uint16_t>& generals, ICountryQuestions& questions);

// Stations the chosen generals in the country, keeping their influence and status.
void StationFreeGenerals(uint8_t country, const std::vector<uint16_t>& generals);
