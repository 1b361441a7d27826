#pragma once
#include "engine/system/CResource.h"
#include "engine/font/S_FONTSET_GLYPH.h"
#include "engine/font/S_FONTSET_HEADER.h"

#include <cstdint>

namespace plume {

class IInputStream;
class IMemoryAllocator;

// A loaded font set: the whole file, kept in the same allocation right behind the object. Every size and
// offset the file gives is checked when it is loaded (style blocks, glyph entries, glyph bitmaps, the
// bitmap data), so that nothing read through the object lies outside the file.
class CFontset final : public CResource {
public:
    // The styles a font set can offer: the layouts address them with a byte.
    static constexpr uint32_t kMaxStyles = 256;

    // Reads a font set from the stream: the header, then the rest of its total size. Null for a short,
    // damaged or foreign file, or when memory is short. A null allocator means the system allocator.
    static CFontset* Load(IInputStream* stream, IMemoryAllocator* allocator);
    // Loads a font set from bytes (at least its total size; more is ignored). Null for a short, damaged or
    // foreign file, or when memory is short. A null allocator means the system allocator.
    static CFontset* LoadFromMemory(const void* bytes, uint32_t size, IMemoryAllocator* allocator);

    void Destroy() override;
    int32_t AddRef() { return ++m_refCount; }
    // Drops a reference; the last one destroys the font set.
    int32_t Release();

    const uint8_t* GetFile() const { return m_file; }
    uint32_t GetFileSize() const { return m_fileSize; }
    uint32_t GetStyleCount() const { return m_styleCount; }
    uint32_t GetPaletteCount() const { return m_paletteCount; }
    // The style's block (code index and glyph entries), null for a style the file does not have.
    const uint8_t* GetStyleBlock(uint32_t style) const;
    // The palette's 16 colours (64 bytes inside the file), null beyond the file's end.
    const uint8_t* GetPalette(uint32_t palette) const;
    // The glyph bitmap data and the bytes from its start to the end of the file.
    const uint8_t* GetBitmapData() const { return m_bitmapData; }
    uint32_t GetBitmapDataSize() const { return m_fileSize - static_cast<uint32_t>(m_bitmapData - m_file); }

    // Checks a font-set file in place: the header, every style block and glyph entry a code can reach, and
    // every glyph bitmap against the file's end. True when it can be used safely.
    static bool Validate(const uint8_t* file, uint32_t size);

private:
    CFontset(IMemoryAllocator* allocator, const uint8_t* file, uint32_t size);
    // One block for the object and a file of totalSize bytes behind it; null when it cannot be had.
    static uint8_t* AllocateBlock(uint32_t totalSize, IMemoryAllocator** allocator);
    ~CFontset() override = default;

    IMemoryAllocator* m_allocator;
    const uint8_t* m_file;
    uint32_t m_fileSize;
    const uint8_t* m_bitmapData;
    uint32_t m_styleCount;  // styles usable (at most kMaxStyles)
    uint32_t m_paletteCount;
};

}  // namespace plume
