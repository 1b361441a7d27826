#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

inline constexpr uint32_t GMEM_FIXED = 0x0000;
inline constexpr uint32_t GMEM_ZEROINIT = 0x0040;

// A large block of process memory, as the application's memory regions are obtained: 16-byte aligned,
// zero-filled when GMEM_ZEROINIT is given. Null when the memory cannot be had.
void* GlobalAlloc(uint32_t flags, size_t bytes);
void GlobalFree(void* block);

struct GlobalFreeDeleter {
    void operator()(void* block) const { GlobalFree(block); }
};

// Owns a block from GlobalAlloc.
using GlobalBlock = std::unique_ptr<void, GlobalFreeDeleter>;

inline GlobalBlock MakeGlobalBlock(uint32_t flags, size_t bytes) { return GlobalBlock(GlobalAlloc(flags, bytes)); }

}  // namespace platform
