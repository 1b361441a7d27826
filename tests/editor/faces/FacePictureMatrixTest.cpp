// Pictures the user may choose for a face or a title picture, each mapped to the notice it gets: valid
// JPEGs and BMPs load; too large, grey, CMYK, compressed, 16-bit, short and oddly named files are refused
// with their own messages. A damaged BMP header (sides of zero or below, the lowest 32-bit height, pixels or
// palette past the file's end) is refused without reading past the file.
#include "editor/faces/ChosenPicture.h"
#include "editor/settings/ScenarioSettings.h"
#include "support/TempFolder.h"
#include "tools/lib/PictureFileWriter.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

void PutLe16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void PutLe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

class FacePictureMatrixTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path path = m_temp.Path() / name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    test_support::TempFolder m_temp;
};

TEST_F(FacePictureMatrixTest, EachPictureGetsItsNotice) {
    using kvtools::JpegKind;
    const kvtools::RgbPicture small = kvtools::MakePatternPicture(40, 30, 7);
    const std::vector<uint8_t> bmp24 = kvtools::WriteBmp(small, 24, false);
    std::vector<uint8_t> bmp16 = bmp24;
    PutLe16(bmp16, 28, 16);
    std::vector<uint8_t> rle = kvtools::WriteBmp(small, 8, false);
    PutLe32(rle, 30, 1);  // BI_RLE8
    std::vector<uint8_t> planes = bmp24;
    PutLe16(planes, 26, 2);
    // A header that claims 4,096 x 4,096 pixels over a file of a hundred bytes.
    std::vector<uint8_t> shortFile(bmp24.begin(), bmp24.begin() + 100);
    PutLe32(shortFile, 18, 4096);
    PutLe32(shortFile, 22, 4096);
    std::vector<uint8_t> negativeWidth = bmp24;
    PutLe32(negativeWidth, 18, static_cast<uint32_t>(-40));
    // The most negative height has no magnitude in 32 bits.
    std::vector<uint8_t> lowestHeight = bmp24;
    PutLe32(lowestHeight, 22, 0x80000000u);
    std::vector<uint8_t> zeroWidth = bmp24;
    PutLe32(zeroWidth, 18, 0);
    std::vector<uint8_t> zeroHeight = bmp24;
    PutLe32(zeroHeight, 22, 0);
    // Sound headers over pixels that stop one byte short of the last row, and a palette cut short.
    const std::vector<uint8_t> rowShort(bmp24.begin(), bmp24.end() - 1);
    const std::vector<uint8_t> bmp8 = kvtools::WriteBmp(small, 8, false);
    const std::vector<uint8_t> topDownShort = [&] {
        std::vector<uint8_t> b = kvtools::WriteBmp(small, 24, true);
        b.pop_back();
        return b;
    }();
    const std::vector<uint8_t> paletteShort(bmp8.begin(), bmp8.begin() + 54 + 100);

    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        int32_t code;
        uint32_t message;
    } cases[] = {
        {"ok.bmp", bmp24, 0, 0},
        {"ok32.BMP", kvtools::WriteBmp(small, 32, true), 0, 0},
        {"ok.jpg", kvtools::WriteJpeg(small, JpegKind::Colour), 0, 0},
        {"ok.JPEG", kvtools::WriteJpeg(small, JpegKind::Progressive), 0, 0},
        {"ok.jpe", kvtools::WriteJpeg(small, JpegKind::Colour), 0, 0},
        {"edge.bmp", kvtools::WriteBmp(kvtools::MakePatternPicture(4096, 1, 1), 24, false), 0, 0},
        {"wide.bmp", kvtools::WriteBmp(kvtools::MakePatternPicture(4097, 1, 1), 24, false), 1, 2285},
        {"tall.jpg", kvtools::WriteJpeg(kvtools::MakePatternPicture(8, 4097, 1), JpegKind::Colour), 1, 2285},
        {"grey.jpg", kvtools::WriteJpeg(small, JpegKind::Grayscale), 7, 3099},
        {"cmyk.jpg", kvtools::WriteJpeg(small, JpegKind::Cmyk), 6, 3098},
        {"sixteen.bmp", bmp16, 2, 2663},
        {"rle.bmp", rle, 3, 2664},
        {"planes.bmp", planes, 3, 2664},
        {"short.bmp", shortFile, 5, 2666},
        {"negative.bmp", negativeWidth, 1, 2285},
        {"lowest.bmp", lowestHeight, 1, 2285},
        {"zerowide.bmp", zeroWidth, 1, 2285},
        {"zerotall.bmp", zeroHeight, 1, 2285},
        {"rowshort.bmp", rowShort, 5, 2666},
        {"topshort.bmp", topDownShort, 5, 2666},
        {"palette.bmp", paletteShort, 5, 2666},
        {"ok8.bmp", bmp8, 0, 0},
        {"topdown.bmp", kvtools::WriteBmp(small, 24, true), 0, 0},
        {"junk.jpg", std::vector<uint8_t>(200, 0x55), 5, 2666},
        {"mixed.Jpg", kvtools::WriteJpeg(small, JpegKind::Colour), -1, 2666},
        {"picture.png", bmp24, -1, 2666},
        {"noextension", bmp24, -1, 2666},
        {"bmp.jpg", bmp24, 5, 2666},
    };
    for (const Case& c : cases) {
        SChosenPicture picture;
        const int32_t code = LoadChosenPicture(Write(c.name, c.bytes).c_str(), picture);
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(FacePictureNoticeMessage(code), c.message) << c.name;
        EXPECT_EQ(picture.Empty(), c.code != 0) << c.name;
    }
    SChosenPicture missing;
    EXPECT_EQ(LoadChosenPicture((m_temp.Path() / "gone.bmp").string().c_str(), missing), 5);
}

TEST_F(FacePictureMatrixTest, ADecodedBmpKeepsItsPixelsAndSize) {
    kvtools::RgbPicture picture = kvtools::MakePatternPicture(5, 3, 2);  // 5 wide: 24-bit rows are padded to 16
    // Rows stored bottom-up and (negative height) top-down both come out with the top row first.
    struct Stored {
        int bits;
        bool topDown;
    } stored[] = {{24, false}, {24, true}, {32, false}, {32, true}};
    for (const Stored& form : stored) {
        const std::string name = "p" + std::to_string(form.bits) + (form.topDown ? "t" : "b") + ".bmp";
        SChosenPicture loaded;
        ASSERT_EQ(LoadChosenPicture(Write(name, kvtools::WriteBmp(picture, form.bits, form.topDown)).c_str(), loaded),
                  0)
            << name;
        ASSERT_EQ(loaded.width, 5) << name;
        ASSERT_EQ(loaded.height, 3) << name;
        int wrong = 0;
        for (int32_t y = 0; y < 3; ++y) {
            for (int32_t x = 0; x < 5; ++x) {
                const uint8_t* bgra = loaded.bgra.data() + (y * 5 + x) * 4;
                const uint8_t* rgb = picture.rgb.data() + (y * 5 + x) * 3;
                wrong += bgra[0] != rgb[2] || bgra[1] != rgb[1] || bgra[2] != rgb[0] ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << name;
    }
    // A title picture of another size is refused with the size notice.
    EXPECT_EQ(TitlePictureNoticeMessage(1), 2657u);
}

}  // namespace
