/*
 * Turns rows of B, G, R, A bytes into a JPEG file. WriteBgra checks the arguments, opens a
 * temporary file and lends Compress a one-row scratch buffer, through which each row is converted
 * and passed to libjpeg. A libjpeg error jumps back into Compress, which answers false, and
 * WriteBgra then removes the temporary file.
 */
#include "platform/gfx/JpegWriter.h"

#include <cstdio>
// libjpeg's header needs size_t and FILE declared first.
#include <jpeglib.h>

#include <csetjmp>
#include <vector>

#include <unistd.h>

namespace platform::gfx {
namespace {

struct ErrorManager {
    // Must stay the first member: libjpeg hands back a pointer to it, which OnError casts to the
    // whole struct.
    jpeg_error_mgr base;
    jmp_buf jump;
};

void OnError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    // error_exit must not return to libjpeg, and the default one ends the process.
    std::longjmp(manager->jump, 1);
}

void Silence(j_common_ptr, int) {}

// Kept out of WriteBgra so that no object with a destructor lives across the setjmp.
bool Compress(FILE* file, const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t pitch, int quality,
              uint8_t* row) {
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = Silence;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < height) {
        const uint8_t* source = pixels + size_t{info.next_scanline} * pitch;
        for (uint32_t x = 0; x < width; ++x) {
            // Swaps B and R and drops alpha: 10, 20, 30, 255 becomes 30, 20, 10.
            row[x * 3 + 0] = source[x * 4 + 2];
            row[x * 3 + 1] = source[x * 4 + 1];
            row[x * 3 + 2] = source[x * 4 + 0];
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool JpegWriter::WriteBgra(const std::string& path, const uint8_t* pixels, uint32_t width, uint32_t height,
                           uint32_t pitch, int quality) {
    // 65500 is libjpeg's own limit for a side; it also keeps width * 4 within 32 bits.
    if (!pixels || width == 0 || height == 0 || width > 65500 || height > 65500 || pitch < width * 4) return false;
    if (quality < 1 || quality > 100) return false;
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    std::vector<uint8_t> row(size_t{width} * 3);
    bool ok = Compress(file, pixels, width, height, pitch, quality, row.data());
    // The call stands left of && so that it runs even after a failure: the file must be closed
    // either way, and a rename needs every step to have succeeded.
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

}  // namespace platform::gfx
