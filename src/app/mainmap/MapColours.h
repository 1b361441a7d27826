#pragma once
#include <cstdint>

// The ruler colours of the campaign map. Colour words are 0xAABBGGRR.
constexpr int32_t kRulerPaletteCount = 60;

// The palette colour of a ruler index 0-59; 0xff000000 for any other index (taken as a byte).
uint32_t GetRulerPaletteColour(int32_t index);

// The pulsing highlight's colours as red, green, blue: the palette, then 60 = red and 61 = black.
struct SMapRgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};
constexpr int32_t kMapHighlightColourCount = 62;
// The highlight colour of an index; indices outside the table give black (61).
SMapRgb GetMapHighlightColour(int32_t index);

// The highlight level 0-1 at a phase 0-131 of the 2,112 ms cycle: 0 until 60, rising until 96, then falling.
float MapHighlightLevel(int32_t phase);
// channel + (255 - channel) x factor x level for each of red, green and blue, as a colour word 0xffBBGGRR.
uint32_t BrightenMapColour(SMapRgb base, float factor, float level);
