#pragma once
#include <cstdint>

namespace plume::scl {

// How a text box draws its text; most fields come from the layout file's style block.
struct S_TEXT_STYLE {
    uint32_t mainColors[4] = {0x01010101, 0x01010101, 0x01010101, 0x01010101};  // per glyph corner
    float glyphWidth = 0.0f;   // horizontal glyph scale
    float glyphHeight = 0.0f;  // vertical glyph scale
    int16_t letterSpacing = 0;
    int16_t lineSpacing = 0;
    uint8_t styleIndex = 0;
    uint8_t paletteIndex = 0;
    uint8_t alignment = 0x11;  // high nibble horizontal, low nibble vertical
    uint8_t blockAlignment = 0x01;
    int32_t fitMode = 0;
    float shadowFactor[2] = {1.0f, 4.0f};
    float textOrigin[2] = {0.0f, 0.0f};
    uint32_t shadowColors[4] = {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000};
    uint32_t outlineMode = 0;
    float outlineFactor = 3.0f;
    uint32_t outlineColor = 0xFF000000;
    uint8_t shadowSwitch = 0;
    uint8_t wrapMode = 0;  // 0 break anywhere, 1 between words, 2 never
    uint8_t outlineSwitch = 0;

    bool operator==(const S_TEXT_STYLE&) const = default;
};

// Layout of the text inside its box, as the formatter reads it.
struct S_TEXT_FORMAT {
    float glyphWidth;
    float glyphHeight;
    int16_t letterSpacing;
    int16_t lineSpacing;
    float originX;
    float originY;
    uint8_t styleIndex;
    uint8_t paletteIndex;
    uint8_t blockAlignment;
    uint8_t alignment;
    uint32_t wrapMode;
};
static_assert(sizeof(S_TEXT_FORMAT) == 28);

// What a text box hands the draw-text jobs: the text to draw (null when it did not change) and its style.
struct S_TEXT_ELEMENT {
    const char16_t* text;
    uint32_t mainColors[4];
    S_TEXT_FORMAT format;
    uint32_t shadowSwitch;
    float shadowFactor[2];
    uint32_t shadowColors[4];
    uint32_t outlineSwitch;
    uint32_t outlineMode;
    float outlineFactor;
    uint32_t outlineColor;
    int32_t fitMode;
};

}  // namespace plume::scl
