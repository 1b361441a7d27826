#pragma once
#include <cstdint>

struct SChosenPicture;

// The cut-out screen's geometry in the 1,280 x 720 screen space, its magnification steps and the preview of
// the face the frame cuts out.
struct SCutoutRect {
    float left = 0, top = 0, right = 0, bottom = 0;
};

inline constexpr int32_t CUTOUT_WIDTH = 96;
inline constexpr int32_t CUTOUT_HEIGHT = 120;
inline constexpr int32_t MAGNIFICATION_MIN = 25;
inline constexpr int32_t MAGNIFICATION_MAX = 200;

// A frame corner p is allowed when the 96 x 120 frame ending there lies inside the area (bounds inclusive).
bool IsAllowedFrameCorner(const SCutoutRect& area, float x, float y);
// The magnification after a wheel turn over the slider: the next multiple of 25 in the wheel's direction,
// unchanged at the ends and for no turn.
int32_t WheelMagnification(int32_t magnification, int32_t delta);
// The picture pane's size at a magnification (integer division).
int32_t MagnifiedSide(int32_t side, int32_t magnification);

// The 96 x 120 face under the cut-out area: the magnified picture drawn at (-dx, -dy), sampled at each
// pixel's centre; outside the picture the face stays black. out gets 96 x 120 pixels of blue, green, red.
void RenderCutoutPreview(const SChosenPicture& picture, int32_t magnification, int32_t dx, int32_t dy, uint8_t* out);
