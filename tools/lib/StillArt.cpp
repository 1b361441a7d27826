/*
 * Paints event pictures, ending artwork and item icons in code, without image files, by layering
 * simple shapes on a canvas. The scene functions wrap a canvas in an SScene and call small
 * painters that take positions as fractions of the width and height, so a composition scales with
 * the picture. Order matters throughout: the sky comes first, nearer things cover farther ones,
 * and translucent weather or glow goes over what it should tint. Scattered details come from a
 * generator seeded with a constant for each use, so a given picture comes out the same on each
 * call. The sheet and the icons draw on their canvas directly, in units of one cell or one icon
 * edge.
 */
#include "tools/lib/StillArt.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace kvtools {

namespace {


// A small repeatable generator for scattered things (rain, stars, leaves).
class CScatter {
public:
    // The multiplier spreads neighbouring seeds such as 10 and 11 far apart, so their sequences do
    // not start alike. Unsigned overflow wraps by definition and is part of the method.
    explicit CScatter(uint32_t seed) : m_state(seed * 2654435761u + 1) {}
    double Next() {
        m_state = m_state * 1664525u + 1013904223u;
        // Drops the low 8 bits, which repeat in short cycles in a generator of this kind, and
        // divides the other 24 by 2^24. The result is at least 0 and below 1.
        return (m_state >> 8) / 16777216.0;
    }

private:
    uint32_t m_state;
};

// Borrows the canvas by reference, so the canvas must outlive it. The size is held as double so
// that fractions of it are not cut to whole numbers before the final cast.
struct SScene {
    CCanvas& c;
    double w, h;
};

// Comes first in each scene, because what is painted before it would be covered.
void Sky(SScene& s, uint32_t top, uint32_t bottom) { s.c.VerticalGradient(0, static_cast<int32_t>(s.h), top, bottom); }

// Rolling ground from the horizon (a fraction of the height) down.
void Hills(SScene& s, double horizon, uint32_t colour, double phase) {
    for (int32_t x = 0; x < static_cast<int32_t>(s.w); ++x) {
        // Dividing by the width gives the same ridge shape at any size. The two sines move it at
        // most 0.06 of the height from the horizon: 0.65 gives a ridge between 0.59 and 0.71. The
        // phase shifts both waves, so things standing on the ground depend on it too.
        const double top = s.h * (horizon + 0.04 * std::sin(x * 6.0 / s.w + phase) + 0.02 * std::sin(x * 17.0 / s.w + 2 * phase));
        for (int32_t y = static_cast<int32_t>(top); y < static_cast<int32_t>(s.h); ++y)
            s.c.Blend(x, y, MixArgb(colour, 0xFF000000, (y - top) / s.h * 0.8));
    }
}

void SceneSun(SScene& s, double x, double y, double r, uint32_t colour) {
    // The halo goes first so that the solid disc covers its middle. It takes the sun's colour with
    // the alpha replaced: 0xFFF0A060 becomes 0x30F0A060. Radii use the height alone, which keeps
    // the sun round on a wide canvas.
    s.c.Disc(s.w * x, s.h * y, s.h * r * 1.6, (colour & 0x00FFFFFF) | 0x30000000);
    s.c.Disc(s.w * x, s.h * y, s.h * r, colour);
}

void Moon(SScene& s, double x, double y, double r, uint32_t sky) {
    s.c.Disc(s.w * x, s.h * y, s.h * r, 0xFFF0F0D8);
    // Cuts a crescent by covering the upper right of the bright disc with a second one in the
    // sky's colour. That colour has to match the gradient at this height, or the dark disc shows.
    // Stars are drawn earlier, so the dark part hides those behind it.
    s.c.Disc(s.w * x + s.h * r * 0.45, s.h * y - s.h * r * 0.2, s.h * r * 0.85, sky);
}

void Stars(SScene& s, uint32_t seed, double below) {
    CScatter r(seed);
    // The parameter below limits stars to the upper part of the picture, 0.6 meaning the top 60
    // percent. Radii are 1 to 2 pixels whatever the canvas size.
    for (int i = 0; i < 60; ++i)
        s.c.Disc(r.Next() * s.w, r.Next() * s.h * below, 1.0 + r.Next(), 0xC0FFFFF0);
}

// A castle silhouette standing on (x, base), x and scale as fractions of the width and height.
void Castle(SScene& s, double x, double base, double scale, uint32_t colour, uint32_t roof) {
    // From here on u is one castle unit and heights count upwards from the base. The highest point
    // is 1.9 units, so a scale of 0.16 makes the castle 0.304 of the picture's height.
    const double cx = s.w * x, by = s.h * base, u = s.h * scale;
    auto rect = [&](double l, double t, double r, double b, uint32_t col) {
        s.c.FillRect(static_cast<int32_t>(cx + l * u), static_cast<int32_t>(by - t * u), static_cast<int32_t>(cx + r * u),
                     static_cast<int32_t>(by - b * u), col);
    };
    // Arguments run left, top, right, bottom with the top as the larger number, since the helper
    // subtracts heights from the base.
    rect(-1.2, 0.5, 1.2, 0.0, colour);  // the stone base
    for (int i = 0; i < 7; ++i)
        rect(-1.2 + i * 0.36, 0.6, -1.2 + i * 0.36 + 0.18, 0.5, colour);
    // The middle floor and its roof come before the upper keep. The keep starts at 1.1, below the
    // roof's peak at 1.45, and hides that peak, so the storeys join without a gap.
    rect(-0.6, 1.0, 0.6, 0.5, colour);
    s.c.Polygon({{cx - 0.85 * u, by - 1.0 * u}, {cx, by - 1.45 * u}, {cx + 0.85 * u, by - 1.0 * u}}, roof);
    rect(-0.35, 1.6, 0.35, 1.1, colour);
    s.c.Polygon({{cx - 0.55 * u, by - 1.55 * u}, {cx, by - 1.9 * u}, {cx + 0.55 * u, by - 1.55 * u}}, roof);
}

void Banner(SScene& s, double x, double base, double height, uint32_t cloth, double lean) {
    const double px = s.w * x, by = s.h * base, top = by - s.h * height;
    // The lean is the sideways shift of the pole's top per unit of its height; negative leans
    // left. Both use the canvas height, so the angle does not change with the picture's
    // proportions.
    s.c.Line(px, by, px + lean * s.h * height, top, s.h * 0.008 + 1, 0xFF2A2018);
    const double tx = px + lean * s.h * height;
    // The cloth hangs from the shifted top, not from above the foot. Its size is tied to the
    // canvas, so a shorter pole still carries the same cloth.
    s.c.Polygon({{tx, top}, {tx + s.h * 0.06, top + s.h * 0.01}, {tx + s.h * 0.06, top + s.h * 0.14},
                 {tx, top + s.h * 0.13}},
                cloth);
}

// A standing figure (head and body) with its feet at (x, base).
void Figure(SScene& s, double x, double base, double height, uint32_t colour) {
    const double px = s.w * x, by = s.h * base, u = s.h * height;
    s.c.Polygon({{px - u * 0.2, by}, {px - u * 0.14, by - u * 0.7}, {px + u * 0.14, by - u * 0.7}, {px + u * 0.2, by}}, colour);
    // The head spans 0.69 to 0.95 of the height and overlaps the shoulders at 0.7, so no gap shows
    // at the neck.
    s.c.Disc(px, by - u * 0.82, u * 0.13, colour);
}

void Crowd(SScene& s, double base, int count, double height, uint32_t colour, bool torches, uint32_t seed) {
    CScatter r(seed);
    for (int i = 0; i < count; ++i) {
        // Each figure has its own slot and moves at most 0.6 of a slot, which keeps them in order
        // and spread out. With 9 figures a slot is 0.1 of the width and the shift stays below
        // 0.06.
        const double x = 0.05 + 0.9 * (i + r.Next() * 0.6) / count;
        const double hgt = height * (0.8 + 0.4 * r.Next());
        Figure(s, x, base + r.Next() * 0.03, hgt, colour);
        // Every second figure carries a torch. This branch draws no random numbers, so turning
        // torches on or off leaves the figures where they are.
        if (torches && i % 2 == 0) {
            const double px = s.w * x + s.h * hgt * 0.15, top = s.h * (base - hgt * 1.3);
            s.c.Line(px, s.h * (base - hgt * 0.6), px, top, 2.0, colour);
            // The wide orange glow goes down first, then the small bright core on top of it.
            s.c.Disc(px, top - 3, s.h * 0.018, 0xE0FFB030);
            s.c.Disc(px, top - 2, s.h * 0.009, 0xFFFFF0A0);
        }
    }
}

void Rain(SScene& s, uint32_t seed, int count, double slant, uint32_t colour) {
    CScatter r(seed);
    for (int i = 0; i < count; ++i) {
        // len is the drop in height, not the length of the stroke; the slant is the sideways run
        // per unit of drop. A slant of 1.4 therefore lies flatter than 45 degrees.
        const double x = r.Next() * s.w, y = r.Next() * s.h, len = s.h * (0.04 + 0.03 * r.Next());
        s.c.Line(x, y, x + slant * len, y + len, 1.0, colour);
    }
}

void Snow(SScene& s, uint32_t seed, int count) {
    CScatter r(seed);
    for (int i = 0; i < count; ++i)
        s.c.Disc(r.Next() * s.w, r.Next() * s.h, 1.0 + 1.5 * r.Next(), 0xE0FFFFFF);
}

void Leaves(SScene& s, uint32_t seed, int count, uint32_t colour) {
    CScatter r(seed);
    for (int i = 0; i < count; ++i)
        s.c.Ellipse(r.Next() * s.w, r.Next() * s.h, 3.0, 1.6, colour);
}

void Waves(SScene& s, double from, uint32_t water, uint32_t crest) {
    s.c.FillRect(0, static_cast<int32_t>(s.h * from), static_cast<int32_t>(s.w), static_cast<int32_t>(s.h), water);
    for (int band = 0; band < 6; ++band) {
        // Six crests divide the water evenly, starting 0.03 below its edge. From 0.62, they lie
        // about 0.063 apart, between 0.65 and 0.967.
        const double y = s.h * (from + 0.03 + band * (1.0 - from) / 6);
        // Each short segment ends where the next begins, so the crest is unbroken, and the loop
        // stops before a segment would pass the right edge. Adding the band number to the phase
        // keeps the crests from lining up.
        for (int32_t x = 0; x + 2 < static_cast<int32_t>(s.w); x += 2)
            s.c.Line(x, y + 4 * std::sin(x * 0.06 + band), x + 2, y + 4 * std::sin((x + 2) * 0.06 + band), 2.0, crest);
    }
}

void SceneTree(SScene& s, double x, double base, double height, double bend, uint32_t colour) {
    const double px = s.w * x, by = s.h * base, u = s.h * height;
    // A positive bend leans to the right. The crown is shifted further than the trunk's end, 0.6
    // against 0.4 of the bend, so the tree seems to curve over.
    s.c.Line(px, by, px + bend * u * 0.4, by - u * 0.6, u * 0.08, colour);
    s.c.Ellipse(px + bend * u * 0.6, by - u * 0.75, u * 0.35, u * 0.22, colour);
}

void Roofs(SScene& s, double base, uint32_t colour, int count) {
    for (int i = 0; i < count; ++i) {
        // Needs a count of at least 2, because a single house would divide 0 by 0. The first house
        // stands at 0.08 of the width and the last at 0.92.
        const double x = s.w * (0.08 + 0.84 * i / (count - 1)), u = s.h * 0.06;
        s.c.FillRect(static_cast<int32_t>(x - u), static_cast<int32_t>(s.h * base - u), static_cast<int32_t>(x + u),
                     static_cast<int32_t>(s.h * base), colour);
        s.c.Polygon({{x - u * 1.4, s.h * base - u}, {x, s.h * base - u * 2}, {x + u * 1.4, s.h * base - u}}, colour);
    }
}

void Smoke(SScene& s, double x, double base, uint32_t colour) {
    // Eight puffs climb 0.06 of the height each while drifting right and swelling from 0.03 to
    // 0.086. The sine makes the column waver, and a translucent colour thickens where puffs
    // overlap.
    for (int i = 0; i < 8; ++i)
        s.c.Disc(s.w * x + std::sin(i * 0.9) * s.h * 0.03 + i * s.h * 0.02, s.h * base - i * s.h * 0.06,
                 s.h * (0.03 + i * 0.008), colour);
}

void Spears(SScene& s, double base, int count, uint32_t colour, double lean) {
    for (int i = 0; i < count; ++i) {
        // Divides by count, not count - 1, so any positive count works and the last spear stops
        // short of 0.96: with 22 spears it stands at about 0.918.
        const double x = s.w * (0.04 + 0.92 * i / count);
        s.c.Line(x, s.h * base, x + lean * s.h * 0.25, s.h * (base - 0.25), 1.6, colour);
    }
}

void SceneFrame(SScene& s) {
    s.c.Frame(0, 0, static_cast<int32_t>(s.w), static_cast<int32_t>(s.h), 0xFF101010);
}

}  // namespace

