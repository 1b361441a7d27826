#pragma once
#include "commands/domestic/MerchantLimits.h"

class CRunningGame;
class IScreenManager;

namespace commands {

// The merchant's trades at the current country's rice price, through the general who deals with him. None
// asks the strategist. Buying arms stays open for one general after another until the player cancels or no
// general may act.
void OnMerchantCommand(CRunningGame& game, IScreenManager& screens, EMerchantKind kind);

}  // namespace commands
