#pragma once
#include <cstdint>

class CRunningGame;
class CScreenManager;

namespace commands {

// Load from a command menu inside a ruler's turn (the command view's or the wanderer's, `viewType`): the
// application's load entry asks about unsaved progress and runs the load dialog over the view. A game loaded
// there takes over from the running turn once the next frame pump has unwound the turn to the main loop,
// which resumes the loaded game at its saved place. When the loaded game plays in the same view, that view
// stays: the menu the question hid comes back and the loaded game's date is shown at once. Whether a game
// was loaded (the running turn is then unwinding).
bool RunLoadFromTurn(CRunningGame& game, CScreenManager& screens, int32_t viewType);

}  // namespace commands
