#include "data/ScenarioCheck.h"

namespace {

bool IsNamedServing(const SGeneralData& g) { return g.name[0] != '\0' && g.status == GENERAL_STATUS_SERVING; }

}  // namespace

bool HasAnyRuler() {
    for (const SInfluenceData& f : GetScenarioTables().influences)
        if (f.ruler != nullptr)
            return true;
    return false;
}

bool EveryRulingInfluenceHasCountry() {
    const SGameRecordTables& t = GetScenarioTables();
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        if (t.influences[i].ruler == nullptr)
            continue;
        bool owns = false;
        for (const SCountryData& c : t.countries)
            owns = owns || c.owner == i;
        if (!owns)
            return false;
    }
    return true;
}

bool EveryOwnedCountryHasGenerals() {
    for (const SCountryData& c : GetScenarioTables().countries)
        if (c.owner != NO_INFLUENCE && c.governor == nullptr)
            return false;
    return true;
}

const SGeneralData* FindGeneralWithoutCountry() {
    for (const SGeneralData& g : GetScenarioTables().generals)
        if (IsNamedServing(g) && g.country >= COUNTRY_COUNT)
            return &g;
    return nullptr;
}

const SGeneralData* FindMisplacedGeneral() {
    const SGameRecordTables& t = GetScenarioTables();
    for (const SGeneralData& g : t.generals)
        if (IsNamedServing(g) && g.country < COUNTRY_COUNT && t.countries[g.country].owner != g.influence)
            return &g;
    return nullptr;
}

bool AreCountryGeneralListsConsistent() {
    const SGameRecordTables& t = GetScenarioTables();
    for (uint8_t n = 0; n < COUNTRY_COUNT; ++n) {
        const SGeneralData* governor = t.countries[n].governor;
        if (governor != nullptr && governor->country != n)
            return false;
    }
    return true;
}

int CheckScenario(const SGeneralData** found) {
    if (found != nullptr)
        *found = nullptr;
    if (!HasAnyRuler())
        return 1;
    if (!EveryRulingInfluenceHasCountry())
        return 2;
    if (!EveryOwnedCountryHasGenerals())
        return 3;
    if (const SGeneralData* g = FindGeneralWithoutCountry()) {
        if (found != nullptr)
            *found = g;
        return 4;
    }
    if (const SGeneralData* g = FindMisplacedGeneral()) {
        if (found != nullptr)
            *found = g;
        return 5;
    }
    if (!AreCountryGeneralListsConsistent())
        return 6;
    return 0;
}
