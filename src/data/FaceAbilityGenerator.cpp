/*
 * Derives a set of ability values from the pixels of a face. SeedFromFace scrambles the pixels
 * into the work area and seeds a xorshift generator from their sums; DrawAbilities then makes a
 * fixed sequence of draws, each steered by the average colours of a rectangle of the scrambled
 * face. The same face and mode therefore give the same abilities. Without a face the numbers come
 * from m_fallback instead. Draws share the generator state, so changing their order or number
 * changes the results that follow.
 */
#include "data/FaceAbilityGenerator.h"

#include "util/Random.h"

#include <algorithm>
#include <cmath>

namespace {

// The published initial state of xorshift128.
constexpr uint32_t kX = 123456789;
constexpr uint32_t kY = 362436069;
constexpr uint32_t kZ = 521288629;
constexpr uint32_t kW = 88675123;

// The mask gives 0 to 15 for negative values too: -90 becomes 6, where -90 % 16 would be -10.
int Mod16(int value) { return value & 15; }

// HSV hue in degrees (0 <= h < 360) of (r, g, b); 0 for grey.
double Hue(int r, int g, int b) {
    const int top = std::max({r, g, b});
    const int bottom = std::min({r, g, b});
    if (top == bottom)
        return 0.0;
    const double d = top - bottom;
    double h;
    if (top == r)
        h = 60.0 * (g - b) / d;
    else if (top == g)
        h = 60.0 * (b - r) / d + 120.0;
    else
        h = 60.0 * (r - g) / d + 240.0;
    // Negative when red is largest and blue exceeds green: (200, 0, 100) gives 60 * -100 / 200 =
    // -30, which becomes 330.
    if (h < 0.0)
        h += 360.0;
    return h >= 360.0 ? 0.0 : h;
}

}  // namespace

// One rectangle of the face, bounds inclusive, with the rule that turns its three channel averages
// into a number of generator steps.
struct CFaceAbilityGenerator::SRegion {
    int x0, x1, y0, y1;
    int order[3];   // which average goes to a, b, c (Triple); for Largest and Smallest unused
    EPick pick;
    EMixer mixer;
};

// One xorshift128 step: the four words move down by one and the new last word is the output.
uint32_t CFaceAbilityGenerator::Step() {
    const uint32_t t = m_x ^ (m_x << 11);
    m_x = m_y;
    m_y = m_z;
    m_z = m_w;
    m_w = m_w ^ (m_w >> 19) ^ t ^ (t >> 8);
    return m_w;
}

void CFaceAbilityGenerator::SeedFromFace(SFaceWorkArea& work, const uint8_t* facePixels) {
    work.noFace = 0;
    if (facePixels == nullptr) {
        // The early return leaves pixels, sum and generator state as they were; RegionValue tests
        // noFace before it would use them.
        work.noFace = 1;
        return;
    }
    m_x = kX;
    m_y = kY;
    m_z = kZ;
    m_w = kW;
    // Eight bits wide on purpose of the arithmetic: it wraps at 256 and later shifts each region
    // average.
    uint8_t sum = 0;
    uint32_t faceSum = 0;
    uint32_t scrambledSum = 0;
    for (uint32_t i = 0; i < FACE_PIXEL_BYTES; ++i) {
        const uint32_t out = Step();
        faceSum += facePixels[i];
        const auto scrambled = static_cast<uint8_t>(facePixels[i] ^ (out & 0xFF));
        work.pixels[i] = scrambled;
        sum = static_cast<uint8_t>(sum + scrambled);
        scrambledSum += scrambled;
    }
    work.sum = sum;
    m_x = kX;
    m_y = kY;
    m_z = kZ;
    // The shift keeps only the low 16 bits of faceSum, and bits of scrambledSum above the
    // sixteenth are merged over them. The other three words are nonzero constants, so the state
    // cannot become all zero, from which xorshift never leaves.
    m_w = (faceSum << 16) | scrambledSum;
    // Skips 0 to 15 outputs: sums of 1000 and 2010 give 3010 % 16 = 2.
    const uint32_t k = (scrambledSum + faceSum) % 16;
    for (uint32_t i = 0; i < k; ++i)
        Step();
}

