/*
 * Tests a set of record tables against the rules for a playable scenario. Each rule is a separate
 * scan that changes nothing, and CheckScenario runs them in a fixed order, stopping at the first
 * that fails. The overloads without tables run on the editor's scenario tables.
 */
#include "data/ScenarioCheck.h"

namespace {

bool IsNamedServing(const SGeneralData& g) { return g.name[0] != '\0' && g.status == GENERAL_STATUS_SERVING; }

}  // namespace

bool HasAnyRuler() { return HasAnyRuler(GetScenarioTables()); }

bool HasAnyRuler(const SGameRecordTables& t) {
    for (const SInfluenceData& f : t.influences)
        if (f.ruler != nullptr)
            return true;
    return false;
}

bool EveryRulingInfluenceHasCountry() { return EveryRulingInfluenceHasCountry(GetScenarioTables()); }

bool EveryRulingInfluenceHasCountry(const SGameRecordTables& t) {
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        if (t.influences[i].ruler == nullptr)
            continue;
        // Influences without a ruler are skipped above; one with a ruler needs at least one
        // country whose owner is its index.
        bool owns = false;
        for (const SCountryData& c : t.countries)
            owns = owns || c.owner == i;
        if (!owns)
            return false;
    }
    return true;
}

bool EveryOwnedCountryHasGenerals() { return EveryOwnedCountryHasGenerals(GetScenarioTables()); }

bool EveryOwnedCountryHasGenerals(const SGameRecordTables& t) {
    for (const SCountryData& c : t.countries)
        if (c.owner != NO_INFLUENCE && c.governor == nullptr)
            return false;
    return true;
}

const SGeneralData* FindGeneralWithoutCountry() { return FindGeneralWithoutCountry(GetScenarioTables()); }

const SGeneralData* FindGeneralWithoutCountry(const SGameRecordTables& t) {
    for (const SGeneralData& g : t.generals)
        if (IsNamedServing(g) && g.country >= COUNTRY_COUNT)
            return &g;
    return nullptr;
}

const SGeneralData* FindMisplacedGeneral() { return FindMisplacedGeneral(GetScenarioTables()); }

const SGeneralData* FindMisplacedGeneral(const SGameRecordTables& t) {
    // The range test must stand before the table access; a country number out of range is left to
    // FindGeneralWithoutCountry.
    for (const SGeneralData& g : t.generals)
        if (IsNamedServing(g) && g.country < COUNTRY_COUNT && t.countries[g.country].owner != g.influence)
            return &g;
    return nullptr;
}

bool AreCountryGeneralListsConsistent() { return AreCountryGeneralListsConsistent(GetScenarioTables()); }

bool AreCountryGeneralListsConsistent(const SGameRecordTables& t) {
    for (uint8_t n = 0; n < COUNTRY_COUNT; ++n) {
        const SGeneralData* governor = t.countries[n].governor;
        // A country without governor passes here, as an unowned one may have none.
        if (governor != nullptr && governor->country != n)
            return false;
    }
    return true;
}

int CheckScenario(const SGeneralData** found) { return CheckScenario(GetScenarioTables(), found); }

int CheckScenario(const SGameRecordTables& t, const SGeneralData** found) {
    // Cleared at the start, so the caller reads null for every result but 4 and 5.
    if (found != nullptr)
        *found = nullptr;
    if (!HasAnyRuler(t))
        return 1;
    if (!EveryRulingInfluenceHasCountry(t))
        return 2;
    if (!EveryOwnedCountryHasGenerals(t))
        return 3;
    if (const SGeneralData* g = FindGeneralWithoutCountry(t)) {
        if (found != nullptr)
            *found = g;
        return 4;
    }
    if (const SGeneralData* g = FindMisplacedGeneral(t)) {
        if (found != nullptr)
            *found = g;
        return 5;
    }
    if (!AreCountryGeneralListsConsistent(t))
        return 6;
    return 0;
}
