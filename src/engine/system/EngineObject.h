#pragma once
#include "engine/memory/IMemoryAllocator.h"

#include <new>
#include <utility>

namespace plume {

// Builds an engine object in zero-filled memory from an engine allocator, tagged with its usage.
template <class T, class... Args>
T* NewEngineObject(IMemoryAllocator* allocator, uint16_t usageTag, Args&&... args) {
    static_assert(alignof(T) <= 16, "engine allocators align to 16 bytes");
    const S_ALLOC_ATTR attr(usageTag);
    void* memory = allocator->AllocateZeroed(sizeof(T), &attr);
    if (memory == nullptr)
        return nullptr;
    return new (memory) T(std::forward<Args>(args)...);
}

// Destroys an object made by NewEngineObject and returns its memory to the same allocator.
template <class T>
void DeleteEngineObject(IMemoryAllocator* allocator, T* object) {
    if (object == nullptr)
        return;
    object->~T();
    allocator->Free(object);
}

}  // namespace plume
