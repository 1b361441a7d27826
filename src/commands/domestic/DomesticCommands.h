#pragma once
#include <cstdint>

class CRunningGame;
class CScreenManager;

namespace commands {

// Runs one of the domestic, merchant or military commands (charity, develop, flood control, the four
// merchant trades, conscription, reorganisation, drill, fortress) as the command view's handler does; false
// for an id that is none of them.
bool RunDomesticCommand(CRunningGame& game, CScreenManager& screens, int32_t id);

}  // namespace commands
