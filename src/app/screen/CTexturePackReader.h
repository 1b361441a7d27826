#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plume {
class CDX9GraphicsDevice;
class CDX9Texture;
}  // namespace plume

// One texture of a texture pack: its name, the fields of its 72-byte record header and where its pixel data
// lies in the pack.
struct STexturePackEntry {
    std::string name;
    uint32_t type = 0;          // 0 A8R8G8B8 rows, 1-3 DXT1/3/5 block rows, 4-6 one block of data
    int16_t width = 0;
    int16_t height = 0;
    uint8_t keptByte = 0;
    uint32_t modes[2] = {};     // packed into the binding's address word (bits 0-3, 4-7)
    uint32_t samplerModes[2] = {};
    uint32_t dataSize = 0;
    uint32_t rowSize = 0;
    size_t dataOffset = 0;      // of the pixel data, from the start of the pack
};

// Reads a texture pack ("TLSP", version "1100") held in memory. Open checks the whole pack once: the
// header, the directory, the name block and every texture record with its pixel data must lie inside the
// pack, and each record's type, size and row layout must agree, so that ReadTexture never reads past it.
class CTexturePackReader {
public:
    static constexpr size_t kHeaderSize = 64;
    static constexpr size_t kRecordHeaderSize = 72;
    static constexpr uint32_t kTypeCount = 7;

    enum EOpen { OPEN_OK, OPEN_BAD_HEADER, OPEN_DAMAGED };

    // The pack must stay in place while the reader uses it. maxCount bounds the texture count (the id range
    // the pack fills). OPEN_BAD_HEADER: short header, wrong magic or version; OPEN_DAMAGED: anything else.
    EOpen Open(const uint8_t* pack, size_t size, uint32_t maxCount);
    void Reset();

    const std::vector<STexturePackEntry>& Entries() const { return m_entries; }
    const uint8_t* Data(const STexturePackEntry& entry) const { return m_pack + entry.dataOffset; }

    // A texture of the entry made on the device with its sampler modes and data copied in; null when the
    // device refuses the format or the texture cannot be locked.
    plume::CDX9Texture* ReadTexture(const STexturePackEntry& entry, plume::CDX9GraphicsDevice* device) const;

    // The engine texture format of a record type (types below kTypeCount).
    static uint32_t EngineFormat(uint32_t type);
    // Bytes of one row of pixel data a record type needs at least for a width: a row of texels (type 0) or
    // of 4 x 4 blocks (types 1-3); 0 for the block types 4-6.
    static uint32_t MinimumRowSize(uint32_t type, int32_t width);

private:
    static bool ReadEntry(const uint8_t* pack, size_t size, size_t recordOffset, STexturePackEntry* entry);

    const uint8_t* m_pack = nullptr;
    size_t m_size = 0;
    std::vector<STexturePackEntry> m_entries;
};
