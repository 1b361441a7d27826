/*
 * Decodes a JPEG file into 32-bit pixels with libjpeg. DecodePixels opens the file, installs its
 * own error handlers and lets DecodeJpeg write into m_workArea, so AllocateWorkArea must have
 * succeeded first and the returned pixels last only until the area is freed. DecodeToBuffer does
 * all of this in one call and copies the result out.
 */
#include "data/CJpgDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
// jerror.h after jpeglib.h: the warning codes.
#include <jerror.h>

namespace {

struct JpegErrors {
    // Must stay the first member: the handlers cast info->err, which points at the manager, back
    // to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool truncated;
};

// Replaces the library's own handler, which ends the process. The library does not expect it to
// return, so it jumps back into DecodeJpeg.
[[noreturn]] void JumpOnError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    std::longjmp(errors->jump, 1);
}

// Library messages are dropped; a premature end of the data is remembered, since the library would
// otherwise fill the missing rows with grey and report success.
void NoteMessage(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    // A level below zero is a warning. Warnings other than a premature end are ignored and do not
    // fail the decode.
    if (level < 0 && errors->manager.msg_code == JWRN_JPEG_EOF)
        errors->truncated = true;
}

void DropMessage(j_common_ptr) {}

// Everything that must survive the error jump lives outside this function or is only read before it.
int32_t DecodeJpeg(std::FILE* file, jpeg_decompress_struct& info, JpegErrors& errors, uint8_t* out, size_t outSize,
                   int32_t& width, int32_t& height) {
    if (setjmp(errors.jump) != 0) {
        // Read before the decompressor is destroyed; it is still 0 if the error came before the
        // header was understood.
        const bool progressive = info.progressive_mode != 0;
        jpeg_destroy_decompress(&info);
        return progressive ? PICTURE_PROGRESSIVE_FAILED : PICTURE_UNREADABLE;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);

    int32_t refusal = PICTURE_DECODED;
    switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
        refusal = PICTURE_GRAYSCALE;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        refusal = PICTURE_CMYK;
        break;
    case JCS_RGB:
    case JCS_YCbCr:
        break;
    default:
        refusal = PICTURE_UNREADABLE;
        break;
    }
    if (refusal == PICTURE_DECODED && (info.image_width > PICTURE_MAX_SIDE || info.image_height > PICTURE_MAX_SIDE))
        refusal = PICTURE_BAD_SIZE;
    if (refusal != PICTURE_DECODED) {
        jpeg_destroy_decompress(&info);
        return refusal;
    }

    // These fields are set after jpeg_read_header, which would otherwise overwrite them with its
    // defaults.
    info.scale_num = 1;
    info.scale_denom = 1;
    info.out_color_space = JCS_RGB;
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    info.two_pass_quantize = FALSE;
    info.dither_mode = JDITHER_ORDERED;
    if (!info.quantize_colors)
        info.desired_number_of_colors = 216;
    jpeg_start_decompress(&info);
    const size_t rowPixels = info.output_width;
    // Checked before the first row is written, as each pixel takes 4 bytes: 1,000 x 500 needs
    // 2,000,000.
    if (info.output_components != 3 || rowPixels * info.output_height * 4 > outSize) {
        jpeg_destroy_decompress(&info);
        return PICTURE_UNREADABLE;
    }
    JSAMPARRAY line =
        (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, info.output_width * 3, 1);
    while (info.output_scanline < info.output_height) {
        uint8_t* row = out + static_cast<size_t>(info.output_scanline) * rowPixels * 4;
        if (jpeg_read_scanlines(&info, line, 1) != 1)
            break;
        const uint8_t* rgb = line[0];
        for (size_t x = 0; x < rowPixels; ++x) {
            // Turns the library's R, G, B into B, G, R plus full opacity: 10, 20, 30 becomes 30,
            // 20, 10, 255.
            row[x * 4 + 0] = rgb[x * 3 + 2];
            row[x * 4 + 1] = rgb[x * 3 + 1];
            row[x * 4 + 2] = rgb[x * 3 + 0];
            row[x * 4 + 3] = 255;
        }
    }
    // jpeg_finish_decompress raises an error if rows are still unread, so it is called only after
    // the last one.
    const bool whole = info.output_scanline == info.output_height;
    if (whole)
        jpeg_finish_decompress(&info);
    width = static_cast<int32_t>(info.output_width);
    height = static_cast<int32_t>(info.output_height);
    jpeg_destroy_decompress(&info);
    return whole && !errors.truncated ? PICTURE_DECODED : PICTURE_UNREADABLE;
}

}  // namespace

bool CJpgDecoder::AllocateWorkArea() { return AllocateWorkAreaOf(WORK_AREA_SIZE); }

void CJpgDecoder::FreeWorkArea() { ReleaseWorkArea(); }

bool CJpgDecoder::DecodePixels(const char* path, SDecodedPixels& out, int32_t& error) {
    std::FILE* file = OpenForDecode(path, error);
    if (file == nullptr)
        return false;
    jpeg_decompress_struct info;
    JpegErrors errors;
    std::memset(&info, 0, sizeof(info));
    std::memset(&errors, 0, sizeof(errors));
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpOnError;
    errors.manager.emit_message = NoteMessage;
    errors.manager.output_message = DropMessage;
    int32_t width = 0;
    int32_t height = 0;
    error = DecodeJpeg(file, info, errors, m_workArea, WORK_AREA_SIZE, width, height);
    // Library errors jump back into DecodeJpeg and come out as its result, so the file is closed
    // on failure too.
    std::fclose(file);
    if (error != PICTURE_DECODED)
        return false;
    out.pixels = m_workArea;
    out.width = out.pictureWidth = width;
    out.height = out.pictureHeight = height;
    return true;
}

int32_t CJpgDecoder::DecodeToBuffer(const char* path, void* buffer, size_t bufferSize, int32_t& width,
                                    int32_t& height) {
    if (buffer == nullptr || !AllocateWorkArea())
        return -1;
    SDecodedPixels decoded;
    int32_t error = PICTURE_NO_DECODER;
    const bool decoded_ok = DecodePixels(path, decoded, error);
    if (decoded_ok) {
        const size_t bytes = static_cast<size_t>(decoded.width) * static_cast<size_t>(decoded.height) * 4;
        // The copy is clipped to the smallest of the three sizes, but width and height report the
        // full picture. A 100 x 50 picture needs 20,000 bytes to arrive whole.
        std::memcpy(buffer, decoded.pixels, std::min({bytes, bufferSize, BUFFER_BYTES}));
        width = decoded.width;
        height = decoded.height;
    }
    FreeWorkArea();
    return decoded_ok ? 0 : -1;
}
