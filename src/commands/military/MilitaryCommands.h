#pragma once
#include "commands/kit/Refusals.h"

#include <cstdint>

class CRunningGame;
class CScreenManager;
class IScreenManager;
struct SBattleFieldData;

namespace commands {

inline constexpr uint32_t kFortressCost = 5000;
inline constexpr uint8_t kFortressHexes = 156;

// Conscription's refusal: gold below 10 (3013), rice below 100 (633), nothing to raise (634), no general.
SRefusal ConscriptionRefusal(CRunningGame& game);
void OnConscript(CRunningGame& game, IScreenManager& screens);
// Reorganisation's refusal: no soldiers at all (1555), no general (3012).
SRefusal ReorganizationRefusal(CRunningGame& game);
void OnReorganize(CRunningGame& game, IScreenManager& screens);
void OnDrill(CRunningGame& game, IScreenManager& screens);

// The current country's battlefield record, null when it has none.
SBattleFieldData* CurrentBattleField(CRunningGame& game);
// The fortress's refusal: every hex taken or no battlefield to build on (630), gold below 5,000 (631), no
// general (3012).
SRefusal FortressRefusal(CRunningGame& game);
void OnBuildFortress(CRunningGame& game, CScreenManager& screens);

}  // namespace commands
