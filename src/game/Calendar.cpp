#include "game/Calendar.h"

#include "game/CRunningGame.h"
#include "game/GameDataOps.h"

#include <utility>

void RunMonthChange(CRunningGame& game) {
    if ((game.options.options & OPTION_RESUME_AFTER_LOAD) != 0)
        return;
    if (IsLandUnified(game)) {
        game.turn.turnFlags |= TURN_FLAG_GAME_OVER;
        return;
    }
    if (++game.calendar.month >= 12) {
        game.calendar.month = 0;
        ++game.calendar.year;
        game.calendar.yearTurned = 1;
    }
    ShowGameDate(game);
    ResetCountriesForMonth(game);
    BuildTurnOrder(game);
    game.options.options &= static_cast<uint8_t>(~OPTION_SKIP_GROWTH);
}

bool IsLandUnified(CRunningGame& game) {
    int ownerChanges = 0;
    uint8_t previous = NO_INFLUENCE;
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        const SCountryData* country = game.Country(i);
        if (country->owner == NO_INFLUENCE || IsCountryUnderAttack(country))
            return false;
        if (country->owner != previous) {
            ++ownerChanges;
            previous = country->owner;
        }
    }
    return ownerChanges == 1;
}

// PARTIAL: the first step of the monthly reset only (see the declaration); the merchant roll, the free
// generals' acted bits and counters and the rebellions follow with the calendar work.
void ResetCountriesForMonth(CRunningGame& game) {
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        SCountryData* country = game.Country(i);
        country->countryFlags &= static_cast<uint8_t>(~(COUNTRY_FLAG_ACTED | COUNTRY_FLAG_MONTHLY));
        country->trade &= static_cast<uint8_t>(~(COUNTRY_TRADE_LEVY_TAKEN | COUNTRY_TRADE_BATTLE_FOUGHT));
    }
}

namespace {

// Orders the countries behind the capital by their governors' average stat, highest first, with the exchange
// sort the rules use; countries under attack are not moved forward.
void OrderCountriesOfInfluence(CRunningGame& game, SInfluenceData* influence) {
    SCountryData* chain[COUNTRY_COUNT];
    int n = 0;
    for (SCountryData* c = influence->firstCountry; c != nullptr && n < COUNTRY_COUNT; c = c->nextCountry)
        chain[n++] = c;
    if (n < 3 || IsCountryUnderAttack(chain[0]) || chain[0]->governor != influence->ruler)
        return;
    for (int i = 1; i < n; ++i) {
        uint32_t best = GetAverageStat(chain[i]->governor);
        for (int j = i + 1; j < n; ++j) {
            const uint32_t average = GetAverageStat(chain[j]->governor);
            if (!IsCountryUnderAttack(chain[j]) && average > best) {
                std::swap(chain[i], chain[j]);
                best = average;
            }
        }
    }
    for (int i = 0; i < n; ++i)
        chain[i]->nextCountry = i + 1 < n ? chain[i + 1] : nullptr;
    influence->firstCountry = chain[0];
    (void)game;
}

}  // namespace

uint16_t CalcInfluenceStrength(const SInfluenceData* influence) {
    uint32_t strength = 0;
    int steps = 0;
    for (const SCountryData* c = influence->firstCountry; c != nullptr && steps < COUNTRY_COUNT;
         c = c->nextCountry, ++steps) {
        if (!IsCountryUnderAttack(c))
            strength += static_cast<uint32_t>(CountGeneralsInList(c->governor)) * 10 + SumCountrySoldiers(c) / 100;
    }
    return static_cast<uint16_t>(strength);
}

void BuildTurnOrder(CRunningGame& game) {
    SInfluenceData** order = game.turn.turnOrder;
    int n = 0;
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        SInfluenceData* influence = game.Influence(i);
        if (influence->ruler == nullptr || influence->firstCountry == nullptr)
            continue;
        OrderCountriesOfInfluence(game, influence);
        influence->strength = CalcInfluenceStrength(influence);
        order[n++] = influence;
    }
    for (int i = n; i < TURN_ORDER_SIZE; ++i)
        order[i] = nullptr;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (order[j]->strength < order[i]->strength)
                std::swap(order[i], order[j]);
        }
    }
}

void ShowGameDate(CRunningGame& game) { game.Presenter().ShowGameDate(game.calendar.year, game.calendar.month); }
