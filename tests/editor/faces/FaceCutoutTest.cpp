// The cut-out screen's geometry: where the frame may stand, the wheel's steps on the magnification, and the
// preview that the frame cuts out of the magnified picture.
#include "editor/faces/ChosenPicture.h"
#include "editor/faces/FaceCutout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FaceCutoutTest, FrameCornersAreAllowedInsideTheAreaBoundsIncluded) {
    const SCutoutRect area{100, 50, 500, 400};
    const struct {
        float x, y;
        bool allowed;
    } cases[] = {
        {196, 170, true},  {500, 400, true},  {195, 170, false}, {196, 169, false},
        {501, 300, false}, {300, 401, false}, {300, 300, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAllowedFrameCorner(area, c.x, c.y), c.allowed) << c.x << "," << c.y;
}

TEST(FaceCutoutTest, TheWheelStepsToTheNextMultipleOfTwentyFive) {
    const int32_t cases[][3] = {{100, -1, 75}, {110, -1, 100}, {110, 1, 125}, {200, 1, 200}, {25, -1, 25},
                                {100, 0, 100}, {25, 1, 50},    {199, 1, 200}, {26, -1, 25}};
    for (const auto& c : cases)
        EXPECT_EQ(WheelMagnification(c[0], c[1]), c[2]) << c[0] << " " << c[1];
    EXPECT_EQ(MagnifiedSide(333, 25), 83);
}

TEST(FaceCutoutTest, ThePreviewIsTheMagnifiedPictureUnderTheArea) {
    SChosenPicture picture;
    picture.width = 200;
    picture.height = 200;
    picture.bgra.resize(200 * 200 * 4);
    for (int32_t y = 0; y < 200; ++y) {
        for (int32_t x = 0; x < 200; ++x) {
            uint8_t* p = picture.bgra.data() + (y * 200 + x) * 4;
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = 7;
        }
    }
    std::vector<uint8_t> face(96 * 120 * 3);
    RenderCutoutPreview(picture, 200, 10, 4, face.data());
    // At 200 % face pixel (x, y) shows picture pixel ((x + 10) / 2, (y + 4) / 2).
    for (int32_t y : {0, 1, 57, 119}) {
        for (int32_t x : {0, 1, 50, 95}) {
            const uint8_t* f = face.data() + (y * 96 + x) * 3;
            EXPECT_EQ(f[0], (x + 10) / 2) << x << "," << y;
            EXPECT_EQ(f[1], (y + 4) / 2) << x << "," << y;
            EXPECT_EQ(f[2], 7);
        }
    }
    // Past the picture's edge the face stays black.
    RenderCutoutPreview(picture, 50, 40, 0, face.data());  // the picture is 100 x 100 on screen
    EXPECT_EQ(face[(0 * 96 + 59) * 3 + 2], 7);
    EXPECT_EQ(face[(0 * 96 + 60) * 3 + 2], 0);
    EXPECT_EQ(face[(100 * 96 + 0) * 3 + 2], 0);
    RenderCutoutPreview(picture, 100, -5, 0, face.data());
    EXPECT_EQ(face[(0 * 96 + 4) * 3 + 2], 0);
    EXPECT_EQ(face[(0 * 96 + 5) * 3 + 2], 7);
}

}  // namespace
