#include "app/util/Clock.h"

#include "engine/system/CDX9System.h"
#include "platform/base/Clock.h"

uint64_t CounterToMilliseconds(uint64_t ticks, uint64_t frequency) {
    if (frequency == 0)
        return 0;
    return (ticks / frequency) * 1000 + (ticks % frequency) * 1000 / frequency;
}

uint64_t GetTickMilliseconds() {
    int64_t frequency = 1000;
    if (const plume::CDX9System* system = plume::CDX9System::GetInstance())
        frequency = system->GetCounterFrequency();
    else if (!platform::QueryPerformanceFrequency(&frequency))
        frequency = 1000;
    return CounterToMilliseconds(static_cast<uint64_t>(plume::GetPerformanceCounter()), static_cast<uint64_t>(frequency));
}
