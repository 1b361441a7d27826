/*
 * Builds BMP and JPEG files in memory from raw pixels, along with a test pattern to feed them.
 * Input pictures have their top row first, so the bottom-up BMP writers mirror the row number when
 * they place a row. WriteBmp fills in its own header and collects a palette while it walks the
 * pixels, whereas WriteIndexedBmp and WriteBgraBmp share BmpHeader and take palette or pixels from
 * the caller. WriteJpeg hands the picture to libjpeg one converted row at a time.
 */
#include "tools/lib/PictureFileWriter.h"
#include "PutLe.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include <jpeglib.h>

namespace kvtools {

namespace {

}  // namespace

// The same size and seed give the same picture. At x = 8, y = 8 with seed 0 the block is (1 + 7) %
// 5 = 3, so the pixel is 180, 105 and 291 & 0xFF = 35. Block is at most 4, which keeps the first
// two channels within a byte.
RgbPicture MakePatternPicture(int32_t width, int32_t height, uint32_t seed) {
    RgbPicture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * width + x) * 3];
            // Blocks of 8 x 8 pixels in a few colours, so that JPEG keeps them close and 8-bit BMPs can hold them.
            const uint32_t block = ((x / 8) + (y / 8) * 7 + seed) % 5;
            p[0] = static_cast<uint8_t>(block * 60);
            p[1] = static_cast<uint8_t>(255 - block * 50);
            p[2] = static_cast<uint8_t>((block * 97 + seed) & 0xFF);
        }
    }
    return picture;
}

std::vector<uint8_t> WriteBmp(const RgbPicture& picture, int bits, bool topDown) {
    if (bits != 8 && bits != 24 && bits != 32)
        throw std::invalid_argument("BMP bit count must be 8, 24 or 32");
    const size_t w = static_cast<size_t>(picture.width);
    const size_t h = static_cast<size_t>(picture.height);
    // Pixels follow the 14-byte file header and the 40-byte info header, 54 bytes together; at 8
    // bits a palette of 256 entries of 4 bytes comes between, giving 1078.
    const size_t dataOffset = bits == 8 ? 1078 : 54;
    // BMP rows are padded to a multiple of 4 bytes. A width of 5 takes 8 bytes at 8 bits, 16 at 24
    // bits (15 rounded up) and 20 at 32 bits.
    const size_t rowBytes = bits == 8 ? (w + 3) & ~size_t{3} : bits == 24 ? (3 * w + 3) & ~size_t{3} : 4 * w;
    std::vector<uint8_t> file(dataOffset + rowBytes * h, 0);
    file[0] = 'B';
    file[1] = 'M';
    PutLe(file, 2, static_cast<uint32_t>(file.size()), 4);
    PutLe(file, 10, static_cast<uint32_t>(dataOffset), 4);
    PutLe(file, 14, 40, 4);
    PutLe(file, 18, static_cast<uint32_t>(picture.width), 4);
    // A negative height, stored as two's complement, marks the rows as running from the top.
    PutLe(file, 22, static_cast<uint32_t>(topDown ? -picture.height : picture.height), 4);
    PutLe(file, 26, 1, 2);
    PutLe(file, 28, static_cast<uint32_t>(bits), 2);
    PutLe(file, 34, static_cast<uint32_t>(rowBytes * h), 4);
    std::map<uint32_t, uint8_t> palette;
    for (size_t y = 0; y < h; ++y) {
        // Only the place of the row in the file depends on topDown. Pixels are visited from the
        // top in both cases, so the palette comes out in the same order.
        uint8_t* row = &file[dataOffset + (topDown ? y : h - 1 - y) * rowBytes];
        for (size_t x = 0; x < w; ++x) {
            const uint8_t* p = &picture.rgb[(y * w + x) * 3];
            if (bits == 8) {
                const uint32_t colour = static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
                auto found = palette.find(colour);
                // Colours get entries in order of first appearance. Once 256 are taken the map
                // stops growing, so the entry number fits in a byte and the palette ends before
                // the pixel data.
                if (found == palette.end() && palette.size() < 256) {
                    const auto entry = static_cast<uint8_t>(palette.size());
                    found = palette.emplace(colour, entry).first;
                    file[54 + entry * 4 + 0] = p[2];
                    file[54 + entry * 4 + 1] = p[1];
                    file[54 + entry * 4 + 2] = p[0];
                }
                row[x] = found != palette.end() ? found->second : 0;
            } else {
                const size_t step = bits / 8;
                // BMP stores blue first, so red and blue change places.
                row[x * step + 0] = p[2];
                row[x * step + 1] = p[1];
                row[x * step + 2] = p[0];
                if (bits == 32)
                    row[x * step + 3] = 255;
            }
        }
    }
    return file;
}

namespace {

// Returns a file of full size with its header set and everything after it zero. Callers rely on
// the zeros for row padding, for palette entries they don't supply and for combining bits into
// pixel bytes. The height is written as positive, so rows must be placed bottom-up. paletteCount
// sizes the file while coloursUsed is only recorded, so the two may differ.
std::vector<uint8_t> BmpHeader(int32_t width, int32_t height, int bits, size_t paletteCount, uint32_t coloursUsed,
                               size_t rowBytes) {
    const size_t dataOffset = 54 + 4 * paletteCount;
    std::vector<uint8_t> file(dataOffset + rowBytes * static_cast<size_t>(height), 0);
    file[0] = 'B';
    file[1] = 'M';
    PutLe(file, 2, static_cast<uint32_t>(file.size()), 4);
    PutLe(file, 10, static_cast<uint32_t>(dataOffset), 4);
    PutLe(file, 14, 40, 4);
    PutLe(file, 18, static_cast<uint32_t>(width), 4);
    PutLe(file, 22, static_cast<uint32_t>(height), 4);
    PutLe(file, 26, 1, 2);
    PutLe(file, 28, static_cast<uint32_t>(bits), 2);
    PutLe(file, 34, static_cast<uint32_t>(rowBytes * static_cast<size_t>(height)), 4);
    PutLe(file, 46, coloursUsed, 4);
    return file;
}

}  // namespace

