#pragma once
#include "engine/memory/LockedMemoryAllocator.h"

namespace plume {

// The system allocator: every operation runs inside the system object's allocator lock.
class CSafeMemoryAllocator final : public CLockedMemoryAllocator {
public:
    explicit CSafeMemoryAllocator(platform::CriticalSection* allocatorLock) : CLockedMemoryAllocator(allocatorLock) {}
};

}  // namespace plume
