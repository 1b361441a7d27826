#pragma once
#include "engine/memory/MemoryTypes.h"

#include <cstdint>

namespace plume {

// Told about every failed allocation. One process-wide hook, none installed by default.
class IAllocationFailureHandler {
public:
    virtual ~IAllocationFailureHandler() = default;
    virtual void OnAllocateFailed(uint32_t size, const S_ALLOC_ATTR* attr) = 0;
    virtual void OnAllocateAlignedFailed(uint32_t size, uint32_t alignment, const S_ALLOC_ATTR* attr) = 0;
    virtual void OnReallocateFailed(void* oldBlock, uint32_t size, const S_ALLOC_ATTR* attr) = 0;
    virtual void OnReallocateAlignedFailed(void* oldBlock, uint32_t size, uint32_t alignment,
                                           const S_ALLOC_ATTR* attr) = 0;
};

// Installs the hook (null removes it); returns the previous one.
IAllocationFailureHandler* SetAllocationFailureHandler(IAllocationFailureHandler* handler);
IAllocationFailureHandler* GetAllocationFailureHandler();

}  // namespace plume
