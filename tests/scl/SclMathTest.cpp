/*
 * Checks approximate sine and cosine, quaternion and Euler conversion, and matrix inversion. Sine
 * and cosine are held against the standard library, while the conversions are judged by the
 * rotation they rebuild and the inverse by the identity it should multiply to. The tolerances are
 * loose enough for approximated trigonometry and differ from test to test. The tests share no
 * state and can run in any order.
 */
#include "engine/scl/SclMath.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace plume::scl;

namespace {

TEST(SclMathTest, SinCosApproximationCoversEveryRangeAndQuadrant) {
    // Neither output should be -1 for angle 0, so a call that leaves one unwritten fails below.
    float s = -1.0f, c = -1.0f;
    SinCos(0.0f, &s, &c);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(c, 1.0f);

    // Points in each polynomial range (b < 0.668, < 0.908, beyond) in each quadrant, both signs.
    const float bases[] = {0.1f, 0.5f, 0.7f, 0.85f, 1.0f, 1.5f};
    for (float base : bases) {
        for (int quadrant = 0; quadrant < 4; ++quadrant) {
            for (float sign : {1.0f, -1.0f}) {
                // Base 1.5 in quadrant 3 gives 1.5 + 3 x 1.5707964 = 6.21, still under one turn;
                // larger angles are checked separately.
                const float angle = sign * (base + quadrant * 1.5707964f);
                SinCos(angle, &s, &c);
                EXPECT_NEAR(s, std::sin(angle), 2e-3) << angle;
                EXPECT_NEAR(c, std::cos(angle), 2e-3) << angle;
            }
        }
    }
    // 7 pi gives the values of pi.
    float s7, c7, s1, c1;
    SinCos(7.0f * 3.1415927f, &s7, &c7);
    SinCos(3.1415927f, &s1, &c1);
    EXPECT_NEAR(s7, s1, 1e-5);
    EXPECT_NEAR(c7, c1, 1e-5);
    EXPECT_NEAR(c7, -1.0f, 2e-3);
}

TEST(SclMathTest, HugeAnglesReduceWithoutLooping) {
    // Subtracting 2 pi from 1e20 in single precision changes nothing; the reduction must still end.
    for (float angle : {1e8f, -3e12f, 1e20f, 3.4e38f}) {
        float s, c;
        SinCos(angle, &s, &c);
        // There is no comparison with std::sin here: near 1e8 neighbouring floats are 8 apart,
        // more than a full turn, so the range and the unit length are checked instead.
        EXPECT_LE(std::fabs(s), 1.01f);
        EXPECT_LE(std::fabs(c), 1.01f);
        EXPECT_NEAR(s * s + c * c, 1.0f, 5e-3) << angle;
    }
}

TEST(SclMathTest, QuaternionRoundTripAndInverse) {
    const Matrix4 rotation =
        Multiply(Multiply(Matrix4::RotationX(0.3f), Matrix4::RotationY(-1.1f)), Matrix4::RotationZ(2.5f));
    const Matrix4 rebuilt = MatrixFromQuaternion(QuaternionFromMatrix(rotation));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(rebuilt.m[i][j], rotation.m[i][j], 3e-3);

    const Matrix4 m = Multiply(Multiply(Matrix4::Scaling(2, 3, 1), rotation), Matrix4::Translation(5, -7, 1));
    Matrix4 inverse;
    ASSERT_TRUE(Inverse(m, &inverse));
    const Matrix4 identity = Multiply(m, inverse);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(identity.m[i][j], i == j ? 1.0f : 0.0f, 1e-4);
    // A zero scale on y makes the determinant 0, so no inverse exists.
    EXPECT_FALSE(Inverse(Matrix4::Scaling(1, 0, 1), &inverse));
}

TEST(SclMathTest, EulerAnglesComeBackIncludingGimbalLock) {
    // The last row turns y by a quarter turn, where the x and z rotations share an axis and
    // different angle pairs give the same matrix. That is why matrices are compared below, not
    // angles.
    const float table[][3] = {{0.2f, 0.4f, -0.6f}, {-1.0f, 0.1f, 2.0f}, {0.5f, 1.5707964f, 0.0f}};
    for (const auto& angles : table) {
        const Matrix4 r = Multiply(Multiply(Matrix4::RotationX(angles[0]), Matrix4::RotationY(angles[1])),
                                   Matrix4::RotationZ(angles[2]));
        float x, y, z;
        EulerFromMatrix(r, &x, &y, &z);
        const Matrix4 back =
            Multiply(Multiply(Matrix4::RotationX(x), Matrix4::RotationY(y)), Matrix4::RotationZ(z));
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(back.m[i][j], r.m[i][j], 5e-3) << angles[0] << "," << angles[1] << "," << angles[2];
    }
}

}  // namespace
