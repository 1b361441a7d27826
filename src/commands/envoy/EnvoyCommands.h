#pragma once
#include <cstdint>

class CRunningGame;
class CScreenManager;

namespace commands {

// The envoy commands of the command view (recruit, search, diplomacy, stratagems); false for another id.
bool RunEnvoyCommand(CRunningGame& game, CScreenManager& screens, int32_t id);

}  // namespace commands
