/*
 * Checks the app's 32-bit random generator and CRandom15 against fixed values and an independent
 * calculation. The free functions share one global seed, which the fixture saves and restores
 * around each test that sets it. CAppRandom objects keep seeds of their own.
 */
#include "util/Random.h"

#include <gtest/gtest.h>

namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { saved = GetRandomSeed(); }
    void TearDown() override { SetRandomSeed(saved); }
    uint32_t saved = 0;
};

TEST_F(RandomTest, FirstValuesFromSeedZeroFollowTheFormula) {
    SetRandomSeed(0);
    EXPECT_EQ(NextRandom(), 0u);
    EXPECT_EQ(GetRandomSeed(), 12345u);
    // Unsigned arithmetic wraps at 32 bits here, which is the modulus the generator needs.
    EXPECT_EQ(NextRandom(), static_cast<uint32_t>(12345u * 1103515245u + 12345u) >> 16);
    EXPECT_EQ(GetRandomSeed(), 3554416254u);
    EXPECT_EQ(NextRandom(), 42756u);
}

TEST_F(RandomTest, LongSequenceMatchesAnIndependentReference) {
    const uint32_t seeds[] = {0u, 1u, 0xDEADBEEFu, 0xFFFFFFFFu};
    for (uint32_t seed : seeds) {
        SetRandomSeed(seed);
        uint64_t reference = seed;
        for (int i = 0; i < 1000; ++i) {
            // The product of a 32-bit seed and the multiplier fits in 64 bits, so nothing is lost
            // before the modulo.
            reference = (reference * 1103515245u + 12345u) % (uint64_t{1} << 32);
            ASSERT_EQ(NextRandom(), reference >> 16) << "seed " << seed << " draw " << i;
        }
    }
}

TEST_F(RandomTest, RandomBelowTwoDoesNotMoveTheSeed) {
    SetRandomSeed(777);
    EXPECT_EQ(RandomBelow(0), 0u);
    EXPECT_EQ(RandomBelow(1), 0u);
    EXPECT_EQ(GetRandomSeed(), 777u);

    // Otherwise it draws like NextRandom and takes the remainder.
    CAppRandom reference(777);
    for (uint32_t n : {2u, 3u, 10u, 100u, 65536u, 100000u}) {
        // A draw is at most 65535, so for 65536 and 100000 the remainder is the draw itself.
        const uint32_t expected = reference.Next() % n;
        EXPECT_EQ(RandomBelow(n), expected) << n;
    }
    EXPECT_EQ(GetRandomSeed(), reference.GetSeed());
}

TEST(CAppRandomTest, OwnGeneratorsDoNotDisturbTheGameSeed) {
    const uint32_t before = GetRandomSeed();
    CAppRandom clouds(5);
    clouds.Next();
    clouds.Below(10);
    EXPECT_EQ(GetRandomSeed(), before);
}

TEST(CRandom15Test, KnownSequenceAndRange) {
    CRandom15 random(1);
    const uint32_t expected[] = {41, 18467, 6334, 26500, 19169};
    for (uint32_t value : expected)
        EXPECT_EQ(random.Next(), value);

    // Seeding again must restart the sequence exactly as constructing with that seed does.
    random.Seed(12345);
    CRandom15 again(12345);
    for (int i = 0; i < 1000; ++i) {
        const uint32_t value = random.Next();
        ASSERT_LE(value, CRandom15::kMax);
        ASSERT_EQ(value, again.Next());
    }
}

}  // namespace
