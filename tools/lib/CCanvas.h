#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/lib/PictureFileWriter.h"

namespace kvtools {

// The colour a fraction t of the way from a to b, channel by channel (0xAARRGGBB).
uint32_t MixArgb(uint32_t a, uint32_t b, double t);

// A small ARGB drawing surface for the demo data's pictures (chips, icons, stills): every shape is drawn
// over what is there, blended by the colour's alpha, and clipped to the surface.
class CCanvas {
public:
    using Point = std::pair<double, double>;

    CCanvas(int32_t width, int32_t height, uint32_t argb = 0);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    uint32_t At(int32_t x, int32_t y) const;

    void Blend(int32_t x, int32_t y, uint32_t argb);
    // Replaces the pixel, alpha and all.
    void Set(int32_t x, int32_t y, uint32_t argb);
    void FillRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t argb);
    // Rows y0 to y1 (exclusive) from the top colour to the bottom one.
    void VerticalGradient(int32_t y0, int32_t y1, uint32_t top, uint32_t bottom);
    void Disc(double cx, double cy, double radius, uint32_t argb);
    void Ellipse(double cx, double cy, double rx, double ry, uint32_t argb);
    // A filled polygon (even-odd rule, pixel centres).
    void Polygon(const std::vector<Point>& points, uint32_t argb);
    void Line(double x0, double y0, double x1, double y1, double width, uint32_t argb);
    // A one-pixel frame just inside the edge.
    void Frame(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t argb);

    // Blue, green, red, alpha per texel, rows from the top: the texture pack's type 0.
    std::vector<uint8_t> Bgra() const;
    RgbPicture Rgb() const;

private:
    int32_t m_width;
    int32_t m_height;
    std::vector<uint32_t> m_pixels;
};

}  // namespace kvtools
