#pragma once
#include "engine/system/CResource.h"
#include "engine/font/S_FONTSET_QUAD.h"

#include <cstdint>

namespace plume {

class CDX9GraphicsDevice;
class CFontsetCacheMapper;
class IMemoryAllocator;

// Lays out strings into glyph quads, horizontally in lines or vertically in columns, keeps the quads that
// meet the clip rectangle and draws them from the glyph cache. A frame: Begin (locking the cache), PutString
// for each text, End, then Draw.
class CFontsetWriter final : public CResource {
public:
    // Null for a failed allocation. A null allocator means the system allocator.
    static CFontsetWriter* Create(uint32_t capacity, IMemoryAllocator* allocator);

    void Destroy() override;
    int32_t AddRef() { return ++m_refCount; }
    int32_t Release();

    // Binds the mapper with the writer's style and palette; with lockNow the writer locks the cache itself.
    // False when a mapper is bound already, the mapper is null, the font set has no such style or palette,
    // or the lock fails.
    bool Begin(CFontsetCacheMapper* mapper, bool lockNow);
    // Places the codes (stopping at a 0 code or after count codes); 10 starts a new line or column.
    void PutString(const uint16_t* codes, uint32_t count);
    // Unbinds the mapper (unlocking the cache when the writer locked it); it stays the one Draw uses.
    void End();
    // Draws quads first .. first + count - 1 (as many as there are) from the last mapper's back texture with
    // the device's 2-D quad drawing, inside the caller's 2-D section. False when none was drawn.
    bool Draw(CDX9GraphicsDevice* device, uint32_t first, uint32_t count);

    // Settings, kept across frames.
    void SetDepth(float z) { m_z = z; }
    void SetColours(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight);
    void SetScale(float x, float y) { m_scaleX = x; m_scaleY = y; }
    void SetStyle(uint8_t style) { m_style = style; }
    void SetPalette(uint8_t palette) { m_palette = palette; }
    void SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void SetOrigin(int32_t x, int32_t y) { m_originX = x; m_originY = y; }
    void SetVertical(bool vertical) { m_vertical = vertical ? 1 : 0; }
    // Horizontal: the baseline's distance from the line's top. Vertical: the column's shift to the left.
    void SetBaselineOffset(int32_t offset) { m_baselineOffset = offset; }
    // Horizontal: the line width. Vertical: the column step.
    void SetLineWidth(int32_t width) { m_lineWidth = width; }
    // Horizontal: the line height. Vertical: the column height.
    void SetLineHeight(int32_t height) { m_lineHeight = height; }

    uint32_t GetQuadCount() const { return m_quadCount; }
    uint32_t GetCapacity() const { return m_capacity; }
    const S_FONTSET_QUAD* GetQuads() const { return m_quads; }
    // Moves the pen (between PutString calls, after Begin).
    void SetPen(int32_t x, int32_t y) {
        m_penX = x;
        m_penY = y;
    }
    int32_t GetPenX() const { return m_penX; }
    int32_t GetPenY() const { return m_penY; }
    bool IsBound() const { return m_mapper != nullptr; }
    CFontsetCacheMapper* GetLastMapper() const { return m_lastMapper; }

private:
    CFontsetWriter(IMemoryAllocator* allocator, S_FONTSET_QUAD* quads, uint32_t capacity);
    ~CFontsetWriter() override = default;
    void NewLine();

    float m_z = 0.0f;
    uint32_t m_colours[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    uint8_t m_style = 0;
    uint8_t m_palette = 0;
    int32_t m_clipLeft = 0;
    int32_t m_clipTop = 0;
    int32_t m_clipRight = 1280;
    int32_t m_clipBottom = 720;
    int32_t m_originX = 0;
    int32_t m_originY = 0;
    uint8_t m_vertical = 0;
    int32_t m_baselineOffset = 24;
    int32_t m_lineWidth = 256;
    int32_t m_lineHeight = 32;
    uint32_t m_capacity;
    uint32_t m_quadCount = 0;
    S_FONTSET_QUAD* m_quads;
    IMemoryAllocator* m_allocator;
    CFontsetCacheMapper* m_lastMapper = nullptr;
    CFontsetCacheMapper* m_mapper = nullptr;
    int32_t m_penX = 0;
    int32_t m_penY = 0;
    uint8_t m_lockedCache = 0;
};

}  // namespace plume
