#pragma once
#include <cstdint>

class CRunningGame;
class CScreenManager;

namespace commands {

// Runs one of the personnel commands (the governor's and the strategist's appointment, the dismissals, the
// three rewards, the transport) as the command view's handler does; false for an id that is none of them.
bool RunPersonnelCommand(CRunningGame& game, CScreenManager& screens, int32_t id);

}  // namespace commands
