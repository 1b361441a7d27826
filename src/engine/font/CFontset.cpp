/*
 * Loads a font-set file into one allocation, the object first and the file bytes behind it, and
 * gives out pointers into those bytes. Both loading paths run Validate before an object is built;
 * the constructor and the getters then use the file's offsets without checking them again. A glyph
 * is found in two steps: the character code selects an entry in the style block's index, and that
 * number selects the glyph entry. When the last reference goes, object and file are freed
 * together.
 */
#include "engine/font/CFontset.h"
#include "engine/system/ByteMath.h"

#include "engine/system/CDX9System.h"
#include "engine/fs/IInputStream.h"
#include "engine/memory/IMemoryAllocator.h"
#include "engine/memory/MemoryTypes.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace plume {
namespace {

// The object's share of the block, rounded so that the file behind it starts 16-byte aligned.
constexpr uint32_t kObjectBytes = (sizeof(CFontset) + 15) & ~uint32_t{15};

// True when the glyph's bitmap lies inside the file: packed rows entirely, run-length runs until they cover
// width x height pixels.
bool GlyphBitmapFits(const S_FONTSET_GLYPH& glyph, uint64_t bitmapStart, uint64_t fileSize, const uint8_t* file) {
    const uint64_t pixels = uint64_t{glyph.width} * glyph.height;
    // A glyph without pixels has no bitmap to read, so its offset does not matter.
    if (pixels == 0)
        return true;
    const uint64_t start = bitmapStart + glyph.BitmapOffset();
    switch (glyph.Encoding()) {
    case FONTSET_GLYPH_PACKED4:
        // Two pixels share a byte and every row starts on a new byte: 5 x 3 pixels take (5 + 1) /
        // 2 * 3 = 9 bytes.
        return start + uint64_t{(glyph.width + 1u) / 2} * glyph.height <= fileSize;
    case FONTSET_GLYPH_RUN_LENGTH: {
        uint64_t covered = 0;
        for (uint64_t at = start; covered < pixels; ++at) {
            if (at >= fileSize)
                return false;
            // The high four bits hold the run length minus one, so 0x3A covers 4 pixels. A byte
            // covers at least one pixel, which guarantees that the loop ends.
            covered += (file[at] >> 4) + 1u;
        }
        return true;
    }
    default:
        return true;  // drawn as nothing, so never read
    }
}

bool StyleBlockFits(const uint8_t* file, uint64_t fileSize, uint64_t blockOffset, uint64_t bitmapStart) {
    // The whole index must lie in the file before the loop below reads an entry for all 65536
    // codes.
    if (blockOffset + FONTSET_CODE_INDEX_BYTES > fileSize)
        return false;
    const uint8_t* block = file + blockOffset;
    uint32_t glyphCount = 0;
    // The number of entries follows from the index: if the highest value is 41, entries 0 to 41
    // can be reached and 42 must fit.
    for (uint32_t code = 0; code < 65536; ++code)
        glyphCount = std::max<uint32_t>(glyphCount, LoadU16(block + 2 * code) + 1u);
    if (blockOffset + FONTSET_CODE_INDEX_BYTES + uint64_t{glyphCount} * sizeof(S_FONTSET_GLYPH) > fileSize)
        return false;
    for (uint32_t g = 0; g < glyphCount; ++g) {
        S_FONTSET_GLYPH glyph;
        // Copied out, because the block may start at an offset that does not suit the struct's
        // alignment.
        std::memcpy(&glyph, block + FONTSET_CODE_INDEX_BYTES + g * sizeof(S_FONTSET_GLYPH), sizeof(glyph));
        if (!GlyphBitmapFits(glyph, bitmapStart, fileSize, file))
            return false;
    }
    return true;
}

}  // namespace

S_FONTSET_GLYPH ReadFontsetGlyph(const uint8_t* styleBlock, uint16_t code) {
    // The index is used unchecked; Validate has covered every value a 16-bit code can reach in the
    // blocks that GetStyleBlock returns.
    const uint16_t index = LoadU16(styleBlock + 2 * uint32_t{code});
    S_FONTSET_GLYPH glyph;
    std::memcpy(&glyph, styleBlock + FONTSET_CODE_INDEX_BYTES + index * sizeof(S_FONTSET_GLYPH), sizeof(glyph));
    return glyph;
}

bool CFontset::Validate(const uint8_t* file, uint32_t size) {
    if (file == nullptr || size < sizeof(S_FONTSET_HEADER))
        return false;
    S_FONTSET_HEADER header;
    std::memcpy(&header, file, sizeof(header));
    if (header.magic != FONTSET_MAGIC || header.version != FONTSET_VERSION)
        return false;
    const uint64_t total = header.totalSize;
    // The sum is done in 64 bits, so a huge styleCount cannot wrap and pass. From here on the
    // file's own total, not size, is the limit.
    if (total > size || total < sizeof(S_FONTSET_HEADER) + 4ull * header.styleCount ||
        header.bitmapOffset > total)
        return false;

    // Styles beyond the ones a layout can address are never read, so they are not checked.
    const uint32_t styles = std::min(header.styleCount, kMaxStyles);
    uint32_t checked[kMaxStyles];
    uint32_t checkedCount = 0;
    for (uint32_t s = 0; s < styles; ++s) {
        const uint32_t offset = LoadU32(file + sizeof(S_FONTSET_HEADER) + 4 * s);
        // Styles may share a block. Checking one walks all its codes and glyphs, so an offset
        // already checked is skipped.
        if (std::find(checked, checked + checkedCount, offset) != checked + checkedCount)
            continue;
        if (!StyleBlockFits(file, total, offset, header.bitmapOffset))
            return false;
        checked[checkedCount++] = offset;
    }
    return true;
}

