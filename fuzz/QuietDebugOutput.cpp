// Linked into every fuzz target: damaged inputs make the code under test write debug lines (refused files,
// format strings printed as text), one or more per input, which over millions of inputs would bury the
// fuzzer's own output and fill the disk. The debug output goes to a sink that drops it; crashes and the
// sanitizers' reports still reach standard error.
#include "platform/base/DebugOutput.h"

#include <string_view>

namespace {

const bool g_debugOutputDropped = [] {
    platform::SetDebugOutputSink([](std::string_view) {});
    return true;
}();

}  // namespace
