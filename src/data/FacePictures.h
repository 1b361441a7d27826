#pragma once
#include "data/SFaceBlock.h"

#include <cstddef>
#include <cstdint>

class IContentPresence;
namespace plume {
class CDX9Texture;
}

// The pictures of the face catalogue's faces, whatever their source (by the entry's face id):
// 8,000..8,999 a face block of the editor's working copy, 9,000..18,998 a user face file, any other a
// 96 x 120 24-bit BMP stored as sub-blob (the entry's column value) of a pack resource (its resource id).
//
// Face blocks and user face files hold their pixels blue, green, red (as the face editor reads them back
// from a texture), rows from the top; archive faces are BMPs, rows bottom-up, also blue, green, red.

// Reads a face BMP's 96 x 120 pixels into out (34,560 bytes), rows from the top, bytes as stored (blue,
// green, red). Only a 24-bit BMP of exactly 96 x 120 pixels (either row order) whose rows lie inside the
// size given is read; false otherwise.
bool ReadFaceBmp(const uint8_t* bmp, size_t size, uint8_t* out);

// The face's 96 x 120 pixels (34,560 bytes), rows from the top, bytes as their source stores them (blue,
// green, red), whatever the source; false (out left as it was) in the cases GetFacePixels gives false.
bool ReadFacePicture(uint32_t faceId, uint8_t* out, const IContentPresence* content = nullptr);

// The face's 96 x 120 pixels, rows from the top, each pixel red, green, blue, whatever the source. False
// when the catalogue row or its source is missing (an unused face block, no face file, a resource id above
// 65,474, a sub-blob past the pack or a picture that is not a 96 x 120 24-bit BMP); the buffer is then
// left as it was. content may be null (no content installed).
bool GetFacePixels(uint8_t* buffer, uint32_t catalogueIndex, const IContentPresence* content = nullptr);

// A 96 x 120 texture of an archive face (built-in or content), read through the pack's table and the one
// sub-blob. Null when the table or the sub-blob cannot be read or the picture is not a face BMP.
plume::CDX9Texture* LoadFaceTexture(uint32_t catalogueIndex, const IContentPresence* content = nullptr);
