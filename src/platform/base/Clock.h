#pragma once
#include <cstdint>

namespace platform {

// Sleeps for the given milliseconds; Sleep(0) gives the rest of the time slice to another thread.
void Sleep(uint32_t milliseconds);

// Monotonic high-resolution counter. Returns false when no such counter is usable, as the engine's
// fallback to a millisecond clock expects.
bool QueryPerformanceFrequency(int64_t* ticksPerSecond);
bool QueryPerformanceCounter(int64_t* ticks);

// Milliseconds since the process started (monotonic), the fallback counter with frequency 1000.
int64_t MillisecondsSinceStart();

// Milliseconds on a monotonic clock, wrapping at 32 bits like the Win32 tick count.
uint32_t GetTickCount();

namespace testing {
// Makes QueryPerformanceFrequency and QueryPerformanceCounter report no high-resolution counter, so that
// the millisecond fallback can be exercised. For tests only.
void SetHighResolutionCounterAvailable(bool available);
}  // namespace testing

}  // namespace platform
