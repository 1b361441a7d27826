// The camera's view, roll, projections and attachment matrices, and the orthographic builder.
#include "engine/shader/CCamera.h"

#include "engine/shader/CShaderStateManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace plume;

// A row vector (x, y, z, 1) times m.
void Transform(const float* m, const float* p, float* out) {
    for (int c = 0; c < 4; ++c)
        out[c] = p[0] * m[c] + p[1] * m[4 + c] + p[2] * m[8 + c] + m[12 + c];
}

CCamera MakeCamera(float roll, bool orthographic, bool reversed) {
    CCamera camera;
    const float eye[3] = {0, 0, 10}, at[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    camera.SetOrthographic(orthographic);
    camera.SetReversedDepth(reversed);
    camera.Setup(eye, at, up, roll, 0.7853982f, 1.0f, 11.0f, 2.0f, 1.0f);
    return camera;
}

TEST(CameraTest, RollTurnsTheViewAboutItsAxisAndZeroRollKeepsIt) {
    const CCamera plain = MakeCamera(0.0f, false, false);
    EXPECT_EQ(std::memcmp(plain.view, plain.viewWithRoll, sizeof(plain.view)), 0);

    // A quarter turn of roll: a point to the right of the view axis appears above it (or below; it must
    // move onto the y axis with its distance kept).
    const CCamera rolled = MakeCamera(1.5707964f, false, false);
    const float right[3] = {3, 0, 0};
    float seen[4];
    Transform(rolled.viewWithRoll, right, seen);
    EXPECT_NEAR(seen[0], 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(seen[1]), 3.0f, 1e-5f);
    EXPECT_NEAR(seen[2], -10.0f, 1e-5f);

    // The world matrix is the inverse of the view: the eye is its translation, and world x view = identity.
    float world[16], product[16];
    rolled.GetWorldMatrix(world);
    EXPECT_FLOAT_EQ(world[14], 10.0f);
    MultiplyMatrix(product, world, rolled.viewWithRoll);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-5f) << i;
}

TEST(CameraTest, ReversedDepthExchangesNearAndFarInBothProjections) {
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        const CCamera camera = MakeCamera(0.0f, orthographic, false);
        const CCamera reversed = MakeCamera(0.0f, orthographic, true);
        // Points at the near and far planes (view z = -near, -far): depth 0 and 1, or 1 and 0 when reversed.
        for (const auto& [z, depth] : {std::pair{9.0f, 0.0f}, std::pair{-1.0f, 1.0f}}) {
            const float p[3] = {0, 0, z};
            float a[4], b[4];
            Transform(camera.viewProjection, p, a);
            Transform(reversed.viewProjection, p, b);
            EXPECT_NEAR(a[2] / a[3], depth, 1e-4f);
            EXPECT_NEAR(b[2] / b[3], 1.0f - depth, 1e-4f);
        }
    }
}

TEST(CameraTest, OrthographicScreenCameraSpansTheTargetHeight) {
    // Distance 0.5 and a field of view of 2 atan(720): the projection is 720 units high, 1280 wide.
    CCamera camera;
    const float eye[3] = {0, 0, 1000}, at[3] = {0, 0, 999.5f}, up[3] = {0, 1, 0};
    camera.SetOrthographic(true);
    camera.Setup(eye, at, up, 0.0f, 2.0f * std::atan(720.0f), 0.001f, 10000.0f, 1280.0f / 720.0f, 1.0f);
    EXPECT_NEAR(camera.projection[5], 2.0f / 720.0f, 1e-7f);
    EXPECT_NEAR(camera.projection[0], 2.0f / 1280.0f, 1e-7f);

    // Changes are picked up only where marked: a new aspect rebuilds the projection.
    camera.SetAspect(1.0f);
    EXPECT_NEAR(camera.projection[0], 2.0f / 1280.0f, 1e-7f);
    camera.UpdateMatrices(false, false);
    EXPECT_NEAR(camera.projection[0], 2.0f / 720.0f, 1e-7f);
    EXPECT_NEAR(camera.viewProjection[0], 2.0f / 720.0f, 1e-7f);
}

TEST(CameraTest, OrthographicBuilderScalesByTheZoom) {
    float m[16];
    BuildOrthographicMatrixRH(m, 200.0f, 100.0f, 1.0f, 11.0f, 2, 1.0f);
    const float expected[16] = {0.01f, 0, 0, 0, 0, 0.02f, 0, 0, 0, 0, -0.1f, 0, 0, 0, -0.1f, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(m[i], expected[i]) << i;
    BuildOrthographicMatrixRH(m, 200.0f, 100.0f, 1.0f, 11.0f, 2, 2.0f);
    EXPECT_FLOAT_EQ(m[15], 0.5f);  // w halved: the picture twice as large
}

}  // namespace
