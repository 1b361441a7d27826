/*
 * Draws the battle screen's small pictures from shapes on a CCanvas, with no image files involved.
 * Sizes are mostly fractions of the requested size, so the same code serves different resolutions.
 * Each function paints from back to front and returns a finished canvas; later shapes cover
 * earlier ones, so the order of calls is part of the picture. The sheets place their cells by
 * adding a cell origin to every coordinate, and nothing clips a shape to its cell, so the
 * fractions themselves must keep it inside.
 */
#include "tools/lib/BattleIconArt.h"

#include <cmath>
#include <utility>
#include <numbers>

namespace kvtools {

namespace {


// Three overlapping discs make the puffs, and the rectangle between the outer two centres flattens
// the underside. Its lower edge at 0.27 s matches the foot of the left disc (0.05 + 0.22). The
// shapes overlap, so a translucent colour would show the overlaps; callers pass opaque ones.
void Cloud(CCanvas& c, double x, double y, double s, uint32_t colour) {
    c.Disc(x - s * 0.25, y + s * 0.05, s * 0.22, colour);
    c.Disc(x + s * 0.05, y - s * 0.08, s * 0.3, colour);
    c.Disc(x + s * 0.32, y + s * 0.06, s * 0.2, colour);
    c.FillRect(static_cast<int32_t>(x - s * 0.25), static_cast<int32_t>(y + s * 0.05), static_cast<int32_t>(x + s * 0.32),
               static_cast<int32_t>(y + s * 0.27), colour);
}

// Eight rays, 45 degrees apart, run from 1.25 r to 1.7 r, which leaves a gap around the disc. The
// pale highlight is drawn last, shifted up and left.
void Sun(CCanvas& c, double x, double y, double r) {
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        c.Line(x + std::cos(a) * r * 1.25, y + std::sin(a) * r * 1.25, x + std::cos(a) * r * 1.7,
               y + std::sin(a) * r * 1.7, r * 0.3, 0xFFFFC020);
    }
    c.Disc(x, y, r, 0xFFFFD030);
    c.Disc(x - r * 0.25, y - r * 0.25, r * 0.45, 0xFFFFF0A0);
}

// A 5 x 7 pixel font of the digits, one row a byte (bit 4 the leftmost pixel).
constexpr uint8_t kDigitRows[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
};

}  // namespace

CCanvas DrawWeatherIcon(int weather, int32_t size) {
    const double s = size;
    CCanvas c(size, size, 0xFF9CC8EC);
    switch (weather) {
        case 0:
            c.VerticalGradient(0, size, 0xFF5EA8F0, 0xFFB8DCF8);
            Sun(c, s * 0.5, s * 0.5, s * 0.22);
            break;
        case 1:
            c.VerticalGradient(0, size, 0xFF6EACE8, 0xFFC0DCF0);
            Sun(c, s * 0.36, s * 0.36, s * 0.17);
            Cloud(c, s * 0.55, s * 0.58, s * 0.55, 0xFFFFFFFF);
            break;
        case 2:
            c.VerticalGradient(0, size, 0xFF8896A8, 0xFFB8C0CC);
            Cloud(c, s * 0.38, s * 0.38, s * 0.5, 0xFFD8DCE2);
            Cloud(c, s * 0.58, s * 0.6, s * 0.55, 0xFFF4F4F6);
            break;
        // Any number other than 0, 1 or 2 ends here, negative ones included.
        default:
            c.VerticalGradient(0, size, 0xFF404A58, 0xFF6A7484);
            Cloud(c, s * 0.48, s * 0.35, s * 0.6, 0xFF9098A4);
            for (int i = 0; i < 4; ++i) {
                // The streaks start at 0.22, 0.40, 0.58 and 0.76 of the width, and each leans left
                // by 0.08 on its way down.
                const double x = s * (0.22 + 0.18 * i);
                c.Line(x, s * 0.62, x - s * 0.08, s * 0.9, s * 0.06, 0xFF80C0FF);
            }
            break;
    }
    c.Frame(0, 0, size, size, 0xFF202830);
    return c;
}

CCanvas DrawWindIcon(int direction, int32_t size) {
    const double s = size;
    CCanvas c(size, size, 0);
    c.VerticalGradient(0, size, 0xFFE8F0F4, 0xFFC4D4DC);
    c.Frame(0, 0, size, size, 0xFF202830);
    const double cx = s / 2, cy = s / 2;
    // This test also guards the lookup in kDegrees below, which has entries for 0 to 5 only.
    if (direction < 0 || direction > 5) {
        // Calm: a ring with a dot.
        c.Disc(cx, cy, s * 0.3, 0xFF3A5A78);
        c.Disc(cx, cy, s * 0.22, 0xFFE0EAF0);
        c.Disc(cx, cy, s * 0.08, 0xFF3A5A78);
        return c;
    }
    // Screen angles (y down) of the six hex directions.
    static constexpr double kDegrees[6] = {150, 90, 30, 210, 270, 330};
    // With y growing downwards, 90 degrees gives dx = 0, dy = 1, an arrow pointing down; 150
    // degrees gives about (-0.87, 0.5), the lower left.
    const double a = kDegrees[direction] * std::numbers::pi / 180, dx = std::cos(a), dy = std::sin(a);
    const double tipX = cx + dx * s * 0.38, tipY = cy + dy * s * 0.38;
    const double tailX = cx - dx * s * 0.34, tailY = cy - dy * s * 0.34;
    const double baseX = cx + dx * s * 0.06, baseY = cy + dy * s * 0.06;
    // The shaft ends at the base of the head, so the two join without a gap whatever the angle.
    c.Line(tailX, tailY, baseX, baseY, s * 0.14, 0xFF2A5A8A);
    // (-dy, dx) is the direction turned by a right angle. It sets the head's corners 0.22 s to
    // either side, well beyond the shaft's half width of 0.07 s.
    c.Polygon({{tipX, tipY}, {baseX - dy * s * 0.22, baseY + dx * s * 0.22}, {baseX + dy * s * 0.22, baseY - dx * s * 0.22}},
              0xFF2A5A8A);
    return c;
}

