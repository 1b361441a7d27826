#pragma once
// Small campaign fixtures built straight into a running game's tables: empty countries placed on the
// country grid with their grid neighbours, and helpers that make generals and influences. Shared by the
// campaign tests and the campaign benchmark.
#include "game/CRunningGame.h"
#include "game/CountryGrid.h"
#include "game/GameDataOps.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace kvtest {

// An empty campaign: 41 ownerless countries on the grid, neighbours from grid adjacency, no influences, no
// generals. Month 0 of year 200.
inline void InitEmptyCampaign(CRunningGame& game) {
    SGameRecordTables& t = game.Tables();
    std::memset(static_cast<void*>(&t), 0, sizeof(t));
    for (auto& g : t.generals) {
        g.faceId = NO_FACE;
        g.influence = NO_INFLUENCE;
        g.sleeperFor = NO_INFLUENCE;
        g.country = NO_COUNTRY;
        g.family = NO_GENERAL;
        g.hexPosition = 255;
    }
    for (auto& influence : t.influences) {
        influence.colour = 255;
        influence.courtedAlly = NO_INFLUENCE;
        influence.mainEnemy = NO_INFLUENCE;
        influence.jointFrontPartner = NO_INFLUENCE;
        influence.jointFrontTarget = NO_COUNTRY;
        influence.jointFrontTargetOwner = NO_INFLUENCE;
        influence.location = NO_COUNTRY;
    }
    for (int row = 0; row < COUNTRY_GRID_ROWS; ++row) {
        for (int column = 0; column < COUNTRY_GRID_COLUMNS; ++column) {
            const uint8_t number = CountryAtGridCell(column, row);
            if (number == NO_COUNTRY)
                continue;
            SCountryData& c = t.countries[number];
            c.owner = NO_INFLUENCE;
            c.attacker = NO_INFLUENCE;
            c.countryByte30 = NO_COUNTRY;
            c.warTarget = NO_COUNTRY;
            c.gridColumn = static_cast<uint8_t>(column);
            c.gridRow = static_cast<uint8_t>(row);
            c.population = 10000;
            c.gold = 1000;
            c.rice = 50000;
            c.ricePrice = 30;
            c.bgm = static_cast<uint16_t>(100 + number);
            c.battleBgm = static_cast<uint16_t>(200 + number);
            std::snprintf(c.name, sizeof(c.name), "C%u", number);
            for (uint8_t d = 0; d < 6; ++d) {
                uint8_t col = c.gridColumn;
                uint8_t r = c.gridRow;
                c.neighbours[d] = GridNeighbour(col, r, d);
            }
        }
    }
    game.turn = STurnState{};
    std::memset(game.turn.countryFocus, 0xFF, sizeof(game.turn.countryFocus));
    game.calendar = SCalendarState{};
    game.calendar.year = 200;
}

// A general record in use, not yet in any list.
inline SGeneralData* NewGeneral(CRunningGame& game, uint16_t number, uint8_t stat = 50) {
    SGeneralData* g = game.General(number);
    *g = SGeneralData{};
    g->faceId = static_cast<uint16_t>(number + 1);
    g->intellect = g->power = g->charm = stat;
    g->duty = g->virtue = g->ambition = 50;
    g->influence = NO_INFLUENCE;
    g->loyalty = 80;
    g->serviceYears = 1;
    g->sleeperFor = NO_INFLUENCE;
    g->compatibility = 50;
    g->family = NO_GENERAL;
    g->training = 50;
    g->hexPosition = 255;
    g->birthYear = 170;
    g->lifespan = 65;
    g->appearYear = g->appearWith = 0xFFFF;
    g->country = NO_COUNTRY;
    std::snprintf(g->name, sizeof(g->name), "G%u", number);
    return g;
}

// An influence whose ruler governs the country (the country joins the influence).
inline SInfluenceData* NewInfluence(CRunningGame& game, uint8_t number, SGeneralData* ruler, SCountryData* country) {
    SInfluenceData* influence = game.Influence(number);
    influence->colour = number;
    influence->ruler = ruler;
    influence->trust = 50;
    std::memset(influence->hostility, 50, sizeof(influence->hostility));
    ruler->influence = number;
    ruler->loyalty = 100;
    if (country != nullptr)
        AttachGeneralToCountry(game, country, ruler);
    if (game.calendar.presentInfluences < INFLUENCE_COUNT)
        ++game.calendar.presentInfluences;
    return influence;
}

