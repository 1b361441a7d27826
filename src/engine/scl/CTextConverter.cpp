/*
 * Turns a text into a queue of font render commands, or only measures it. Convert, ConvertFit and
 * MeasureText all go through ConvertMeasured, which runs the generator with the converter's font
 * and callback. ConvertFit runs it into a scratch queue first, shrinks a single line that is too
 * wide, and then writes the result to the caller's queue behind a position of its own.
 * MeasureLines works without commands and adds up line widths and heights directly.
 */
#include "engine/scl/CTextConverter.h"

#include "engine/scl/TextMeasure.h"

#include <algorithm>

namespace plume::scl {
namespace {

// Stands in for the real box while ConvertFit measures, so that the measured width can be compared
// with the real box afterwards.
constexpr int32_t kUnboundedBox = 32767;

int32_t BoxSize(float v) {
    // Only NaN differs from itself; it becomes 0 because converting it to an integer is undefined.
    if (!(v == v))
        return 0;
    // The upper bound is the largest float below 2 to the power of 31, so the cast stays in range.
    // Fractions are cut off: 12.9 gives 12.
    return static_cast<int32_t>(std::clamp(v, -2147483648.0f, 2147483520.0f));
}

}  // namespace

bool CTextConverter::ConvertMeasured(const char16_t* text, const S_TEXT_FORMAT& format, int32_t width,
                                     int32_t height, S_SCL_QUEUE<S_SCL_FONT_RENDER_CMD>* out,
                                     S_TEXT_MEASURES* measures) {
    if (m_font == nullptr || out == nullptr)
        return false;
    CFontRenderCmdGenarateWithFormatting generator(*m_font, out);
    return generator.Generate(text, format, width, height, m_callback, measures);
}

bool CTextConverter::Convert(const char16_t* text, const S_TEXT_FORMAT& format, float width, float height,
                             S_SCL_QUEUE<S_SCL_FONT_RENDER_CMD>* out) {
    return ConvertMeasured(text, format, BoxSize(width), BoxSize(height), out, nullptr);
}

bool CTextConverter::ConvertFit(const char16_t* text, const S_TEXT_FORMAT& format, float width, float height,
                                bool keepHeight, S_SCL_QUEUE<S_SCL_FONT_RENDER_CMD>* out, S_TEXT_FORMAT* fitted) {
    if (m_font == nullptr || out == nullptr)
        return false;
    S_TEXT_FORMAT used = format;
    const int32_t boxWidth = BoxSize(width);
    const int32_t boxHeight = BoxSize(height);
    S_SCL_QUEUE<S_SCL_FONT_RENDER_CMD> scratch;
    scratch.SetAllocator(out->GetAllocator());
    S_TEXT_MEASURES measures;
    // Only a text that comes out as exactly one line can be fitted. Until the final position is
    // pushed, out is not written, so a false before that leaves it as it was.
    if (!ConvertMeasured(text, used, kUnboundedBox, kUnboundedBox, &scratch, &measures) || measures.lineCount != 1)
        return false;
    if (measures.maxWidth > boxWidth) {
        // The scale is taken from the box width minus maxAdvances, so with nothing left over there
        // is no positive scale.
        if (measures.maxAdvances >= boxWidth)
            return false;
        // The raw advances of the placed characters at scale 1.
        int32_t rawSum = 0;
        int32_t length = 0;
        for (const S_SCL_FONT_RENDER_CMD& command : scratch) {
            // Code 0 carries a character in a; other commands have no advance to add.
            if (command.code != 0)
                continue;
            const char16_t c = static_cast<char16_t>(command.a);
            rawSum += m_font->MeasureGlyphs(used.styleIndex, 1.0f, &c, 1);
            ++length;
        }
        const float perChar =
            length > 0 ? static_cast<float>(used.letterSpacing) + static_cast<float>(rawSum) / length : 0.0f;
        // A spacing that cancels the advances leaves nothing to shrink by.
        if (!(perChar > 0.0f))
            return false;
        // Box 100, maxAdvances 5, ten characters with raw advances of 200 and a spacing of 2 give
        // perChar 22 and a scale of 95 / 22 / 10 * 0.95, about 0.41. The factor 0.95 leaves a
        // margin for rounding. The spacing becomes 0.82 and is cut to 0.
        const float scale = static_cast<float>(boxWidth - measures.maxAdvances) / perChar / length * 0.95f;
        used.glyphWidth *= scale;
        if (!keepHeight)
            used.glyphHeight *= scale;
        used.letterSpacing = static_cast<int16_t>(static_cast<float>(used.letterSpacing) * scale);
        // The commands of the first pass have the old sizes, so they are dropped and the text is
        // converted again, which also renews maxWidth for the alignment.
        scratch.Clear();
        if (!ConvertMeasured(text, used, kUnboundedBox, kUnboundedBox, &scratch, &measures))
            return false;
    }
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;
    if (!GetReferenceGlyphSize(&cellWidth, &cellHeight, *m_font, used.styleIndex, used.glyphWidth, used.glyphHeight))
        cellHeight = 16.0f;
    float x = 0.0f;
    float y = 0.0f;
    const int horizontal = used.alignment >> 4;
    const int vertical = used.alignment & 0x0F;
    if (horizontal == 1)
        x = static_cast<float>(boxWidth - measures.maxWidth) * 0.5f;
    else if (horizontal == 2)
        x = static_cast<float>(boxWidth - measures.maxWidth);
    if (vertical == 1)
        y = (static_cast<float>(boxHeight) - cellHeight) * 0.5f;
    else if (vertical == 2)
        y = static_cast<float>(boxHeight) - cellHeight;
    // This code 3 command carries the aligned start position. The ones from scratch were worked
    // out for the unbounded box, so the loop below leaves them out.
    if (!out->Reserve(200) || !out->Push({3, static_cast<int32_t>(x), static_cast<int32_t>(y)}))
        return false;
    for (const S_SCL_FONT_RENDER_CMD& command : scratch)
        if (command.code != 3 && !out->Push(command))
            return false;
    // The caller's format is written only on success, with the sizes and spacing actually used.
    if (fitted != nullptr)
        *fitted = used;
    return true;
}

// The commands go into a scratch queue that is thrown away; only the measures are kept.
bool CTextConverter::MeasureText(S_TEXT_MEASURES* measures, const char16_t* text, const S_TEXT_FORMAT& format,
                                 float width, float height, IMemoryAllocator* allocator) {
    S_SCL_QUEUE<S_SCL_FONT_RENDER_CMD> scratch;
    scratch.SetAllocator(allocator);
    return ConvertMeasured(text, format, BoxSize(width), BoxSize(height), &scratch, measures);
}

bool CTextConverter::MeasureLines(int16_t* maxWidth, int16_t* totalHeight, const char16_t* text, uint32_t style,
                                  float glyphWidth, float glyphHeight, int16_t letterSpacing,
                                  int16_t lineSpacing) const {
    if (m_font == nullptr || text == nullptr)
        return false;
    const int32_t lines = CountLines(text);
    int32_t widest = 0;
    for (int32_t line = 0; line < lines; ++line)
        widest = std::max(widest, MeasureStringWidth(text, *m_font, style, glyphWidth, letterSpacing, line));
    // The line count is widened before multiplying, and both results are then clamped to the
    // int16_t range, so a height of 40000 is reported as 32767 instead of turning negative.
    const int64_t height = int64_t{lines} * GetLineHeight(*m_font, style, glyphHeight, lineSpacing);
    *maxWidth = static_cast<int16_t>(std::clamp(widest, -32768, 32767));
    *totalHeight = static_cast<int16_t>(std::clamp<int64_t>(height, -32768, 32767));
    return true;
}

}  // namespace plume::scl
