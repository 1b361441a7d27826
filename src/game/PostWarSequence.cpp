#include "game/PostWarSequence.h"

#include "game/CRunningGame.h"

void RunPostWarSequence(CRunningGame& game) {
    SCountryData* country = game.battle.country;
    if (country == nullptr)
        return;
    country->attacker = NO_INFLUENCE;
    country->countryFlags &= static_cast<uint8_t>(~(COUNTRY_FLAG_DELEGATED | COUNTRY_FLAG_CARRIED_BATTLE |
                                                    COUNTRY_FLAG_DEFENDER_WEAK | COUNTRY_FLAG_ATTACKER_WEAK));
    country->trade &= static_cast<uint8_t>(~(COUNTRY_TRADE_SHORT_OF_RICE | COUNTRY_TRADE_SHIELD_MASK));
    country->trade |= COUNTRY_TRADE_BATTLE_FOUGHT;
}
