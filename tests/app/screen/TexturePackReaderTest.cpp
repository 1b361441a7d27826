/*
 * Checks the texture pack reader against packs built by the tool library's writer. One fixed set
 * of textures is written to memory and read back field by field; the same bytes are then damaged
 * or cut short to see that Open refuses them. Damaged input goes through a helper that copies it
 * to a heap block of its exact size and touches all data the reader reports. The last test turns
 * to the writer, which must throw on data that does not match its row layout.
 */
#include "app/screen/CTexturePackReader.h"
#include "data/LittleEndian.h"
#include "tools/lib/TexturePackWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using kvtools::PackTexture;

namespace {

// The order matters to the tests: they use entries 0, 1, 2 and 4 by index, and the damage cases
// edit the record of the first one. The last texture must have data, because the test of shortened
// packs relies on it reaching the end of the file.
std::vector<PackTexture> EveryType() {
    std::vector<PackTexture> textures;
    textures.push_back(kvtools::MakeFlatTexture("flat", 5, 3, 0x80102030));
    PackTexture padded = kvtools::MakeTexelTexture("padded", 2, 2, {});
    padded.rowSize = 12;  // 8 bytes of texels and 4 of padding per row
    // Two rows of 12 bytes make 24. Every byte is different, padding included, so a shifted or
    // dropped row shows up in the comparison.
    for (int i = 0; i < 24; ++i)
        padded.data.push_back(static_cast<uint8_t>(i));
    padded.keptByte = 7;
    padded.modes[0] = 2;
    padded.modes[1] = 3;
    padded.samplerModes[0] = 0;
    padded.samplerModes[1] = 2;
    textures.push_back(padded);
    textures.push_back(kvtools::MakeFlatDxtTexture("dxt1", 1, 8, 8, 0xFFFF0000));
    textures.push_back(kvtools::MakeFlatDxtTexture("dxt3", 2, 4, 8, 0x80FFFFFF));
    textures.push_back(kvtools::MakeFlatDxtTexture("dxt5", 3, 12, 4, 0x40000000));
    for (uint32_t type = 4; type <= 6; ++type) {
        PackTexture block;
        block.name = "block" + std::to_string(type);
        block.type = type;
        block.width = 4;
        block.height = 4;
        // Types 4 to 6 get 14, 15 and 16 bytes, sizes that do not follow from 4 x 4 texels, so the
        // reader has to take them from the pack.
        block.data.assign(10 + type, static_cast<uint8_t>(type));
        textures.push_back(block);
    }
    PackTexture unnamed = kvtools::MakeFlatTexture("", 1, 1, 0xFF000000);
    textures.push_back(unnamed);
    return textures;
}

// Opens a copy of exactly the given bytes, so a read past them is caught by the address sanitizer.
CTexturePackReader::EOpen OpenCopy(const std::vector<uint8_t>& bytes, uint32_t maxCount = 1000) {
    // Empty input still gets a block of one byte, but Open is told a size of 0.
    auto copy = std::make_unique<uint8_t[]>(bytes.size() + (bytes.empty() ? 1 : 0));
    if (!bytes.empty())
        std::memcpy(copy.get(), bytes.data(), bytes.size());
    CTexturePackReader reader;
    const CTexturePackReader::EOpen result = reader.Open(copy.get(), bytes.size(), maxCount);
    // The entries are walked even when Open has refused the pack, so whatever it leaves in the
    // list must lie within the bytes.
    for (const STexturePackEntry& entry : reader.Entries()) {
        // Touch every data byte the reader claims lies in the pack.
        volatile uint8_t sum = 0;
        // The volatile sum keeps the compiler from dropping these reads.
        for (uint32_t i = 0; i < entry.dataSize; ++i)
            sum = static_cast<uint8_t>(sum + reader.Data(entry)[i]);
    }
    return result;
}

}  // namespace

TEST(TexturePackReaderTest, ReadsBackEveryTypeTheWriterWrites) {
    const std::vector<PackTexture> textures = EveryType();
    const std::vector<uint8_t> pack = kvtools::WriteTexturePack(textures);
    CTexturePackReader reader;
    // The limit equals the number of textures, so it is inclusive.
    ASSERT_EQ(reader.Open(pack.data(), pack.size(), static_cast<uint32_t>(textures.size())),
              CTexturePackReader::OPEN_OK);
    ASSERT_EQ(reader.Entries().size(), textures.size());
    for (size_t i = 0; i < textures.size(); ++i) {
        const STexturePackEntry& e = reader.Entries()[i];
        const PackTexture& t = textures[i];
        SCOPED_TRACE(t.name);
        EXPECT_EQ(e.name, t.name);
        EXPECT_EQ(e.type, t.type);
        EXPECT_EQ(e.width, t.width);
        EXPECT_EQ(e.height, t.height);
        EXPECT_EQ(e.keptByte, t.keptByte);
        EXPECT_EQ(e.modes[0], t.modes[0]);
        EXPECT_EQ(e.modes[1], t.modes[1]);
        EXPECT_EQ(e.samplerModes[0], t.samplerModes[0]);
        EXPECT_EQ(e.samplerModes[1], t.samplerModes[1]);
        ASSERT_EQ(e.dataSize, t.data.size());
        EXPECT_EQ(0, std::memcmp(reader.Data(e), t.data.data(), t.data.size()));
    }
    EXPECT_EQ(reader.Entries()[1].rowSize, 12u);
    // DXT blocks: 8 bytes per DXT1 block, 16 per DXT3/5 block, in rows of 4 x 4 texels.
    EXPECT_EQ(reader.Entries()[2].rowSize, 16u);
    // An 8 x 8 DXT1 texture is two blocks wide, 2 * 8 = 16 bytes per row, and has two block rows,
    // so 32 bytes. The 12 x 4 DXT5 texture has three blocks in its row, 3 * 16 = 48.
    EXPECT_EQ(reader.Entries()[2].dataSize, 32u);
    EXPECT_EQ(reader.Entries()[4].rowSize, 48u);
    // Texels are stored little-endian, so the colour 0x80102030 lies in the pack as the bytes 30
    // 20 10 80.
    EXPECT_EQ(LoadLe32(reader.Data(reader.Entries()[0])), 0x80102030u);
}

