#pragma once
#include <cstdint>

namespace orvik_plume {

// The framework hands its buffers back to the application's game heap, which lives in the application
// shell above this library. The shell installs its heap here when it makes it; until then nothing is
// allocated and a release does nothing.
struct SAppMemoryHooks {
    void* (*allocate)(uint32_t alignment, uint32_t size) = nullptr;
    void (*release)(void* block) = nullptr;
};

// Returns the hooks it replaces, for a caller that installs its own for a while.
SAppMemoryHooks SetAppMemoryHooks(const SAppMemoryHooks& hooks);

// A 'alignment'-aligned block of the game heap (with its lock), or null.
void* AllocAppMemory(uint32_t alignment, uint32_t size);
// Returns a block to the game heap (with its lock); null does nothing.
void ReleaseAppMemory(void* block);

}  // namespace orvik_plume
