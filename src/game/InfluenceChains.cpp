/*
 * Turns the linked chains of countries and generals into vectors in chain order; a null start
 * gives an empty list, and a looped chain stops at the table's size with entries repeated.
 */
#include "game/InfluenceChains.h"

std::vector<SCountryData*> CountriesOf(const SInfluenceData* influence) {
    std::vector<SCountryData*> list;
    if (influence == nullptr)
        return list;
    for (SCountryData* c = influence->firstCountry; c != nullptr && list.size() < COUNTRY_COUNT; c = c->nextCountry)
        list.push_back(c);
    return list;
}

std::vector<SGeneralData*> ServingOf(const SCountryData* country) {
    std::vector<SGeneralData*> list;
    if (country == nullptr)
        return list;
    for (SGeneralData* g = country->governor; g != nullptr && list.size() < GENERAL_COUNT; g = g->next)
        list.push_back(g);
    return list;
}
