#include "data/CBmpDecoder.h"

#include "data/LittleEndian.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kHeaderEnd = 54;
constexpr size_t kPaletteEnd = kHeaderEnd + 256 * 4;  // 1,078

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kV4HeaderSize = 108;
constexpr uint32_t kV5HeaderSize = 124;
constexpr uint32_t kBitfields = 3;

int32_t ReadI32(const uint8_t* p) { return static_cast<int32_t>(LoadLe32(p)); }

// Where each channel's byte sits in a 32-bit pixel; alpha -1 when the picture has none.
struct SChannelBytes {
    int32_t red = 2;
    int32_t green = 1;
    int32_t blue = 0;
    int32_t alpha = -1;
};

// The byte (0..3) a mask covers whole, or -1 when it is anything else.
int32_t MaskByte(uint32_t mask) {
    for (int32_t byte = 0; byte < 4; ++byte)
        if (mask == 0xFFu << (8 * byte))
            return byte;
    return -1;
}

// Colour masks are read when each of red, green and blue is a whole byte of its own, and alpha is absent
// or a fourth byte; masks of other widths or that overlap are refused.
bool ReadChannelMasks(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha, SChannelBytes& out) {
    out.red = MaskByte(red);
    out.green = MaskByte(green);
    out.blue = MaskByte(blue);
    out.alpha = alpha == 0 ? -1 : MaskByte(alpha);
    if (out.red < 0 || out.green < 0 || out.blue < 0 || (alpha != 0 && out.alpha < 0))
        return false;
    return out.red != out.green && out.red != out.blue && out.green != out.blue && out.alpha != out.red &&
           out.alpha != out.green && out.alpha != out.blue;
}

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
    if (size < kHeaderEnd || file[0] != 'B' || file[1] != 'M')
        return false;
    const uint32_t headerSize = LoadLe32(file + 14);
    // The classic 40-byte header, or the longer ones (108, 124 bytes) that common tools write for a picture
    // with alpha; their pixels start where the file says.
    const bool longHeader = headerSize == kV4HeaderSize || headerSize == kV5HeaderSize;
    if (headerSize != kInfoHeaderSize && !longHeader)
        return false;
    const uint32_t compression = LoadLe32(file + 30);
    const bool bitfields = compression == kBitfields;
    if ((compression != 0 && !bitfields) || LoadLe16(file + 26) != 1) {
        error = PICTURE_COMPRESSED;
        return false;
    }
    const uint32_t bits = LoadLe16(file + 28);
    // Colour masks are read at 32 bits only.
    if ((bits != 8 && bits != 24 && bits != 32) || (bitfields && bits != 32)) {
        error = PICTURE_BAD_BIT_DEPTH;
        return false;
    }
    // 8 bits are read with their palette after the classic header only.
    if (longHeader && bits == 8)
        return false;
    SChannelBytes channels;
    if (bitfields) {
        // After a classic header three masks (red, green, blue) follow it; a long header holds four.
        const size_t masksEnd = longHeader ? kHeaderEnd + 16 : kHeaderEnd + 12;
        if (size < masksEnd)
            return false;
        const uint32_t alphaMask = longHeader ? LoadLe32(file + kHeaderEnd + 12) : 0;
        if (!ReadChannelMasks(LoadLe32(file + kHeaderEnd), LoadLe32(file + kHeaderEnd + 4),
                              LoadLe32(file + kHeaderEnd + 8), alphaMask, channels)) {
            error = PICTURE_COMPRESSED;
            return false;
        }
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
    // The classic uncompressed layouts are read at their fixed offsets; the others where the file says,
    // which must lie after the header and its masks.
    size_t dataOffset = bits == 8 ? kPaletteEnd : kHeaderEnd;
    if (bitfields || longHeader) {
        dataOffset = LoadLe32(file + 10);
        const size_t headerEnd = 14 + headerSize + (bitfields && !longHeader ? 12 : 0);
        if (dataOffset < headerEnd)
            return false;
    }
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
            } else if (bitfields) {
                const uint8_t* in = src + x * 4;
                px[0] = in[channels.blue];
                px[1] = in[channels.green];
                px[2] = in[channels.red];
                px[3] = channels.alpha >= 0 ? in[channels.alpha] : 255;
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
