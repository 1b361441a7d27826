#pragma once
#include <cstdint>

namespace plume {
class CDX9Texture;
}  // namespace plume

namespace plume::scl {

// The deferred jobs a text box uses when its render targets are replaced: queued draw-text jobs for an old
// target are withdrawn, and old targets are released once the render side no longer draws from them.
class ITextTargetJobs {
public:
    virtual void WithdrawDrawTextJobs(const CDX9Texture* target) = 0;
    // Takes over the caller's reference; false when no release job can be made.
    virtual bool QueueTextureRelease(CDX9Texture* target) = 0;

protected:
    ~ITextTargetJobs() = default;
};

// Glyph metrics of the font set that text measuring needs.
class ILayoutFontMetrics {
public:
    // Width and height bytes of a glyph's cell in a style; false when the style or glyph is missing.
    virtual bool GetGlyphCell(uint32_t style, char16_t code, uint8_t* width, uint8_t* height) const = 0;
    // Sum of the scaled advances of count chars in a style.
    virtual int32_t MeasureGlyphs(uint32_t style, float scale, const char16_t* chars, uint32_t count) const = 0;

protected:
    ~ILayoutFontMetrics() = default;
};

}  // namespace plume::scl
