#pragma once
#include "engine/scl/CFontRenderCmdGenarateWithFormatting.h"
#include "engine/scl/ILayoutTextServices.h"
#include "engine/scl/ITextConverter.h"

#include <cstdint>

namespace plume::scl {

// The layout system's text converter: lays tagged texts out into font render commands and measures them.
// Main thread only. The line-start/line-end character rules are not offered (nothing in the game sets them).
class CTextConverter final : public ITextConverter {
public:
    // The font whose metrics lay texts out (null: none attached, every conversion fails); the caller keeps it
    // alive while it is set.
    void SetFontset(const ILayoutFontMetrics* font) { m_font = font; }
    bool HasFontset() const { return m_font != nullptr; }
    // The application's tag interpreter (null: tags are dropped).
    void SetTagCallback(TextTagCallback callback) { m_callback = callback; }

    bool Convert(const char16_t* text, const S_TEXT_FORMAT& format, float width, float height,
                 S_SCL_QUEUE<S_SCL_FONT_RENDER_CMD>* out) override;
    bool ConvertFit(const char16_t* text, const S_TEXT_FORMAT& format, float width, float height, bool keepHeight,
                    S_SCL_QUEUE<S_SCL_FONT_RENDER_CMD>* out, S_TEXT_FORMAT* fitted) override;

    // Converts into scratch commands (allocated from allocator) and reports the measures.
    bool MeasureText(S_TEXT_MEASURES* measures, const char16_t* text, const S_TEXT_FORMAT& format, float width,
                     float height, IMemoryAllocator* allocator);
    // Without tags or breaking: lines split at CR and LF; the widest line and the lines' total height.
    bool MeasureLines(int16_t* maxWidth, int16_t* totalHeight, const char16_t* text, uint32_t style,
                      float glyphWidth, float glyphHeight, int16_t letterSpacing, int16_t lineSpacing) const;

    // Converts into out with measures (a null measures is fine).
    bool ConvertMeasured(const char16_t* text, const S_TEXT_FORMAT& format, int32_t width, int32_t height,
                         S_SCL_QUEUE<S_SCL_FONT_RENDER_CMD>* out, S_TEXT_MEASURES* measures);

private:
    const ILayoutFontMetrics* m_font = nullptr;
    TextTagCallback m_callback = nullptr;
};

}  // namespace plume::scl
