#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace plume {
class IMemoryAllocator;
class CDX9Texture;
}  // namespace plume

// Error codes of a picture decode (written to the caller's error word; the editor's title-picture screen
// turns them into messages).
enum EPictureError : int32_t {
    PICTURE_NO_DECODER = -1,        // no decoder for the extension, or no work area
    PICTURE_DECODED = 0,
    PICTURE_BAD_SIZE = 1,           // width or height above 4,096 (or, for a BMP, 0 or less)
    PICTURE_BAD_BIT_DEPTH = 2,      // BMP with a bit depth other than 8, 24 or 32
    PICTURE_COMPRESSED = 3,         // BMP compressed, or with a plane count other than 1
    PICTURE_PROGRESSIVE_FAILED = 4, // the JPEG library failed on a progressive JPEG
    PICTURE_UNREADABLE = 5,         // cannot be opened or read, not a BMP with a 40-byte info header, short,
                                    // an unknown JPEG colour space, or the JPEG library failed otherwise
    PICTURE_CMYK = 6,               // JPEG in CMYK or YCCK
    PICTURE_GRAYSCALE = 7,          // JPEG in grayscale
};

inline constexpr int32_t PICTURE_MAX_SIDE = 4096;

// What a decode found out about the picture and the texture made from it.
struct SPictureInfo {
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    float widthRatio = 1.0f;    // picture / texture; 1 when the texture size is 0
    float heightRatio = 1.0f;
    uint8_t done = 0;

    void Fill(int32_t picWidth, int32_t picHeight, int32_t texWidth, int32_t texHeight);
};

// Decoded pixels inside a decoder's work area (valid until its FreeWorkArea): 4 bytes per pixel in the order
// blue, green, red, alpha, rows from the top, `width` pixels per row.
struct SDecodedPixels {
    const uint8_t* pixels = nullptr;
    int32_t width = 0;           // of the pixel rows (a BMP's is aligned up to 4 pixels)
    int32_t height = 0;
    int32_t pictureWidth = 0;    // of the picture itself
    int32_t pictureHeight = 0;
};

// A picture decoder over a fixed-size work area from an allocator (null: the process heap).
class CDecoderBase {
public:
    explicit CDecoderBase(plume::IMemoryAllocator* allocator) : m_allocator(allocator) {}
    virtual ~CDecoderBase() { ReleaseWorkArea(); }
    CDecoderBase(const CDecoderBase&) = delete;
    CDecoderBase& operator=(const CDecoderBase&) = delete;

    virtual bool AllocateWorkArea() { return false; }
    virtual void FreeWorkArea() {}
    // Decodes the file into the work area (which must be allocated); false with the error code set.
    virtual bool DecodePixels(const char* /*path*/, SDecodedPixels& /*out*/, int32_t& /*error*/) { return false; }

    // Decodes the file and makes a texture of the decoded rows' size (null with the error code set).
    // width and height get the texture's size; the info (when given) the picture's and the texture's.
    plume::CDX9Texture* DecodeFile(const char* path, int32_t& width, int32_t& height, SPictureInfo* info,
                                   int32_t& error);

protected:
    void* AllocateBlock(size_t size);
    void FreeBlock(void* block);
    // The decoders' work area: allocated once with the decoder's size, kept until released.
    bool AllocateWorkAreaOf(size_t size);
    void ReleaseWorkArea();
    // Opens the file for a decode into the work area; null with the error code set when there is no work
    // area or the file cannot be opened.
    std::FILE* OpenForDecode(const char* path, int32_t& error) const;

    plume::IMemoryAllocator* m_allocator;
    uint8_t* m_workArea = nullptr;
};
