/*
 * Builds textures in memory and serialises them into a pack. The Make functions fill a
 * PackTexture, from one colour or from given texels. WriteTexturePack reserves the header, a table
 * of 8-byte entries and the name block, then appends each texture's record header and data,
 * filling in its table entry and name on the way. The DXT builder and the writer's size check must
 * agree on how many block rows a height gives.
 */
#include "tools/lib/TexturePackWriter.h"

#include "app/screen/CTexturePackReader.h"
#include "data/LittleEndian.h"

#include <cstring>
#include <stdexcept>

namespace kvtools {

namespace {

// A row of DXT data covers four texel rows, so a height of 64 gives 16 rows.
uint32_t DataRows(uint32_t type, int16_t height) {
    if (type == 0)
        return static_cast<uint32_t>(height);
    return type <= 3 ? static_cast<uint32_t>(height) / 4 : 1;
}

// Keeps the top 5, 6 and 5 bits of red, green and blue and drops the alpha: 0xFFFF8040 becomes 31,
// 32 and 8, packed as 0xFC08.
uint16_t To565(uint32_t argb) {
    const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

}  // namespace

PackTexture MakeFlatTexture(const std::string& name, int16_t width, int16_t height, uint32_t argb) {
    std::vector<uint8_t> bgra(static_cast<size_t>(width) * height * 4);
    // Stored little-endian, 0xAARRGGBB lands in memory as blue, green, red, alpha, the texel order
    // of type 0.
    for (size_t i = 0; i < bgra.size(); i += 4)
        StoreLe32(&bgra[i], argb);
    return MakeTexelTexture(name, width, height, std::move(bgra));
}

PackTexture MakeTexelTexture(const std::string& name, int16_t width, int16_t height, std::vector<uint8_t> bgra) {
    PackTexture texture;
    texture.name = name;
    texture.width = width;
    texture.height = height;
    texture.data = std::move(bgra);
    return texture;
}

PackTexture MakeFlatDxtTexture(const std::string& name, uint32_t type, int16_t width, int16_t height,
                               uint32_t argb) {
    if (type < 1 || type > 3)
        throw std::invalid_argument("DXT texture type must be 1, 2 or 3");
    // Colour part: both end colours the same, every index 0.
    uint8_t colour[8] = {};
    // Equal end colours put DXT1 in its three-colour mode, where index 3 means transparent black,
    // so the indices have to stay 0.
    StoreLe16(colour, To565(argb));
    StoreLe16(colour + 2, To565(argb));
    uint8_t alpha[8] = {};
    const uint8_t a = static_cast<uint8_t>(argb >> 24);
    if (type == 2) {
        // Multiplying by 0x11 copies the 4-bit alpha into both halves of the byte: alpha 0x80
        // gives 0x88, two texels of 8.
        std::memset(alpha, (a >> 4) * 0x11, 8);  // explicit 4-bit alpha per texel
    } else if (type == 3) {
        alpha[0] = a;  // both end alphas the same, every index 0
        alpha[1] = a;
    }
    PackTexture texture;
    texture.name = name;
    texture.type = type;
    texture.width = width;
    texture.height = height;
    const size_t blocks = static_cast<size_t>((width + 3) / 4) * (height / 4);
    for (size_t i = 0; i < blocks; ++i) {
        // DXT3 and DXT5 blocks are 16 bytes with the alpha half first; a DXT1 block is the 8
        // colour bytes alone.
        if (type != 1)
            texture.data.insert(texture.data.end(), alpha, alpha + 8);
        texture.data.insert(texture.data.end(), colour, colour + 8);
    }
    return texture;
}

std::vector<uint8_t> WriteTexturePack(const std::vector<PackTexture>& textures) {
    const size_t count = textures.size();
    size_t nameBlock = 0;
    for (const PackTexture& t : textures)
        nameBlock += t.name.size() + 1;
    // The zero fill also supplies each name's terminator, since only the characters are copied in
    // later.
    std::vector<uint8_t> file(CTexturePackReader::kHeaderSize + 8 * count + nameBlock, 0);
    std::memcpy(file.data(), "TLSP1100", 8);
    StoreLe32(&file[8], static_cast<uint32_t>(count));
    StoreLe32(&file[20], static_cast<uint32_t>(nameBlock));
    size_t nameAt = CTexturePackReader::kHeaderSize + 8 * count;
    for (size_t i = 0; i < count; ++i) {
        const PackTexture& t = textures[i];
        if (t.type >= CTexturePackReader::kTypeCount || t.width <= 0 || t.height <= 0)
            throw std::invalid_argument("texture '" + t.name + "': bad type or size");
        const uint32_t minimum = CTexturePackReader::MinimumRowSize(t.type, t.width);
        const uint32_t rowSize = t.rowSize != 0 ? t.rowSize : minimum;
        // Types 4 and up are opaque blocks, so their data size is not compared with rows. The
        // product is taken in size_t so that it does not wrap at 32 bits on 64-bit builds.
        if (rowSize < minimum || (t.type < 4 && static_cast<size_t>(rowSize) * DataRows(t.type, t.height) != t.data.size()))
            throw std::invalid_argument("texture '" + t.name + "': data does not fit its rows");
        StoreLe32(&file[CTexturePackReader::kHeaderSize + 8 * i], static_cast<uint32_t>(t.name.size()));
        // The current end of the file is where this record will start, so it must be read before
        // the inserts below.
        StoreLe32(&file[CTexturePackReader::kHeaderSize + 8 * i + 4], static_cast<uint32_t>(file.size()));
        std::memcpy(&file[nameAt], t.name.data(), t.name.size());
        nameAt += t.name.size() + 1;
        // Zeroed so that the bytes no field writes, such as 9 to 11, are the same in every pack.
        uint8_t header[CTexturePackReader::kRecordHeaderSize] = {};
        StoreLe32(header, t.type);
        StoreLe16(header + 4, static_cast<uint16_t>(t.width));
        StoreLe16(header + 6, static_cast<uint16_t>(t.height));
        header[8] = t.keptByte;
        StoreLe32(header + 12, t.modes[0]);
        StoreLe32(header + 16, t.modes[1]);
        StoreLe32(header + 20, t.samplerModes[0]);
        StoreLe32(header + 24, t.samplerModes[1]);
        StoreLe32(header + 28, static_cast<uint32_t>(t.data.size()));
        StoreLe32(header + 32, rowSize);
        file.insert(file.end(), header, header + sizeof header);
        file.insert(file.end(), t.data.begin(), t.data.end());
    }
    return file;
}

}  // namespace kvtools
