#pragma once
#include <cstdint>

namespace orvik_plume {

// The engine's performance counter and its frequency (ticks per second).
uint64_t CounterNow();
uint64_t CounterFrequency();
// Whole milliseconds from start to now on the counter.
uint64_t CounterElapsedMs(uint64_t start);
// Milliseconds as counter ticks (truncated).
uint64_t MillisecondsToTicks(uint64_t ms);

}  // namespace orvik_plume