// Paints the scene for one number, back to front, and closes it with a border. Numbers outside 0
// to 12 get a plain landscape instead of an error.
CCanvas DrawEventStill(int still, int32_t width, int32_t height) {
    CCanvas canvas(width, height, 0xFF000000);
    SScene s{canvas, double(width), double(height)};
    switch (still) {
        case 0:  // a ruler's death: autumn dusk, a memorial stone under a bare tree
            Sky(s, 0xFF2A2448, 0xFFD08858);
            SceneSun(s, 0.7, 0.62, 0.06, 0xFFF0A060);
            Hills(s, 0.66, 0xFF3A2A30, 0.5);
            s.c.FillRect(static_cast<int32_t>(s.w * 0.44), static_cast<int32_t>(s.h * 0.5), static_cast<int32_t>(s.w * 0.52),
                         static_cast<int32_t>(s.h * 0.72), 0xFF1A1418);
            s.c.Polygon({{s.w * 0.43, s.h * 0.5}, {s.w * 0.48, s.h * 0.46}, {s.w * 0.53, s.h * 0.5}}, 0xFF1A1418);
            SceneTree(s, 0.25, 0.7, 0.5, 0.3, 0xFF1A1418);
            Leaves(s, 10, 50, 0xE0C05020);
            break;
        case 1:  // a flood: rain over drowned fields and roofs
            Sky(s, 0xFF4A5058, 0xFF8A9098);
            // The houses must precede the water. Their walls reach from 0.60 to 0.66 and the water
            // starts at 0.62, so it drowns the lower two thirds of each wall and leaves the roofs
            // above it.
            Roofs(s, 0.66, 0xFF3A3028, 6);
            Waves(s, 0.62, 0xFF6A5A3A, 0xFF9A8A62);
            Rain(s, 11, 400, 0.3, 0xB0D8E0F0);
            break;
        case 2:  // a banner raised on a hill at dawn
            Sky(s, 0xFF3A5890, 0xFFF0B870);
            SceneSun(s, 0.2, 0.7, 0.08, 0xFFFFE0A0);
            Hills(s, 0.65, 0xFF3A5A30, 1.0);
            // The foot at 0.6 fits this hill's phase: at 0.55 of the width the ridge lies at about
            // 0.595, just above it. Another phase or horizon could leave the pole floating.
            Banner(s, 0.55, 0.6, 0.4, 0xFFD83A2A, 0.0);
            Crowd(s, 0.72, 9, 0.12, 0xFF1C2418, false, 12);
            break;
        case 3:  // a riot: townsfolk with torches before burning roofs
            Sky(s, 0xFF201018, 0xFFB0401C);
            Smoke(s, 0.3, 0.6, 0x80201010);
            Smoke(s, 0.7, 0.58, 0x80201010);
            Roofs(s, 0.68, 0xFF2A1410, 7);
            // The hills follow smoke and roofs, so the ground covers the feet of the houses; the
            // crowd then stands in front of it all.
            Hills(s, 0.72, 0xFF301810, 2.0);
            Crowd(s, 0.95, 14, 0.22, 0xFF100808, true, 13);
            break;
        case 4:  // locusts: a dark swarm over yellowing summer fields
            Sky(s, 0xFFC8B060, 0xFFF0E0A0);
            SceneSun(s, 0.8, 0.2, 0.06, 0xFFFFF8C0);
            Hills(s, 0.62, 0xFFB09030, 3.0);
            // The furrows fan out to the right, 0.04 apart at the left edge and 0.045 at the
            // right. Row 0 rises from 0.70 to 0.68, row 4 is level at 0.86.
            for (int row = 0; row < 8; ++row)
                s.c.Line(0, s.h * (0.7 + row * 0.04), s.w, s.h * (0.68 + row * 0.045), 2.0, 0x60604010);
            {
                // The block limits the generator's lifetime; without it the later case labels
                // would jump past its initialisation, which does not compile.
                CScatter r(14);
                for (int i = 0; i < 600; ++i) {
                    // The distance is used as drawn, without a square root, so the insects crowd
                    // towards the middle and thin out at the rim of the swarm.
                    const double a = r.Next() * 2 * std::numbers::pi, d = r.Next();
                    s.c.Ellipse(s.w * 0.45 + std::cos(a) * d * s.w * 0.35, s.h * 0.35 + std::sin(a) * d * s.h * 0.2, 2.2, 1.2,
                                0xE0302010);
                }
            }
            break;
        case 5:  // a storm: trees bent by the wind, slanting rain
            Sky(s, 0xFF1E2A2A, 0xFF5A6A66);
            Hills(s, 0.7, 0xFF20301E, 4.0);
            // The strong bend and the rain's slant are both positive, so trees and rain agree on
            // the direction of the wind.
            for (int i = 0; i < 5; ++i)
                SceneTree(s, 0.12 + i * 0.19, 0.74, 0.32, 1.3, 0xFF101A10);
            Rain(s, 15, 500, 1.4, 0xA0C0D0D0);
            break;
        case 6:  // a river bursting its banks
            Sky(s, 0xFF505A68, 0xFFA0A8B0);
            Hills(s, 0.5, 0xFF4A5A3A, 5.0);
            // The river widens from 0.15 of the width at the far end to the full width at 0.9. The
            // waves drawn next start at 0.78 and cover its near end, as if it had spilled over.
            s.c.Polygon({{s.w * 0.35, s.h * 0.52}, {s.w * 0.5, s.h * 0.52}, {s.w * 1.0, s.h * 0.9}, {s.w * 0.0, s.h * 0.9}},
                        0xFF3A6A9A);
            Waves(s, 0.78, 0xFF5A6A7A, 0xFFD0E0F0);
            Rain(s, 16, 250, 0.2, 0x90E0E8F0);
            break;
        case 7:  // an army marching out under banners
            Sky(s, 0xFF4A7AC0, 0xFFC8E0F0);
            Hills(s, 0.6, 0xFF5A7A40, 6.0);
            Crowd(s, 0.85, 22, 0.14, 0xFF1A1A1A, false, 17);
            // The spears begin at 0.75, about where the heads of the crowd are, so they seem to be
            // held up from within it.
            Spears(s, 0.75, 22, 0xFF1A1A1A, 0.1);
            for (int i = 0; i < 4; ++i)
                Banner(s, 0.15 + i * 0.22, 0.78, 0.32, 0xFFC83030, 0.05);
            break;
        case 8:  // a rebellion: a castle against a red sky, a new banner raised, smoke
            Sky(s, 0xFF400A10, 0xFFD06030);
            // Smoke precedes the castle so that it rises behind the walls. It starts at 0.45,
            // level with the tip of the keep's roof at about 0.456.
            Smoke(s, 0.62, 0.45, 0x90202020);
            Hills(s, 0.75, 0xFF201010, 7.0);
            Castle(s, 0.5, 0.76, 0.16, 0xFF180C0C, 0xFF2A1010);
            Banner(s, 0.8, 0.8, 0.38, 0xFFF0F0F0, -0.1);
            Crowd(s, 0.98, 10, 0.16, 0xFF0A0606, false, 18);
            break;
        case 9:  // a death foretold: a single candle at night
            Sky(s, 0xFF080A18, 0xFF1A2040);
            Stars(s, 19, 0.6);
            Moon(s, 0.78, 0.2, 0.07, 0xFF0C1020);
            s.c.FillRect(static_cast<int32_t>(s.w * 0.48), static_cast<int32_t>(s.h * 0.55), static_cast<int32_t>(s.w * 0.52),
                         static_cast<int32_t>(s.h * 0.85), 0xFFE8E0C8);
            // The faint glow goes under the flame. Both are centred at 0.5, just above the
            // candle's top at 0.55.
            s.c.Disc(s.w * 0.5, s.h * 0.5, s.h * 0.07, 0x40FFC060);
            s.c.Ellipse(s.w * 0.5, s.h * 0.5, s.h * 0.015, s.h * 0.035, 0xFFFFD070);
            break;
        case 10:  // a war won: morning, the castle under raised banners
            Sky(s, 0xFF3A80D0, 0xFFD0E8F8);
            SceneSun(s, 0.82, 0.2, 0.07, 0xFFFFF4C0);
            Hills(s, 0.7, 0xFF4A7A38, 8.0);
            Castle(s, 0.42, 0.72, 0.17, 0xFFE8E4D8, 0xFF3A3A4A);
            Banner(s, 0.22, 0.75, 0.35, 0xFFD83A2A, 0.0);
            Banner(s, 0.64, 0.75, 0.35, 0xFFD83A2A, 0.0);
            break;
        case 11:  // a war lost: grey dusk, smoke, broken spears and a fallen banner
            Sky(s, 0xFF30303A, 0xFF807870);
            Smoke(s, 0.3, 0.62, 0x90181818);
            Smoke(s, 0.72, 0.6, 0x90181818);
            Hills(s, 0.68, 0xFF2A2A24, 9.0);
            Spears(s, 0.92, 14, 0xFF101010, 0.9);
            // A lean of 1.1 moves the pole's top further sideways than up, 0.275 against 0.25 of
            // the height, which tips it past 45 degrees.
            Banner(s, 0.5, 0.9, 0.25, 0xFF802020, 1.1);
            break;
        case 12:  // a realm fallen: a ruined castle at night in snow
            Sky(s, 0xFF0A0C1A, 0xFF2A3048);
            Stars(s, 20, 0.5);
            Moon(s, 0.2, 0.22, 0.06, 0xFF0E1020);
            Hills(s, 0.72, 0xFFB8C0CC, 10.0);
            Castle(s, 0.6, 0.74, 0.15, 0xFF14161E, 0xFF14161E);
            // Bites a piece out of the keep and its roof by painting over them in the lower sky
            // colour. It has to follow the castle and use the same centre, 0.6 of the width.
            s.c.Polygon({{s.w * 0.6 - s.h * 0.1, s.h * 0.48}, {s.w * 0.6 + s.h * 0.05, s.h * 0.42},
                         {s.w * 0.6 + s.h * 0.12, s.h * 0.52}},
                        0xFF2A3048);  // the broken keep
            Snow(s, 21, 260);
            break;
        default:
            Sky(s, 0xFF5A8AC8, 0xFFD8E8F0);
            // The number serves as the hill's phase, so different unknown numbers still get
            // different ridges.
            Hills(s, 0.65, 0xFF4A7A40, still);
            break;
    }
    // Comes last so that no ground, rain or snow paints over the border.
    SceneFrame(s);
    return canvas;
}

