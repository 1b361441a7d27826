/*
 * Builds a two-file archive in memory and writes it out at the end. Each added resource goes
 * through Append, which places its bytes in m_data and records where they landed in m_entries;
 * compressed resources first pass through CompressEntry. BuildIndex then turns m_entries into the
 * fixed-size index, so offsets are settled as resources arrive and adding order decides the data
 * layout, while the index number decides only the index slot.
 */
#include "tools/lib/ArchiveWriter.h"
#include "PutLe.h"

#include <zlib.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace kvtools {
namespace {

constexpr uint32_t ALIGNMENT = 128;

// The mask works because ALIGNMENT is a power of two: 1 gives 128, 128 stays 128 and 0 stays 0.
uint64_t AlignUp(uint64_t value) { return (value + ALIGNMENT - 1) & ~uint64_t{ALIGNMENT - 1}; }

void PadTo128(std::vector<uint8_t>& out) { out.resize(static_cast<size_t>(AlignUp(out.size())), 0); }

}  // namespace

std::vector<uint8_t> ArchiveWriter::CompressEntry(std::span<const uint8_t> bytes, uint32_t blockSize) {
    if (blockSize == 0 || blockSize > MAX_BLOCK_SIZE)
        throw std::invalid_argument("archive: block size must be 1..1048576");
    // Rounds up so that a short tail gets its own block: 2500 bytes in blocks of 1024 give (2500 +
    // 1023) / 1024 = 3.
    const uint64_t count = (bytes.size() + blockSize - 1) / blockSize;
    // With 509 blocks the header is 12 + 4 * 509 = 2048 bytes. The byte limit keeps the total
    // within its four-byte field.
    if (count == 0 || count > MAX_BLOCKS || bytes.size() > 0xFFFFFFFFu)
        throw std::invalid_argument("archive: a compressed entry has 1..509 blocks");

    std::vector<std::vector<uint8_t>> blocks;
    for (uint64_t b = 0; b < count; ++b) {
        const size_t start = static_cast<size_t>(b * blockSize);
        const size_t length = std::min<size_t>(blockSize, bytes.size() - start);
        uLongf packedLength = compressBound(static_cast<uLong>(length));
        // Four bytes are kept in front for the length. compress2 takes packedLength as the room
        // available and sets it to the bytes really written.
        std::vector<uint8_t> block(4 + packedLength);
        if (compress2(block.data() + 4, &packedLength, bytes.data() + start, static_cast<uLong>(length),
                      Z_BEST_COMPRESSION) != Z_OK)
            throw std::runtime_error("archive: zlib failed");
        // The length prefix counts against the saving, so a kept zlib block is strictly shorter
        // than its plain bytes: 1000 bytes packed into 996 make 1000 and are stored raw.
        if (4 + packedLength < length) {
            block.resize(4 + packedLength);
            PutLe(block, 0, packedLength, 4);
        } else {
            // Not smaller than the plain bytes: stored raw, which the reader copies.
            block.assign(bytes.begin() + static_cast<ptrdiff_t>(start),
                         bytes.begin() + static_cast<ptrdiff_t>(start + length));
        }
        blocks.push_back(std::move(block));
    }

    std::vector<uint8_t> out(12 + 4 * count, 0);
    PutLe(out, 0, blockSize, 4);
    PutLe(out, 4, count, 4);
    PutLe(out, 8, bytes.size(), 4);
    // These sizes leave out the padding, so finding the next block means rounding each one up to
    // 128.
    for (size_t b = 0; b < blocks.size(); ++b)
        PutLe(out, 12 + 4 * b, blocks[b].size(), 4);
    PadTo128(out);
    for (const auto& block : blocks) {
        out.insert(out.end(), block.begin(), block.end());
        PadTo128(out);
    }
    return out;
}

std::vector<uint8_t> ArchiveWriter::EncodeIndexEntry(uint64_t offset, uint32_t size, uint32_t storedSize,
                                                     bool compressed) {
    // Bytes 12 to 15 and 20 to 23 are not set below and stay zero.
    std::vector<uint8_t> entry(INDEX_ENTRY_SIZE, 0);
    PutLe(entry, 0, offset, 8);
    PutLe(entry, 8, size, 4);
    PutLe(entry, 16, storedSize, 4);
    PutLe(entry, 24, compressed ? 1 : 0, 8);
    return entry;
}

void ArchiveWriter::Append(uint32_t index, std::span<const uint8_t> stored, uint32_t size, bool compressed) {
    // The offset must be taken before the bytes are inserted. It is a multiple of 128 because each
    // earlier call ended by padding m_data.
    Entry& entry = m_entries[index];
    entry.offset = m_data.size();
    entry.size = size;
    entry.storedSize = static_cast<uint32_t>(stored.size());
    entry.compressed = compressed;
    entry.used = true;
    m_data.insert(m_data.end(), stored.begin(), stored.end());
    PadTo128(m_data);
}

void ArchiveWriter::AddStored(uint32_t index, std::span<const uint8_t> bytes) {
    if (index >= ENTRY_COUNT || m_entries[index].used || bytes.empty() || bytes.size() > 0xFFFFFFFFu)
        throw std::invalid_argument("archive: bad or repeated index, or empty resource");
    Append(index, bytes, static_cast<uint32_t>(bytes.size()), false);
}

void ArchiveWriter::AddCompressed(uint32_t index, std::span<const uint8_t> bytes, uint32_t blockSize) {
    if (index >= ENTRY_COUNT || m_entries[index].used || bytes.empty())
        throw std::invalid_argument("archive: bad or repeated index, or empty resource");
    // Runs before Append, so a refused block size leaves the slot unused and m_data unchanged.
    const std::vector<uint8_t> stored = CompressEntry(bytes, blockSize);
    Append(index, stored, static_cast<uint32_t>(bytes.size()), true);
}

std::vector<uint8_t> ArchiveWriter::BuildIndex() const {
    std::vector<uint8_t> index;
    index.reserve(size_t{ENTRY_COUNT} * INDEX_ENTRY_SIZE);
    for (const Entry& entry : m_entries) {
        // An unused slot still takes 32 zero bytes, which keeps entry i at byte 32 * i.
        const std::vector<uint8_t> bytes = entry.used
            ? EncodeIndexEntry(entry.offset, entry.size, entry.storedSize, entry.compressed)
            : std::vector<uint8_t>(INDEX_ENTRY_SIZE, 0);
        index.insert(index.end(), bytes.begin(), bytes.end());
    }
    return index;
}

bool WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
        return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return false;
    // Buffered bytes may reach the disk only on closing, so the result of fclose counts too.
    // release() keeps the deleter from closing the file a second time.
    return std::fclose(file.release()) == 0;
}

bool ArchiveWriter::WriteFiles(const std::string& folder) const {
    return WriteWholeFile(folder + "/LINKDATA.IDX", BuildIndex()) && WriteWholeFile(folder + "/LINKDATA0.BIN", m_data);
}

}  // namespace kvtools
