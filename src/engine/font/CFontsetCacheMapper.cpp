/*
 * Decodes glyphs on demand into a locked texture and records where they landed, so that a glyph
 * already cached in the same style and palette is not decoded again. LockCache starts an empty
 * cache, SelectStyle and FindOrAddGlyph fill it, and UnlockAndRotate makes the written texture the
 * back one. The records stay available to look-ups until the next LockCache. The object, the root
 * index per code and the record table share one allocation, and a non-null m_bits marks the locked
 * state.
 */
#include "engine/font/CFontsetCacheMapper.h"

#include "engine/system/CDX9System.h"
#include "engine/font/CFontset.h"
#include "engine/font/CFontsetCacheTexture.h"
#include "engine/font/DecodeFontsetGlyph.h"
#include "engine/font/IFontsetCacheTexture.h"
#include "engine/memory/IMemoryAllocator.h"
#include "engine/memory/MemoryTypes.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace plume {
namespace {

constexpr uint32_t kMapperObjectBytes = (sizeof(CFontsetCacheMapper) + 15) & ~uint32_t{15};
// One 16-bit root for each possible code, 131072 bytes in all.
constexpr uint32_t kCodeIndexBytes = 65536 * sizeof(uint16_t);

void Hold(IFontsetCacheTexture* texture) {
    if (texture != nullptr)
        texture->AddRef();
}

// Takes the pointer by reference and clears it, so that a dropped reference cannot be released
// twice.
void Drop(IFontsetCacheTexture*& texture) {
    if (texture != nullptr)
        texture->Release();
    texture = nullptr;
}

}  // namespace

CFontsetCacheMapper::CFontsetCacheMapper(CFontset* fontset, IMemoryAllocator* allocator, uint16_t* codeIndex,
                                         S_FONTSET_CACHE_GLYPH* records, uint32_t maxGlyphs)
    : m_fontset(fontset), m_allocator(allocator), m_codeIndex(codeIndex), m_records(records), m_maxRecords(maxGlyphs) {
    // These match the initial m_style and m_paletteIndex of 0. Either pointer is null if the font
    // set lacks that entry; FindOrAddGlyph tests for this.
    m_styleBlock = fontset->GetStyleBlock(0);
    m_palette = fontset->GetPalette(0);
    fontset->AddRef();
}

CFontsetCacheMapper* CFontsetCacheMapper::Create(CFontset* fontset, uint32_t maxGlyphs, IMemoryAllocator* allocator) {
    // Roots and child links are 16-bit record numbers, so a table with more than 65535 usable
    // records could not be linked.
    if (fontset == nullptr || maxGlyphs > kMaxGlyphs)
        return nullptr;
    if (allocator == nullptr) {
        CDX9System* system = CDX9System::GetInstance();
        if (system == nullptr)
            return nullptr;
        allocator = system->GetAllocator();
    }
    // One record more than maxGlyphs, because number 0 means no record.
    const uint32_t bytes = kMapperObjectBytes + kCodeIndexBytes + (maxGlyphs + 1) * sizeof(S_FONTSET_CACHE_GLYPH);
    const S_ALLOC_ATTR attr(USAGE_TAG_FONT);
    // The memory must be zeroed: a root of 0 says that the code has no record yet.
    uint8_t* block = static_cast<uint8_t*>(allocator->AllocateZeroed(bytes, &attr));
    if (block == nullptr)
        return nullptr;
    auto* codeIndex = reinterpret_cast<uint16_t*>(block + kMapperObjectBytes);
    auto* records = reinterpret_cast<S_FONTSET_CACHE_GLYPH*>(block + kMapperObjectBytes + kCodeIndexBytes);
    return new (block) CFontsetCacheMapper(fontset, allocator, codeIndex, records, maxGlyphs);
}

void CFontsetCacheMapper::Destroy() {
    // Unlocking needs m_current, so it has to happen before the references are dropped.
    if (IsLocked())
        UnlockAndRotate();
    Drop(m_front);
    Drop(m_back);
    Drop(m_current);
    m_fontset->Release();
    IMemoryAllocator* allocator = m_allocator;
    this->~CFontsetCacheMapper();
    allocator->Free(this);
}

int32_t CFontsetCacheMapper::Release() {
    const int32_t count = --m_refCount;
    if (count == 0)
        Destroy();
    return count;
}