// Night scene without a border, so its edges stay open. The mist at the end covers the height from
// 0.74 to 0.86: both mixed colours share their red, green and blue, and the sine moves just the
// alpha from 0 up to 0x60 at 0.80 and back, which leaves no hard edge.
CCanvas DrawClosingStill(int32_t width, int32_t height) {
    CCanvas canvas(width, height, 0xFF000000);
    SScene s{canvas, double(width), double(height)};
    Sky(s, 0xFF060818, 0xFF3A3060);
    Stars(s, 30, 0.55);
    Moon(s, 0.78, 0.2, 0.08, 0xFF0A0C20);
    Hills(s, 0.7, 0xFF141828, 11.0);
    Castle(s, 0.35, 0.72, 0.16, 0xFF0A0C14, 0xFF0A0C14);
    // Shares the castle's centre, 0.35 of the width, and must follow it. The window is 6 pixels
    // wide at any canvas size.
    s.c.FillRect(static_cast<int32_t>(s.w * 0.35 - 3), static_cast<int32_t>(s.h * 0.62), static_cast<int32_t>(s.w * 0.35 + 3),
                 static_cast<int32_t>(s.h * 0.65), 0xFFFFD070);  // one lit window
    // A band of mist over the land.
    for (int32_t y = static_cast<int32_t>(s.h * 0.74); y < static_cast<int32_t>(s.h * 0.86); ++y)
        for (int32_t x = 0; x < width; ++x)
            s.c.Blend(x, y, MixArgb(0x00A0A8C8, 0x60A0A8C8, std::sin((y - s.h * 0.74) / (s.h * 0.12) * std::numbers::pi)));
    return canvas;
}

