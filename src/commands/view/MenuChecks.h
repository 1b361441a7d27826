#pragma once
#include "commands/kit/Refusals.h"
#include "commands/view/MenuTables.h"

class CRunningGame;

namespace commands {

// The first refusal of a menu group's checks on the turn's current country, or none.
SRefusal CheckMenuGroup(CRunningGame& game, EMenuCheck check);

}  // namespace commands
