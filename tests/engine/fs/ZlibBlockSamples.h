#pragma once
#include "support/ScratchFolder.h"

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest {

// Output capacity of the sample blocks (and of the fuzz target that reads them).
inline constexpr uint32_t SAMPLE_BLOCK_CAPACITY = 4096;

// One block as the decompressor reads it: a little-endian u32 length, then the zlib stream.
inline std::vector<uint8_t> MakeZlibBlock(const std::vector<uint8_t>& data, int level = Z_DEFAULT_COMPRESSION) {
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> block(4 + length);
    compress2(block.data() + 4, &length, data.data(), static_cast<uLong>(data.size()), level);
    block.resize(4 + length);
    for (int i = 0; i < 4; ++i)
        block[i] = static_cast<uint8_t>(length >> (8 * i));
    return block;
}

// Cuts data into pieces of at most `capacity` bytes and makes one block of each.
inline std::vector<uint8_t> MakeZlibBlocks(const std::vector<uint8_t>& data, uint32_t capacity,
                                           int level = Z_DEFAULT_COMPRESSION) {
    std::vector<uint8_t> stream;
    for (size_t at = 0; at < data.size(); at += capacity) {
        const size_t n = std::min<size_t>(capacity, data.size() - at);
        const std::vector<uint8_t> block =
            MakeZlibBlock(std::vector<uint8_t>(data.begin() + at, data.begin() + at + n), level);
        stream.insert(stream.end(), block.begin(), block.end());
    }
    return stream;
}

// Text-like bytes that compress well but not trivially.
inline std::vector<uint8_t> SampleText(size_t size) {
    static const std::string words = "the quick brown fox jumps over the lazy dog; ";
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(words[(i * 7 + i / 13) % words.size()]);
    return bytes;
}

struct ZlibSample {
    std::string name;
    std::vector<uint8_t> original;  // what the blocks inflate to, in order
    std::vector<uint8_t> blocks;
};

// The samples the tests decode and the fuzz target starts from.
inline std::vector<ZlibSample> ZlibSamples() {
    const uint32_t cap = SAMPLE_BLOCK_CAPACITY;
    std::vector<ZlibSample> samples;
    samples.push_back({"empty", {}, {0, 0, 0, 0}});
    samples.push_back({"stored", PatternBytes(1000), MakeZlibBlock(PatternBytes(1000), 0)});
    samples.push_back({"one_block", SampleText(3000), MakeZlibBlock(SampleText(3000))});
    samples.push_back({"many_blocks", SampleText(cap * 2 + 777), MakeZlibBlocks(SampleText(cap * 2 + 777), cap)});
    samples.push_back({"exact_multiple", PatternBytes(cap * 3, 7), MakeZlibBlocks(PatternBytes(cap * 3, 7), cap, 9)});
    return samples;
}

}  // namespace kvtest
