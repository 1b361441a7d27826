#pragma once
#include "engine/fs/IDecompressor.h"

#include <cstdint>

namespace plume {

// One compressed block: a little-endian u32 length L, then L bytes of a zlib stream (RFC 1950) that
// inflates to at most the output capacity. A block with L = 0 inflates to nothing.
struct S_ZLIB_BLOCK_HEADER {
    uint8_t compressedLength[4];
};
static_assert(sizeof(S_ZLIB_BLOCK_HEADER) == 4);

// Inflates blocks with zlib. Every byte zlib needs comes from the caller's work area (the compressed
// bytes first, then zlib's own state from a bump region), so a block never allocates, and a block that
// does not fit the work area or does not end within the capacity is refused.
class CZlibDecompressor : public IDecompressor {
public:
    explicit CZlibDecompressor(uint32_t capacity) : m_capacity(capacity) {}

    uint32_t GetCapacity() override { return m_capacity; }
    // capacity x 1.2 (as a float, truncated) + 10,240.
    uint32_t GetWorkAreaSize() override;
    bool Decompress(void* out, uint32_t* outSize, IInputStream* stream, uint32_t* consumed, void* workArea,
                    uint32_t workAreaSize) override;
    int32_t SkipBlocks(int32_t count, IInputStream* stream, uint32_t* consumed) override;

private:
    uint32_t m_capacity;
};

}  // namespace plume
