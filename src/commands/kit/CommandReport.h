#pragma once
#include <cstdint>

class CRunningGame;

namespace commands {

// The sounds of a command's result.
inline constexpr int kSeCommandOpen = 0;
inline constexpr int kSeSuccess = 9;
inline constexpr int kSeFailure = 10;
inline constexpr int kSeNotice = 11;

// The bookkeeping before a command's effect: the unsaved-progress flag of the game and of the program.
void MarkGameModified(CRunningGame& game);

// The report after the effect: the sound, the auto-closing notice with the text, then the current
// country's panels refreshed.
void ReportResult(CRunningGame& game, const char* text, int sound);

}  // namespace commands
