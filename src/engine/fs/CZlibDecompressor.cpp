/*
 * Reads length-prefixed zlib blocks from a stream and inflates or skips them. Decompress loads the
 * compressed bytes to the front of the work area and lets zlib allocate its state from the space
 * behind them, so the output buffer and the work area must not overlap. Both operations report the
 * bytes taken from the stream even when they fail.
 */
#include "engine/fs/CZlibDecompressor.h"

#include <zlib.h>

#include <cstring>

namespace plume {
namespace {

// zlib's allocations, served from what is left of the work area; 16-byte aligned because the compressed
// bytes before them leave the cursor anywhere.
struct BumpRegion {
    uint8_t* base;
    uint64_t size;
    uint64_t cursor;
};

voidpf BumpAllocate(voidpf opaque, uInt items, uInt size) {
    auto* region = static_cast<BumpRegion*>(opaque);
    const uint64_t bytes = uint64_t{items} * size;
    const uintptr_t address = reinterpret_cast<uintptr_t>(region->base) + region->cursor;
    // Aligns the address, not the offset: with base on a 16-byte boundary and cursor 100, 12 bytes
    // of padding give 112. The outer remainder turns a padding of 16 into 0.
    const uint64_t aligned = region->cursor + ((16 - address % 16) % 16);
    // The first test keeps the subtraction in the second from wrapping below zero.
    if (aligned > region->size || bytes > region->size - aligned)
        return Z_NULL;
    void* block = region->base + aligned;
    std::memset(block, 0, bytes);
    region->cursor = aligned + bytes;
    return block;
}

// Nothing is given back singly; the whole region lapses when Decompress returns.
void BumpFree(voidpf, voidpf) {}

bool ReadLength(IInputStream* stream, uint32_t* length, uint32_t* got) {
    uint8_t bytes[4] = {};
    *got = stream->Read(bytes, 0, 4);
    *length = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
    return *got == 4;
}

}  // namespace

uint32_t CZlibDecompressor::GetWorkAreaSize() {
    // A capacity of 65,536 gives 78,643 + 10,240 = 88,883 bytes.
    return static_cast<uint32_t>(static_cast<float>(m_capacity) * 1.2f) + 10240;
}

bool CZlibDecompressor::Decompress(void* out, uint32_t* outSize, IInputStream* stream, uint32_t* consumed,
                                   void* workArea, uint32_t workAreaSize) {
    const uint32_t capacity = *outSize;
    *outSize = 0;
    *consumed = 0;
    if (stream == nullptr)
        return false;
    // A null work area counts as size 0, so any block with a nonzero length is refused before
    // memory is touched.
    BumpRegion region{static_cast<uint8_t*>(workArea), workArea != nullptr ? workAreaSize : 0u, 0};

    uint32_t length = 0;
    uint32_t got = 0;
    const bool whole = ReadLength(stream, &length, &got);
    *consumed = got;
    if (!whole)
        return false;
    if (length == 0)
        return true;
    if (length > region.size - region.cursor)
        return false;
    got = stream->Read(region.base, static_cast<uint32_t>(region.cursor), length);
    // Moves past the input before zlib allocates, or its state would overwrite the bytes being
    // inflated.
    region.cursor += length;
    *consumed += got;
    if (got != length)
        return false;
    if (out == nullptr && capacity > 0)
        return false;

    z_stream z{};
    z.next_in = region.base + (region.cursor - length);
    z.avail_in = length;
    z.next_out = static_cast<Bytef*>(out);
    z.avail_out = capacity;
    z.zalloc = BumpAllocate;
    z.zfree = BumpFree;
    z.opaque = &region;
    // The ordinary initialisation: zlib checks its own version and structure size.
    if (inflateInit(&z) != Z_OK)
        return false;
    // One call has to finish the stream, as all input and output space is supplied at once.
    // Truncated data or too small an output gives something other than Z_STREAM_END; outSize then
    // stays 0, though out may be partly written.
    const int result = inflate(&z, Z_FINISH);
    const bool ok = result == Z_STREAM_END;
    if (ok)
        *outSize = static_cast<uint32_t>(z.total_out);
    inflateEnd(&z);
    return ok;
}

int32_t CZlibDecompressor::SkipBlocks(int32_t count, IInputStream* stream, uint32_t* consumed) {
    *consumed = 0;
    if (stream == nullptr)
        return 0;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        uint32_t got = 0;
        const bool whole = ReadLength(stream, &length, &got);
        *consumed += got;
        // The result is minus the number of whole blocks passed: if the third block is cut short,
        // i is 2 and -2 is returned.
        if (!whole)
            return -i;
        const uint32_t skipped = stream->Skip(length);
        *consumed += skipped;
        if (skipped < length)
            return -i;
    }
    return count;
}

}  // namespace plume
