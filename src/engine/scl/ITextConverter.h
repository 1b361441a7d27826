#pragma once
#include "engine/scl/SclContainers.h"
#include "engine/scl/TextStyle.h"

#include <cstdint>

namespace plume {

// One font render command: a code (0-11) and two arguments, read by the font renderer in order.
struct S_SCL_FONT_RENDER_CMD {
    int32_t code;
    int32_t a;
    int32_t b;
};
static_assert(sizeof(S_SCL_FONT_RENDER_CMD) == 12);

}  // namespace plume

namespace plume::scl {

// Turns a text box's text into font render commands laid out in a box. The layout system holds one, shared by
// every display list; draw-text jobs convert their text with it when they are made (main thread only).
class ITextConverter {
public:
    // Lays text out in a width x height box with format; false when the text cannot be converted.
    virtual bool Convert(const char16_t* text, const S_TEXT_FORMAT& format, float width, float height,
                         S_SCL_QUEUE<S_SCL_FONT_RENDER_CMD>* out) = 0;
    // The single-line shrinking conversion of fit modes 1 and 2 (keepHeight: mode 2 keeps the glyph height);
    // fitted receives the format actually used.
    virtual bool ConvertFit(const char16_t* text, const S_TEXT_FORMAT& format, float width, float height,
                            bool keepHeight, S_SCL_QUEUE<S_SCL_FONT_RENDER_CMD>* out, S_TEXT_FORMAT* fitted) = 0;

protected:
    ~ITextConverter() = default;
};

}  // namespace plume::scl