uint32_t CFaceAbilityGenerator::RegionValue(const SRegion& region, uint32_t n) {
    if (m_work->noFace != 0)
        return n < 2 ? 0 : m_fallback.Next() % n;
    // A range of 0 or 1 has only one answer; returning early avoids a division by zero and leaves
    // the generator untouched.
    if (n < 2)
        return 0;
    uint32_t sums[3] = {0, 0, 0};
    for (int y = region.y0; y <= region.y1; ++y) {
        const uint8_t* row = m_work->pixels + static_cast<size_t>(y) * FACE_WIDTH * 3;
        for (int x = region.x0; x <= region.x1; ++x) {
            for (int i = 0; i < 3; ++i)
                sums[i] += row[x * 3 + i];
        }
    }
    const uint32_t count = static_cast<uint32_t>((region.x1 - region.x0 + 1) * (region.y1 - region.y0 + 1));
    int averages[3];
    // Adding the checksum wraps within a byte: an average of 200 with sum 100 gives 300 & 255 =
    // 44.
    for (int i = 0; i < 3; ++i)
        averages[i] = static_cast<int>((sums[i] / count + m_work->sum) & 0xFF);
    int a;
    int b;
    int c;
    if (region.pick == EPick::Triple) {
        a = averages[region.order[0]];
        b = averages[region.order[1]];
        c = averages[region.order[2]];
    } else {
        a = b = c = region.pick == EPick::Largest ? std::max({averages[0], averages[1], averages[2]})
                                                  : std::min({averages[0], averages[1], averages[2]});
    }
    int steps;
    // Mixers A and B give 2 to 17 steps, the hue mixer 2 to 37. For a, b, c = 10, 20, 30, A gives
    // Mod16(-90) + 2 = 8, B gives Mod16(20) + 2 = 6, and hue 210 gives 21 + 2 = 23.
    switch (region.mixer) {
    case EMixer::A:
        steps = Mod16(2 * c - 5 * a - 5 * b) + 2;
        break;
    case EMixer::B:
        steps = Mod16(3 * a + 7 * b - 5 * c) + 2;
        break;
    default:
        steps = static_cast<int>(static_cast<int64_t>(Hue(a, b, c) * 100.0) / 1000) + 2;
        break;
    }
    uint32_t out = 0;
    // Only the last output counts; the region decides how far the generator advances, not the
    // value directly.
    for (int i = 0; i < steps; ++i)
        out = Step();
    return out % n;
}

// Values 0 to 9 out of 100 count as a hit, about one draw in ten.
bool CFaceAbilityGenerator::Chance(const SRegion& region) { return RegionValue(region, 100) < 10; }

namespace {

// Regions: columns x0..x1, rows y0..y1 (inclusive).
constexpr int B0 = 0, B1 = 1, B2 = 2;

// (base, n) for selector c of value `which`.
void Choose(int which, uint32_t c, uint32_t& base, uint32_t& n) {
    auto set = [&](uint32_t b, uint32_t range) {
        base = b;
        n = range;
    };
    // Each pair spans base to base + n - 1. In case 0, selectors 0 to 2 give 10 to 19, 3 to 35
    // give 80 to 100, and the rest give 20 to 79.
    switch (which) {
    case 0:
        c <= 2 ? set(10, 10) : c <= 35 ? set(80, 21) : set(20, 60);
        break;
    case 1:
        c <= 1 ? set(10, 10) : c <= 34 ? set(80, 21) : c <= 59 ? set(20, 30) : set(50, 30);
        break;
    case 2:
        c <= 4 ? set(10, 20) : c <= 39 ? set(80, 21) : c <= 59 ? set(30, 20) : set(50, 30);
        break;
    case 3:
        c <= 19 ? set(10, 40) : c <= 29 ? set(90, 11) : set(50, 40);
        break;
    case 4:
        c <= 9 ? set(10, 20) : c <= 34 ? set(70, 20) : c <= 39 ? set(90, 11) : set(30, 40);
        break;
    default:
        c <= 4 ? set(10, 20) : c <= 9 ? set(90, 11) : c <= 34 ? set(70, 20) : c <= 44 ? set(30, 10) : set(40, 30);
        break;
    }
}

}  // namespace

