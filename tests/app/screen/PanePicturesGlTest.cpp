// Pictures made into textures on the program's device, headless on Mesa: BMP pictures and texture packs
// land in the texture as the writers wrote them.
#include "app/program/CMainWindow.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/CTexturePackReader.h"
#include "data/CArchiveGameDataServices.h"
#include "data/LittleEndian.h"
#include "engine/gfx/CDX9Texture.h"
#include "platform/window/VideoSubsystem.h"
#include "app/ScreensGlFixture.h"
#include "tools/lib/PictureFileWriter.h"
#include "tools/lib/TexturePackWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class PanePicturesGlTest : public test_support::ScreensGlFixture {
protected:
    PanePicturesGlTest() : ScreensGlFixture("pictures", false) {}

    // The texture's texels, 4 bytes each, rows from the top.
    static std::vector<uint8_t> Texels(plume::CDX9Texture* texture, int32_t width, int32_t height) {
        std::vector<uint8_t> out;
        void* bits = nullptr;
        // Lock gives the distance between rows in bytes, which may be more than width * 4. When it
        // fails the result stays empty, and the callers notice that by its size or content.
        const int32_t pitch = texture->Lock(&bits, 0, 0);
        if (pitch <= 0 || bits == nullptr)
            return out;
        for (int32_t y = 0; y < height; ++y) {
            // Rows are found by the pitch but copied by the width, so any padding between them is
            // dropped.
            const uint8_t* row = static_cast<const uint8_t*>(bits) + static_cast<size_t>(y) * pitch;
            out.insert(out.end(), row, row + static_cast<size_t>(width) * 4);
        }
        texture->Unlock(0);
        return out;
    }

};

TEST_F(PanePicturesGlTest, BmpPicturesBecomeTexturesTopRowFirst) {
    // At one bit a pixel, 33 pixels take five bytes, and BMP pads the row to eight. The 33rd pixel
    // sits alone in the fifth byte, so a reader that rounds the row length wrongly loses it. The
    // two marked pixels also show a picture turned upside down.
    std::vector<uint8_t> indices(33 * 2, 0);
    indices[32] = 1;       // last pixel of the top row
    indices[33] = 1;       // first pixel of the bottom row
    const std::vector<uint8_t> bmp = kvtools::WriteIndexedBmp(33, 2, 1, {0x102030, 0xFF00FF}, indices);
    plume::CDX9Texture* texture = screens->CreateTextureFromBmp(bmp.data(), bmp.size());
    ASSERT_NE(texture, nullptr);
    const std::vector<uint8_t> texels = Texels(texture, 33, 2);
    ASSERT_EQ(texels.size(), 33u * 2 * 4);
    // Palette colours carry no alpha; the texture gets them opaque, 0x102030 becoming 0xFF102030.
    EXPECT_EQ(LoadLe32(&texels[0]), 0xFF102030u);
    EXPECT_EQ(LoadLe32(&texels[32 * 4]), 0u) << "magenta: transparent black";
    EXPECT_EQ(LoadLe32(&texels[33 * 4]), 0u);
    EXPECT_EQ(LoadLe32(&texels[34 * 4]), 0xFF102030u);
    texture->Release();
    // A 16-bit picture and a cut-off one give no texture.
    std::vector<uint8_t> bad = bmp;
    // Byte 28 of a BMP file is the low byte of its bits-per-pixel field.
    StoreLe16(&bad[28], 16);
    EXPECT_EQ(screens->CreateTextureFromBmp(bad.data(), bad.size()), nullptr);
    EXPECT_EQ(screens->CreateTextureFromBmp(bmp.data(), bmp.size() - 1), nullptr);
}

TEST_F(PanePicturesGlTest, PackTexturesHoldTheirRowsAtTheTexturesPitch) {
    kvtools::PackTexture padded = kvtools::MakeTexelTexture("padded", 2, 2, {});
    // Two texels need 8 bytes, so each 12-byte row ends in 4 bytes of padding. The 24 bytes count
    // up from 1: 9 to 12 and 21 to 24 are padding and must be missing from the texels read back.
    padded.rowSize = 12;
    for (int i = 0; i < 24; ++i)
        padded.data.push_back(static_cast<uint8_t>(i + 1));
    padded.modes[0] = 0;
    padded.modes[1] = 2;
    kvtools::PackTexture block;
    block.name = "block";
    block.type = 4;
    block.width = 4;
    block.height = 4;
    // Eight bytes for 4 by 4 texels is half a byte each. The pack still opens with this entry in
    // it; it is refused when its texture is asked for.
    block.data.assign(8, 1);
    const std::vector<uint8_t> pack = kvtools::WriteTexturePack({padded, block});
    CTexturePackReader reader;
    ASSERT_EQ(reader.Open(pack.data(), pack.size(), 2), CTexturePackReader::OPEN_OK);
    plume::CDX9Texture* texture = reader.ReadTexture(reader.Entries()[0], screens->GetGraphicsDevice());
    ASSERT_NE(texture, nullptr);
    const std::vector<uint8_t> texels = Texels(texture, 2, 2);
    const std::vector<uint8_t> expected = {1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18, 19, 20};
    EXPECT_EQ(texels, expected) << "each row's padding left out";
    // The modes 0 and 2 set above come out as 0x20: the second lies in bits 4 to 7, the first
    // leaves the low four bits clear.
    EXPECT_EQ(texture->Binding().address & 0xFFu, 0x20u);
    texture->Release();
    EXPECT_EQ(reader.ReadTexture(reader.Entries()[1], screens->GetGraphicsDevice()), nullptr)
        << "a block type the device has no format for";
}

}  // namespace
