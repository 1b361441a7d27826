#pragma once
// A battle carried over at a state of the demo world, for the battle situation's tests and pictures: the
// state's owner defends with the state's serving generals, the owners of the other countries fight with
// theirs (their lists are shared with the countries, which only the screens read here).
#include "game/CRunningGame.h"
#include "game/SCarriedBattleData.h"

#include <cstdint>
#include <cstring>

namespace infotest {

inline constexpr uint8_t kNoStagedSide = 255;

struct SStagedBattle {
    uint8_t state = 0;
    uint8_t attacker = 6;                   // the country whose owner and generals attack
    uint8_t defenderAlly = kNoStagedSide;   // side 1's country
    uint8_t attackerAlly = kNoStagedSide;   // side 3's country
    uint8_t allianceFlags = 0;
    uint16_t gold[2] = {1200, 800};
    int32_t rice[2] = {30000, 15000};
};

inline void StageCarriedBattle(CRunningGame& game, const SStagedBattle& staged) {
    SCountryData* state = game.Country(staged.state);
    SCarriedBattleData* record = game.CarriedBattle(staged.state);
    if (state == nullptr || record == nullptr)
        return;
    std::memset(static_cast<void*>(record), 0, sizeof(*record));
    const auto side = [&](int index, uint8_t country) {
        SCountryData* c = country == kNoStagedSide ? nullptr : game.Country(country);
        if (c == nullptr)
            return;
        record->sides[index].influence = game.OwnerOf(c);
        record->sides[index].country = c;
        record->sides[index].units = c->governor;
    };
    side(0, staged.state);
    side(1, staged.defenderAlly);
    side(2, staged.attacker);
    side(3, staged.attackerAlly);
    for (int coalition = 0; coalition < 2; ++coalition) {
        record->supplies.gold[coalition] = staged.gold[coalition];
        record->supplies.rice[coalition] = staged.rice[coalition];
    }
    record->supplies.allianceFlags = staged.allianceFlags;
    state->attacker = game.IndexOf(record->sides[2].influence);
    state->countryFlags |= COUNTRY_FLAG_CARRIED_BATTLE;
}

}  // namespace infotest