// The regions of every draw: columns, rows, the averages given to the mixer as a, b and c, the mixer.
#define KV_REGION(x0, x1, y0, y1, a, b, c, pick, mixer) \
    { x0, x1, y0, y1, {a, b, c}, EPick::pick, EMixer::mixer }

// Draws again until the value fits the limits; each round advances the generator, so the same
// regions give new values. The limits must overlap what Choose can give for this selector, or the
// loop has no end.
uint32_t CFaceAbilityGenerator::Draw(const SRegion& selector, const SRegion& offset, int which, uint32_t minimum,
                                     uint32_t maximum) {
    for (;;) {
        const uint32_t c = RegionValue(selector, 100);
        uint32_t base = 0;
        uint32_t n = 0;
        Choose(which, c, base, n);
        const uint32_t v = base + RegionValue(offset, n);
        if (v >= minimum && v <= maximum)
            return v;
    }
}

void CFaceAbilityGenerator::DrawAbilities(const SFaceWorkArea& work, uint8_t out[FACE_ABILITY_COUNT], int mode) {
    static const SRegion kSelectors[6] = {
        KV_REGION(0, 31, 40, 79, B0, B1, B2, Triple, B),  KV_REGION(32, 63, 40, 79, B2, B0, B1, Triple, B),
        KV_REGION(64, 95, 40, 79, B1, B2, B0, Triple, B), KV_REGION(64, 95, 80, 119, B0, B2, B1, Triple, B),
        KV_REGION(32, 63, 80, 119, B1, B0, B2, Triple, B), KV_REGION(0, 31, 80, 119, B2, B1, B0, Triple, B),
    };
    // Naming one channel three times feeds the same average to a, b and c: mixer B then reduces to
    // 5a, so an average of 10 gives Mod16(50) + 2 = 4 steps.
    static const SRegion kOffsets[6] = {
        KV_REGION(24, 47, 0, 29, B0, B1, B2, Triple, Hue),  KV_REGION(0, 23, 60, 89, B0, B1, B2, Triple, A),
        KV_REGION(24, 47, 90, 119, B2, B1, B0, Triple, A),  KV_REGION(72, 95, 60, 89, B2, B2, B2, Triple, B),
        KV_REGION(48, 71, 0, 29, B1, B1, B1, Triple, B),    KV_REGION(24, 47, 60, 89, B0, B0, B0, Triple, B),
    };
    static const SRegion kOut6 = KV_REGION(24, 71, 30, 89, B0, B1, B2, Triple, Hue);
    static const SRegion kOut7Selector = KV_REGION(0, 95, 0, 119, B0, B1, B2, Triple, A);
    static const SRegion kOut7Value = KV_REGION(0, 23, 0, 29, 0, 0, 0, Largest, B);
    static const SRegion kOut8 = KV_REGION(24, 71, 20, 79, B0, B1, B2, Triple, A);
    static const SRegion kOut9 = KV_REGION(24, 71, 30, 89, 0, 0, 0, Smallest, B);
    static const SRegion kOut10 = KV_REGION(0, 95, 40, 79, B0, B1, B2, Triple, Hue);

    // Borrowed for the length of this call so that RegionValue can reach the pixels; reset at the
    // end.
    m_work = &work;
    if (mode != 1 && mode != 2)
        mode = 0;
    // Each row is a mode: maximum and minimum of v[0], then maximum and minimum of v[1]. Mode 1
    // holds v[0] to 60 to 100 and v[1] to 10 to 90; mode 2 swaps them.
    static constexpr uint32_t kLimits[3][4] = {{100, 10, 100, 10}, {100, 60, 90, 10}, {90, 10, 100, 60}};
    uint32_t v[6];
    v[0] = Draw(kSelectors[0], kOffsets[0], 0, kLimits[mode][1], kLimits[mode][0]);
    v[1] = Draw(kSelectors[1], kOffsets[1], 1, kLimits[mode][3], kLimits[mode][2]);
    v[2] = Draw(kSelectors[2], kOffsets[2], 2, 10, 100);
    // Ties v[4] to within 20 of v[2], and v[3] only from below. A v[2] of 50 gives 30 to 70, but
    // 49 gives 10 to 69, as the lower limit drops to 10 below 50.
    const uint32_t hi = std::min(v[2] + 20, 100u);
    const uint32_t lo = v[2] >= 50 ? v[2] - 20 : 10;
    v[3] = Draw(kSelectors[3], kOffsets[3], 3, lo, 100);
    v[4] = Draw(kSelectors[4], kOffsets[4], 4, lo, hi);
    v[5] = Draw(kSelectors[5], kOffsets[5], 5, 10, 100);

    out[6] = static_cast<uint8_t>(RegionValue(kOut6, 100) + 1);
    // Selectors 0 to 14 lead to 35 to 59, 15 to 29 to 75 to 99, and the remaining 70 to 60 to 74.
    const uint32_t c = RegionValue(kOut7Selector, 100);
    if (c < 15)
        out[7] = static_cast<uint8_t>(RegionValue(kOut7Value, 25) + 35);
    else if (c < 30)
        out[7] = static_cast<uint8_t>(RegionValue(kOut7Value, 25) + 75);
    else
        out[7] = static_cast<uint8_t>(RegionValue(kOut7Value, 15) + 60);

    // The redraw keeps the maximum at least at the minimum (out[0] is at least 60 in mode 1 and out[1] in
    // mode 2, so it always is).
    if (mode == 1 && v[0] < v[1])
        v[1] = Draw(kSelectors[1], kOffsets[1], 1, 10, std::max(10u, std::min(v[0] - 1, 90u)));
    else if (mode == 2 && v[1] < v[0])
        v[0] = Draw(kSelectors[0], kOffsets[0], 0, 10, std::max(10u, std::min(v[1] - 1, 90u)));
    // Copied only now, because the redraw above may have replaced v[0] or v[1].
    for (int i = 0; i < 6; ++i)
        out[i] = static_cast<uint8_t>(v[i]);
#undef KV_REGION

    // The && chain calls Chance only when the thresholds are met, so the generator advances for
    // these marks only then.
    out[8] = v[2] >= 90 && v[3] >= 90 && v[4] >= 90 && Chance(kOut8) ? 1 : 0;
    out[9] = v[1] >= 70 && v[5] >= 70 && Chance(kOut9) ? 1 : 0;
    out[10] = v[1] >= 90 && v[5] >= 90 && Chance(kOut10) ? 1 : 0;
    m_work = nullptr;
}

void CFaceAbilityGenerator::GenerateAbilitiesFromFace(SFaceWorkArea& work, uint8_t out[FACE_ABILITY_COUNT],
                                                      const uint8_t* facePixels, int mode) {
    // Seeding must come first: it sets noFace, the scrambled pixels and the sum that the draws
    // read.
    SeedFromFace(work, facePixels);
    DrawAbilities(work, out, mode);
}

void GenerateAbilitiesFromFace(SFaceWorkArea& work, uint8_t out[FACE_ABILITY_COUNT], const uint8_t* facePixels,
                               int mode) {
    // One generator serves every call and keeps its state in members, so calls must not overlap.
    static CFaceAbilityGenerator generator(GetMainRandom15());
    generator.GenerateAbilitiesFromFace(work, out, facePixels, mode);
}
