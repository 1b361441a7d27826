/*
 * Checks a texture pack in memory and builds device textures from it. Open walks the directory,
 * the names and the records, and keeps the entries only when all of them pass. ReadTexture relies
 * on those checks and copies pixel rows straight from the pack, which the reader points to but
 * does not copy.
 */
#include "app/screen/CTexturePackReader.h"

#include "data/LittleEndian.h"
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9Texture.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kMagic[4] = {'T', 'L', 'S', 'P'};
constexpr char kVersion[4] = {'1', '1', '0', '0'};
constexpr uint32_t kFormats[CTexturePackReader::kTypeCount] = {1, 6, 7, 8, 16, 17, 18};

// Rows of pixel data a record holds: texel rows, 4 x 4 block rows, or one block.
uint32_t RowCount(uint32_t type, int32_t height) {
    if (type == 0)
        return static_cast<uint32_t>(height);
    if (type <= 3)
        return static_cast<uint32_t>(height) / 4;
    return 1;
}

}  // namespace

uint32_t CTexturePackReader::EngineFormat(uint32_t type) { return type < kTypeCount ? kFormats[type] : 0; }

uint32_t CTexturePackReader::MinimumRowSize(uint32_t type, int32_t width) {
    // A negative width counts as 0; the cast alone would turn it into a huge one.
    const uint32_t w = width > 0 ? static_cast<uint32_t>(width) : 0;
    switch (type) {
    case 0:
        return w * 4;
    case 1:
        // Widths round up to whole blocks: 10 texels need 3 blocks, which at 8 bytes each make 24
        // bytes.
        return (w + 3) / 4 * 8;
    case 2:
    case 3:
        return (w + 3) / 4 * 16;
    default:
        return 0;
    }
}

void CTexturePackReader::Reset() {
    m_pack = nullptr;
    m_size = 0;
    m_entries.clear();
}

CTexturePackReader::EOpen CTexturePackReader::Open(const uint8_t* pack, size_t size, uint32_t maxCount) {
    // Resetting first means a failed Open leaves the reader empty, not still holding the previous
    // pack.
    Reset();
    // The size test must come before the compares and the header reads below, and it also keeps
    // size - kHeaderSize from wrapping.
    if (pack == nullptr || size < kHeaderSize || std::memcmp(pack, kMagic, 4) != 0 ||
        std::memcmp(pack + 4, kVersion, 4) != 0)
        return OPEN_BAD_HEADER;
    const uint32_t count = LoadLe32(pack + 8);
    const uint32_t nameBlockSize = LoadLe32(pack + 20);
    // The directory and the name block follow the header; both must lie inside the pack.
    if (count > maxCount || count > (size - kHeaderSize) / 8)
        return OPEN_DAMAGED;
    // The count was bounded by division, so this cannot pass the end of the pack: with 1,064 bytes
    // at most 125 entries fit, and 64 + 8 * 125 is just 1,064.
    const size_t namesAt = kHeaderSize + size_t{8} * count;
    if (nameBlockSize > size - namesAt)
        return OPEN_DAMAGED;
    // Filled locally, so that an error halfway leaves no partial list in the reader.
    std::vector<STexturePackEntry> entries(count);
    size_t nameOffset = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* dir = pack + kHeaderSize + size_t{8} * i;
        const uint32_t nameLength = LoadLe32(dir);
        const uint32_t recordOffset = LoadLe32(dir + 4);
        // Each name is followed by one terminating byte inside the name block.
        if (nameOffset > nameBlockSize || nameLength >= nameBlockSize - nameOffset)
            return OPEN_DAMAGED;
        const char* name = reinterpret_cast<const char*>(pack + namesAt + nameOffset);
        // The name ends at the first zero byte if one comes before its stated length.
        entries[i].name.assign(name, strnlen(name, nameLength));
        // Advances by the stated length even when the name was cut short: a length of 5 moves on 6
        // bytes, the terminator included.
        nameOffset += size_t{nameLength} + 1;
        if (!ReadEntry(pack, size, recordOffset, &entries[i]))
            return OPEN_DAMAGED;
    }
    m_pack = pack;
    m_size = size;
    m_entries = std::move(entries);
    return OPEN_OK;
}

