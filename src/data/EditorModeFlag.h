#pragma once
#include <cstdint>

// The process-wide editor flag: set by the title screen when it opens the scenario editor, cleared by the
// editor when it closes or hands over to a game. While it is set, the switching record accessors hand out
// the editor's scenario copy. Main thread only.
extern uint8_t EditorModeFlag;
