#include "game/CRunningGameMapOwners.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "game/InfluencePalette.h"

int32_t CRunningGameMapOwners::GetStateRuler(int32_t state) {
    if (state < 0)
        return -1;
    SCountryData* country = m_game.Country(static_cast<uint32_t>(state));
    // An owner byte past the influence table (a damaged record) counts as nobody.
    const SInfluenceData* owner = m_game.OwnerOf(country);
    return owner == nullptr ? -1 : m_game.IndexOf(owner);
}

// A state no influence of the table owns is unowned, like one whose owner byte says nobody.
bool CRunningGameMapOwners::IsStateUnowned(int32_t state) {
    return GetStateRuler(state) < 0 || IsCountryUnowned(m_game.Country(static_cast<uint32_t>(state)));
}

// The events that raise flags (a wanderer settling, a banner raised) happen in the turn's current country,
// which is the wanderer's location during his turn; the flags take the current ruler's colour.
bool CRunningGameMapOwners::GetEventFlagPlace(int32_t* palette, int32_t* x, int32_t* y) {
    const SCountryData* country = m_game.turn.currentCountry;
    if (country == nullptr)
        return false;
    const SGeneralData* ruler = m_game.turn.currentRuler;
    *palette = ruler == nullptr ? -1 : InfluencePaletteIndex(m_game, ruler->influence);
    *x = country->mapX;
    *y = country->mapY;
    return true;
}