CCanvas DrawDigitStrip(int32_t cellWidth, int32_t cellHeight) {
    CCanvas c(cellWidth * 10, cellHeight, 0x00000000);
    // The 5 x 7 digit is laid on a 6 x 8 grid, leaving half a grid step free on each side. In a 12
    // x 16 cell a step is 2 pixels, so the digit covers x 1 to 11 and its one-pixel outline just
    // fits; in smaller cells the outline reaches past the cell.
    const double pixelW = cellWidth / 6.0, pixelH = cellHeight / 8.0;
    for (int d = 0; d < 10; ++d) {
        // The outline first, then the digit over it.
        for (int pass = 0; pass < 2; ++pass)
            for (int row = 0; row < 7; ++row)
                for (int column = 0; column < 5; ++column) {
                    if ((kDigitRows[d][row] & (0x10 >> column)) == 0)
                        continue;
                    const double x = d * cellWidth + (column + 0.5) * pixelW, y = (row + 0.5) * pixelH;
                    const double grow = pass == 0 ? 1.0 : 0.0;
                    c.FillRect(static_cast<int32_t>(std::floor(x - grow)), static_cast<int32_t>(std::floor(y - grow)),
                               static_cast<int32_t>(std::ceil(x + pixelW + grow)),
                               static_cast<int32_t>(std::ceil(y + pixelH + grow)),
                               pass == 0 ? 0xFF101010 : 0xFFFFFFFF);
                }
    }
    return c;
}

// The corners need Set: blending a colour with alpha 0 would leave the rim's pixels as they are.
CCanvas DrawNumberPlate(int32_t width, int32_t height) {
    CCanvas c(width, height, 0xFF1C1C20);
    c.Frame(0, 0, width, height, 0xFFD8D0B0);
    // Rounded corners: the corner pixels clear.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{width - 1, 0}, std::pair{0, height - 1}, std::pair{width - 1, height - 1}})
        c.Set(x, y, 0x00000000);
    return c;
}

CCanvas DrawUnitMarkerSheet(int32_t cell) {
    CCanvas c(cell * 3, cell * 12, 0x00000000);
    const double s = cell;
    for (int row = 0; row < 12; ++row) {
        // Row 7, for example, gives rank 1 and order 3: a commander of the defender's ally.
        const int rank = row / 4, order = row % 4;
        const bool attacker = order < 2, ally = (order & 1) != 0;
        uint32_t body = attacker ? 0xFFC8282C : 0xFF2858C8;
        if (ally)
            body = MixArgb(body, 0xFFFFFFFF, 0.35);
        for (int frame = 0; frame < 3; ++frame) {
            const double x0 = frame * s, y0 = row * s;
            // Frame 0 is the plain colour; frames 1 and 2 move it 25% and 45% of the way to white.
            const uint32_t lit = frame == 0 ? body : MixArgb(body, 0xFFFFFFFF, frame == 1 ? 0.25 : 0.45);
            const double inset = s * 0.1;
            const uint32_t border = rank == 0 ? 0xFFF0C030 : (rank == 1 ? 0xFFFFFFFF : 0xFF181818);
            // The border is a full square that the body then covers except for this margin, so the
            // border must be painted first. Rank 2 gets half the width of the others.
            const double borderWidth = rank == 2 ? s * 0.05 : s * 0.1;
            c.FillRect(static_cast<int32_t>(x0 + inset), static_cast<int32_t>(y0 + inset),
                       static_cast<int32_t>(x0 + s - inset), static_cast<int32_t>(y0 + s - inset), border);
            c.FillRect(static_cast<int32_t>(x0 + inset + borderWidth), static_cast<int32_t>(y0 + inset + borderWidth),
                       static_cast<int32_t>(x0 + s - inset - borderWidth), static_cast<int32_t>(y0 + s - inset - borderWidth),
                       lit);
            // The band starts at 0.62 of the cell, below every emblem; the lowest, the banner's
            // pole, ends at 0.56.
            if (ally)
                c.FillRect(static_cast<int32_t>(x0 + inset + borderWidth), static_cast<int32_t>(y0 + s * 0.62),
                           static_cast<int32_t>(x0 + s - inset - borderWidth), static_cast<int32_t>(y0 + s * 0.72),
                           0xFFFFFFFF);
            if (rank == 0) {
                // A crown.
                c.Polygon({{x0 + s * 0.28, y0 + s * 0.52}, {x0 + s * 0.28, y0 + s * 0.26}, {x0 + s * 0.38, y0 + s * 0.38},
                           {x0 + s * 0.5, y0 + s * 0.22}, {x0 + s * 0.62, y0 + s * 0.38}, {x0 + s * 0.72, y0 + s * 0.26},
                           {x0 + s * 0.72, y0 + s * 0.52}},
                          0xFFF8D040);
            } else if (rank == 1) {
                // A banner on a pole.
                c.Line(x0 + s * 0.34, y0 + s * 0.2, x0 + s * 0.34, y0 + s * 0.56, s * 0.05, 0xFF202020);
                c.Polygon({{x0 + s * 0.36, y0 + s * 0.2}, {x0 + s * 0.7, y0 + s * 0.3}, {x0 + s * 0.36, y0 + s * 0.4}},
                          0xFFFFFFFF);
            } else {
                // A spearhead.
                c.Polygon({{x0 + s * 0.5, y0 + s * 0.2}, {x0 + s * 0.6, y0 + s * 0.42}, {x0 + s * 0.5, y0 + s * 0.52},
                           {x0 + s * 0.4, y0 + s * 0.42}},
                          0xFFE8E8E8);
            }
        }
    }
    return c;
}

