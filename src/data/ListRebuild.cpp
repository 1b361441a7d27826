/*
 * Relinks one copy of the tables in passes whose order matters. Old links are cleared first, then
 * the country chains are built from governors and owners, then governors are marked as serving,
 * and last the generals are sorted into their countries' lists. Lists grow at the tail, so they
 * follow table order.
 */
#include "data/ListRebuild.h"

namespace {

// Null for an owner number outside the table, such as 255, so an unowned country neither heads nor
// joins a chain.
SInfluenceData* OwnerOf(SGameRecordTables& tables, const SCountryData& country) {
    return country.owner < INFLUENCE_COUNT ? &tables.influences[country.owner] : nullptr;
}

}  // namespace

void RebuildRecordLists(SGameRecordTables& tables) {
    for (SGeneralData& general : tables.generals)
        general.next = nullptr;
    for (SCountryData& country : tables.countries) {
        country.nextCountry = nullptr;
        country.freeGenerals = nullptr;
        country.hiddenGenerals = nullptr;
    }

    // Each ruler's own country heads the chain of the countries whose owner has the same ruler.
    for (SCountryData& head : tables.countries) {
        const SInfluenceData* owner = OwnerOf(tables, head);
        if (head.governor == nullptr || owner == nullptr || owner->ruler != head.governor)
            continue;
        SCountryData* tail = &head;
        for (SCountryData& other : tables.countries) {
            const SInfluenceData* otherOwner = OwnerOf(tables, other);
            // The second test also skips the head itself, whose governor is the ruler; linking it
            // again would close the chain into a cycle.
            if (other.governor == nullptr || other.governor == owner->ruler || otherOwner == nullptr ||
                otherOwner->ruler != owner->ruler)
                continue;
            tail->nextCountry = &other;
            other.nextCountry = nullptr;
            tail = &other;
        }
    }

    // Must run before the lists are filled: a governor still marked free or hidden would otherwise
    // enter that list as well as heading the serving one.
    for (SCountryData& country : tables.countries)
        if (country.governor != nullptr)
            country.governor->status = GENERAL_STATUS_SERVING;

    for (uint8_t number = 0; number < COUNTRY_COUNT; ++number) {
        SCountryData& country = tables.countries[number];
        SGeneralData* servingTail = country.governor;
        SGeneralData* freeTail = nullptr;
        SGeneralData* hiddenTail = nullptr;
        for (SGeneralData& general : tables.generals) {
            if (general.country != number)
                continue;
            switch (general.status) {
            case GENERAL_STATUS_SERVING:
                // Without a governor there is no head to hang the list on, so serving generals
                // there stay unlinked.
                if (servingTail != nullptr && &general != country.governor) {
                    servingTail->next = &general;
                    servingTail = &general;
                }
                break;
            case GENERAL_STATUS_FREE:
                (freeTail != nullptr ? freeTail->next : country.freeGenerals) = &general;
                freeTail = &general;
                break;
            case GENERAL_STATUS_HIDDEN:
                (hiddenTail != nullptr ? hiddenTail->next : country.hiddenGenerals) = &general;
                hiddenTail = &general;
                break;
            default:
                break;
            }
        }
    }
}
