#pragma once

namespace plume {

// Formats a diagnostic line (at most 1,023 characters, longer ones are cut) and writes it to the debug
// output. The engine's and the application's only diagnostic channel.
void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace plume
