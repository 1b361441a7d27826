#pragma once
#include <cstdint>

// Milliseconds on the engine's performance counter. Safe on any thread.
uint64_t GetTickMilliseconds();

// ticks x 1000 / frequency without the overflow of the plain product (which a nanosecond counter reaches
// after some months of uptime). frequency 0 gives 0.
uint64_t CounterToMilliseconds(uint64_t ticks, uint64_t frequency);
