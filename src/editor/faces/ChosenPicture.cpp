/*
 * Decodes a picture file into a tightly packed copy that the caller owns, and maps result codes to
 * message numbers. The rows are copied out before the decoder's work area is freed.
 */
#include "editor/faces/ChosenPicture.h"

#include "data/CDecoder.h"

#include <cstring>

int32_t LoadChosenPicture(const char* path, SChosenPicture& out) {
    out = SChosenPicture{};
    CDecoder decoders(nullptr);
    CDecoderBase* decoder = decoders.SelectDecoder(path);
    if (decoder == nullptr)
        return PICTURE_NO_DECODER;
    if (!decoder->AllocateWorkArea())
        return PICTURE_NO_DECODER;
    SDecodedPixels decoded;
    int32_t error = PICTURE_UNREADABLE;
    if (decoder->DecodePixels(path, decoded, error) && decoded.pixels != nullptr && decoded.pictureWidth > 0 &&
        decoded.pictureHeight > 0 && decoded.pictureWidth <= decoded.width && decoded.pictureHeight <= decoded.height) {
        out.width = decoded.pictureWidth;
        out.height = decoded.pictureHeight;
        const size_t row = static_cast<size_t>(out.width) * 4;
        out.bgra.resize(row * static_cast<size_t>(out.height));
        // The decoded buffer can be wider than the picture, so source and target step differently:
        // 100 pixels in a 104-pixel buffer are read every 416 bytes and written every 400.
        for (int32_t y = 0; y < out.height; ++y)
            std::memcpy(out.bgra.data() + row * y, decoded.pixels + static_cast<size_t>(decoded.width) * 4 * y, row);
        error = PICTURE_DECODED;
    } else if (error == PICTURE_DECODED) {
        // A decode that reports success but has no pixels or an impossible size must not return 0
        // with an empty picture.
        error = PICTURE_UNREADABLE;
    }
    decoder->FreeWorkArea();
    return error;
}

uint32_t FacePictureNoticeMessage(int32_t code) {
    switch (code) {
    case 0: return 0;
    case 1: return 2285;
    case 2: return 2663;
    case 3: return 2664;
    case 4: return 2665;
    case 6: return 3098;
    case 7: return 3099;
    // Covers 5, -1 and any unknown code.
    default: return 2666;
    }
}
