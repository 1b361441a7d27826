#pragma once
#include "engine/memory/LockedMemoryAllocator.h"

namespace plume {

class CDX9CriticalSection;

// An allocator with a lock of its own, a critical-section object that several allocators may share. It
// holds a reference on the lock object for its lifetime.
class CExclusiveSafeMemoryAllocator final : public CLockedMemoryAllocator {
public:
    explicit CExclusiveSafeMemoryAllocator(CDX9CriticalSection* sharedLock);
    ~CExclusiveSafeMemoryAllocator() override;

private:
    CDX9CriticalSection* m_sharedLock;
};

}  // namespace plume
