/*
 * Unpacks one length-prefixed zlib block, in a single inflate call, into a buffer whose final size
 * the caller already knows.
 */
#include "data/ZlibBlock.h"

#include <zlib.h>

bool InflateZlibBlock(const uint8_t* block, uint32_t blockBytes, uint8_t* out, uint32_t expected) {
    if (blockBytes < 4)
        return false;
    const uint32_t length = static_cast<uint32_t>(block[0]) | (static_cast<uint32_t>(block[1]) << 8) |
                            (static_cast<uint32_t>(block[2]) << 16) | (static_cast<uint32_t>(block[3]) << 24);
    // The check above keeps this subtraction from wrapping; bytes after the stream are ignored.
    if (length > blockBytes - 4)
        return false;
    if (length == 0)
        return expected == 0;

    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(block + 4);
    stream.avail_in = length;
    stream.next_out = out;
    stream.avail_out = expected;
    if (inflateInit(&stream) != Z_OK)
        return false;
    const int result = inflate(&stream, Z_FINISH);
    // Z_STREAM_END means the stream finished and its checksum matched; total_out rules out shorter
    // output.
    const bool whole = result == Z_STREAM_END && stream.total_out == expected;
    inflateEnd(&stream);
    return whole;
}
