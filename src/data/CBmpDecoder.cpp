#include "data/CBmpDecoder.h"

#include "data/LittleEndian.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kHeaderEnd = 54;
constexpr size_t kPaletteEnd = kHeaderEnd + 256 * 4;  // 1,078

int32_t ReadI32(const uint8_t* p) { return static_cast<int32_t>(LoadLe32(p)); }

}  // namespace

bool CBmpDecoder::AllocateWorkArea() { return AllocateWorkAreaOf(WORK_AREA_SIZE); }

void CBmpDecoder::FreeWorkArea() { ReleaseWorkArea(); }

bool CBmpDecoder::DecodePixels(const char* path, SDecodedPixels& out, int32_t& error) {
    std::FILE* file = OpenForDecode(path, error);
    if (file == nullptr)
        return false;
    // One byte more than the file area holds tells a file that is too large.
    const size_t size = std::fread(m_workArea, 1, FILE_AREA_SIZE, file);
    uint8_t extra = 0;
    const bool tooLarge = size == FILE_AREA_SIZE && std::fread(&extra, 1, 1, file) == 1;
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (tooLarge || failed) {
        error = PICTURE_UNREADABLE;
        return false;
    }
    return DecodeLoaded(size, out, error);
}

bool CBmpDecoder::DecodeBytes(const uint8_t* file, size_t size, SDecodedPixels& out, int32_t& error) {
    if (m_workArea == nullptr) {
        error = PICTURE_NO_DECODER;
        return false;
    }
    if (file == nullptr || size > FILE_AREA_SIZE) {
        error = PICTURE_UNREADABLE;
        return false;
    }
    std::memcpy(m_workArea, file, size);
    return DecodeLoaded(size, out, error);
}

bool CBmpDecoder::DecodeLoaded(size_t size, SDecodedPixels& out, int32_t& error) {
    const uint8_t* file = m_workArea;
    error = PICTURE_UNREADABLE;
    if (size < kHeaderEnd || file[0] != 'B' || file[1] != 'M' || LoadLe32(file + 14) != 40)
        return false;
    // Only uncompressed pictures are read: a 32-bit picture with colour masks (BI_BITFIELDS, as many tools
    // save pictures with alpha) counts as compressed, and one with a longer header as unreadable; the notices
    // for both say how to save a picture that is read.
    if (LoadLe32(file + 30) != 0 || LoadLe16(file + 26) != 1) {
        error = PICTURE_COMPRESSED;
        return false;
    }
    const uint32_t bits = LoadLe16(file + 28);
    if (bits != 8 && bits != 24 && bits != 32) {
        error = PICTURE_BAD_BIT_DEPTH;
        return false;
    }
    // Both sides must be 1..4,096; a negative height (rows stored top-down) is measured by its magnitude.
    const int64_t width = ReadI32(file + 18);
    const int64_t storedHeight = ReadI32(file + 22);
    const bool topDown = storedHeight < 0;
    const int64_t height = topDown ? -storedHeight : storedHeight;
    if (width <= 0 || width > PICTURE_MAX_SIDE || height <= 0 || height > PICTURE_MAX_SIDE) {
        error = PICTURE_BAD_SIZE;
        return false;
    }

    const size_t w = static_cast<size_t>(width);
    const size_t h = static_cast<size_t>(height);
    const size_t dataOffset = bits == 8 ? kPaletteEnd : kHeaderEnd;
    const size_t sourceRow = bits == 8 ? (w + 3) & ~size_t{3} : bits == 24 ? (3 * w + 3) & ~size_t{3} : 4 * w;
    // Every row must lie inside the file.
    if (size < dataOffset || (size - dataOffset) / sourceRow < h)
        return false;

    const size_t w4 = (w + 3) & ~size_t{3};
    uint8_t* pixels = m_workArea + FILE_AREA_SIZE;
    std::memset(pixels, 0, w4 * h * 4);
    const uint8_t* palette = file + kHeaderEnd;
    for (size_t r = 0; r < h; ++r) {
        const uint8_t* src = file + dataOffset + (topDown ? r : h - 1 - r) * sourceRow;
        uint8_t* dst = pixels + r * w4 * 4;
        for (size_t x = 0; x < w; ++x) {
            uint8_t* px = dst + x * 4;
            if (bits == 8) {
                const uint8_t* entry = palette + src[x] * 4;
                px[0] = entry[0];
                px[1] = entry[1];
                px[2] = entry[2];
                px[3] = 255;
            } else if (bits == 24) {
                px[0] = src[x * 3 + 0];
                px[1] = src[x * 3 + 1];
                px[2] = src[x * 3 + 2];
                px[3] = 255;
            } else {
                std::memcpy(px, src + x * 4, 4);
            }
        }
    }
    out.pixels = pixels;
    out.width = static_cast<int32_t>(w4);
    out.height = static_cast<int32_t>(h);
    out.pictureWidth = static_cast<int32_t>(w);
    out.pictureHeight = static_cast<int32_t>(h);
    error = PICTURE_DECODED;
    return true;
}