bool CTexturePackReader::ReadEntry(const uint8_t* pack, size_t size, size_t recordOffset,
                                   STexturePackEntry* entry) {
    // The offset is compared first so that the subtraction cannot wrap; the data size check
    // further down relies on this too.
    if (recordOffset > size || size - recordOffset < kRecordHeaderSize)
        return false;
    const uint8_t* record = pack + recordOffset;
    entry->type = LoadLe32(record);
    // Sizes are signed 16-bit values, so 0x8000 and above come out negative and are refused below.
    entry->width = static_cast<int16_t>(LoadLe16(record + 4));
    entry->height = static_cast<int16_t>(LoadLe16(record + 6));
    entry->keptByte = record[8];
    entry->modes[0] = LoadLe32(record + 12);
    entry->modes[1] = LoadLe32(record + 16);
    entry->samplerModes[0] = LoadLe32(record + 20);
    entry->samplerModes[1] = LoadLe32(record + 24);
    entry->dataSize = LoadLe32(record + 28);
    entry->rowSize = LoadLe32(record + 32);
    entry->dataOffset = recordOffset + kRecordHeaderSize;
    if (entry->type >= kTypeCount || entry->width <= 0 || entry->height <= 0)
        return false;
    if (entry->dataSize > size - entry->dataOffset)
        return false;
    // These types hold a single block whose length is dataSize alone, so there is no row layout to
    // check.
    if (entry->type >= 4)
        return true;
    // Row records: every row must be as wide as the texture needs and all rows must lie in the data.
    const uint64_t rows = RowCount(entry->type, entry->height);
    // The product is taken in 64 bits because rows times a 32-bit row size can overflow 32. A type
    // 1 texture of 64 x 64 needs rows of at least 128 bytes, and its 16 rows then need 2,048 bytes
    // of data.
    return entry->rowSize >= MinimumRowSize(entry->type, entry->width) && rows * entry->rowSize <= entry->dataSize;
}

// Offsets and row sizes are not checked again here, so the entry must come from Entries() of the
// pack that is open now.
plume::CDX9Texture* CTexturePackReader::ReadTexture(const STexturePackEntry& entry,
                                                    plume::CDX9GraphicsDevice* device) const {
    // Types 4-6 name formats the device has no texture for; their block could not be sized against one.
    if (device == nullptr || m_pack == nullptr || entry.type >= 4)
        return nullptr;
    plume::CDX9Texture* texture = device->CreateTexture(static_cast<uint32_t>(entry.width),
                                                        static_cast<uint32_t>(entry.height), 1,
                                                        EngineFormat(entry.type), 0);
    if (texture == nullptr)
        return nullptr;
    plume::S_DX9_TEX_BINDING& binding = texture->Binding();
    binding.padding = entry.keptByte;
    // Keeps the high byte of the address word and rebuilds the low one: modes of 1 and 3 give
    // 0x31.
    binding.address = static_cast<uint16_t>((binding.address & 0xFF00u) | (entry.modes[0] & 0x0Fu) |
                                            (entry.modes[1] & 0x0Fu) << 4);
    texture->SetSamplerModes(entry.samplerModes[0], entry.samplerModes[1], 2);
    void* bits = nullptr;
    const int32_t pitch = texture->Lock(&bits, 0, 1);
    // The new texture must be released here, since the caller gets only null and could not free
    // it.
    if (pitch <= 0 || bits == nullptr) {
        texture->Release();
        return nullptr;
    }
    const uint8_t* data = m_pack + entry.dataOffset;
    {
        // Rows go in at the texture's pitch; a row wider than the pitch gives only what the texture holds.
        const uint32_t rows = RowCount(entry.type, entry.height);
        // Source and target advance by their own widths: with rows of 256 bytes and a pitch of
        // 512, each copy moves 256 bytes and the target skips the other 256.
        const size_t copy = std::min<size_t>(entry.rowSize, static_cast<size_t>(pitch));
        for (uint32_t r = 0; r < rows; ++r)
            std::memcpy(static_cast<uint8_t*>(bits) + size_t{r} * pitch, data + size_t{r} * entry.rowSize, copy);
    }
    texture->Unlock(0);
    return texture;
}
