/*
 * Fills record tables by hand so that tests know each number in advance. EmptyScenarioTables has
 * to come first, then PlaceInfluence, AddCountry and PlaceGeneral put records in by number,
 * writing over what was there. They set rulers, governors, owners and first countries, but not the
 * links from one general or country to the next. SampleHeader supplies a matching header with
 * easily recognised values.
 */
#pragma once
// A small scenario built straight into a copy of the record tables: empty records where the world is empty,
// and helpers that place influences and generals. Lists are left for RebuildRecordLists.
#include "data/GameTables.h"
#include "data/SImageTurnState.h"
#include "data/SScenarioHeader.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace kvtest {

inline std::unique_ptr<SGameRecordTables> EmptyScenarioTables() {
    auto t = std::make_unique<SGameRecordTables>();
    // Zero is a valid general, influence and country number, so "none" has to be written into each
    // link; zeroed records would all point at number 0.
    for (auto& g : t->generals) {
        g.faceId = NO_FACE;
        g.influence = NO_INFLUENCE;
        g.sleeperFor = NO_INFLUENCE;
        g.family = NO_GENERAL;
        g.hexPosition = 255;
        g.status = GENERAL_STATUS_DEAD;
        g.appearYear = 0xFFFF;
        g.appearWith = NO_GENERAL;
        g.country = NO_COUNTRY;
    }
    for (auto& f : t->influences) {
        f.colour = 255;
        f.courtedAlly = f.mainEnemy = f.jointFrontPartner = f.jointFrontTargetOwner = NO_INFLUENCE;
        f.jointFrontTarget = f.location = NO_COUNTRY;
    }
    for (uint8_t n = 0; n < COUNTRY_COUNT; ++n) {
        SCountryData& c = t->countries[n];
        c.owner = c.attacker = NO_INFLUENCE;
        c.countryByte30 = c.warTarget = NO_COUNTRY;
        std::memset(c.neighbours, 0xFF, sizeof(c.neighbours));
        c.neighbours[0] = static_cast<uint8_t>((n + 1) % COUNTRY_COUNT);
        // The neighbours form a ring. Adding COUNTRY_COUNT first keeps the remainder from going
        // negative: with 41 countries, country 0 gets 40.
        c.neighbours[1] = static_cast<uint8_t>((n + COUNTRY_COUNT - 1) % COUNTRY_COUNT);
        c.gold = static_cast<uint16_t>(100 + n);
        c.rice = 1000 * n;
        std::snprintf(c.name, sizeof(c.name), "Land%u", n);
    }
    for (auto& item : t->items)
        EmptyItem(item);
    return t;
}

// Returns the record so that a caller can set further fields. Face and name follow from the
// number: general 10 has face 11 and is called Gen10.
inline SGeneralData& PlaceGeneral(SGameRecordTables& t, uint16_t number, uint8_t country, uint8_t status,
                                  uint8_t influence = NO_INFLUENCE) {
    SGeneralData& g = t.generals[number];
    g.faceId = static_cast<uint16_t>(number + 1);
    std::snprintf(g.name, sizeof(g.name), "Gen%u", number);
    std::snprintf(g.reading, sizeof(g.reading), "GEN%u", number);
    g.country = country;
    g.status = status;
    g.influence = influence;
    g.birthYear = 160;
    g.lifespan = 70;
    return g;
}

// An influence whose ruler (a new serving general) governs the given country.
inline void PlaceInfluence(SGameRecordTables& t, uint8_t influence, uint16_t ruler, uint8_t country) {
    SInfluenceData& f = t.influences[influence];
    // Gives each influence its own colour: 1 for influence 0, 4 for influence 1.
    f.colour = static_cast<uint8_t>(influence * 3 + 1);
    f.trust = 50;
    f.ruler = &PlaceGeneral(t, ruler, country, GENERAL_STATUS_SERVING, influence);
    f.firstCountry = &t.countries[country];
    t.countries[country].owner = influence;
    t.countries[country].governor = f.ruler;
}

// A further country of an influence, governed by a new serving general.
inline void AddCountry(SGameRecordTables& t, uint8_t influence, uint8_t country, uint16_t governor) {
    t.countries[country].owner = influence;
    t.countries[country].governor = &PlaceGeneral(t, governor, country, GENERAL_STATUS_SERVING, influence);
}

inline SScenarioHeader SampleHeader() {
    SScenarioHeader h;
    h.reservedWord = 0x1234;
    // The two adjoining bytes read as 0x7856 when taken as a little-endian word.
    h.reservedBytes[24] = 0x56;
    h.reservedBytes[25] = 0x78;
    h.reservedBytes2[15] = 9;
    h.startYearBase = 189;
    h.endYear = 250;
    h.monthIndex = 3;
    h.rulerCount = 2;
    h.importantCountry = 7;
    h.itemRule = 3;
    h.sceneMusic[6] = 42;
    h.reservedSetting = 5;
    h.toggleSetting = 2;
    std::memset(h.mapColours, 255, sizeof(h.mapColours));
    h.mapColours[4] = 11;
    std::snprintf(h.name, sizeof(h.name), "Sample");
    std::snprintf(h.story, sizeof(h.story), "A story.");
    return h;
}

}  // namespace kvtest
