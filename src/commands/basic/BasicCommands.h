#pragma once
#include "commands/kit/Refusals.h"

class CRunningGame;
class CScreenManager;

namespace commands {

// The commands of the command view that need no wizard.
struct SCommandContext {
    CRunningGame& game;
    CScreenManager& screens;
};

// Wait: asks (message 2427 with the ruler's name) and on yes ends the country's turn.
void OnWait(SCommandContext& context);
// The levy's refusal in order: autumn (3025), already levied (3026), the governor busy (3012).
SRefusal LevyRefusal(CRunningGame& game);
void OnLevy(SCommandContext& context);
// Quit: asks (1979 with unsaved progress, else 1984; 1984 in a game without humans) and on yes runs the
// main frame's quit entry.
void OnAppExit(SCommandContext& context);
// The question of the quit command for the game's state.
uint32_t ExitQuestionLine(bool allComputer, bool modified);

}  // namespace commands
