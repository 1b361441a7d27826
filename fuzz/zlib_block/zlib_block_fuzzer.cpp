// Feeds arbitrary bytes to the zlib block decompressor as a stream of blocks: every block either decodes
// within the capacity or is refused, and nothing is read or written outside the buffers.
#include "engine/fs/CByteArrayInputStream.h"
#include "engine/fs/CZlibDecompressor.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20)
        return 0;
    constexpr uint32_t capacity = 4096;  // the capacity the seed corpus was written for
    // The decompressor keeps no state between calls: it and its buffers are made once.
    static plume::CZlibDecompressor decompressor(capacity);
    static std::vector<uint8_t> workArea(decompressor.GetWorkAreaSize());
    static std::vector<uint8_t> out(capacity);

    plume::CByteArrayInputStream stream;
    stream.Open(data, 0, static_cast<uint32_t>(size));
    for (int blocks = 0; blocks < 64 && stream.GetPosition() < stream.GetSize(); ++blocks) {
        uint32_t produced = capacity;
        uint32_t consumed = 0;
        const bool ok = decompressor.Decompress(out.data(), &produced, &stream, &consumed, workArea.data(),
                                                static_cast<uint32_t>(workArea.size()));
        if (produced > capacity || consumed > size)
            __builtin_trap();
        if (!ok)
            break;
    }

    plume::CByteArrayInputStream again;
    again.Open(data, 0, static_cast<uint32_t>(size));
    uint32_t consumed = 0;
    const int32_t skipped = decompressor.SkipBlocks(8, &again, &consumed);
    if (skipped > 8 || skipped < -8 || consumed > size)
        __builtin_trap();
    return 0;
}
