/*
 * Turns a BMP held in memory into top-down texels. The header is checked first, then the palette
 * and rows are measured against the file's size, and only then is memory taken and the pixels
 * read. The result grows in a local vector and is moved out at the end, so a refused picture
 * leaves the caller's struct untouched.
 */
#include "app/screen/BmpTexels.h"

#include "data/LittleEndian.h"

namespace {

constexpr size_t kHeaderSize = 54;
constexpr int32_t kMaxSide = 4096;

}  // namespace

size_t BmpRowStride(uint32_t bits, uint32_t width) {
    // Ten 1-bit pixels take 2 bytes and are stored in 4; three 24-bit pixels take 9 and are stored
    // in 12.
    const uint64_t rowBits = uint64_t{bits} * width;
    return static_cast<size_t>((rowBits + 7) / 8 + 3) & ~size_t{3};
}

EBmpTexels ConvertBmpToTexels(const uint8_t* bmp, size_t size, SBmpTexels* out) {
    if (bmp == nullptr || size < kHeaderSize || bmp[0] != 'B' || bmp[1] != 'M')
        return EBmpTexels::NotBmp;
    const uint32_t bits = LoadLe16(bmp + 28);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return EBmpTexels::BadDepth;
    const auto width = static_cast<int32_t>(LoadLe32(bmp + 18));
    const auto height = static_cast<int32_t>(LoadLe32(bmp + 22));
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return EBmpTexels::BadSize;
    uint32_t paletteCount = 0;
    if (bits <= 8) {
        const uint32_t full = 1u << bits;
        const uint32_t used = LoadLe32(bmp + 46);
        paletteCount = used == 0 || used > full ? full : used;
    }
    const size_t dataOffset = kHeaderSize + size_t{4} * paletteCount;
    const size_t stride = BmpRowStride(bits, static_cast<uint32_t>(width));
    const auto w = static_cast<size_t>(width);
    const auto h = static_cast<size_t>(height);
    // Dividing the bytes left by the stride avoids a product that could overflow; the stride is at
    // least 4 here.
    if (dataOffset > size || (size - dataOffset) / stride < h)
        return EBmpTexels::Damaged;

    std::vector<uint8_t> texels(w * h * 4);
    const uint8_t* palette = bmp + kHeaderSize;
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* row = bmp + dataOffset + (h - 1 - y) * stride;
        uint8_t* dst = texels.data() + y * w * 4;
        for (size_t x = 0; x < w; ++x, dst += 4) {
            uint8_t b, g, r, a = 255;
            if (bits <= 8) {
                uint32_t index;
                // The leftmost pixel sits in the highest bits: at 1 bit, x 9 is bit 6 of byte 1.
                if (bits == 1)
                    index = (row[x / 8] >> (7 - x % 8)) & 1u;
                else if (bits == 4)
                    index = (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0Fu;
                else
                    index = row[x];
                // A 4-bit picture with 10 colours can still hold indices 10 to 15.
                if (index >= paletteCount)
                    return EBmpTexels::Damaged;
                b = palette[index * 4];
                g = palette[index * 4 + 1];
                r = palette[index * 4 + 2];
            } else {
                const uint8_t* p = row + x * (bits / 8);
                b = p[0];
                g = p[1];
                r = p[2];
                if (bits == 32)
                    a = p[3];
            }
            if (bits != 32 && r == 255 && g == 0 && b == 255)
                r = g = b = a = 0;
            dst[0] = b;
            dst[1] = g;
            dst[2] = r;
            dst[3] = a;
        }
    }
    out->width = width;
    out->height = height;
    out->bgra = std::move(texels);
    return EBmpTexels::Ok;
}