// A general of the influence serving in the country.
inline SGeneralData* AddServing(CRunningGame& game, uint16_t number, SInfluenceData* influence, SCountryData* country,
                                uint8_t stat = 50) {
    SGeneralData* g = NewGeneral(game, number, stat);
    g->influence = game.IndexOf(influence);
    AttachGeneralToCountry(game, country, g);
    return g;
}

// The helper influence's men in the battle carried over at the besieged country, on the defender's ally side:
// the first general number's unit on the field, the next one's still on its way. Returns both.
inline std::pair<SGeneralData*, SGeneralData*> HelpDefenderInCarriedBattle(CRunningGame& game, SCountryData* besieged,
                                                                          SInfluenceData* helper,
                                                                          SCountryData* helperCountry,
                                                                          uint16_t firstNumber) {
    SGeneralData* onField = NewGeneral(game, firstNumber);
    SGeneralData* coming = NewGeneral(game, static_cast<uint16_t>(firstNumber + 1));
    for (SGeneralData* g : {onField, coming}) {
        g->influence = game.IndexOf(helper);
        g->status = GENERAL_STATUS_SERVING;
        g->soldiers = 2000;
    }
    onField->hexPosition = 0x33;
    SCarriedBattleData* carried = game.CarriedBattle(game.IndexOf(besieged));
    SInfluenceData* owner = game.OwnerOf(besieged);
    carried->sides[BATTLE_SIDE_DEFENDER] = {owner, besieged, owner->ruler, nullptr, 0};
    carried->sides[BATTLE_SIDE_DEFENDER_ALLY] = {helper, helperCountry, onField, nullptr, 0};
    carried->supplies.allyUnits[0] = coming;
    return {onField, coming};
}

// A deterministic all-computer campaign: influence i rules country i for i below influenceCount; the other
// countries go to influence (i mod influenceCount); each country gets generalsPerCountry generals.
inline void BuildComputerCampaign(CRunningGame& game, int influenceCount, int generalsPerCountry) {
    InitEmptyCampaign(game);
    uint32_t state = 12345;
    auto next = [&state](uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    uint16_t number = 0;
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        SCountryData* country = game.Country(i);
        SInfluenceData* influence = nullptr;
        int first = 0;
        if (i < influenceCount) {
            SGeneralData* ruler = NewGeneral(game, number++, static_cast<uint8_t>(40 + next(60)));
            ruler->ambition = static_cast<uint8_t>(next(100));
            influence = NewInfluence(game, i, ruler, country);
            influence->influenceByte2 = static_cast<uint8_t>(next(4) == 0 ? 1 : 0);
            first = 1;
        } else {
            influence = game.Influence(i % influenceCount);
        }
        for (int k = first; k < generalsPerCountry && number < GENERAL_COUNT; ++k) {
            SGeneralData* g = AddServing(game, number++, influence, country, static_cast<uint8_t>(30 + next(70)));
            g->soldiers = static_cast<uint16_t>(next(5000));
            g->armedSoldiers = g->soldiers / 2;
        }
    }
    game.running = true;
}

}  // namespace kvtest

namespace kvtest {

// A checksum of the campaign's state, with links taken as record numbers so that two games in different
// memory compare equal when they hold the same campaign.
inline uint64_t StateChecksum(CRunningGame& game) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    for (uint16_t i = 0; i < GENERAL_COUNT; ++i) {
        const SGeneralData* g = game.General(i);
        mix(game.IndexOf(g->next));
        for (uint8_t v : {g->flags, g->busy, g->influence, g->loyalty, g->status, g->country, g->training})
            mix(v);
        mix(g->soldiers);
    }
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        const SCountryData* c = game.Country(i);
        mix(game.IndexOf(c->nextCountry));
        mix(game.IndexOf(c->governor));
        for (uint8_t v : {c->owner, c->attacker, c->countryFlags, c->trade})
            mix(v);
        mix(c->gold);
        mix(static_cast<uint32_t>(c->rice));
    }
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        const SInfluenceData* f = game.Influence(i);
        mix(game.IndexOf(f->ruler));
        mix(game.IndexOf(f->firstCountry));
        mix(f->strength);
        mix(f->strongMarkThisTurn);
    }
    for (const SInfluenceData* f : game.turn.turnOrder)
        mix(game.IndexOf(f));
    mix(game.calendar.month);
    mix(game.calendar.year);
    CRandom15 generator = game.rulesRandom;  // its next draw, without disturbing the game's own
    mix(generator.Next());
    mix(game.lcg.GetSeed());
    return h;
}

}  // namespace kvtest
