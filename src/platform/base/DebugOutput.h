#pragma once
#include <functional>
#include <string_view>

namespace platform {

// The one diagnostic channel: text meant for a developer watching the program. It goes to standard
// error unless a sink is installed (tests install one to read what was written).
void OutputDebugString(const char* text);

using DebugOutputSink = std::function<void(std::string_view)>;

// Installs a sink (an empty function restores standard error). Returns the previous sink.
DebugOutputSink SetDebugOutputSink(DebugOutputSink sink);

}  // namespace platform
