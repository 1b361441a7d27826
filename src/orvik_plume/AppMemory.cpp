/*
 * Forwards allocation and release to two replaceable function pointers, and does nothing while
 * they are null.
 */
#include "orvik_plume/AppMemory.h"

#include <atomic>

namespace orvik_plume {
namespace {

std::atomic<void* (*)(uint32_t, uint32_t)> g_allocate{nullptr};
std::atomic<void (*)(void*)> g_release{nullptr};

}  // namespace

SAppMemoryHooks SetAppMemoryHooks(const SAppMemoryHooks& hooks) {
    SAppMemoryHooks before;
    before.allocate = g_allocate.exchange(hooks.allocate);
    before.release = g_release.exchange(hooks.release);
    return before;
}

void* AllocAppMemory(uint32_t alignment, uint32_t size) {
    // Loaded once, so the null test and the call use the same function even if another thread
    // replaces the hook in between.
    auto* allocate = g_allocate.load();
    return allocate != nullptr ? allocate(alignment, size) : nullptr;
}

void ReleaseAppMemory(void* block) {
    auto* release = g_release.load();
    if (block != nullptr && release != nullptr)
        release(block);
}

}  // namespace orvik_plume
