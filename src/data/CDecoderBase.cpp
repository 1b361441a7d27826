/*
 * Holds what the picture decoders share: the work area's lifetime, opening the file and making the
 * texture. DecodeFile hands the reading to the subclass's DecodePixels, so the work area must be
 * allocated beforehand and kept until the texture exists.
 */
#include "data/CDecoderBase.h"

#include "data/PictureTextures.h"
#include "engine/memory/IMemoryAllocator.h"

#include <cstdlib>

void SPictureInfo::Fill(int32_t picWidth, int32_t picHeight, int32_t texWidth, int32_t texHeight) {
    pictureWidth = picWidth;
    pictureHeight = picHeight;
    textureWidth = texWidth;
    textureHeight = texHeight;
    // A picture 98 pixels wide in rows of 100 gives 0.98, the part of the texture's width it
    // fills.
    widthRatio = texWidth != 0 ? static_cast<float>(picWidth) / static_cast<float>(texWidth) : 1.0f;
    heightRatio = texHeight != 0 ? static_cast<float>(picHeight) / static_cast<float>(texHeight) : 1.0f;
}

void* CDecoderBase::AllocateBlock(size_t size) {
    if (m_allocator == nullptr)
        return std::malloc(size);
    // The allocator takes a 32-bit size, so a larger request fails here instead of being cut down
    // by the cast.
    return size <= UINT32_MAX ? m_allocator->AllocateAligned(static_cast<uint32_t>(size), 16, nullptr) : nullptr;
}

void CDecoderBase::FreeBlock(void* block) {
    if (block == nullptr)
        return;
    if (m_allocator == nullptr)
        std::free(block);
    else
        m_allocator->Free(block);
}

bool CDecoderBase::AllocateWorkAreaOf(size_t size) {
    // A block already held is kept whatever size is asked for now.
    if (m_workArea == nullptr)
        m_workArea = static_cast<uint8_t*>(AllocateBlock(size));
    return m_workArea != nullptr;
}

void CDecoderBase::ReleaseWorkArea() {
    FreeBlock(m_workArea);
    m_workArea = nullptr;
}

std::FILE* CDecoderBase::OpenForDecode(const char* path, int32_t& error) const {
    if (m_workArea == nullptr) {
        error = PICTURE_NO_DECODER;
        return nullptr;
    }
    std::FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (file == nullptr)
        error = PICTURE_UNREADABLE;
    return file;
}

plume::CDX9Texture* CDecoderBase::DecodeFile(const char* path, int32_t& width, int32_t& height, SPictureInfo* info,
                                             int32_t& error) {
    // Cleared first so that a failed decode leaves 0; CDecoder::DecodeFile sets it to 1.
    if (info != nullptr)
        info->done = 0;
    SDecodedPixels decoded;
    if (!DecodePixels(path, decoded, error))
        return nullptr;
    width = decoded.width;
    height = decoded.height;
    if (info != nullptr)
        info->Fill(decoded.pictureWidth, decoded.pictureHeight, decoded.width, decoded.height);
    return CreateTextureFromPixels(decoded.pixels, width, height);
}
