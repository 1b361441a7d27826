#pragma once
#include "engine/scl/ILayoutTextServices.h"

namespace plume {
class CFontset;
}  // namespace plume

namespace plume::scl {

// The glyph metrics of a font set for text measuring and layout (the font set is the caller's to keep alive).
class CFontsetMetrics final : public ILayoutFontMetrics {
public:
    explicit CFontsetMetrics(const CFontset* fontset) : m_fontset(fontset) {}
    void SetFontset(const CFontset* fontset) { m_fontset = fontset; }

    bool GetGlyphCell(uint32_t style, char16_t code, uint8_t* width, uint8_t* height) const override;
    int32_t MeasureGlyphs(uint32_t style, float scale, const char16_t* chars, uint32_t count) const override;

private:
    const CFontset* m_fontset;
};

}  // namespace plume::scl
