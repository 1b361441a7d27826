#pragma once
#include "engine/fs/IInputStream.h"

#include <cstdint>

namespace plume {

// Turns one compressed block read from a stream into bytes.
class IDecompressor {
public:
    virtual ~IDecompressor() = default;
    virtual uint32_t GetCapacity() = 0;
    // Bytes of work area the caller must give Decompress.
    virtual uint32_t GetWorkAreaSize() = 0;
    // *outSize gives the room at out and receives the bytes produced; *consumed receives the bytes read.
    virtual bool Decompress(void* out, uint32_t* outSize, IInputStream* stream, uint32_t* consumed, void* workArea,
                            uint32_t workAreaSize) = 0;
    // count when all blocks were skipped, otherwise minus the number skipped before the one that came up short.
    virtual int32_t SkipBlocks(int32_t count, IInputStream* stream, uint32_t* consumed) = 0;
};

}  // namespace plume
