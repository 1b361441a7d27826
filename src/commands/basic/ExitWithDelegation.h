#pragma once
#include "commands/basic/BasicCommands.h"
#include "data/GameTables.h"

#include <array>
#include <cstdint>

class CRunningGame;

namespace commands {

// The rulers chosen in the ruler choice become the human's, numbered from 1 in the order of the present
// rulers (current and wandering ones included); every other ruler is the computer's.
void ApplyHumanChoice(CRunningGame& game, const std::array<bool, INFLUENCE_COUNT>& chosen);

// What the hand-over did, for the view that ran it.
struct SHandOver {
    bool accepted = false;       // the ruler choice and its question were both answered yes
    bool humansRemain = false;   // some ruler is still played by the human
    bool endTurn = false;        // the ruler whose turn it is went to the computer: his turn ends now
};

// The question before the hand-over: 619 with unsaved progress, else 2423.
uint32_t HandOverQuestionLine(bool modified);
// After the ruler choice was confirmed: the human flags rewritten, message 618 shown, and the fast mode left
// while a human still plays. The view ends the current turn when it says so (each view ends its own kind).
SHandOver ApplyHandOver(CRunningGame& game, const std::array<bool, INFLUENCE_COUNT>& chosen, bool currentChosen);

// Exit with delegation from the command view: the ruler choice over the compact country panel, the question,
// and the hand-over; with no human ruler left the command menu goes and the game is watched.
void OnExitWithDelegation(SCommandContext& context);

}  // namespace commands
