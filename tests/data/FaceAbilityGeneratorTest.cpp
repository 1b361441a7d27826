/*
 * Tests that a face's pixels alone decide the ability values drawn from them, and that the values
 * keep their limits in each mode. The fixture passes one work area and one generator through all
 * calls of a test, so state left by an earlier call would show. A face seeds the generator anew;
 * without one, the fallback random source decides. Faces are made from fixed seeds, so a failure
 * can be repeated.
 */
#include "util/Random.h"
#include "data/FaceAbilityGenerator.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using Values = std::array<uint8_t, FACE_ABILITY_COUNT>;

std::vector<uint8_t> MakeFace(uint32_t seed) {
    std::vector<uint8_t> face(FACE_PIXEL_BYTES);
    CRandom15 random(seed);
    for (size_t i = 0; i < face.size(); ++i)
        face[i] = static_cast<uint8_t>(random.Next());
    return face;
}

class FaceAbilityTest : public ::testing::Test {
protected:
    Values Generate(const uint8_t* face, int mode) {
        Values out{};
        generator.GenerateAbilitiesFromFace(*work, out.data(), face, mode);
        return out;
    }

    // The ranges every result keeps, whatever the mode.
    static void ExpectInRange(const Values& v, int mode) {
        // Each row holds the highest and lowest v[0], then the highest and lowest v[1]. In mode 1,
        // for example, v[0] runs from 60 to 100 and v[1] from 10 to 90.
        static constexpr int kLimits[3][4] = {{100, 10, 100, 10}, {100, 60, 90, 10}, {90, 10, 100, 60}};
        // Modes other than 1 and 2, such as 3 or -1, follow the rules of mode 0; this also keeps
        // the index inside the table.
        const int m = mode == 1 || mode == 2 ? mode : 0;
        EXPECT_LE(v[0], kLimits[m][0]);
        EXPECT_GE(v[0], m == 2 ? 10 : kLimits[m][1]);
        EXPECT_LE(v[1], kLimits[m][2]);
        EXPECT_GE(v[1], m == 1 ? 10 : kLimits[m][3]);
        if (m == 1) {
            EXPECT_LE(v[1], v[0]);
        }
        if (m == 2) {
            EXPECT_LE(v[0], v[1]);
        }
        for (int i = 2; i <= 5; ++i) {
            EXPECT_GE(v[i], 10) << i;
            EXPECT_LE(v[i], 100) << i;
        }
        // v[4] stays within 20 of v[2], cut at the ends: v[2] = 60 allows 40 to 80, v[2] = 95
        // allows 75 to 100, and v[2] = 45 allows 10 to 65.
        EXPECT_LE(v[4], std::min(v[2] + 20, 100));
        EXPECT_GE(v[4], v[2] >= 50 ? v[2] - 20 : 10);
        EXPECT_GE(v[3], v[2] >= 50 ? v[2] - 20 : 10);
        EXPECT_GE(v[6], 1);
        EXPECT_LE(v[6], 100);
        EXPECT_GE(v[7], 35);
        EXPECT_LE(v[7], 99);
        for (int i = 8; i <= 10; ++i)
            EXPECT_LE(v[i], 1) << i;
        // The three flags are checked one way: a set flag needs high values, but high values need
        // not set it.
        if (v[8] != 0) {
            EXPECT_GE(v[2], 90);
            EXPECT_GE(v[3], 90);
            EXPECT_GE(v[4], 90);
        }
        if (v[9] != 0) {
            EXPECT_TRUE(v[1] >= 70 && v[5] >= 70);
        }
        if (v[10] != 0) {
            EXPECT_TRUE(v[1] >= 90 && v[5] >= 90);
        }
    }

    // Must stand before the generator, which is built with a reference to it.
    CRandom15 fallback{7};
    CFaceAbilityGenerator generator{fallback};
    std::unique_ptr<SFaceWorkArea> work = std::make_unique<SFaceWorkArea>();
};

TEST_F(FaceAbilityTest, GeneratorStepsAreXorshift128) {
    // Seeding with a face of zero bytes leaves the scrambled bytes equal to the low bytes of the first
    // outputs of the published sequence (3701687786, 458299110, 2500872618, ...).
    const std::vector<uint8_t> zero(FACE_PIXEL_BYTES, 0);
    generator.SeedFromFace(*work, zero.data());
    // The expected bytes are 0xEA, 0xE6 and 0xAA.
    EXPECT_EQ(work->pixels[0], 3701687786u & 0xFF);
    EXPECT_EQ(work->pixels[1], 458299110u & 0xFF);
    EXPECT_EQ(work->pixels[2], 2500872618u & 0xFF);
    EXPECT_EQ(work->noFace, 0);
}

TEST_F(FaceAbilityTest, SameFaceGivesSameValuesWhateverCameBefore) {
    const std::vector<uint8_t> face = MakeFace(1);
    const std::vector<uint8_t> other = MakeFace(2);
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        const Values first = Generate(face.data(), mode);
        // Another face, a call without a face and a bare step all move the generator on. The
        // repeat must still match, which it can do only if seeding replaces the whole state.
        Generate(other.data(), mode);
        Generate(nullptr, mode);
        generator.Step();
        EXPECT_EQ(Generate(face.data(), mode), first);
    }
    // Different faces give different values (over a handful of faces, at least two sets differ).
    const Values a = Generate(MakeFace(3).data(), 0);
    bool anyDiffers = false;
    for (uint32_t seed = 4; seed < 8; ++seed)
        anyDiffers = anyDiffers || Generate(MakeFace(seed).data(), 0) != a;
    EXPECT_TRUE(anyDiffers);
}

TEST_F(FaceAbilityTest, EveryFaceAndModeStaysInRange) {
    const std::vector<uint8_t> zero(FACE_PIXEL_BYTES, 0);
    const std::vector<uint8_t> white(FACE_PIXEL_BYTES, 0xFF);
    // Modes 3 and -1 check the fallback to mode 0. Faces of all zero and all 0xFF bytes stand
    // beside the random ones as the two extremes.
    for (int mode : {0, 1, 2, 3, -1}) {
        SCOPED_TRACE(mode);
        ExpectInRange(Generate(zero.data(), mode), mode);
        ExpectInRange(Generate(white.data(), mode), mode);
        for (uint32_t seed = 0; seed < 40; ++seed)
            ExpectInRange(Generate(MakeFace(seed + 100).data(), mode), mode);
        for (int i = 0; i < 40; ++i)
            ExpectInRange(Generate(nullptr, mode), mode);
    }
}

TEST_F(FaceAbilityTest, WithoutAFaceTheFallbackGeneratorDecides) {
    Generate(nullptr, 0);
    EXPECT_EQ(work->noFace, 1);
    fallback.Seed(99);
    const Values first = Generate(nullptr, 0);
    // The same fallback seed must give the same values although the generator has run in between,
    // so nothing kept from the earlier call may take part.
    fallback.Seed(99);
    EXPECT_EQ(Generate(nullptr, 0), first);
}

}  // namespace
