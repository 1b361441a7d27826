/*
 * Runs one picture decode from start to end: the file extension alone picks the decoder, whose
 * work area exists just for that decode.
 */
#include "data/CDecoder.h"

#include <cstring>
#include <string_view>

CDecoderBase* CDecoder::SelectDecoder(const char* path) {
    // A dot in a folder name counts too: "a.b/pic" gives the extension "b/pic", which matches
    // nothing.
    const char* dot = path != nullptr ? std::strrchr(path, '.') : nullptr;
    if (dot == nullptr)
        return nullptr;
    const std::string_view extension(dot + 1);
    for (const char* name : {"jpg", "JPG", "jpeg", "JPEG", "jpe", "JPE"}) {
        if (extension == name)
            return &m_jpg;
    }
    if (extension == "bmp" || extension == "BMP")
        return &m_bmp;
    return nullptr;
}

plume::CDX9Texture* CDecoder::DecodeFile(const char* path, int32_t& width, int32_t& height, SPictureInfo* info,
                                         int32_t* error) {
    // Stands as the result when no decoder matches or its work area cannot be had.
    int32_t code = PICTURE_NO_DECODER;
    plume::CDX9Texture* texture = nullptr;
    CDecoderBase* decoder = SelectDecoder(path);
    if (decoder != nullptr && decoder->AllocateWorkArea()) {
        texture = decoder->DecodeFile(path, width, height, info, code);
        // Freed only now because the texture is made from pixels inside this area.
        decoder->FreeWorkArea();
        // Decoded but no texture could be made: not a success.
        if (texture == nullptr && code == PICTURE_DECODED)
            code = PICTURE_NO_DECODER;
    }
    if (texture != nullptr && info != nullptr)
        info->done = 1;
    if (error != nullptr)
        *error = code;
    return texture;
}
