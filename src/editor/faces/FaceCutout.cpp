/*
 * Holds the arithmetic of cutting a 96 x 120 face out of a magnified picture: where the frame may
 * end, how the magnification steps, and which source pixel each face pixel takes. Nothing is kept
 * between calls.
 */
#include "editor/faces/FaceCutout.h"

#include "editor/faces/ChosenPicture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

bool IsAllowedFrameCorner(const SCutoutRect& area, float x, float y) {
    // The point is the frame's bottom right corner: in an area from 0 to 500 across, x may run
    // from 96 to 500.
    return area.left + CUTOUT_WIDTH <= x && x <= area.right && area.top + CUTOUT_HEIGHT <= y && y <= area.bottom;
}

int32_t WheelMagnification(int32_t m, int32_t delta) {
    if (delta > 0 && m >= MAGNIFICATION_MIN && m < MAGNIFICATION_MAX)
        return (m / 25 + 1) * 25;
    // Subtracting 1 first makes an exact multiple move: 75 gives 74 / 25 * 25 = 50, while 60 also
    // gives 50.
    if (delta < 0 && m > MAGNIFICATION_MIN && m <= MAGNIFICATION_MAX)
        return ((m - 1) / 25) * 25;
    return m;
}

int32_t MagnifiedSide(int32_t side, int32_t magnification) { return side * magnification / 100; }

void RenderCutoutPreview(const SChosenPicture& picture, int32_t magnification, int32_t dx, int32_t dy, uint8_t* out) {
    std::memset(out, 0, static_cast<size_t>(CUTOUT_WIDTH) * CUTOUT_HEIGHT * 3);
    if (picture.Empty() || magnification <= 0)
        return;
    const double scale = magnification / 100.0;
    const double drawnWidth = picture.width * scale;
    const double drawnHeight = picture.height * scale;
    for (int32_t y = 0; y < CUTOUT_HEIGHT; ++y) {
        const double py = y + 0.5 + dy;
        if (py < 0 || py >= drawnHeight)
            continue;
        // Dividing by the scale maps back to the source: at 200 with dy 10, row 0 has centre 10.5
        // and reads source row 5. The clamp keeps a rounded quotient inside the picture.
        const int32_t sy = std::min(picture.height - 1, static_cast<int32_t>(std::floor(py / scale)));
        for (int32_t x = 0; x < CUTOUT_WIDTH; ++x) {
            const double px = x + 0.5 + dx;
            if (px < 0 || px >= drawnWidth)
                continue;
            const int32_t sx = std::min(picture.width - 1, static_cast<int32_t>(std::floor(px / scale)));
            const uint8_t* from = picture.bgra.data() + (static_cast<size_t>(sy) * picture.width + sx) * 4;
            uint8_t* to = out + (static_cast<size_t>(y) * CUTOUT_WIDTH + x) * 3;
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
}