void CFontsetCacheMapper::SetCacheTextures(IFontsetCacheTexture* front, IFontsetCacheTexture* back,
                                      IFontsetCacheTexture* current) {
    // The locked texture must be unlocked while m_current still points to it.
    if (IsLocked())
        UnlockAndRotate();
    // The new references are taken before the old ones are dropped, so a texture present in both
    // sets does not lose its last reference in between.
    Hold(front);
    Hold(back);
    Hold(current);
    Drop(m_front);
    Drop(m_back);
    Drop(m_current);
    m_front = front;
    m_back = back;
    m_current = current;
}

bool CFontsetCacheMapper::SetTextures(CDX9Texture* front, CDX9Texture* back, CDX9Texture* current) {
    CDX9Texture* textures[3] = {front, back, current};
    CFontsetCacheTexture* links[3] = {};
    for (int i = 0; i < 3; ++i) {
        // A null texture is accepted and leaves its place empty.
        if (textures[i] == nullptr)
            continue;
        links[i] = CFontsetCacheTexture::Create(textures[i], m_allocator);
        if (links[i] == nullptr) {
            // The mapper's members are still untouched here, so releasing the links made so far
            // leaves the previous textures in use.
            for (CFontsetCacheTexture* link : links)
                if (link != nullptr)
                    link->Release();
            return false;
        }
    }
    SetCacheTextures(links[0], links[1], links[2]);
    // The mapper now holds its own references; the ones from Create are dropped.
    for (CFontsetCacheTexture* link : links)
        if (link != nullptr)
            link->Release();
    return true;
}

bool CFontsetCacheMapper::LockCache() {
    if (IsLocked() || m_current == nullptr)
        return false;
    // A count of 0 empties the cache without clearing the 65536 roots; Lookup recognises the old
    // ones. The earlier records are gone even if the lock below fails.
    m_recordCount = 0;
    m_shelfX = 0;
    m_shelfY = 0;
    m_nextShelfY = 0;
    void* bits = nullptr;
    const int32_t pitch = m_current->LockForWriting(&bits);
    if (bits == nullptr)
        return false;
    const uint32_t width = m_current->GetWidth();
    // A pitch too small for the rows would make the decoder write into the next row or past the texture.
    if (pitch <= 0 || static_cast<uint64_t>(pitch) < uint64_t{width} * 4) {
        m_current->Unlock();
        return false;
    }
    // Assigned only after the checks have passed, because from here on IsLocked returns true.
    m_bits = static_cast<uint8_t*>(bits);
    m_pitch = static_cast<uint32_t>(pitch);
    m_cacheWidth = width;
    m_cacheHeight = m_current->GetHeight();
    m_cacheWidthF = static_cast<float>(m_cacheWidth);
    m_cacheHeightF = static_cast<float>(m_cacheHeight);
    return true;
}

void CFontsetCacheMapper::UnlockAndRotate() {
    if (!IsLocked())
        return;
    m_current->Unlock();
    m_bits = nullptr;
    // With front A, back B and current C, the result is current A, front B and back C. A texture
    // is therefore written again only after two further rotations.
    IFontsetCacheTexture* written = m_current;
    m_current = m_front;
    m_front = m_back;
    m_back = written;
}

bool CFontsetCacheMapper::SelectStyle(uint32_t style, uint32_t palette) {
    const uint8_t* block = m_fontset->GetStyleBlock(style);
    const uint8_t* colours = m_fontset->GetPalette(palette);
    // Style and palette have eight bits each in the record key; a larger number would run into the
    // neighbouring bits.
    if (block == nullptr || colours == nullptr || style > 0xFF || palette > 0xFF)
        return false;
    m_styleBlock = block;
    m_palette = colours;
    m_style = style;
    m_paletteIndex = palette;
    return true;
}