CFontset::CFontset(IMemoryAllocator* allocator, const uint8_t* file, uint32_t size)
    : m_allocator(allocator), m_file(file), m_fileSize(size) {
    S_FONTSET_HEADER header;
    std::memcpy(&header, file, sizeof(header));
    m_bitmapData = file + header.bitmapOffset;
    m_styleCount = std::min(header.styleCount, kMaxStyles);
    // The file does not store how many palettes it has: they fill the space from the style-offset table to
    // the next part of the file (a style block or the bitmap data), or to its end.
    const uint64_t paletteStart = sizeof(S_FONTSET_HEADER) + 4ull * header.styleCount;
    uint64_t paletteEnd = size;
    // An offset in front of the palettes cannot mark their end. Ignoring it also keeps paletteEnd
    // from dropping below paletteStart, where the unsigned subtraction would wrap.
    if (header.bitmapOffset >= paletteStart)
        paletteEnd = std::min<uint64_t>(paletteEnd, header.bitmapOffset);
    for (uint32_t s = 0; s < m_styleCount; ++s) {
        const uint32_t offset = LoadU32(file + sizeof(S_FONTSET_HEADER) + 4 * s);
        if (offset >= paletteStart)
            paletteEnd = std::min<uint64_t>(paletteEnd, offset);
    }
    // An incomplete palette at the end is not counted: 200 bytes give 3 palettes of 64 bytes.
    m_paletteCount = static_cast<uint32_t>((paletteEnd - paletteStart) / FONTSET_PALETTE_BYTES);
}

uint8_t* CFontset::AllocateBlock(uint32_t totalSize, IMemoryAllocator** allocator) {
    // The pointer is passed by address so that the caller gets the allocator actually used, which
    // it needs later to free the block.
    if (*allocator == nullptr) {
        CDX9System* system = CDX9System::GetInstance();
        if (system == nullptr)
            return nullptr;
        *allocator = system->GetAllocator();
    }
    // Without this test the sum could wrap and yield a block far smaller than the file.
    if (totalSize > UINT32_MAX - kObjectBytes)
        return nullptr;
    const S_ALLOC_ATTR attr(USAGE_TAG_FONT);
    return static_cast<uint8_t*>((*allocator)->Allocate(kObjectBytes + totalSize, &attr));
}

CFontset* CFontset::LoadFromMemory(const void* bytes, uint32_t size, IMemoryAllocator* allocator) {
    const uint8_t* source = static_cast<const uint8_t*>(bytes);
    if (!Validate(source, size))
        return nullptr;
    const uint32_t total = LoadU32(source + 8);
    uint8_t* block = AllocateBlock(total, &allocator);
    if (block == nullptr)
        return nullptr;
    uint8_t* file = block + kObjectBytes;
    std::memcpy(file, source, total);
    // The constructor reads the header and the style offsets, so the file must already be in
    // place.
    return new (block) CFontset(allocator, file, total);
}

CFontset* CFontset::Load(IInputStream* stream, IMemoryAllocator* allocator) {
    if (stream == nullptr)
        return nullptr;
    S_FONTSET_HEADER header;
    // These tests come before the allocation, which is sized by totalSize. The minimum size also
    // keeps the subtraction for rest from wrapping.
    if (stream->Read(&header, 0, sizeof(header)) != sizeof(header) || header.magic != FONTSET_MAGIC ||
        header.version != FONTSET_VERSION || header.totalSize < sizeof(header))
        return nullptr;
    uint8_t* block = AllocateBlock(header.totalSize, &allocator);
    if (block == nullptr)
        return nullptr;
    uint8_t* file = block + kObjectBytes;
    std::memcpy(file, &header, sizeof(header));
    const uint32_t rest = header.totalSize - static_cast<uint32_t>(sizeof(header));
    uint32_t read = 0;
    // A read may deliver less than was asked for, so reading goes on from the point reached. A
    // read of zero bytes ends the loop early, and the comparison below then fails the load.
    while (read < rest) {
        const uint32_t got = stream->Read(file, sizeof(header) + read, rest - read);
        if (got == 0)
            break;
        read += got;
    }
    if (read != rest || !Validate(file, header.totalSize)) {
        // No object has been built yet, so the raw block is freed without a destructor call.
        allocator->Free(block);
        return nullptr;
    }
    return new (block) CFontset(allocator, file, header.totalSize);
}

void CFontset::Destroy() {
    // Saved first, since the destructor ends the member's lifetime. The object lies at the start
    // of the block, so freeing it frees the file too.
    IMemoryAllocator* allocator = m_allocator;
    this->~CFontset();
    allocator->Free(this);
}

int32_t CFontset::Release() {
    const int32_t count = --m_refCount;
    if (count == 0)
        Destroy();
    return count;
}

const uint8_t* CFontset::GetStyleBlock(uint32_t style) const {
    if (style >= m_styleCount)
        return nullptr;
    return m_file + LoadU32(m_file + sizeof(S_FONTSET_HEADER) + 4 * style);
}

const uint8_t* CFontset::GetPalette(uint32_t palette) const {
    if (palette >= m_paletteCount)
        return nullptr;
    S_FONTSET_HEADER header;
    std::memcpy(&header, m_file, sizeof(header));
    // The header's styleCount is needed here, not the capped m_styleCount: the palettes follow the
    // complete offset table, even when it has more than kMaxStyles entries.
    return m_file + sizeof(S_FONTSET_HEADER) + 4ull * header.styleCount + uint64_t{palette} * FONTSET_PALETTE_BYTES;
}

}  // namespace plume
