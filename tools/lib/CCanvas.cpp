/*
 * Rasterises simple shapes into a row-by-row array of 0xAARRGGBB pixels. Lines become polygons,
 * discs become ellipses and frames become rectangles, and all of these end in Blend, which does
 * the mixing and the bounds check. Curved and slanted shapes cover a pixel when its centre lies
 * inside, without smoothing the edges. Bgra and Rgb copy the result out in byte order for other
 * writers.
 */
#include "tools/lib/CCanvas.h"

#include <algorithm>
#include <cmath>

namespace kvtools {

// Alpha is mixed like the colours. t must lie within 0..1, since nothing clamps it and a result
// outside 0..255 would spill into other channels. From 0 to 255 at 0.35 gives 89.
uint32_t MixArgb(uint32_t a, uint32_t b, double t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double from = (a >> shift) & 0xFF, to = (b >> shift) & 0xFF;
        out |= static_cast<uint32_t>(std::lround(from + (to - from) * t)) << shift;
    }
    return out;
}

CCanvas::CCanvas(int32_t width, int32_t height, uint32_t argb)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * static_cast<size_t>(height), argb) {}

uint32_t CCanvas::At(int32_t x, int32_t y) const {
    return x < 0 || y < 0 || x >= m_width || y >= m_height ? 0 : m_pixels[static_cast<size_t>(y) * m_width + x];
}

void CCanvas::Set(int32_t x, int32_t y, uint32_t argb) {
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        m_pixels[static_cast<size_t>(y) * m_width + x] = argb;
}

void CCanvas::Blend(int32_t x, int32_t y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    uint32_t& pixel = m_pixels[static_cast<size_t>(y) * m_width + x];
    const double alpha = ((argb >> 24) & 0xFF) / 255.0;
    const uint32_t under = pixel;
    // The result takes its alpha from the stronger side: an opaque pixel stays opaque, and a clear
    // one takes the alpha drawn on it. Half-transparent white 0x80FFFFFF on 0x00000000 gives
    // 0x80808080, as the colour mixes with the stored black.
    const uint32_t over = (argb & 0x00FFFFFFu) | (std::max(under >> 24, argb >> 24) << 24);
    pixel = MixArgb(under | (over & 0xFF000000u), over, alpha);
}

void CCanvas::FillRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t argb) {
    for (int32_t y = std::max(y0, 0); y < std::min(y1, m_height); ++y)
        for (int32_t x = std::max(x0, 0); x < std::min(x1, m_width); ++x)
            Blend(x, y, argb);
}

void CCanvas::VerticalGradient(int32_t y0, int32_t y1, uint32_t top, uint32_t bottom) {
    for (int32_t y = std::max(y0, 0); y < std::min(y1, m_height); ++y) {
        // Dividing by the rows less one gives the last row exactly the bottom colour; a single row
        // takes the top one and avoids dividing by zero. Counting from the unclipped y0 keeps the
        // shades in place when part is cut off.
        const uint32_t c = MixArgb(top, bottom, y1 - y0 > 1 ? double(y - y0) / (y1 - y0 - 1) : 0.0);
        for (int32_t x = 0; x < m_width; ++x)
            Blend(x, y, c);
    }
}

void CCanvas::Disc(double cx, double cy, double radius, uint32_t argb) { Ellipse(cx, cy, radius, radius, argb); }

void CCanvas::Ellipse(double cx, double cy, double rx, double ry, uint32_t argb) {
    if (rx <= 0 || ry <= 0)
        return;
    // The extra pixel on each side makes up for the casts rounding towards zero; the test on the
    // pixel centre decides what is drawn.
    for (int32_t y = static_cast<int32_t>(cy - ry) - 1; y <= static_cast<int32_t>(cy + ry) + 1; ++y)
        for (int32_t x = static_cast<int32_t>(cx - rx) - 1; x <= static_cast<int32_t>(cx + rx) + 1; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0)
                Blend(x, y, argb);
        }
}

void CCanvas::Polygon(const std::vector<Point>& points, uint32_t argb) {
    if (points.size() < 3)
        return;
    double top = points[0].second, bottom = top;
    for (const Point& p : points) {
        top = std::min(top, p.second);
        bottom = std::max(bottom, p.second);
    }
    for (int32_t y = std::max(0, static_cast<int32_t>(top)); y <= std::min(m_height - 1, static_cast<int32_t>(bottom));
         ++y) {
        const double sy = y + 0.5;
        std::vector<double> crossings;
        for (size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            // Counting only one end of an edge as inside makes a shared corner count once and
            // skips level edges, so the division is never by zero and the crossings come in pairs.
            if ((a.second <= sy) != (b.second <= sy))
                crossings.push_back(a.first + (sy - a.second) * (b.first - a.first) / (b.second - a.second));
        }
        std::sort(crossings.begin(), crossings.end());
        // Fills between the first and second crossing, the third and fourth, and so on. Crossings
        // at 2.2 and 5.7 fill pixels 2 to 5, whose centres are 2.5 to 5.5.
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            for (int32_t x = static_cast<int32_t>(std::ceil(crossings[i] - 0.5));
                 x <= static_cast<int32_t>(std::floor(crossings[i + 1] - 0.5)); ++x)
                Blend(x, y, argb);
    }
}

void CCanvas::Line(double x0, double y0, double x1, double y1, double width, uint32_t argb) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double length = std::hypot(dx, dy);
    if (length <= 0.0) {
        Disc(x0, y0, width / 2, argb);
        return;
    }
    // An offset of half the width at right angles to the line. The length is known to be above
    // zero here, as a point was drawn as a disc.
    const double nx = -dy / length * width / 2, ny = dx / length * width / 2;
    Polygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, argb);
}

void CCanvas::Frame(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t argb) {
    FillRect(x0, y0, x1, y0 + 1, argb);
    FillRect(x0, y1 - 1, x1, y1, argb);
    // The sides leave out the top and bottom rows, so a translucent colour is not blended twice at
    // the corners.
    FillRect(x0, y0 + 1, x0 + 1, y1 - 1, argb);
    FillRect(x1 - 1, y0 + 1, x1, y1 - 1, argb);
}

std::vector<uint8_t> CCanvas::Bgra() const {
    std::vector<uint8_t> out(m_pixels.size() * 4);
    // Taking bytes by shifting, lowest first, gives blue, green, red, alpha whatever the machine's
    // byte order.
    for (size_t i = 0; i < m_pixels.size(); ++i)
        for (int c = 0; c < 4; ++c)
            out[i * 4 + c] = static_cast<uint8_t>(m_pixels[i] >> (8 * c));
    return out;
}

RgbPicture CCanvas::Rgb() const {
    RgbPicture picture;
    picture.width = m_width;
    picture.height = m_height;
    picture.rgb.resize(m_pixels.size() * 3);
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        picture.rgb[i * 3] = static_cast<uint8_t>(m_pixels[i] >> 16);
        picture.rgb[i * 3 + 1] = static_cast<uint8_t>(m_pixels[i] >> 8);
        picture.rgb[i * 3 + 2] = static_cast<uint8_t>(m_pixels[i]);
    }
    return picture;
}

}  // namespace kvtools