// The records of a code form a binary tree ordered by key, with larger keys under firstChild and
// smaller ones under secondChild. After a miss, *last names the record to which a new one must be
// linked, or 0 if the new one becomes the root.
S_FONTSET_CACHE_GLYPH* CFontsetCacheMapper::Lookup(uint16_t code, uint32_t key, uint32_t* last) {
    m_key = key;
    *last = 0;
    // Record 0 is the empty end of every link; it is never a match (a stale root from an earlier frame
    // points beyond the count or at another code's record).
    uint32_t idx = m_codeIndex[code];
    // If code 65 had root 3 before the last lock and record 3 now belongs to code 66, the
    // comparison of codes ends the walk and 65 counts as not cached.
    while (idx != 0 && idx <= m_recordCount && m_records[idx].Code() == code) {
        S_FONTSET_CACHE_GLYPH& record = m_records[idx];
        if (record.key == key)
            return &record;
        *last = idx;
        idx = record.key < key ? record.firstChild : record.secondChild;
    }
    return nullptr;
}

const S_FONTSET_CACHE_GLYPH* CFontsetCacheMapper::FindGlyph(uint16_t code) {
    uint32_t last;
    return Lookup(code, code | m_style << 16 | m_paletteIndex << 24, &last);
}

const S_FONTSET_CACHE_GLYPH* CFontsetCacheMapper::FindOrAddGlyph(uint16_t code) {
    // The code takes bits 0 to 15, the style 16 to 23 and the palette 24 to 31: code 65 in style 2
    // and palette 1 gives 0x01020041.
    const uint32_t key = code | m_style << 16 | m_paletteIndex << 24;
    uint32_t last;
    if (S_FONTSET_CACHE_GLYPH* found = Lookup(code, key, &last))
        return found;
    // Tested after the look-up, so that cached glyphs are still found when the cache is full or
    // unlocked.
    if (!IsLocked() || m_recordCount >= m_maxRecords || m_styleBlock == nullptr || m_palette == nullptr)
        return nullptr;

    const S_FONTSET_GLYPH glyph = ReadFontsetGlyph(m_styleBlock, code);
    const uint32_t width = glyph.width;
    const uint32_t height = glyph.height;
    if (width > m_cacheWidth)
        return nullptr;
    uint32_t x = m_shelfX;
    m_shelfX += width;
    // The glyph does not fit in the rest of the shelf and opens a new one. In a texture 512 wide,
    // with the shelf filled to 500, a glyph 20 wide goes to x = 0 and m_shelfX becomes 20.
    if (m_shelfX > m_cacheWidth) {
        m_shelfY = m_nextShelfY;
        x = 0;
        m_shelfX = width;
    }
    const uint32_t bottom = m_shelfY + height;
    // The next shelf starts below the tallest glyph so far: heights 20 and 14 on the first shelf
    // put it at 20.
    m_nextShelfY = std::max(m_nextShelfY, bottom);
    // Returning before a record is made keeps Lookup from finding a glyph that was never decoded.
    if (bottom > m_cacheHeight)
        return nullptr;

    const uint32_t idx = ++m_recordCount;
    S_FONTSET_CACHE_GLYPH& record = m_records[idx];
    // Edges are stored as fractions of the texture size, so x = 128 in a width of 512 becomes
    // 0.25.
    record.left = static_cast<float>(x) / m_cacheWidthF;
    record.top = static_cast<float>(m_shelfY) / m_cacheHeightF;
    record.right = static_cast<float>(x + width) / m_cacheWidthF;
    record.bottom = static_cast<float>(bottom) / m_cacheHeightF;
    // Records are reused after each lock; child links left from earlier use would lead Lookup
    // astray.
    record.firstChild = 0;
    record.secondChild = 0;
    record.key = key;
    // The comparison must agree with the one in Lookup, or the new record would never be found
    // again.
    if (last == 0)
        m_codeIndex[code] = static_cast<uint16_t>(idx);
    else if (m_records[last].key < key)
        m_records[last].firstChild = static_cast<uint16_t>(idx);
    else
        m_records[last].secondChild = static_cast<uint16_t>(idx);

    // The pitch counts bytes and x counts 32-bit pixels, so the row is added before the cast and
    // the column after it. Row 2 with pitch 2048 and x = 10 gives byte 4096 + 40 = 4136.
    uint32_t* at = reinterpret_cast<uint32_t*>(m_bits + static_cast<size_t>(m_shelfY) * m_pitch) + x;
    DecodeFontsetGlyph(glyph, m_fontset->GetBitmapData(), m_fontset->GetBitmapDataSize(), m_palette, at, m_pitch);
    return &record;
}

}  // namespace plume
