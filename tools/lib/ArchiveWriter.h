#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kvtools {

// Writes the resource archive: the index "LINKDATA.IDX" (65,475 entries of 32 bytes) and the data file
// "LINKDATA0.BIN". Entries are either stored as they are or as zlib blocks of a chosen block size; each
// entry starts on a 128-byte boundary of the data file.
class ArchiveWriter {
public:
    static constexpr uint32_t ENTRY_COUNT = 65475;
    static constexpr uint32_t INDEX_ENTRY_SIZE = 32;
    static constexpr uint32_t MAX_BLOCK_SIZE = 1048576;
    static constexpr uint32_t MAX_BLOCKS = 509;

    // Adds resource `index` stored byte for byte. Throws std::invalid_argument for an index outside the
    // archive, one given twice, or an empty resource (size 0 means absent).
    void AddStored(uint32_t index, std::span<const uint8_t> bytes);
    // Adds resource `index` as compressed blocks of blockSize uncompressed bytes (the last one shorter). A
    // block that zlib cannot shrink is stored raw. Throws std::invalid_argument as AddStored does, and for a
    // block size of 0 or above 1 MiB, or more than 509 blocks.
    void AddCompressed(uint32_t index, std::span<const uint8_t> bytes, uint32_t blockSize);

    // The compressed form of an entry: block header (block size, count, total, stored sizes) padded to 128
    // bytes, then each block (u32 length + zlib stream, or raw bytes) padded to 128 bytes.
    static std::vector<uint8_t> CompressEntry(std::span<const uint8_t> bytes, uint32_t blockSize);
    // One 32-byte index entry.
    static std::vector<uint8_t> EncodeIndexEntry(uint64_t offset, uint32_t size, uint32_t storedSize, bool compressed);

    std::vector<uint8_t> BuildIndex() const;
    const std::vector<uint8_t>& GetData() const { return m_data; }

    // Writes LINKDATA.IDX and LINKDATA0.BIN into the folder; false when a file cannot be written whole.
    bool WriteFiles(const std::string& folder) const;

private:
    struct Entry {
        uint64_t offset = 0;
        uint32_t size = 0;
        uint32_t storedSize = 0;
        bool compressed = false;
        bool used = false;
    };
    void Append(uint32_t index, std::span<const uint8_t> stored, uint32_t size, bool compressed);

    std::vector<Entry> m_entries = std::vector<Entry>(ENTRY_COUNT);
    std::vector<uint8_t> m_data;
};

// Writes bytes to a file, replacing it; false when it cannot be written whole.
bool WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace kvtools
