/*
 * Converts between performance counter ticks and milliseconds, asking for the frequency at each
 * conversion.
 */
#include "orvik_plume/CounterTime.h"

#include "engine/system/CDX9System.h"
#include "platform/base/Clock.h"

namespace orvik_plume {

uint64_t CounterNow() { return static_cast<uint64_t>(plume::GetPerformanceCounter()); }

// The result is always positive, with 1000 as the fallback, so the callers can divide by it.
uint64_t CounterFrequency() {
    int64_t frequency = 1000;
    if (const plume::CDX9System* system = plume::CDX9System::GetInstance())
        frequency = system->GetCounterFrequency();
    else if (!platform::QueryPerformanceFrequency(&frequency))
        frequency = 1000;
    return frequency > 0 ? static_cast<uint64_t>(frequency) : 1000;
}

uint64_t CounterElapsedMs(uint64_t start) {
    const uint64_t ticks = CounterNow() - start;
    const uint64_t frequency = CounterFrequency();
    // Whole seconds are split off so that the multiplication by 1000 stays small. At 10000000
    // ticks per second, 25000000 ticks give 2000 + 500 = 2500 ms.
    return (ticks / frequency) * 1000 + (ticks % frequency) * 1000 / frequency;
}

uint64_t MillisecondsToTicks(uint64_t ms) {
    const uint64_t frequency = CounterFrequency();
    // Split the same way: at that frequency, 1500 ms give 10000000 + 5000000 ticks.
    return (ms / 1000) * frequency + (ms % 1000) * frequency / 1000;
}

}  // namespace orvik_plume
