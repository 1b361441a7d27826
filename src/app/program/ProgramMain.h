#pragma once
#include "app/program/COrvikApp.h"

#include <memory>

// The program from start-up to exit: -1 when start-up fails (with a message box saying why, unless it
// ends without a word as a second instance does; whatever start-up got going is stopped), else the main
// loop's exit code. The settings store is the user's unless one is given.
int RunProgram(CShellServices services, SProgramPlatform platform,
               std::shared_ptr<platform::SettingsStore> settings = nullptr);
