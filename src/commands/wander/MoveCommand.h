#pragma once
#include "commands/wander/CMoveWizard.h"

#include <functional>

namespace commands {

struct SCommandContext;

// What the move command asks of the screens besides the wizard; null asks the placed yes/no question.
struct SMoveCommandHooks {
    SMoveWizardHooks wizard;
    // The question when every general of the country goes (message line, placement); true for yes.
    std::function<bool(uint32_t line, int32_t placement)> ask;
};

// Whether the current country borders a country it may move into (unowned or its owner's, not under attack).
bool AnyMoveTarget(CRunningGame& game);

// The move command: the refusals, the wizard, the question when the whole country goes, the ride and the
// move itself.
void OnMove(SCommandContext& context, const SMoveCommandHooks& hooks);

}  // namespace commands
