/*
 * Builds a small, fully linked game state whose numbers can be worked out by hand. The constructor
 * first blanks the countries and influences, then gives ten generals values derived from their
 * numbers, and only then links realms, serving generals, free generals and neighbours through the
 * helpers. The helpers overwrite the blank values, so that order matters. Last come the turn's
 * pointers, which make influence 0 the one that is playing.
 */
#pragma once
// A small world for the list controls: six countries of three influences and an unowned one.
//   C0 ours (current), governed by our ruler R0 with officer G1; free general F0 there. Neighbours 1 2 3.
//   C1 ours, governor G2. Neighbours 0 4.
//   C2 unowned. Neighbours 0.
//   C3 influence 1, governed by its ruler R1, with G4 (our sleeper). Neighbours 0 4 5.
//   C4 influence 1, governor G5, under attack by us. Neighbours 1 3 5.
//   C5 influence 2, governor G6 (not the ruler) with R2; F1 (our sleeper) free there; battle-fought bit
//   set. Neighbours 3 4.
#include "game/CRunningGame.h"
#include "game/FocusLists.h"

#include <cstring>

namespace listtest {

struct FixtureWorld {
    // The values are general numbers and also index the name and reading arrays in the
    // constructor, so a new general needs an entry in all three and a higher loop limit.
    enum : uint16_t { R0 = 0, G1 = 1, F0 = 2, G2 = 3, R1 = 4, G4 = 5, G5 = 6, G6 = 7, R2 = 8, F1 = 9 };

    FixtureWorld() {
        for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
            SCountryData* c = game.Country(i);
            c->owner = NO_INFLUENCE;
            c->attacker = NO_INFLUENCE;
            c->countryByte30 = NO_COUNTRY;
            c->warTarget = NO_COUNTRY;
            // A byte fill works because neighbours are single bytes. Slots that Neighbours does
            // not overwrite later keep meaning "none".
            std::memset(c->neighbours, NO_COUNTRY, sizeof(c->neighbours));
            std::snprintf(c->name, sizeof(c->name), "C%u", i);
        }
        for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i)
            game.Influence(i)->colour = 255;
        const char* names[] = {"R0", "G1", "F0", "G2", "R1", "G4", "G5", "G6", "R2", "F1"};
        const char* readings[] = {"ra", "gb", "fc", "gd", "re", "gf", "gg", "gh", "ri", "fj"};
        for (uint16_t i = 0; i < 10; ++i) {
            SGeneralData* g = game.General(i);
            std::snprintf(g->name, sizeof(g->name), "%s", names[i]);
            std::snprintf(g->reading, sizeof(g->reading), "%s", readings[i]);
            g->influence = NO_INFLUENCE;
            g->sleeperFor = NO_INFLUENCE;
            g->birthYear = 170;
            // For G4, number 5, these lines give loyalty 55, intellect 65, 6000 soldiers and 5
            // years of service; tests state such results as plain numbers.
            g->loyalty = 50 + i;
            g->intellect = static_cast<uint8_t>(40 + 5 * i);
            g->soldiers = static_cast<uint16_t>(1000 * (i + 1));
            g->serviceYears = i;
        }
        game.calendar.year = 200;
        // Nothing is known at the start, so a test of the secrecy rules reveals just what it
        // remembers itself.
        ClearKnownCountries(game);
        ClearKnownGenerals(game);
        game.turn.humanFlags[0] = 1;

        Realm(0, R0, {0, 1});
        Realm(1, R1, {3, 4});
        Realm(2, R2, {5});
        Serve(0, {R0, G1});
        Serve(1, {G2});
        Serve(3, {R1, G4});
        Serve(4, {G5});
        // The first general named becomes governor, so G6 before R2 gives a country whose ruler is
        // present but does not govern.
        Serve(5, {G6, R2});
        Free(0, F0);
        Free(5, F1);
        // Serve and Free leave the influence alone, so it is set here. F0 and F1 are not named and
        // keep NO_INFLUENCE.
        for (uint16_t g : {R0, G1, G2}) general(g)->influence = 0;
        for (uint16_t g : {R1, G4, G5}) general(g)->influence = 1;
        for (uint16_t g : {G6, R2}) general(g)->influence = 2;
        general(G4)->flags |= GENERAL_FLAG_SLEEPER;
        general(G4)->sleeperFor = 0;
        general(F1)->flags |= GENERAL_FLAG_SLEEPER;
        general(F1)->sleeperFor = 0;
        Neighbours(0, {1, 2, 3});
        Neighbours(1, {0, 4});
        Neighbours(2, {0});
        Neighbours(3, {0, 4, 5});
        Neighbours(4, {1, 3, 5});
        Neighbours(5, {3, 4});
        country(4)->attacker = 0;
        country(5)->trade |= COUNTRY_TRADE_BATTLE_FOUGHT;
        // Gold falls from 600 to 100 while rice rises from 1000 to 6000, so sorting by one gives
        // the opposite order of the other.
        for (uint8_t i = 0; i < 6; ++i) {
            country(i)->gold = static_cast<uint16_t>(100 * (6 - i));
            country(i)->rice = 1000 * (i + 1);
        }
        game.turn.currentInfluence = game.Influence(0);
        game.turn.currentCountry = country(0);
        game.turn.currentRuler = general(R0);
    }

    SGeneralData* general(uint16_t n) { return game.General(n); }
    SCountryData* country(uint8_t n) { return game.Country(n); }

    // Chains the countries in the order given. The last one's nextCountry is not written and has
    // to be null already.
    void Realm(uint8_t influence, uint16_t ruler, std::initializer_list<uint8_t> countries) {
        SInfluenceData* inf = game.Influence(influence);
        inf->colour = influence;
        inf->ruler = general(ruler);
        SCountryData* previous = nullptr;
        for (uint8_t c : countries) {
            country(c)->owner = influence;
            if (previous == nullptr)
                inf->firstCountry = country(c);
            else
                previous->nextCountry = country(c);
            previous = country(c);
        }
    }
    // The first general heads the chain as governor and the rest follow through next; the last
    // one's next has to be null already.
    void Serve(uint8_t c, std::initializer_list<uint16_t> generals) {
        SGeneralData* previous = nullptr;
        for (uint16_t g : generals) {
            general(g)->country = c;
            if (previous == nullptr)
                country(c)->governor = general(g);
            else
                previous->next = general(g);
            previous = general(g);
        }
    }
    // Puts the general at the head of the free list, so of two freed in one country the later
    // comes first.
    void Free(uint8_t c, uint16_t g) {
        general(g)->status = GENERAL_STATUS_FREE;
        general(g)->country = c;
        general(g)->next = country(c)->freeGenerals;
        country(c)->freeGenerals = general(g);
    }
    void Neighbours(uint8_t c, std::initializer_list<uint8_t> list) {
        int i = 0;
        for (uint8_t n : list)
            country(c)->neighbours[i++] = n;
    }

    CRunningGame game;
};

}  // namespace listtest
