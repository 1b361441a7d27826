#pragma once
#include <string>

// The folder of the running executable, ending in '/' ("./" when it cannot be read). The game's data and the
// content bundles sit beside the program.
std::string ExecutableFolder();