TEST(TexturePackReaderTest, RefusesDamagedPacksWithoutReadingPastThem) {
    const std::vector<uint8_t> good = kvtools::WriteTexturePack(EveryType());
    const size_t directory = CTexturePackReader::kHeaderSize;
    // The second 32-bit word of a directory entry is the record's offset from the start of the
    // file, so it can index the pack directly; the first word is the name length.
    const size_t firstRecord = LoadLe32(&good[directory + 4]);
    using Edit = std::function<void(std::vector<uint8_t>&)>;
    // The record edits hit the first texture, 5 x 3 at 4 bytes per texel, so 20 bytes per row and
    // 60 in all. A row size of 16 is thus too narrow, and 4 rows would need 80 bytes. Offsets and
    // sizes like 0xFFFFFFF0 would wrap to small numbers if a bounds check added to them in 32
    // bits. The height 0xFFFF is -1 as a signed 16-bit value.
    const struct {
        const char* what;
        Edit edit;
        // A wrong magic, a wrong version or a file shorter than the header is a bad header; a
        // fault found behind a good header counts as damage.
        CTexturePackReader::EOpen expected;
    } cases[] = {
        {"wrong magic", [](auto& b) { b[0] = 'X'; }, CTexturePackReader::OPEN_BAD_HEADER},
        {"wrong version", [](auto& b) { b[7] = '1'; }, CTexturePackReader::OPEN_BAD_HEADER},
        {"header cut short", [](auto& b) { b.resize(63); }, CTexturePackReader::OPEN_BAD_HEADER},
        {"count beyond the file", [](auto& b) { StoreLe32(&b[8], 0x20000000); }, CTexturePackReader::OPEN_DAMAGED},
        {"name block beyond the file", [](auto& b) { StoreLe32(&b[20], 0xFFFFFFF0u); },
         CTexturePackReader::OPEN_DAMAGED},
        {"name longer than its block", [&](auto& b) { StoreLe32(&b[directory], 0x7FFFFFFF); },
         CTexturePackReader::OPEN_DAMAGED},
        {"record beyond the file", [&](auto& b) { StoreLe32(&b[directory + 4], 0xFFFFFFF0u); },
         CTexturePackReader::OPEN_DAMAGED},
        {"data size beyond the file", [&](auto& b) { StoreLe32(&b[firstRecord + 28], 0xFFFFFF00u); },
         CTexturePackReader::OPEN_DAMAGED},
        {"type 7", [&](auto& b) { StoreLe32(&b[firstRecord], 7); }, CTexturePackReader::OPEN_DAMAGED},
        {"width 0", [&](auto& b) { StoreLe16(&b[firstRecord + 4], 0); }, CTexturePackReader::OPEN_DAMAGED},
        {"negative height", [&](auto& b) { StoreLe16(&b[firstRecord + 6], 0xFFFF); },
         CTexturePackReader::OPEN_DAMAGED},
        {"rows narrower than the texture", [&](auto& b) { StoreLe32(&b[firstRecord + 32], 16); },
         CTexturePackReader::OPEN_DAMAGED},
        {"more rows than the data holds", [&](auto& b) { StoreLe16(&b[firstRecord + 6], 4); },
         CTexturePackReader::OPEN_DAMAGED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy, so just one fault is present at a time.
        std::vector<uint8_t> bytes = good;
        c.edit(bytes);
        EXPECT_EQ(OpenCopy(bytes), c.expected);
    }
    // Every shorter prefix of the pack is refused (the last record's data reaches the end).
    for (size_t size = 0; size < good.size(); ++size) {
        const std::vector<uint8_t> prefix(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_NE(OpenCopy(prefix), CTexturePackReader::OPEN_OK) << size;
    }
}

TEST(TexturePackReaderTest, RefusesMoreTexturesThanTheIdRangeHolds) {
    const std::vector<PackTexture> textures = EveryType();
    const std::vector<uint8_t> pack = kvtools::WriteTexturePack(textures);
    const auto count = static_cast<uint32_t>(textures.size());
    EXPECT_EQ(OpenCopy(pack, count), CTexturePackReader::OPEN_OK);
    // The set holds nine textures: a limit of 9 accepts the pack and 8 refuses it as a whole,
    // without loading the first eight.
    EXPECT_EQ(OpenCopy(pack, count - 1), CTexturePackReader::OPEN_DAMAGED);
}

TEST(TexturePackReaderTest, WriterRefusesDataThatDoesNotFitItsRows) {
    PackTexture texture = kvtools::MakeFlatTexture("t", 4, 4, 0);
    // Four rows of 16 bytes need 64; one byte less must be refused.
    texture.data.pop_back();
    EXPECT_THROW(kvtools::WriteTexturePack({texture}), std::invalid_argument);
    // Built anew so that the row size is the only fault: 8 bytes cannot hold four texels of 4
    // bytes.
    texture = kvtools::MakeFlatTexture("t", 4, 4, 0);
    texture.rowSize = 8;
    EXPECT_THROW(kvtools::WriteTexturePack({texture}), std::invalid_argument);
}