// The amber disc covers three quarters of the radius and leaves the outer quarter as the dark
// ring. A small light spot up and left of the centre goes on last.
CCanvas DrawRadioMark(int32_t size) {
    CCanvas c(size, size, 0x00000000);
    const double r = size / 2.0;
    c.Disc(r, r, r, 0xFF181818);
    c.Disc(r, r, r * 0.75, 0xFFFFB020);
    c.Disc(r * 0.8, r * 0.8, r * 0.25, 0xFFFFF0C0);
    return c;
}

// Fills 64 cells row by row with three flame tongues each. A tongue's shape depends only on the
// frame number, the variant and its own index, so the same arguments give the same sheet.
CCanvas DrawFireSheet(int32_t cellWidth, int32_t cellHeight, int variant) {
    constexpr int kSide = 8;
    CCanvas c(cellWidth * kSide, cellHeight * kSide, 0x00000000);
    const double w = cellWidth;
    const double h = cellHeight;
    // Each tongue: its place across the hex, its height (of the cell's) and its own pace of flicker.
    constexpr double kPlace[] = {0.3, 0.5, 0.7};
    constexpr double kHeight[] = {0.55, 0.8, 0.6};
    constexpr double kPace[] = {3.0, 2.0, 4.0};
    for (int frame = 0; frame < kSide * kSide; ++frame) {
        // Frame 10 lands in column 2 of row 1.
        const double x0 = (frame % kSide) * w;
        const double y0 = (frame / kSide) * h;
        // Sixty frames make one turn of t, so paces 3, 2 and 4 repeat the heights every 20, 30 and
        // 15 frames. Variant 1 begins where variant 0 is at frame 7.
        const double t = (frame + variant * 7) * 2.0 * std::numbers::pi / 60.0;
        // The ember bed reaches 0.1 w below this line, so it ends 0.02 w above the cell's foot and
        // stays out of the cell beneath.
        const double bottom = y0 + h - w * 0.12;
        c.Ellipse(x0 + w * 0.5, bottom, w * 0.38, w * 0.1, 0xC0FF5010);
        // Dark red outside, orange within, yellow at the heart.
        const struct {
            double scale;
            uint32_t colour;
        } layers[] = {{1.0, 0xE0C82810}, {0.72, 0xF0FF8020}, {0.42, 0xFFFFE070}};
        // A whole layer is painted for all three tongues before the next, so one tongue's dark
        // edge cannot cover its neighbour's bright heart.
        for (const auto& layer : layers) {
            for (int i = 0; i < 3; ++i) {
                // The sine term varies the factor between 0.6 and 1.0, and adding i sets the
                // tongues out of phase. The tallest tip is at most 0.8 (h - 0.15 w) above the
                // bottom, which is 0.2 h below the cell's top edge.
                const double height = (h - w * 0.15) * kHeight[i] * layer.scale * (0.8 + 0.2 * std::sin(t * kPace[i] + i));
                const double half = w * 0.14 * layer.scale;
                const double x = x0 + w * kPlace[i];
                const double sway = w * 0.06 * std::sin(t * kPace[i] * 0.5 + i * 2.0);
                // The tip takes the full sway, the waist half of it and the foot none, so the
                // flame bends instead of sliding.
                c.Polygon({{x - half, bottom}, {x + half, bottom}, {x + half * 0.5 + sway * 0.5, bottom - height * 0.5},
                           {x + sway, bottom - height}, {x - half * 0.5 + sway * 0.5, bottom - height * 0.5}},
                          layer.colour);
            }
        }
    }
    return c;
}

}  // namespace kvtools
