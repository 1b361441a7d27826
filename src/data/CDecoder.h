#pragma once
#include "data/CBmpDecoder.h"
#include "data/CJpgDecoder.h"

// Picks a decoder by the file's extension (compared exactly: "jpg", "JPG", "jpeg", "JPEG", "jpe", "JPE" for
// JPEG, "bmp", "BMP" for BMP) and runs it with its work area allocated for this one file.
class CDecoder {
public:
    explicit CDecoder(plume::IMemoryAllocator* allocator) : m_jpg(allocator), m_bmp(allocator) {}

    // A new texture of the decoded picture, or null with the error code (when given) set.
    plume::CDX9Texture* DecodeFile(const char* path, int32_t& width, int32_t& height, SPictureInfo* info,
                                   int32_t* error);

    // The decoder for the path's extension, null when there is none.
    CDecoderBase* SelectDecoder(const char* path);

private:
    CJpgDecoder m_jpg;
    CBmpDecoder m_bmp;
};
