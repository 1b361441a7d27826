#include "game/CRunningGameMapOwners.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"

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
