#pragma once
#include "commands/battle/IBattleLeaveQuestions.h"
#include "twitter/TweetOverlayRules.h"

// The overlay's small menu: the editor's pop-up choice menu of kind 3 (kind 4 on the hex battle), run
// modally; the entry chosen becomes the action for the view kind, nothing when the menu was left.
ETweetMenuAction RunTweetMenu(int viewKind, bool fastMode);

// Performs an entry's action on the main frame's current view: nothing unless that view is of the class
// the action needs (a view that changed meanwhile, or no running program, makes the entry do nothing). The
// hex battle's entries go to the battle's leave questions given, which answer for the battle view on screen.
void PerformTweetMenuAction(ETweetMenuAction action, IBattleLeaveQuestions& battle);