std::vector<uint8_t> WriteIndexedBmp(int32_t width, int32_t height, int bits, const std::vector<uint32_t>& palette,
                                     const std::vector<uint8_t>& indices, uint32_t coloursUsed) {
    if (bits != 1 && bits != 4 && bits != 8)
        throw std::invalid_argument("indexed BMP bit count must be 1, 4 or 8");
    // The sign tests come first so that a negative size is never converted to size_t for the
    // product.
    if (width <= 0 || height <= 0 || indices.size() != static_cast<size_t>(width) * height)
        throw std::invalid_argument("indexed BMP needs one index per pixel");
    const size_t full = size_t{1} << bits;
    // At 4 bits, coloursUsed 0 or 300 writes all 16 entries and 10 writes 10; the header field
    // keeps the number given in each case.
    const size_t paletteCount = coloursUsed == 0 || coloursUsed > full ? full : coloursUsed;
    // Whole bytes first, then whole 4-byte groups.
    const size_t rowBytes = ((static_cast<size_t>(width) * bits + 7) / 8 + 3) & ~size_t{3};
    std::vector<uint8_t> file = BmpHeader(width, height, bits, paletteCount, coloursUsed, rowBytes);
    // As a little-endian word, 0x00112233 lands as 33 22 11 00, the blue, green, red, reserved
    // order of a BMP palette; the mask keeps the reserved byte zero.
    for (size_t i = 0; i < paletteCount && i < palette.size(); ++i)
        PutLe(file, 54 + 4 * i, palette[i] & 0xFFFFFFu, 4);
    const size_t dataOffset = 54 + 4 * paletteCount;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = &file[dataOffset + static_cast<size_t>(height - 1 - y) * rowBytes];
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t index = indices[static_cast<size_t>(y) * width + x];
            // The leftmost pixel takes the highest bits of a byte. At 4 bits, x = 2 goes to the
            // high half of byte 1 and x = 3 to its low half; at 1 bit, x = 10 goes to byte 1, bit
            // 5. An index is cut to the bits of its depth.
            if (bits == 8)
                row[x] = index;
            else if (bits == 4)
                row[x / 2] |= static_cast<uint8_t>((index & 0x0F) << (x % 2 == 0 ? 4 : 0));
            else
                row[x / 8] |= static_cast<uint8_t>((index & 1) << (7 - x % 8));
        }
    }
    return file;
}

std::vector<uint8_t> WriteBgraBmp(int32_t width, int32_t height, const std::vector<uint8_t>& bgra) {
    if (width <= 0 || height <= 0 || bgra.size() != static_cast<size_t>(width) * height * 4)
        throw std::invalid_argument("32-bit BMP needs 4 bytes per pixel");
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> file = BmpHeader(width, height, 32, 0, 0, rowBytes);
    // Four bytes per pixel need no row padding and the input already has the file's channel order,
    // so whole rows are copied with only their order reversed.
    for (int32_t y = 0; y < height; ++y)
        std::copy_n(&bgra[static_cast<size_t>(y) * rowBytes], rowBytes,
                    &file[54 + static_cast<size_t>(height - 1 - y) * rowBytes]);
    return file;
}

std::vector<uint8_t> WriteJpeg(const RgbPicture& picture, JpegKind kind, int quality) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 libjpeg allocates the output itself and enlarges it as needed,
    // which is why it is released with free below.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    const int components = kind == JpegKind::Grayscale ? 1 : kind == JpegKind::Cmyk ? 4 : 3;
    info.input_components = components;
    info.in_color_space = kind == JpegKind::Grayscale ? JCS_GRAYSCALE : kind == JpegKind::Cmyk ? JCS_CMYK : JCS_RGB;
    // The defaults depend on in_color_space, so that must be set first; quality and progression
    // change what the defaults set up and must come after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (kind == JpegKind::Progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(picture.width) * components);
    // jpeg_write_scanlines advances next_scanline, which drives this loop.
    while (info.next_scanline < info.image_height) {
        const uint8_t* src = &picture.rgb[static_cast<size_t>(info.next_scanline) * picture.width * 3];
        for (int32_t x = 0; x < picture.width; ++x) {
            const uint8_t* p = src + x * 3;
            if (kind == JpegKind::Grayscale) {
                // The weights add up to 256, so the shift by 8 keeps white at 255; pure red gives
                // 255 * 77 >> 8 = 76.
                row[x] = static_cast<uint8_t>((p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8);
            } else if (kind == JpegKind::Cmyk) {
                // Each ink is the complement of its colour and black stays 0: red (255, 0, 0)
                // becomes 0, 255, 255, 0.
                row[x * 4 + 0] = static_cast<uint8_t>(255 - p[0]);
                row[x * 4 + 1] = static_cast<uint8_t>(255 - p[1]);
                row[x * 4 + 2] = static_cast<uint8_t>(255 - p[2]);
                row[x * 4 + 3] = 0;
            } else {
                row[x * 3 + 0] = p[0];
                row[x * 3 + 1] = p[1];
                row[x * 3 + 2] = p[2];
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // buffer and size hold their final values only after this call, so the copy has to follow it.
    jpeg_finish_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

}  // namespace kvtools
