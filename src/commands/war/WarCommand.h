#pragma once
#include "commands/war/CWarfareWizard.h"

#include <cstdint>
#include <functional>
#include <string>

class CRunningGame;
class CScreenManager;

namespace commands {

struct SCommandContext;

// What the war command asks of the screens; tests give scripted stand-ins, null runs the program's dialogs.
struct SWarCommandHooks {
    SWarfareWizardHooks wizard;
    // The go-to-battle question (true for yes); null shows the go-to-battle screen.
    std::function<bool(const std::string&)> askGoToBattle;
    // Whether a sound effect is still playing; null asks the program's sound service (none: nothing plays).
    std::function<bool(int)> isSePlaying;
};

// Whether any of the states 0-40 may be attacked or reinforced from the current state.
bool AnyWarTarget(CRunningGame& game);

// The war command: the refusals, the warfare wizard and the march. True when id is the war command.
bool RunWarCommand(SCommandContext& context, int32_t id);
void OnWar(SCommandContext& context, const SWarCommandHooks& hooks);

// The march of a finished wizard's choices: the attack order filled, the go-to-battle question asked, and on
// yes the attack started. True when the army was sent.
bool SendArmyToBattle(CRunningGame& game, CScreenManager& screens, const CWarfareWizard& wizard,
                      const SWarCommandHooks& hooks);

}  // namespace commands
