#pragma once
#include "engine/system/CResource.h"
#include "engine/font/S_FONTSET_CACHE_GLYPH.h"

#include <cstdint>

namespace plume {

class CDX9Texture;
class CFontset;
class IFontsetCacheTexture;
class IMemoryAllocator;

// The glyph cache: decodes the glyphs a frame needs into the locked cache texture, packed in shelves, and
// finds them again through a tree of records per code (code, style and palette form the key). Three
// textures rotate: the current one is written, the back one is drawn from, the front one may still be read
// by the graphics processor. Every lock starts an empty cache.
class CFontsetCacheMapper final : public CResource {
public:
    static constexpr uint32_t kMaxGlyphs = 0xFFFF;

    // Null for more than kMaxGlyphs glyphs, a null font set or a failed allocation. Takes a reference on the
    // font set. A null allocator means the system allocator.
    static CFontsetCacheMapper* Create(CFontset* fontset, uint32_t maxGlyphs, IMemoryAllocator* allocator);

    void Destroy() override;
    int32_t AddRef() { return ++m_refCount; }
    int32_t Release();

    // Supplies the cache textures, taking a reference on each and dropping the ones held before.
    void SetCacheTextures(IFontsetCacheTexture* front, IFontsetCacheTexture* back, IFontsetCacheTexture* current);
    // The same for the device's textures (the screen manager's three 512 x 512 cache textures). False when
    // memory for the texture links is short; nothing changes then.
    bool SetTextures(CDX9Texture* front, CDX9Texture* back, CDX9Texture* current);
    IFontsetCacheTexture* GetFrontTexture() const { return m_front; }
    IFontsetCacheTexture* GetBackTexture() const { return m_back; }
    IFontsetCacheTexture* GetCurrentTexture() const { return m_current; }

    // Empties the cache and locks the current texture for writing. False when already locked, without a
    // current texture, or when the lock fails.
    bool LockCache();
    // Unlocks the current texture and rotates: current <- front <- back <- the texture just written.
    void UnlockAndRotate();
    bool IsLocked() const { return m_bits != nullptr; }

    // Chooses the style and palette that glyphs are looked up and decoded with. False (nothing changes) for
    // a style or palette the font set does not have.
    bool SelectStyle(uint32_t style, uint32_t palette);
    const uint8_t* GetStyleBlock() const { return m_styleBlock; }

    // The record of the code in the current style and palette, decoded into the cache when it is not there
    // yet. Null when the record table or the texture is full, the glyph is wider than the texture, or the
    // cache is not locked and the glyph is not in it.
    const S_FONTSET_CACHE_GLYPH* FindOrAddGlyph(uint16_t code);
    // Look-up only.
    const S_FONTSET_CACHE_GLYPH* FindGlyph(uint16_t code);

    CFontset* GetFontset() const { return m_fontset; }
    uint32_t GetRecordCount() const { return m_recordCount; }
    uint32_t GetMaxRecordCount() const { return m_maxRecords; }

private:
    CFontsetCacheMapper(CFontset* fontset, IMemoryAllocator* allocator, uint16_t* codeIndex,
                        S_FONTSET_CACHE_GLYPH* records, uint32_t maxGlyphs);
    ~CFontsetCacheMapper() override = default;
    // Walks the code's tree; *last is the last record visited (0 for none).
    S_FONTSET_CACHE_GLYPH* Lookup(uint16_t code, uint32_t key, uint32_t* last);

    CFontset* m_fontset;
    IFontsetCacheTexture* m_front = nullptr;
    IFontsetCacheTexture* m_back = nullptr;
    IFontsetCacheTexture* m_current = nullptr;
    IMemoryAllocator* m_allocator;
    uint16_t* m_codeIndex;
    S_FONTSET_CACHE_GLYPH* m_records;
    const uint8_t* m_styleBlock = nullptr;
    const uint8_t* m_palette = nullptr;
    uint32_t m_key = 0;
    uint32_t m_style = 0;
    uint32_t m_paletteIndex = 0;
    uint32_t m_recordCount = 0;
    uint32_t m_maxRecords;
    uint32_t m_pitch = 0;
    uint32_t m_shelfX = 0;
    uint32_t m_shelfY = 0;
    uint32_t m_nextShelfY = 0;
    uint32_t m_cacheWidth = 0;
    uint32_t m_cacheHeight = 0;
    float m_cacheWidthF = 0.0f;
    float m_cacheHeightF = 0.0f;
    uint8_t* m_bits = nullptr;
};

}  // namespace plume
