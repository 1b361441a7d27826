#pragma once
#include <atomic>
#include <cstdint>

namespace platform {

// Full-barrier atomic operations on plain 32-bit words shared between threads (busy flags, counters).
// Each returns what the Win32-style operation of the same name returns.

inline int32_t InterlockedIncrement(int32_t* target) {
    return std::atomic_ref<int32_t>(*target).fetch_add(1) + 1;
}

inline int32_t InterlockedDecrement(int32_t* target) {
    return std::atomic_ref<int32_t>(*target).fetch_sub(1) - 1;
}

inline int32_t InterlockedExchange(int32_t* target, int32_t value) {
    return std::atomic_ref<int32_t>(*target).exchange(value);
}

inline int32_t InterlockedExchangeAdd(int32_t* target, int32_t value) {
    return std::atomic_ref<int32_t>(*target).fetch_add(value);
}

// Stores exchange when *target equals comparand; returns the value *target had before.
inline int32_t InterlockedCompareExchange(int32_t* target, int32_t exchange, int32_t comparand) {
    std::atomic_ref<int32_t>(*target).compare_exchange_strong(comparand, exchange);
    return comparand;
}

// Reads a shared word with the same full barrier.
inline int32_t InterlockedRead(int32_t* target) {
    return std::atomic_ref<int32_t>(*target).load();
}

}  // namespace platform