CCanvas DrawEndingScroll(int32_t width, int32_t height) {
    CCanvas canvas(width, height, 0xFF000000);
    SScene s{canvas, double(width), double(height)};
    Sky(s, 0xFF1A3C80, 0xFFF0D8A8);
    SceneSun(s, 0.5, 0.62, 0.04, 0xFFFFF0C0);
    Hills(s, 0.68, 0xFF4A7A40, 12.0);
    Castle(s, 0.5, 0.8, 0.09, 0xFFE8E4D8, 0xFF3A3A4A);
    // Banners stand from 0.12 to 0.88 of the width, evenly about the castle in the middle.
    for (int i = 0; i < 5; ++i)
        Banner(s, 0.12 + 0.19 * i, 0.92, 0.12, 0xFFD83A2A, 0.0);
    return canvas;
}

// Fills a transparent sheet with animation frames, left to right and then down: either a flapping
// bird or a pulsing white glow. One cell is one frame, so the caller must step through cells in
// the same order.
CCanvas DrawEndingSheet(int32_t cell, int32_t columns, int32_t rows, bool birds) {
    CCanvas c(cell * columns, cell * rows, 0x00000000);
    const double u = cell;
    for (int32_t i = 0; i < columns * rows; ++i) {
        // The whole-number division picks the row before scaling: with 4 columns, frame 6 lands in
        // column 2 of row 1.
        const double x0 = (i % columns) * u, y0 = (i / columns) * u;
        if (birds) {
            // One wing beat takes 8 frames: the tips are highest in frame 2 at 0.25 of the cell
            // and lowest in frame 6 at 0.75. A sheet loops smoothly when its frame count is a
            // multiple of 8.
            const double beat = std::sin(i * std::numbers::pi / 4) * 0.25;
            c.Line(x0 + u * 0.1, y0 + u * (0.5 - beat), x0 + u * 0.5, y0 + u * 0.55, u * 0.08, 0xFF202020);
            c.Line(x0 + u * 0.5, y0 + u * 0.55, x0 + u * 0.9, y0 + u * (0.5 - beat), u * 0.08, 0xFF202020);
            c.Disc(x0 + u * 0.5, y0 + u * 0.56, u * 0.07, 0xFF202020);
            continue;
        }
        // The half step makes first and last frame equally bright, so the loop does not jump. With
        // 8 frames the strength runs from about 0.52 to 0.99 and back.
        const double strength = 0.4 + 0.6 * std::sin(std::numbers::pi * (i + 0.5) / (columns * rows));
        for (int32_t y = 0; y < cell; ++y)
            for (int32_t x = 0; x < cell; ++x) {
                // Measures from the pixel's centre to the cell's centre, in half cells, so 1.0 is
                // the circle that touches the cell's edges.
                const double d = std::hypot(x + 0.5 - u / 2, y + 0.5 - u / 2) / (u / 2);
                // Pixels outside that circle stay transparent, which keeps neighbouring frames
                // apart. Inside, just the alpha changes, falling with the square: halfway out at
                // full strength it is 63 of 255.
                if (d < 1.0)
                    c.Set(static_cast<int32_t>(x0) + x, static_cast<int32_t>(y0) + y,
                          (static_cast<uint32_t>(255 * strength * (1 - d) * (1 - d)) << 24) | 0x00FFFFFFu);
            }
    }
    return c;
}

