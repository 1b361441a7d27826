/*
 * Sends diagnostic text to the installed sink, or to standard error when there is none, with one
 * mutex guarding both writing and swapping sinks.
 */
#include "platform/base/DebugOutput.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace platform {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

DebugOutputSink& Sink() {
    static DebugOutputSink sink;
    return sink;
}

}  // namespace

void OutputDebugString(const char* text) {
    if (text == nullptr)
        return;
    // The lock is not recursive and stays held while the sink runs, so a sink must not call either
    // function here.
    std::lock_guard lock(SinkMutex());
    if (Sink()) {
        Sink()(text);
    } else {
        std::fputs(text, stderr);
        std::fflush(stderr);
    }
}

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) {
    std::lock_guard lock(SinkMutex());
    return std::exchange(Sink(), std::move(sink));
}

}  // namespace platform
