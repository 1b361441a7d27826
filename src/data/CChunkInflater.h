#pragma once
#include "data/SArchiveEntry.h"

#include <cstdint>
#include <vector>

class CFileReader;
class CFileReaderThread;

// The block layout at the start of a compressed entry, checked against the entry and its data file.
struct SBlockLayout {
    static constexpr uint32_t HEADER_AREA = 2048;
    static constexpr uint32_t MAX_BLOCK_SIZE = 1048576;
    static constexpr uint32_t MAX_BLOCKS = (HEADER_AREA - 12) / 4;  // 509
    static constexpr uint32_t ALIGNMENT = 128;

    uint32_t blockSize = 0;
    uint32_t blockCount = 0;
    uint32_t totalSize = 0;
    uint32_t dataStart = 0;                // from the entry's start, a multiple of 128
    std::vector<uint32_t> storedSizes;     // bytes of each block in the file
    std::vector<uint64_t> blockOffsets;    // from the entry's start, each a multiple of 128

    uint32_t UncompressedSize(uint32_t block) const;

    // Reads the header (headerBytes of it are at hand) and refuses any layout that would read outside the
    // entry or write outside its size: a block size of 0 or above 1 MiB; 0 or more than 509 blocks, or a
    // count that does not match the total; a total other than the entry's size; blocks that run past the
    // entry's stored size.
    bool Parse(const uint8_t* header, uint32_t headerBytes, const SArchiveEntry& entry);
};

// Inflates a compressed entry into its destination on the calling thread, with the "FileReader" worker
// reading the next block while the current one is inflated.
class CChunkInflater {
public:
    CChunkInflater(CFileReader& reader, CFileReaderThread& worker) : m_reader(reader), m_worker(worker) {}

    // destination holds entry.size bytes. The caller has checked that the entry lies inside the data file.
    bool Inflate(const SArchiveEntry& entry, uint8_t* destination);

private:
    bool InflateBlock(const SBlockLayout& layout, uint32_t block, const uint8_t* source, uint8_t* destination);

    CFileReader& m_reader;
    CFileReaderThread& m_worker;
};
