/*
 * Turns a scenario into a running game ready for its first month, working in place on the one
 * CRunningGame. Loading unpacks an image, lays the default battlefields over it and derives
 * country and chain values from the result. Confirming comes after that, since it works on the
 * loaded countries and the chosen rulers. The stat bonus and the merchant rolls draw random
 * numbers, so seeding has to come before confirming if a seed is to repeat a game.
 */
#include "game/NewGameSetup.h"

#include "data/ScenarioResources.h"
#include "game/CRunningGame.h"
#include "game/CappedArithmetic.h"
#include "game/FocusLists.h"
#include "game/GameDataOps.h"
#include "game/GameImages.h"
#include "game/MessageOutput.h"
#include "game/RulesRandom.h"
#include "platform/base/Clock.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr uint8_t OPTION_UNUSED_BIT = 0x10;
constexpr uint8_t FORT_TERRAIN = 5;
constexpr int32_t MAP_OFFSET_X = 32;
constexpr int32_t MAP_OFFSET_Y = 18;
constexpr uint8_t STRONG_BASE_MARK = 1;

// Moves a country to the head of the chain only if it is already a link there; a ruler staying in
// a country outside his chain changes nothing. With A, B, C and C chosen, the chain becomes C, A,
// B.
void PutCountryFirst(SInfluenceData* influence, SCountryData* country) {
    if (influence->firstCountry == country || FindCountryLink(influence, country) == nullptr)
        return;
    // Unlinked before it is relinked, else the old link to it would close the chain into a loop.
    RemoveCountryFromChain(influence, country);
    country->nextCountry = influence->firstCountry;
    influence->firstCountry = country;
}

// Lifts the value to at least 65, adds 0 to 20 and stops at 100: 40 ends between 65 and 85, 90
// between 90 and 100.
uint8_t RaiseStat(CRunningGame& game, uint8_t value) {
    return static_cast<uint8_t>(std::min<uint32_t>(std::max<uint32_t>(value, 65) + RandBelow(game, 21), 100));
}

}  // namespace

bool LoadScenarioForNewGame(CRunningGame& game, const CScenarioImage& image, const SBattleFieldData* defaultFields,
                            const SMapPosition* positions) {
    if (UnpackIntoRunningGame(image, game, true) != EImageFault::None)
        return false;
    // Copied after the unpack, so these records replace the image's, and before the preparation,
    // which reads map numbers and terrain from this table. Null keeps what the unpack left.
    if (defaultFields != nullptr)
        std::memcpy(game.BattleFields(), defaultFields, SCENARIO_BATTLE_FIELD_COUNT * sizeof(SBattleFieldData));
    PrepareScenarioForNewGame(game, positions);
    return true;
}

void PrepareScenarioForNewGame(CRunningGame& game, const SMapPosition* positions) {
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        SCountryData* country = game.Country(i);
        if (positions != nullptr) {
            // From centre to stored position: 100, 50 becomes 68, 32. The fields are unsigned, so
            // x must be at least 32 and y at least 18.
            country->mapX = static_cast<uint16_t>(positions[i].x - MAP_OFFSET_X);
            country->mapY = static_cast<uint16_t>(positions[i].y - MAP_OFFSET_Y);
        }
    }
    ClearKnownCountries(game);
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        const uint8_t map = game.BattleField(i)->mapNumber;
        // A custom map number is itself an index into the battlefield table; countries with a
        // lower number keep their loaded count.
        const SBattleFieldData* custom = map >= CUSTOM_MAP_FIRST ? game.BattleField(map) : nullptr;
        if (custom != nullptr)
            game.Country(i)->countryByte36 = static_cast<uint8_t>(
                std::count(std::begin(custom->terrain), std::end(custom->terrain), FORT_TERRAIN));
    }
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        SInfluenceData* influence = game.Influence(i);
        if (influence->ruler == nullptr)
            continue;
        if (SCountryData* country = FindCountryOfGeneral(game, influence->ruler))
            PutCountryFirst(influence, country);
    }
    game.calendar.yearTurned = 0;
}

bool LoadBuiltInScenarioForNewGame(CRunningGame& game, uint32_t n, const SBattleFieldData* defaultFields,
                                   const SMapPosition* positions) {
    auto image = std::make_unique<CScenarioImage>();
    if (!LoadScenarioResource(n, *image))
        return false;
    return LoadScenarioForNewGame(game, *image, defaultFields, positions);
}

void SeedNewGame(CRunningGame& game, uint32_t seed) {
    game.SeedRulesRandom(seed);
    game.lcg.SetSeed(seed);
    // The orders are state too: left as an earlier game had them, the same seed could play out
    // differently.
    for (uint8_t d = 0; d < NEIGHBOUR_SLOTS; ++d) {
        game.lists.directionOrder[d] = d;
        game.envoyDirections[d] = d;
    }
}

void SeedNewGameFromClock(CRunningGame& game) { SeedNewGame(game, platform::GetTickCount()); }

void ApplyChosenRulers(CRunningGame& game, const std::vector<uint8_t>& chosenInfluences) {
    uint8_t order = 1;
    for (uint8_t influence : chosenInfluences) {
        // An entry out of range still uses up its number, so valid, invalid, valid gives flags 1
        // and 3. An influence listed twice keeps the later number.
        if (influence < INFLUENCE_COUNT && order < 255)
            game.turn.humanFlags[influence] = order;
        ++order;
    }
}

void StrengthenStrongComputerRulers(CRunningGame& game) {
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        SCountryData* country = game.Country(i);
        SInfluenceData* owner = game.OwnerOf(country);
        if (owner == nullptr || owner->ruler == nullptr || IsHumanInfluence(game, owner))
            continue;
        if (owner->influenceByte2 == STRONG_BASE_MARK) {
            country->gold = AddWordCapped(country->gold, 2000, 30000);
            // Added in 64 bits, so the sum cannot overflow before the cap applies.
            country->rice = static_cast<int32_t>(std::min<int64_t>(int64_t{country->rice} + 20000, 3000000));
            country->peopleLoyalty = RaiseStat(game, country->peopleLoyalty);
            country->landValue = RaiseStat(game, country->landValue);
            country->floodControl = RaiseStat(game, country->floodControl);
            // The step limit ends the walk even if the list loops.
            int steps = 0;
            for (SGeneralData* g = country->governor; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
                // Sets 80 outright, also where training was higher; generals without soldiers keep
                // theirs.
                if (g->soldiers > 0)
                    g->training = 80;
            }
        }
        // Outside the mark test, so unmarked computer rulers get it too; ClearWarMarks takes it
        // away after a battle.
        country->trade |= COUNTRY_TRADE_SHIELD_MASK;
    }
}

void SeedFirstMonth(CRunningGame& game) {
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        SCountryData* country = game.Country(i);
        // A failed roll leaves the bit as the scenario had it.
        if (RollPercent(game, 70))
            country->trade |= COUNTRY_TRADE_MERCHANT_VISITS;
    }
    ResetConsoleCursor(game);
}

void ConfirmNewGame(CRunningGame& game, const std::vector<uint8_t>& chosenInfluences) {
    game.options.options = static_cast<uint8_t>((game.options.options | OPTION_SKIP_GROWTH) & ~OPTION_UNUSED_BIT);
    // Human flags go in before the bonus pass, which passes over human influences.
    ApplyChosenRulers(game, chosenInfluences);
    StrengthenStrongComputerRulers(game);
    BuildPendingGeneralList(game);
    SeedFirstMonth(game);
    ++game.gameNumber;
}
