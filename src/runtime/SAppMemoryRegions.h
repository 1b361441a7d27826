#pragma once
#include <cstdint>

// The two large blocks the game takes from the system at start: the data block, managed by the engine
// allocator of the data jobs, and the heap block, managed by the game heap.
struct SAppMemoryRegions {
    static constexpr uint32_t kDataBlockSize = 50u << 20;
    static constexpr uint32_t kHeapBlockSize = 119u << 20;

    void* dataBlock = nullptr;
    void* heapBlock = nullptr;
    uint32_t heapBlockSize = 0;

    // Obtains each block that is not there yet. False when either cannot be had.
    static bool Reserve();
    // Frees both blocks and clears the fields.
    static void Release();
    static SAppMemoryRegions& Get();
};
