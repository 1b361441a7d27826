#pragma once
#include "engine/scl/CFontsetMetrics.h"
#include "engine/scl/CSclResource.h"
#include "engine/scl/ITextConverter.h"
#include "engine/scl/TextStyle.h"

#include <cstdint>

namespace plume {
class CDX9GraphicsDevice;
class CDX9Texture;
class CFontset;
class CFontsetCacheMapper;
class CFontsetWriter;
}  // namespace plume

namespace plume::scl::prvt {

// Draws the font render commands of one text element into the text box's three render targets (shadow,
// outline and main pass), on the render thread. The glyphs of a text are first added to the glyph cache while
// it is locked for the frame (PrepareGlyphs), and drawn once the cache has been unlocked (DrawText).
class CFontRenderer final : public CSclResource {
public:
    using Commands = S_SCL_QUEUE<S_SCL_FONT_RENDER_CMD>;

    // One reference, the caller's; holds a reference on the font set, cache and writer.
    static CFontRenderer* Create(CDX9GraphicsDevice* device, CFontset* fontset, CFontsetCacheMapper* cacheMapper,
                                 CFontsetWriter* writer, IMemoryAllocator* allocator);
    void Destroy() override;

    // Adds every glyph of the commands to the glyph cache, which must be locked. False without a font
    // system, for a style or palette the font set lacks, or when the cache is full.
    bool PrepareGlyphs(const S_TEXT_ELEMENT& element, const Commands& commands);
    // Draws the three passes: shadow into shadowTarget, outline into outlineTarget, main into mainTarget.
    // A pass whose target cannot be bound is skipped (its target keeps what it held).
    bool DrawText(CDX9Texture* mainTarget, CDX9Texture* shadowTarget, CDX9Texture* outlineTarget,
                  const S_TEXT_ELEMENT& element, const Commands& commands);
    // Swaps in another font set and glyph cache (each held with a reference).
    bool SetFontSystem(CFontset* fontset, CFontsetCacheMapper* cacheMapper);

    // Font set, glyph cache and writer are all there.
    bool HasFontSystem() const { return m_fontset != nullptr && m_cacheMapper != nullptr && m_writer != nullptr; }
    CFontsetCacheMapper* GetCacheMapper() const { return m_cacheMapper; }

    // Set by the renderer while this frame's glyph additions hold the cache locked.
    void SetCacheLocked(bool locked) { m_cacheLocked = locked ? 1 : 0; }
    bool IsCacheLocked() const { return m_cacheLocked != 0; }

    // Through Create and Destroy only.
    CFontRenderer(CDX9GraphicsDevice* device, IMemoryAllocator* allocator, CFontset* fontset,
                  CFontsetCacheMapper* cacheMapper, CFontsetWriter* writer);
    ~CFontRenderer() override;

private:
    void DrawPass(int pass, CDX9Texture* target, int32_t clipWidth, int32_t clipHeight, int32_t lineHeight,
                  const S_TEXT_ELEMENT& element, const Commands& commands);

    CDX9GraphicsDevice* m_device;
    IMemoryAllocator* m_allocator;
    CFontset* m_fontset;
    CFontsetCacheMapper* m_cacheMapper;
    CFontsetWriter* m_writer;
    CFontsetMetrics m_metrics;
    uint8_t m_cacheLocked = 0;
};

}  // namespace plume::scl::prvt
