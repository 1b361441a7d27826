#include "game/AttackStart.h"

#include "game/CRunningGame.h"
#include "game/GameDataOps.h"

bool CanCountryHelpAtWar(CRunningGame& game, const SCountryData* country, bool needTroops) {
    const SCountryData* target = game.battle.country;
    if (country == nullptr || target == nullptr || IsCountryUnderAttack(country))
        return false;
    const uint8_t targetNumber = game.IndexOf(target);
    bool borders = false;
    for (uint8_t neighbour : country->neighbours)
        borders = borders || (neighbour == targetNumber);
    if (!borders || country->governor == nullptr)
        return false;
    int steps = 0;
    for (const SGeneralData* g = country->governor->next; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
        if (IsGeneralIdle(g) && (!needTroops || g->soldiers >= 3000))
            return true;
    }
    return false;
}

int CollectHelpingCountries(CRunningGame& game, const SInfluenceData* influence, bool needTroops) {
    int count = 0;
    if (influence != nullptr) {
        // One step per country at most: a damaged chain that loops without a helper still ends.
        int steps = 0;
        for (SCountryData* c = influence->firstCountry; c != nullptr && steps < COUNTRY_COUNT;
             c = c->nextCountry, ++steps) {
            if (CanCountryHelpAtWar(game, c, needTroops))
                game.lists.countries[count++] = c;
        }
    }
    game.lists.countries[count] = nullptr;
    return count;
}

void AfterAttackStarted(CRunningGame&) {}
