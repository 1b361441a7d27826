/*
 * Fetches face pictures by catalogue row and hands them out as raw pixels or as a texture.
 * ReadFacePicture picks the source by the entry's face id; GetFacePixels builds on it and
 * exchanges the colour order through a temporary buffer. LoadFaceTexture goes straight to the
 * archive path and widens the pixels to four bytes. Archive pictures pass through ReadFaceBmp,
 * whose checks all come before its first write, which is how a rejected picture leaves the
 * caller's buffer untouched.
 */
#include "data/FacePictures.h"

#include "data/ArchiveMemory.h"
#include "data/CEditWorkingData.h"
#include "data/CFaceCatalog.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/CResourcePack.h"
#include "data/LittleEndian.h"
#include "data/PictureTextures.h"
#include "data/ResourceArchive.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// 96 * 3 = 288 bytes, already a multiple of four, so BMP rows of this width carry no padding and
// lie back to back.
constexpr uint32_t kRowBytes = FACE_WIDTH * 3;
constexpr int32_t kLastResource = 65474;

// Where an archive face lives.
struct SArchiveFace {
    int32_t resource;
    int32_t subBlob;
};

const SFaceCatalogEntry* EntryOf(uint32_t catalogueIndex) { return GetFaceCatalog().GetEntry(catalogueIndex); }

bool ArchiveFaceOf(const SFaceCatalogEntry& entry, const IContentPresence* content, SArchiveFace& face) {
    face.resource = entry.GetResourceId(content);
    face.subBlob = entry.GetColumnValue(content);
    // Both numbers are signed here and cast to unsigned by ReadArchiveFace, so negative ones must
    // be stopped at this point.
    return face.resource >= 0 && face.resource <= kLastResource && face.subBlob >= 0;
}

// The block's pixels with the first and third byte of every pixel exchanged.
void CopySwapped(const uint8_t* pixels, uint8_t* buffer) {
    for (uint32_t i = 0; i < FACE_PIXEL_BYTES; i += 3) {
        // The two buffers must not overlap: in place, this write would destroy the first byte
        // before the last line of the loop reads it.
        buffer[i] = pixels[i + 2];
        buffer[i + 1] = pixels[i + 1];
        buffer[i + 2] = pixels[i];
    }
}

// An archive face's pixels as the BMP stores them (blue, green, red), rows from the top, read through the
// pack's table and the one sub-blob.
bool ReadArchiveFace(const SFaceCatalogEntry& entry, const IContentPresence* content, uint8_t* out) {
    SArchiveFace face;
    if (!ArchiveFaceOf(entry, content, face))
        return false;
    CResourcePack pack;
    if (!pack.LoadHeader(0, static_cast<uint32_t>(face.resource), nullptr))
        return false;
    const auto sub = static_cast<uint32_t>(face.subBlob);
    if (sub >= pack.GetCount())
        return false;
    const uint32_t size = pack.GetSubBlobSize(sub);
    // An empty sub-blob is treated like a failed read.
    void* bmp = size != 0 ? pack.ReadSubBlob(sub, nullptr, 0) : nullptr;
    if (bmp == nullptr)
        return false;
    const bool read = ReadFaceBmp(static_cast<const uint8_t*>(bmp), size, out);
    // The pixels were copied into out, so the resource is released here whether or not the picture
    // was accepted.
    FreeArchiveResource(bmp);
    return read;
}

}  // namespace

bool ReadFaceBmp(const uint8_t* bmp, size_t size, uint8_t* out) {
    // The size test stands before the header reads because the fields used below lie within the
    // first 54 bytes.
    if (bmp == nullptr || size < 54 || bmp[0] != 'B' || bmp[1] != 'M' || LoadLe16(bmp + 28) != 24 ||
        LoadLe32(bmp + 18) != FACE_WIDTH)
        return false;
    const auto height = static_cast<int32_t>(LoadLe32(bmp + 22));
    if (height != static_cast<int32_t>(FACE_HEIGHT) && height != -static_cast<int32_t>(FACE_HEIGHT))
        return false;
    const uint32_t offset = LoadLe32(bmp + 10);
    // Testing offset > size first keeps the unsigned subtraction from wrapping.
    if (offset > size || size - offset < FACE_PIXEL_BYTES)
        return false;
    const bool topDown = height < 0;
    for (uint32_t r = 0; r < FACE_HEIGHT; ++r) {
        // With a positive height the bottom row is stored first: output row 0 comes from stored
        // row 119, and output row 119 from stored row 0.
        const uint32_t stored = topDown ? r : FACE_HEIGHT - 1 - r;
        std::memcpy(out + r * kRowBytes, bmp + offset + stored * kRowBytes, kRowBytes);
    }
    return true;
}

bool ReadFacePicture(uint32_t faceId, uint8_t* out, const IContentPresence* content) {
    const SFaceCatalogEntry* entry = EntryOf(faceId);
    if (out == nullptr || entry == nullptr)
        return false;
    const uint16_t id = entry->GetFaceId();
    if (id >= CUSTOM_FACE_FIRST && id < USER_FACE_FIRST) {
        const SFaceBlock* block = GetEditWorkingData().GetFaceBlock(id - CUSTOM_FACE_FIRST);
        if (block == nullptr || block->used == 0)
            return false;
        std::memcpy(out, block->pixels, FACE_PIXEL_BYTES);
        return true;
    }
    if (id >= USER_FACE_FIRST && id <= USER_FACE_LAST) {
        // The block holds the whole 34,560-byte picture, so it is kept on the heap rather than the
        // stack.
        auto block = std::make_unique<SFaceBlock>();
        if (!GetRegisteredGeneralStore().ReadUserFace(id - USER_FACE_FIRST, *block))
            return false;
        std::memcpy(out, block->pixels, FACE_PIXEL_BYTES);
        return true;
    }
    return ReadArchiveFace(*entry, content, out);
}

bool GetFacePixels(uint8_t* buffer, uint32_t catalogueIndex, const IContentPresence* content) {
    if (buffer == nullptr)
        return false;
    std::vector<uint8_t> stored(FACE_PIXEL_BYTES);
    if (!ReadFacePicture(catalogueIndex, stored.data(), content))
        return false;
    CopySwapped(stored.data(), buffer);
    return true;
}

plume::CDX9Texture* LoadFaceTexture(uint32_t catalogueIndex, const IContentPresence* content) {
    const SFaceCatalogEntry* entry = EntryOf(catalogueIndex);
    std::vector<uint8_t> stored(FACE_PIXEL_BYTES);
    if (entry == nullptr || !ReadArchiveFace(*entry, content, stored.data()))
        return nullptr;
    std::vector<uint8_t> pixels(FACE_WIDTH * FACE_HEIGHT * 4);
    // Source and target advance by different widths: pixel 2 is read from bytes 6..8 and written
    // to bytes 8..11, its fourth byte making it opaque.
    for (uint32_t i = 0, o = 0; i < FACE_PIXEL_BYTES; i += 3, o += 4) {
        pixels[o] = stored[i];
        pixels[o + 1] = stored[i + 1];
        pixels[o + 2] = stored[i + 2];
        pixels[o + 3] = 255;
    }
    int32_t width = FACE_WIDTH;
    int32_t height = FACE_HEIGHT;
    return CreateTextureFromPixels(pixels.data(), width, height);
}
