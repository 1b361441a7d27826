#include "RestlessRecordChecks.h"

#include "data/CGeneralValidator.h"
#include "data/ScenarioCheck.h"

#include <cstdio>

namespace {

bool OwnsACountry(const SGameRecordTables& t, uint8_t influence) {
    for (const SCountryData& c : t.countries)
        if (c.owner == influence)
            return true;
    return false;
}

std::string Named(const char* what, const SGameRecordTables& t, const SGeneralData& g) {
    char line[160];
    std::snprintf(line, sizeof line, "%s: general %d (status %d, influence %d, country %d)", what,
                  static_cast<int>(&g - t.generals), static_cast<int>(g.status), static_cast<int>(g.influence),
                  static_cast<int>(g.country));
    return line;
}

}  // namespace

std::string CheckRunningRecords(const SGameRecordTables& t) {
    if (!EveryOwnedCountryHasGenerals(t))
        return "an owned country has no governor";
    if (!AreCountryGeneralListsConsistent(t))
        return "a governor is placed in another country";
    for (const SGeneralData& g : t.generals) {
        if (g.name[0] == '\0')
            continue;
        const CGeneralValidator check(&g);
        if (!check.IsNameValid() || !check.HasValidReading())
            return Named("a name or reading the general checks refuse", t, g);
        if (!check.CheckFace())
            return Named("a face the general checks refuse", t, g);
        // The rules leave two dead states that a scenario's general may not have: a doomed general is marked
        // dead at once but serves on, with his influence and soldiers, until the year change buries him; and
        // burial (a ruler's death too) unlinks the record but keeps its last soldier count, which nothing reads.
        const bool dead = g.status == GENERAL_STATUS_DEAD;
        const bool doomed = dead && (g.flags & GENERAL_FLAG_DOOMED) != 0;
        if (!doomed && (!check.CheckAffiliation() || !check.CheckUnaffiliated()))
            return Named("an influence that does not match the general's status", t, g);
        if (!dead && !check.CheckSoldiersStatus())
            return Named("soldiers led by a general not serving", t, g);
        // A serving general of an influence that still has countries is in one of them.
        if (g.status != GENERAL_STATUS_SERVING || g.influence >= INFLUENCE_COUNT || !OwnsACountry(t, g.influence))
            continue;
        if (g.country >= COUNTRY_COUNT)
            return Named("a serving general without a country", t, g);
        if (t.countries[g.country].owner != g.influence)
            return Named("a serving general in another influence's country", t, g);
    }
    return {};
}
