/*
 * Hands out and frees 16-byte aligned heap blocks.
 */
#include "platform/base/GlobalMemory.h"

#include <cstdlib>
#include <cstring>

namespace platform {

void* GlobalAlloc(uint32_t flags, size_t bytes) {
    if (bytes == 0)
        bytes = 1;
    // aligned_alloc wants a multiple of the alignment, so 17 bytes become 32 and 16 stay 16.
    const size_t rounded = (bytes + 15) & ~size_t{15};
    void* block = std::aligned_alloc(16, rounded);
    if (block != nullptr && (flags & GMEM_ZEROINIT) != 0)
        std::memset(block, 0, rounded);
    return block;
}

void GlobalFree(void* block) { std::free(block); }

}  // namespace platform
