#include "platform/base/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

std::atomic<bool> g_highResolutionAvailable{true};

using Monotonic = std::chrono::steady_clock;
const Monotonic::time_point g_processStart = Monotonic::now();

}  // namespace

void Sleep(uint32_t milliseconds) {
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool QueryPerformanceFrequency(int64_t* ticksPerSecond) {
    if (!g_highResolutionAvailable.load())
        return false;
    *ticksPerSecond = 1'000'000'000;
    return true;
}

bool QueryPerformanceCounter(int64_t* ticks) {
    if (!g_highResolutionAvailable.load())
        return false;
    *ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(Monotonic::now().time_since_epoch()).count();
    return true;
}

int64_t MillisecondsSinceStart() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Monotonic::now() - g_processStart).count();
}

uint32_t GetTickCount() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Monotonic::now().time_since_epoch());
    return static_cast<uint32_t>(ms.count());
}

namespace testing {
void SetHighResolutionCounterAvailable(bool available) { g_highResolutionAvailable.store(available); }
}  // namespace testing

}  // namespace platform
