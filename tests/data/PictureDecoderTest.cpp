/*
 * Follows a picture from file bytes to decoded pixels and on to a texture. Sound pictures come
 * from the writers in kvtools, damaged ones are made by patching or cutting those bytes, and both
 * are written to a temporary folder and decoded from there by path. The first fixture stops at the
 * pixels and needs no graphics device; the second runs on a device and reads textures back.
 * Decoded pixels are four bytes in the order blue, green, red, alpha.
 */
#include "data/CBmpDecoder.h"
#include "data/CDecoder.h"
#include "data/PictureTextures.h"
#include "engine/gfx/CDX9GraphicsDeviceFixture.h"
#include "engine/gfx/CDX9Texture.h"
#include "support/TempFolder.h"
#include "tools/lib/PictureFileWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using kvtools::JpegKind;

// Stores the lowest byte first whatever the host's byte order. The caller must make sure that four
// bytes exist from the given offset on, as the index is not checked.
void PutPictureLe32(Bytes& file, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        file[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

class PictureDecoderTest : public ::testing::Test {
protected:
    // The stream is a temporary, so the file is flushed and closed before the path is returned.
    // Writing a name again replaces the earlier file.
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = (folder.Path() / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Decodes through the decoder of the path's extension; the pixels are copied out.
    int32_t Decode(const std::string& path, Bytes* pixels = nullptr, SDecodedPixels* shape = nullptr) {
        // The choice rests on the path alone, so JPEG bytes in a file named a.png find no decoder.
        CDecoderBase* chosen = decoder.SelectDecoder(path.c_str());
        if (chosen == nullptr)
            return PICTURE_NO_DECODER;
        EXPECT_TRUE(chosen->AllocateWorkArea());
        SDecodedPixels decoded;
        // A decoder that failed without setting a code would return this value and so miss the
        // code a test expects.
        int32_t error = PICTURE_NO_DECODER;
        // The copy uses the widened width: a 10 x 7 picture gives 12 * 7 * 4 = 336 bytes. It is
        // taken while the work area still exists.
        if (chosen->DecodePixels(path.c_str(), decoded, error)) {
            if (pixels != nullptr)
                pixels->assign(decoded.pixels, decoded.pixels + static_cast<size_t>(decoded.width) * decoded.height * 4);
            if (shape != nullptr)
                *shape = decoded;
        }
        // Reached after a failed decode as well, so the work area is released either way.
        chosen->FreeWorkArea();
        return error;
    }

    test_support::TempFolder folder;
    // No device is needed because this fixture asks for pixels and not for textures.
    CDecoder decoder{nullptr};
    // A width of 10 makes padding matter on both sides: a 24-bit BMP row of 30 bytes is padded to
    // 32 in the file, and the decoded row grows to 12 pixels.
    kvtools::RgbPicture picture = kvtools::MakePatternPicture(10, 7, 3);
};

TEST_F(PictureDecoderTest, ErrorCodesOfGoodDamagedAndRefusedPictures) {
    const Bytes bmp24 = kvtools::WriteBmp(picture, 24, false);
    const Bytes jpeg = kvtools::WriteJpeg(picture, JpegKind::Colour);
    const Bytes progressive = kvtools::WriteJpeg(picture, JpegKind::Progressive);

    // The file is taken by value, so each patch lands in a copy and the sound picture stays intact
    // for the next row of the table.
    auto withWord = [](Bytes file, size_t at, uint32_t value) {
        PutPictureLe32(file, at, value);
        return file;
    };
    // The low byte goes first: 0x4142 at offset 0 puts "BA" where a bitmap must start with "BM".
    auto withHalf = [](Bytes file, size_t at, uint16_t value) {
        file[at] = static_cast<uint8_t>(value);
        file[at + 1] = static_cast<uint8_t>(value >> 8);
        return file;
    };
    auto cut = [](Bytes file, size_t size) {
        file.resize(size);
        return file;
    };
    // Damaged entropy data in the middle of the scan: the library gives up or warns.
    Bytes scrambled = jpeg;
    // The last two bytes stay, so the end marker of the JPEG is still in place and only the data
    // before it is damaged.
    for (size_t i = scrambled.size() / 2; i < scrambled.size() - 2; ++i)
        scrambled[i] = 0xFF;

    // The BMP rows patch single header fields: 14 is the header size, 18 the width, 22 the height,
    // 26 the planes, 28 the bit depth and 30 the compression. A negative height is legal and means
    // top-down rows, so -100000 is refused for its size and not its sign; 0x80000000 has no
    // positive counterpart in 32 bits.
    struct Case {
        const char* name;
        std::string file;
        Bytes bytes;
        int32_t error;
    } cases[] = {
        {"24-bit", "a.bmp", bmp24, PICTURE_DECODED},
        {"8-bit", "a.BMP", kvtools::WriteBmp(picture, 8, false), PICTURE_DECODED},
        {"32-bit", "a.bmp", kvtools::WriteBmp(picture, 32, true), PICTURE_DECODED},
        {"jpeg", "a.jpg", jpeg, PICTURE_DECODED},
        {"jpeg extension", "a.JPEG", jpeg, PICTURE_DECODED},
        {"jpe extension", "a.jpe", jpeg, PICTURE_DECODED},
        {"mixed-case extension", "a.Jpg", jpeg, PICTURE_NO_DECODER},
        {"no extension", "a", jpeg, PICTURE_NO_DECODER},
        {"png", "a.png", jpeg, PICTURE_NO_DECODER},
        {"missing file", "missing.bmp", {}, PICTURE_UNREADABLE},
        {"not BM", "a.bmp", withHalf(bmp24, 0, 0x4142), PICTURE_UNREADABLE},
        {"core header", "a.bmp", withWord(bmp24, 14, 12), PICTURE_UNREADABLE},
        {"header cut", "a.bmp", cut(bmp24, 40), PICTURE_UNREADABLE},
        {"rows cut", "a.bmp", cut(bmp24, bmp24.size() - 1), PICTURE_UNREADABLE},
        {"rle", "a.bmp", withWord(bmp24, 30, 1), PICTURE_COMPRESSED},
        {"two planes", "a.bmp", withHalf(bmp24, 26, 2), PICTURE_COMPRESSED},
        {"16-bit", "a.bmp", withHalf(bmp24, 28, 16), PICTURE_BAD_BIT_DEPTH},
        {"wide", "a.bmp", withWord(bmp24, 18, 4097), PICTURE_BAD_SIZE},
        {"tall", "a.bmp", withWord(bmp24, 22, 4097), PICTURE_BAD_SIZE},
        {"zero width", "a.bmp", withWord(bmp24, 18, 0), PICTURE_BAD_SIZE},
        {"negative width", "a.bmp", withWord(bmp24, 18, static_cast<uint32_t>(-10)), PICTURE_BAD_SIZE},
        {"zero height", "a.bmp", withWord(bmp24, 22, 0), PICTURE_BAD_SIZE},
        {"huge top-down height", "a.bmp", withWord(bmp24, 22, static_cast<uint32_t>(-100000)), PICTURE_BAD_SIZE},
        {"most negative height", "a.bmp", withWord(bmp24, 22, 0x80000000u), PICTURE_BAD_SIZE},
        {"grayscale jpeg", "a.jpg", kvtools::WriteJpeg(picture, JpegKind::Grayscale), PICTURE_GRAYSCALE},
        {"cmyk jpeg", "a.jpg", kvtools::WriteJpeg(picture, JpegKind::Cmyk), PICTURE_CMYK},
        {"progressive jpeg", "a.jpg", progressive, PICTURE_DECODED},
        {"truncated jpeg", "a.jpg", cut(jpeg, jpeg.size() / 2), PICTURE_UNREADABLE},
        {"truncated progressive jpeg", "a.jpg", cut(progressive, progressive.size() - 30), PICTURE_PROGRESSIVE_FAILED},
        {"not a jpeg", "a.jpg", Bytes(100, 0x11), PICTURE_UNREADABLE},
        {"scrambled jpeg", "a.jpg", scrambled, PICTURE_UNREADABLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty bytes stand for a file that is not written at all. Its name must therefore differ
        // from those used by the other rows, which reuse a.bmp and a.jpg.
        const std::string path = c.bytes.empty() ? (folder.Path() / c.file).string() : Write(c.file, c.bytes);
        EXPECT_EQ(Decode(path), c.error);
    }
}

TEST_F(PictureDecoderTest, ProgressiveJpegFailingInsideTheLibraryGivesItsOwnCode) {
    // A progressive file whose scan headers are damaged: the library fails outright, after the header
    // showed it to be progressive.
    Bytes progressive = kvtools::WriteJpeg(picture, JpegKind::Progressive);
    size_t scans = 0;
    for (size_t i = 0; i + 1 < progressive.size(); ++i) {
        // 0xFF 0xDA starts a scan header, followed by two length bytes and then the component
        // count at offset 4. The counter rises only on a marker, because it stands last in the
        // condition. Scan data cannot be mistaken for a marker, as a 0xFF in it is followed by a
        // zero byte.
        if (progressive[i] == 0xFF && progressive[i + 1] == 0xDA && ++scans == 2) {
            progressive[i + 4] = 9;  // a component count no frame has
            break;
        }
    }
    // Without a second scan nothing would have been patched, and the decode below would test a
    // sound file.
    ASSERT_EQ(scans, 2u);
    EXPECT_EQ(Decode(Write("p.jpg", progressive)), PICTURE_PROGRESSIVE_FAILED);
}

TEST_F(PictureDecoderTest, BmpRowsAreWidenedAndReadTheSameEitherWayUp) {
    Bytes bottomUp;
    Bytes topDown;
    Bytes eightBit;
    SDecodedPixels shape;
    ASSERT_EQ(Decode(Write("b.bmp", kvtools::WriteBmp(picture, 24, false)), &bottomUp, &shape), PICTURE_DECODED);
    ASSERT_EQ(Decode(Write("t.bmp", kvtools::WriteBmp(picture, 24, true)), &topDown), PICTURE_DECODED);
    ASSERT_EQ(Decode(Write("e.bmp", kvtools::WriteBmp(picture, 8, false)), &eightBit), PICTURE_DECODED);
    // The decoded width is 10 widened to 12, while pictureWidth keeps the real one.
    EXPECT_EQ(shape.width, 12);
    EXPECT_EQ(shape.height, 7);
    EXPECT_EQ(shape.pictureWidth, 10);
    // The comparison covers whole buffers, so rows stored in either order must come out top row
    // first, and the palette must yield the very colours of the 24-bit file.
    EXPECT_EQ(bottomUp, topDown);
    EXPECT_EQ(bottomUp, eightBit);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 12; ++x) {
            // The decoded rows are 12 pixels apart and the source rows 10: pixel (3,2) is at byte
            // (2 * 12 + 3) * 4 = 108 here and at (2 * 10 + 3) * 3 = 69 in the source.
            const uint8_t* px = &bottomUp[(y * 12 + x) * 4];
            // The two added columns must be zero in all four bytes, alpha included.
            if (x >= 10) {
                EXPECT_EQ(px[0] | px[1] | px[2] | px[3], 0) << x << "," << y;
                continue;
            }
            const uint8_t* rgb = &picture.rgb[(y * 10 + x) * 3];
            EXPECT_EQ(px[0], rgb[2]);
            EXPECT_EQ(px[1], rgb[1]);
            EXPECT_EQ(px[2], rgb[0]);
            EXPECT_EQ(px[3], 255);
        }
    }
}

TEST_F(PictureDecoderTest, ShortPaletteStillReadsItsPixelsAtTheFixedOffset) {
    // An 8-bit file whose header points at its pixels right after a 2-entry palette: the pixels are taken
    // from offset 1,078 all the same, and a file too short for that is refused rather than read past.
    kvtools::RgbPicture tiny = kvtools::MakePatternPicture(4, 2, 0);
    Bytes full = kvtools::WriteBmp(tiny, 8, false);
    // 54 bytes of headers and two palette entries of four bytes. A full palette would end at 54 +
    // 256 * 4 = 1,078.
    Bytes shortPalette(full.begin(), full.begin() + 54 + 8);
    shortPalette.insert(shortPalette.end(), full.begin() + 1078, full.end());
    // Offset 10 of the header holds the position of the pixels, here 54 + 8 = 62. The file is now
    // 70 bytes long, well short of the 1,086 that the fixed offset calls for.
    PutPictureLe32(shortPalette, 10, 62);
    EXPECT_EQ(Decode(Write("s.bmp", shortPalette)), PICTURE_UNREADABLE);
    // Padding with zeros up to 1,086 bytes makes room for two rows of four pixels at the fixed
    // offset, so the same header is now accepted.
    shortPalette.resize(1078 + 8, 0);
    Bytes pixels;
    ASSERT_EQ(Decode(Write("s.bmp", shortPalette), &pixels), PICTURE_DECODED);
    EXPECT_EQ(pixels.size(), 4u * 2 * 4);
}

TEST_F(PictureDecoderTest, JpegPixelsComeOutBlueGreenRedAlpha) {
    // The three channels lie far apart, so swapped red and blue cannot pass the tolerance of 4
    // that lossy compression needs.
    const kvtools::RgbPicture flat{8, 8, [] {
                                       Bytes rgb(8 * 8 * 3);
                                       for (size_t i = 0; i < rgb.size(); i += 3) {
                                           rgb[i] = 200;
                                           rgb[i + 1] = 100;
                                           rgb[i + 2] = 20;
                                       }
                                       return rgb;
                                   }()};
    Bytes pixels;
    SDecodedPixels shape;
    ASSERT_EQ(Decode(Write("f.jpg", kvtools::WriteJpeg(flat, JpegKind::Colour, 100)), &pixels, &shape), PICTURE_DECODED);
    EXPECT_EQ(shape.width, 8);
    EXPECT_EQ(shape.height, 8);
    EXPECT_NEAR(pixels[0], 20, 4);
    EXPECT_NEAR(pixels[1], 100, 4);
    EXPECT_NEAR(pixels[2], 200, 4);
    EXPECT_EQ(pixels[3], 255);
}

TEST_F(PictureDecoderTest, JpegBufferCopyStopsAtThePictureAndTheBuffer) {
    CJpgDecoder jpg(nullptr);
    const std::string path = Write("small.jpg", kvtools::WriteJpeg(picture, JpegKind::Colour));
    // The filler 0xEE shows which bytes were written, and the buffer is larger than the 600 bytes
    // announced to the decoder.
    Bytes buffer(1000, 0xEE);
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_EQ(jpg.DecodeToBuffer(path.c_str(), buffer.data(), 600, width, height), 0);
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 7);
    // 10 x 7 pixels are 280 bytes: nothing after them is written.
    EXPECT_NE(buffer[3], 0xEE);
    // This call does not widen the rows: at 12 pixels a row the picture would take 336 bytes and
    // overwrite this one.
    EXPECT_EQ(buffer[280], 0xEE);
    // Failure is reported as -1 here and not as one of the PICTURE_ codes.
    EXPECT_EQ(jpg.DecodeToBuffer(Write("bad.jpg", Bytes(10, 0)).c_str(), buffer.data(), 600, width, height), -1);
}

class PictureTextureTest : public test_support::GraphicsDeviceTest {
protected:
    void SetUp() override {
        test_support::GraphicsDeviceTest::SetUp();
    }
    test_support::TempFolder folder;
};

TEST_F(PictureTextureTest, DecodedFileBecomesATextureOfTheWidenedSize) {
    const kvtools::RgbPicture picture = kvtools::MakePatternPicture(10, 5, 1);
    const std::string path = (folder.Path() / "p.bmp").string();
    const Bytes file = kvtools::WriteBmp(picture, 24, false);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

    CDecoder decoder(nullptr);
    int32_t width = 0;
    int32_t height = 0;
    // Starts at a value the test does not expect, so a success has to be written by the decoder.
    int32_t error = 99;
    SPictureInfo info;
    plume::CDX9Texture* texture = decoder.DecodeFile(path.c_str(), width, height, &info, &error);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(error, PICTURE_DECODED);
    EXPECT_EQ(width, 12);
    EXPECT_EQ(info.pictureWidth, 10);
    EXPECT_EQ(info.textureWidth, 12);
    // The share of the texture's width that the picture covers; the rest is padding.
    EXPECT_FLOAT_EQ(info.widthRatio, 10.0f / 12.0f);
    EXPECT_EQ(info.done, 1);
    Bytes rgb(10 * 5 * 3);
    // Reading a 10-pixel part out of the 12-pixel texture is allowed, unlike the copy into a
    // texture, which demands the exact size.
    ASSERT_TRUE(ReadTexturePixelsRgb(texture, rgb.data(), 10, 5));
    for (size_t i = 0; i < rgb.size(); i += 3) {
        // The first and third bytes are swapped against the source: the read hands out blue first.
        EXPECT_EQ(rgb[i], picture.rgb[i + 2]);
        EXPECT_EQ(rgb[i + 2], picture.rgb[i]);
    }
    texture->Release();

    // Cleared so that the zero in done below cannot be confused with a leftover of the successful
    // decode.
    info = SPictureInfo{};
    EXPECT_EQ(decoder.DecodeFile((folder.Path() / "none.bmp").c_str(), width, height, &info, &error), nullptr);
    EXPECT_EQ(error, PICTURE_UNREADABLE);
    EXPECT_EQ(info.done, 0);
}

TEST_F(PictureTextureTest, RgbCopyNeedsTheTexturesExactSize) {
    plume::CDX9Texture* slot = device->CreateTexture(154, 86, 1, 1, 0);
    plume::CDX9Texture* face = device->CreateTexture(96, 120, 1, 1, 0);
    ASSERT_TRUE(slot && face);
    Bytes pixels(96 * 120 * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 7);
    void* bits = nullptr;
    const int32_t pitch = slot->Lock(&bits, 0, 1);
    ASSERT_GT(pitch, 0);
    // The fill covers whole rows by the pitch that Lock returned, which may be more than the width
    // times four.
    std::memset(bits, 0x5A, static_cast<size_t>(pitch) * 86);
    slot->Unlock(0);
    EXPECT_FALSE(CopyRgbToTexture(slot, pixels.data(), 96, 120));
    ASSERT_GT(slot->Lock(&bits, 0, 0), 0);
    // The mark must survive: a copy of the wrong size is refused before it writes the first byte.
    EXPECT_EQ(static_cast<uint8_t*>(bits)[0], 0x5A);
    slot->Unlock(0);
    EXPECT_FALSE(CopyRgbToTexture(face, nullptr, 96, 120));

    ASSERT_TRUE(CopyRgbToTexture(face, pixels.data(), 96, 120));
    Bytes back(pixels.size());
    ASSERT_TRUE(ReadTexturePixelsRgb(face, back.data(), 96, 120));
    EXPECT_EQ(back, pixels);
    ASSERT_GT(face->Lock(&bits, 0, 0), 0);
    // The source has no alpha, so the copy has to supply an opaque one.
    EXPECT_EQ(static_cast<uint8_t*>(bits)[3], 255);
    face->Unlock(0);
    slot->Release();
    face->Release();
}

TEST_F(PictureTextureTest, NoTextureFromNoPixelsOrNoSize) {
    const uint8_t pixel[4] = {1, 2, 3, 4};
    int32_t width = 0;
    int32_t height = 1;
    EXPECT_EQ(CreateTextureFromPixels(pixel, width, height), nullptr);
    width = 1;
    EXPECT_EQ(CreateTextureFromPixels(nullptr, width, height), nullptr);
    plume::CDX9Texture* texture = CreateTextureFromPixels(pixel, width, height);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Binding().address, 0);
    // Only the low twelve bits of the filters are compared; the others may hold anything.
    EXPECT_EQ(texture->Binding().filters & 0xFFF, 0);
    texture->Release();
}

}  // namespace