// Draws a square icon with coordinates as fractions of its edge. All pictures share the dark
// gradient and faint disc; numbers outside 0 to 9 give the chest.
CCanvas DrawItemPicture(int picture, int32_t size) {
    CCanvas c(size, size, 0xFF000000);
    const double u = size;
    c.VerticalGradient(0, size, 0xFF3A3040, 0xFF18141C);
    c.Disc(u * 0.5, u * 0.5, u * 0.42, 0x30FFE0A0);
    switch (picture) {
        case 0:  // a sword
            // Blade and grip share the point (0.25, 0.78), so moving one end means moving the
            // other.
            c.Line(u * 0.25, u * 0.78, u * 0.72, u * 0.2, u * 0.07, 0xFFE0E8F0);
            c.Line(u * 0.16, u * 0.64, u * 0.36, u * 0.86, u * 0.06, 0xFFC8A030);
            c.Line(u * 0.12, u * 0.92, u * 0.25, u * 0.78, u * 0.07, 0xFF6A3A1A);
            break;
        case 1:  // a lens
            // The handle starts inside the rim's circle and is drawn first, so the rim hides its
            // end. The smaller glass disc then leaves a gold ring 0.05 wide.
            c.Line(u * 0.55, u * 0.55, u * 0.82, u * 0.84, u * 0.09, 0xFF6A3A1A);
            c.Disc(u * 0.42, u * 0.42, u * 0.26, 0xFFC8A030);
            c.Disc(u * 0.42, u * 0.42, u * 0.21, 0xFF9AD0F0);
            c.Disc(u * 0.35, u * 0.35, u * 0.06, 0xC0FFFFFF);
            break;
        case 2:  // a jade seal
            c.FillRect(static_cast<int32_t>(u * 0.25), static_cast<int32_t>(u * 0.5), static_cast<int32_t>(u * 0.75),
                       static_cast<int32_t>(u * 0.82), 0xFF3AA070);
            c.Disc(u * 0.5, u * 0.38, u * 0.16, 0xFF50C088);
            c.FillRect(static_cast<int32_t>(u * 0.25), static_cast<int32_t>(u * 0.76), static_cast<int32_t>(u * 0.75),
                       static_cast<int32_t>(u * 0.82), 0xFFC03020);
            break;
        case 3:  // a pass: a scroll with a red seal
            c.FillRect(static_cast<int32_t>(u * 0.22), static_cast<int32_t>(u * 0.25), static_cast<int32_t>(u * 0.78),
                       static_cast<int32_t>(u * 0.75), 0xFFF0E4C0);
            c.Ellipse(u * 0.22, u * 0.5, u * 0.05, u * 0.27, 0xFF8A5A2A);
            c.Ellipse(u * 0.78, u * 0.5, u * 0.05, u * 0.27, 0xFF8A5A2A);
            for (int i = 0; i < 4; ++i)
                c.Line(u * 0.32, u * (0.34 + i * 0.08), u * 0.6, u * (0.34 + i * 0.08), 1.5, 0xFF403020);
            c.Disc(u * 0.64, u * 0.62, u * 0.07, 0xFFC82020);
            break;
        case 4:  // a crowned gem
            c.Polygon({{u * 0.3, u * 0.45}, {u * 0.3, u * 0.22}, {u * 0.4, u * 0.32}, {u * 0.5, u * 0.18}, {u * 0.6, u * 0.32},
                       {u * 0.7, u * 0.22}, {u * 0.7, u * 0.45}},
                      0xFFF0C840);
            c.Polygon({{u * 0.5, u * 0.48}, {u * 0.7, u * 0.62}, {u * 0.5, u * 0.86}, {u * 0.3, u * 0.62}}, 0xFFD03060);
            c.Polygon({{u * 0.5, u * 0.48}, {u * 0.58, u * 0.62}, {u * 0.5, u * 0.7}, {u * 0.42, u * 0.62}}, 0xFFF080A0);
            break;
        case 5:  // a war drum
            // The ellipse rounds off the bottom of the box drawn next, as both are 0.64 wide. The
            // pale skin then covers the box's straight upper edge.
            c.Ellipse(u * 0.5, u * 0.62, u * 0.32, u * 0.22, 0xFF8A4A20);
            c.FillRect(static_cast<int32_t>(u * 0.18), static_cast<int32_t>(u * 0.4), static_cast<int32_t>(u * 0.82),
                       static_cast<int32_t>(u * 0.62), 0xFF8A4A20);
            c.Ellipse(u * 0.5, u * 0.4, u * 0.32, u * 0.12, 0xFFE8D8B0);
            c.Line(u * 0.62, u * 0.3, u * 0.85, u * 0.1, u * 0.04, 0xFFE0C890);
            break;
        case 6:  // a bow
            for (int i = 0; i < 20; ++i) {
                // Twenty steps of 0.11 run from -1.1 to 1.1 radians, each starting where the last
                // ended. The bowstring uses the same two end angles and must change with them.
                const double a0 = -1.1 + i * 0.11, a1 = a0 + 0.11;
                c.Line(u * 0.3 + std::cos(a0) * u * 0.4, u * 0.5 + std::sin(a0) * u * 0.4, u * 0.3 + std::cos(a1) * u * 0.4,
                       u * 0.5 + std::sin(a1) * u * 0.4, u * 0.06, 0xFF8A5A2A);
            }
            c.Line(u * 0.3 + std::cos(-1.1) * u * 0.4, u * 0.5 + std::sin(-1.1) * u * 0.4, u * 0.3 + std::cos(1.1) * u * 0.4,
                   u * 0.5 + std::sin(1.1) * u * 0.4, 1.2, 0xFFF0F0F0);
            c.Line(u * 0.2, u * 0.5, u * 0.85, u * 0.5, u * 0.03, 0xFFD0C0A0);
            break;
        // The braces keep the star array local to this case, since later labels may not jump past
        // its initialisation.
        case 7: {  // a star chart
            c.Disc(u * 0.5, u * 0.5, u * 0.36, 0xFF1A2A5A);
            const double stars[][2] = {{0.35, 0.35}, {0.5, 0.3}, {0.62, 0.42}, {0.58, 0.6}, {0.4, 0.64}};
            for (int i = 0; i < 5; ++i) {
                // The remainder joins the last star, 4, back to star 0 and closes the figure.
                c.Line(u * stars[i][0], u * stars[i][1], u * stars[(i + 1) % 5][0], u * stars[(i + 1) % 5][1], 1.2,
                       0xA0C0D0FF);
                c.Disc(u * stars[i][0], u * stars[i][1], u * 0.03, 0xFFFFF0A0);
            }
            break;
        }
        case 8:  // a fan
            c.Polygon({{u * 0.5, u * 0.82}, {u * 0.12, u * 0.42}, {u * 0.3, u * 0.22}, {u * 0.5, u * 0.16}, {u * 0.7, u * 0.22},
                       {u * 0.88, u * 0.42}},
                      0xFFE0A0B8);
            for (int i = 0; i < 7; ++i) {
                // Angles run from 1.2 to 1.8 pi. With y growing downwards these point up, and the
                // middle rib, i = 3, stands upright at 1.5 pi.
                const double a = std::numbers::pi * (1.2 + 0.6 * i / 6);
                c.Line(u * 0.5, u * 0.82, u * 0.5 + std::cos(a) * u * 0.6, u * 0.82 + std::sin(a) * u * 0.6, 1.2, 0xFF6A3A1A);
            }
            break;
        case 9:  // a book
            c.FillRect(static_cast<int32_t>(u * 0.24), static_cast<int32_t>(u * 0.2), static_cast<int32_t>(u * 0.76),
                       static_cast<int32_t>(u * 0.82), 0xFF2A4A8A);
            c.FillRect(static_cast<int32_t>(u * 0.3), static_cast<int32_t>(u * 0.2), static_cast<int32_t>(u * 0.76),
                       static_cast<int32_t>(u * 0.26), 0xFFF0E8D0);
            for (int i = 0; i < 4; ++i)
                c.Line(u * 0.28, u * (0.3 + i * 0.14), u * 0.24, u * (0.3 + i * 0.14), 2.0, 0xFFF0E8D0);
            c.FillRect(static_cast<int32_t>(u * 0.42), static_cast<int32_t>(u * 0.34), static_cast<int32_t>(u * 0.68),
                       static_cast<int32_t>(u * 0.5), 0xFFF0E8D0);
            break;
        default:  // a chest
            c.FillRect(static_cast<int32_t>(u * 0.2), static_cast<int32_t>(u * 0.4), static_cast<int32_t>(u * 0.8),
                       static_cast<int32_t>(u * 0.8), 0xFF8A5A2A);
            // The lid is centred on the box's top edge at 0.4, so its upper half bulges above the
            // box; the lock follows to stay visible.
            c.Ellipse(u * 0.5, u * 0.4, u * 0.3, u * 0.14, 0xFF9A6A3A);
            c.FillRect(static_cast<int32_t>(u * 0.46), static_cast<int32_t>(u * 0.45), static_cast<int32_t>(u * 0.54),
                       static_cast<int32_t>(u * 0.56), 0xFFF0C840);
            break;
    }
    return c;
}

}  // namespace kvtools
