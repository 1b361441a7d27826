/*
 * Paints one square map chip per terrain kind. A first switch picks the ground colour, which fills
 * the canvas as a vertical gradient; a second switch draws the kind's mark over it, with small
 * helpers for trees, ridges and waves; a darker frame goes on last. Mark positions are fractions
 * of the chip's size, so the layout scales with it. Later shapes cover earlier ones, so the order
 * of the drawing calls is part of the picture.
 */
#include "tools/lib/TerrainChipArt.h"

#include <cmath>

namespace kvtools {

namespace {

void Tree(CCanvas& c, double x, double y, double s) {
    // The + 1 keeps the right edge beyond the left one when both truncate to the same column on a
    // small chip.
    c.FillRect(static_cast<int32_t>(x - s * 0.08), static_cast<int32_t>(y), static_cast<int32_t>(x + s * 0.08) + 1,
               static_cast<int32_t>(y + s * 0.3), 0xFF5A3A1C);
    c.Polygon({{x, y - s * 0.75}, {x + s * 0.42, y + s * 0.05}, {x - s * 0.42, y + s * 0.05}}, 0xFF123E16);
    c.Polygon({{x, y - s * 0.75}, {x + s * 0.14, y - s * 0.45}, {x - s * 0.1, y - s * 0.3}}, 0xFF2E7A30);
}

// Here base and peak are y positions, and y grows downwards, so peak is the smaller number. The
// lit face shares the left slope with the body but its foot stops 8% of the width short of the
// middle, leaving the right side dark.
void Ridge(CCanvas& c, double left, double right, double base, double peak, uint32_t body, uint32_t lit) {
    const double middle = (left + right) / 2;
    c.Polygon({{left, base}, {middle, peak}, {right, base}}, body);
    c.Polygon({{left, base}, {middle, peak}, {middle - (right - left) * 0.08, base}}, lit);
}

// Joins sine samples taken at neighbouring pixel columns. The phase moves 0.4 radians per pixel,
// so a wave is about 16 pixels long whatever the chip's size, which means larger chips show more
// waves.
void Wave(CCanvas& c, double y, double amplitude, double width, uint32_t colour) {
    const int32_t w = c.Width();
    // Each segment ends at x + 1, so the loop stops one column early to stay inside the canvas.
    for (int32_t x = 0; x + 1 < w; ++x) {
        const double y0 = y + amplitude * std::sin(x * 0.4), y1 = y + amplitude * std::sin((x + 1) * 0.4);
        c.Line(x, y0, x + 1, y1, width, colour);
    }
}

}  // namespace

CCanvas DrawTerrainChip(int kind, int32_t size) {
    const double s = size;
    // Kinds without a case below keep this colour and get the grass from the second switch's
    // default. A new kind therefore needs a case in both switches.
    uint32_t ground = 0xFF86B95A;  // plain
    switch (kind) {
        case 1: ground = 0xFF3F7A34; break;
        case 2: ground = 0xFFC9A66B; break;
        case 3: ground = 0xFF8C8078; break;
        case 4: ground = 0xFF3B7BD8; break;
        case 5: ground = 0xFFB8A878; break;
        case 6: ground = 0xFF9A9AA2; break;
        default: break;
    }
    CCanvas c(size, size, ground);
    c.VerticalGradient(0, size, MixArgb(ground, 0xFFFFFFFF, 0.12), MixArgb(ground, 0xFF000000, 0.12));
    switch (kind) {
        case 1:  // forest: three trees
            Tree(c, s * 0.3, s * 0.45, s * 0.42);
            Tree(c, s * 0.7, s * 0.42, s * 0.42);
            Tree(c, s * 0.5, s * 0.8, s * 0.38);
            break;
        case 2:  // low mountain: two brown ridges
            Ridge(c, s * 0.05, s * 0.6, s * 0.8, s * 0.35, 0xFF8A5A2A, 0xFFB07A40);
            Ridge(c, s * 0.4, s * 0.95, s * 0.85, s * 0.45, 0xFF7A4E24, 0xFFA06C38);
            break;
        case 3:  // high mountain: a tall grey peak with snow
            Ridge(c, s * 0.02, s * 0.98, s * 0.92, s * 0.08, 0xFF4E4A4C, 0xFF6E686A);
            // The snow cap starts at the ridge's own peak, and its outer corners at 0.36 and 0.64
            // sit almost on the slopes, which pass about 0.363 and 0.637 at that height. Moving
            // the ridge means moving these points too.
            c.Polygon({{s * 0.5, s * 0.08}, {s * 0.64, s * 0.32}, {s * 0.56, s * 0.28}, {s * 0.5, s * 0.34},
                       {s * 0.43, s * 0.28}, {s * 0.36, s * 0.32}},
                      0xFFF4F4FA);
            break;
        case 4:  // river: light wave lines on the water
            for (int i = 0; i < 3; ++i)
                Wave(c, s * (0.25 + 0.25 * i), s * 0.05, s * 0.06, 0xFFCFE4FF);
            break;
        case 5:  // fort: a wooden palisade around a small yard
            c.FillRect(static_cast<int32_t>(s * 0.18), static_cast<int32_t>(s * 0.3), static_cast<int32_t>(s * 0.82),
                       static_cast<int32_t>(s * 0.8), 0xFFD8C89A);
            // Each pass draws a pointed stake of the back row and a blunt one of the front row.
            // Stakes are 0.08 wide at steps of 0.1, so slits of 0.02 show between them.
            for (int i = 0; i < 7; ++i) {
                const double x = s * (0.18 + 0.1 * i);
                c.Polygon({{x, s * 0.3}, {x + s * 0.04, s * 0.22}, {x + s * 0.08, s * 0.3}, {x + s * 0.08, s * 0.42},
                           {x, s * 0.42}},
                          0xFF6A4222);
                c.FillRect(static_cast<int32_t>(x), static_cast<int32_t>(s * 0.72), static_cast<int32_t>(x + s * 0.08),
                           static_cast<int32_t>(s * 0.82), 0xFF6A4222);
            }
            c.FillRect(static_cast<int32_t>(s * 0.18), static_cast<int32_t>(s * 0.3), static_cast<int32_t>(s * 0.25),
                       static_cast<int32_t>(s * 0.82), 0xFF6A4222);
            c.FillRect(static_cast<int32_t>(s * 0.75), static_cast<int32_t>(s * 0.3), static_cast<int32_t>(s * 0.82),
                       static_cast<int32_t>(s * 0.82), 0xFF6A4222);
            // The flagpole comes after the stakes because it overlaps the middle one and must
            // stand in front of it.
            c.Polygon({{s * 0.5, s * 0.06}, {s * 0.5, s * 0.3}, {s * 0.47, s * 0.3}, {s * 0.47, s * 0.06}}, 0xFF3A2A1A);
            c.Polygon({{s * 0.5, s * 0.06}, {s * 0.68, s * 0.11}, {s * 0.5, s * 0.16}}, 0xFFD83A2A);
            break;
        case 6: {  // castle: stone walls with battlements and a red-roofed keep
            const uint32_t stone = 0xFFE6E2D6, shade = 0xFF5C5A58;
            c.FillRect(static_cast<int32_t>(s * 0.1), static_cast<int32_t>(s * 0.55), static_cast<int32_t>(s * 0.9),
                       static_cast<int32_t>(s * 0.9), stone);
            // Battlements 0.12 wide at steps of 0.22 leave gaps of 0.1, and the last ends at 0.88,
            // just inside the wall's 0.9. Their feet at 0.56 reach below the wall's top at 0.55,
            // so truncation to whole pixels cannot open a seam.
            for (int i = 0; i < 4; ++i)
                c.FillRect(static_cast<int32_t>(s * (0.1 + 0.22 * i)), static_cast<int32_t>(s * 0.47),
                           static_cast<int32_t>(s * (0.1 + 0.22 * i + 0.12)), static_cast<int32_t>(s * 0.56), stone);
            c.FillRect(static_cast<int32_t>(s * 0.3), static_cast<int32_t>(s * 0.3), static_cast<int32_t>(s * 0.7),
                       static_cast<int32_t>(s * 0.56), stone);
            c.Polygon({{s * 0.22, s * 0.32}, {s * 0.5, s * 0.08}, {s * 0.78, s * 0.32}}, 0xFFC0302A);
            c.FillRect(static_cast<int32_t>(s * 0.43), static_cast<int32_t>(s * 0.72), static_cast<int32_t>(s * 0.57),
                       static_cast<int32_t>(s * 0.9), shade);
            // The outline follows the keep because the keep's foot overlaps the wall's top edge
            // and would hide that line.
            c.Frame(static_cast<int32_t>(s * 0.1), static_cast<int32_t>(s * 0.55), static_cast<int32_t>(s * 0.9),
                    static_cast<int32_t>(s * 0.9), shade);
            break;
        }
        default:  // plain: a few grass tufts
            for (int i = 0; i < 5; ++i) {
                // The tufts step evenly across while (i * 3) % 5 runs 0, 3, 1, 4, 2, which
                // scatters their heights without random numbers, so the chip is the same on every
                // run.
                const double x = s * (0.15 + 0.17 * i), y = s * (0.3 + 0.37 * ((i * 3) % 5) / 4.0);
                c.Line(x, y, x - s * 0.04, y - s * 0.08, 1.2, 0xFF4E8A32);
                c.Line(x, y, x + s * 0.04, y - s * 0.09, 1.2, 0xFF4E8A32);
            }
            break;
    }
    // A darker edge so that the grid of hexes reads on the map.
    c.Frame(0, 0, size, size, MixArgb(ground, 0xFF000000, 0.35));
    return c;
}

}  // namespace kvtools
