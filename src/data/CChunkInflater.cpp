/*
 * Unpacks an entry that is stored as separately compressed blocks. SBlockLayout::Parse checks the
 * header and works out where each block lies; Inflate then alternates two buffers between the
 * reader thread and the calling thread, and InflateBlock writes each block to its place in the
 * destination.
 */
#include "data/CChunkInflater.h"
#include "data/LittleEndian.h"

#include "data/ArchiveMemory.h"
#include "data/CFileReader.h"
#include "data/CFileReaderThread.h"
#include "data/ZlibBlock.h"

#include <algorithm>
#include <cstring>

namespace {


uint64_t AlignUp(uint64_t value) {
    // Works because ALIGNMENT is a power of two: 130 becomes 256, and 128 stays 128.
    return (value + SBlockLayout::ALIGNMENT - 1) & ~uint64_t{SBlockLayout::ALIGNMENT - 1};
}

}  // namespace

uint32_t SBlockLayout::UncompressedSize(uint32_t block) const {
    if (block + 1 < blockCount)
        return blockSize;
    // A total of 2,500,000 in blocks of 1,048,576 leaves 402,848 bytes for the third and last
    // block; a remainder of 0 means that the last block is full.
    const uint32_t rest = totalSize % blockSize;
    return rest == 0 ? blockSize : rest;
}

bool SBlockLayout::Parse(const uint8_t* header, uint32_t headerBytes, const SArchiveEntry& entry) {
    if (headerBytes < 12)
        return false;
    blockSize = LoadLe32(header);
    blockCount = LoadLe32(header + 4);
    totalSize = LoadLe32(header + 8);
    if (blockSize == 0 || blockSize > MAX_BLOCK_SIZE || blockCount == 0 || blockCount > MAX_BLOCKS)
        return false;
    // The count must be the total divided by the block size, rounded up. The 64-bit sum cannot
    // wrap, and a total of 0 is refused because it would need 0 blocks.
    if (totalSize != entry.size || (uint64_t{totalSize} + blockSize - 1) / blockSize != blockCount)
        return false;
    if (12 + 4 * blockCount > headerBytes)
        return false;

    // Three blocks need 12 + 12 = 24 header bytes, so the data starts at 128.
    dataStart = static_cast<uint32_t>(AlignUp(12 + 4 * blockCount));
    storedSizes.resize(blockCount);
    blockOffsets.resize(blockCount);
    uint64_t offset = dataStart;
    for (uint32_t b = 0; b < blockCount; ++b) {
        storedSizes[b] = LoadLe32(header + 12 + 4 * b);
        blockOffsets[b] = offset;
        // The block's bytes must lie inside the entry; the padding after the last one need not.
        if (offset + storedSizes[b] > entry.storedSize)
            return false;
        offset += AlignUp(storedSizes[b]);
    }
    return true;
}

bool CChunkInflater::InflateBlock(const SBlockLayout& layout, uint32_t block, const uint8_t* source,
                                  uint8_t* destination) {
    const uint32_t expected = layout.UncompressedSize(block);
    uint8_t* out = destination + uint64_t{block} * layout.blockSize;
    // A block stored in fewer bytes than it unpacks to is compressed; any other is plain and
    // copied. The copy stays inside the source buffer, since the stored size is then at least the
    // expected one.
    if (layout.storedSizes[block] < expected)
        return InflateZlibBlock(source, layout.storedSizes[block], out, expected);
    std::memcpy(out, source, expected);
    return true;
}

bool CChunkInflater::Inflate(const SArchiveEntry& entry, uint8_t* destination) {
    uint8_t header[SBlockLayout::HEADER_AREA];
    const uint32_t headerBytes = std::min<uint32_t>(entry.storedSize, SBlockLayout::HEADER_AREA);
    if (!m_reader.Read(header, entry.dataOffset, headerBytes))
        return false;
    SBlockLayout layout;
    if (!layout.Parse(header, headerBytes, entry))
        return false;

    // Two piece buffers, each one block as stored: the worker fills one while the other is inflated.
    const uint32_t largest = *std::max_element(layout.storedSizes.begin(), layout.storedSizes.end());
    // At least one byte is asked for, even if all the stored sizes are 0.
    CArchiveWorkBuffer pieces[2] = {CArchiveWorkBuffer(std::max<uint32_t>(largest, 1)),
                                    CArchiveWorkBuffer(std::max<uint32_t>(largest, 1))};
    if (pieces[0].Get() == nullptr || pieces[1].Get() == nullptr)
        return false;

    // Even blocks use buffer 0 and odd blocks buffer 1, so neighbouring blocks never share a
    // buffer.
    const auto request = [&](uint32_t block) {
        m_worker.Request(&m_reader, pieces[block % 2].Get(), entry.dataOffset + layout.blockOffsets[block],
                         layout.storedSizes[block]);
    };
    request(0);
    uint32_t requested = 1;
    for (uint32_t block = 0; block < layout.blockCount; ++block) {
        if (!m_worker.WaitUntilIdle())
            return false;
        // Requested only after the wait, when the current block is complete; the next one goes
        // into the buffer that was inflated in the previous round and is free again.
        if (requested < layout.blockCount)
            request(requested++);
        if (!InflateBlock(layout, block, pieces[block % 2].Get(), destination)) {
            // The worker may still be writing into the other buffer: let it finish before they are freed.
            m_worker.WaitUntilIdle();
            return false;
        }
    }
    return true;
}
