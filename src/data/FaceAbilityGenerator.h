#pragma once
#include "data/SFaceBlock.h"

#include <cstdint>

class CRandom15;

// The working copy of a face: its pixel bytes scrambled by the generator, a no-face flag and the 8-bit sum
// of the scrambled bytes.
struct SFaceWorkArea {
    uint8_t pixels[FACE_PIXEL_BYTES];
    uint8_t noFace;
    uint8_t sum;
};
static_assert(sizeof(SFaceWorkArea) == 34562);

inline constexpr uint32_t FACE_ABILITY_COUNT = 11;

// A general's values derived from the face picture, so that the same face always gives the same values:
// out[0], out[1] by the mode's limits, out[2]..out[5] 10..100 (out[3] and out[4] near out[2]), out[6]
// 1..100, out[7] 35..99, out[8]..out[10] 0 or 1. Mode 1 keeps out[1] <= out[0], mode 2 out[0] <= out[1];
// any other mode counts as 0.
//
// Seeding from a face resets the xorshift128 state, so the values do not depend on earlier draws; without a
// face the same draws come from the given 15-bit generator instead and nothing is reset.
class CFaceAbilityGenerator {
public:
    explicit CFaceAbilityGenerator(CRandom15& fallback) : m_fallback(fallback) {}

    void GenerateAbilitiesFromFace(SFaceWorkArea& work, uint8_t out[FACE_ABILITY_COUNT], const uint8_t* facePixels,
                                   int mode);
    void SeedFromFace(SFaceWorkArea& work, const uint8_t* facePixels);
    void DrawAbilities(const SFaceWorkArea& work, uint8_t out[FACE_ABILITY_COUNT], int mode);

    // One xorshift128 step; its output is the new w.
    uint32_t Step();

private:
    enum class EMixer { A, B, Hue };
    // Which averages feed the mixer: indices into (B0, B1, B2), or a pick of the largest or smallest.
    enum class EPick { Triple, Largest, Smallest };
    struct SRegion;
    uint32_t RegionValue(const SRegion& region, uint32_t n);
    bool Chance(const SRegion& region);
    uint32_t Draw(const SRegion& selector, const SRegion& offset, int which, uint32_t minimum, uint32_t maximum);

    CRandom15& m_fallback;
    uint32_t m_x = 0;
    uint32_t m_y = 0;
    uint32_t m_z = 0;
    uint32_t m_w = 0;
    const SFaceWorkArea* m_work = nullptr;
};

// The editor's generator (main thread), falling back on the main thread's 15-bit generator.
void GenerateAbilitiesFromFace(SFaceWorkArea& work, uint8_t out[FACE_ABILITY_COUNT], const uint8_t* facePixels,
                               int mode);
