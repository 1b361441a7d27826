#pragma once
#include <cstdint>

class CRunningGame;
class CScreenManager;
struct SCountryData;

namespace commands {

// The result of an information command that showed the battle situation of a state under attack.
inline constexpr int32_t kInfoBattleShown = 5000;

// The country the information commands start from: the state the player looked at last, else the current
// country.
const SCountryData* DefaultInfoCountry(CRunningGame& game);

// Runs one of the information commands (general list, own states, other states, information map) as the
// command view's handler does; its result is 2, 12323, 12325 or 5000, or -1 for an id that is not one of
// them. otherCountryInfo is the view's flag that the player is looking at a foreign state.
int32_t RunInfoCommand(CRunningGame& game, CScreenManager& screens, int32_t id, uint8_t& otherCountryInfo);

// The sub-menu slot an information command's result reopens (173 for none).
int32_t InfoResultSubMenu(int32_t id, int32_t result, bool otherCountryInfo);

}  // namespace commands
