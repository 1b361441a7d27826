// The map's clouds as the program runs them: started by the map layer through its host, they become pane
// animations that the animation manager steps on the clock.
#include "app/CMainMapHost.h"
#include "app/CScreenManager.h"
#include "app/MapPaneFixture.h"
#include "orvik_plume/CAnimationManager.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using orvik_plume::CAnimationManager;
using plume::scl::CPaneBase;

namespace {

class MainMapHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        CAnimationManager::GetInstance().DeleteAll();
        char name[32];
        for (int n = 0; n < CMainMapLayer::kCloudCount; ++n) {
            std::snprintf(name, sizeof name, "CLOUD_%04d", n);
            clouds.Add(name);
        }
        host.Layer().BindClouds(clouds.get());
    }
    void TearDown() override {
        // The listed animations point at this test's panes.
        CAnimationManager::GetInstance().DeleteAll();
        host.Layer().UnbindClouds();
    }
    // One animation frame: the clock passes the animations' gate, then the render thread's step runs.
    void Frame() {
        clock.Advance(34);
        CAnimationManager::GetInstance().Update();
    }

    platform::testing::ScopedTestClock clock;
    app_test::MapPaneLayout clouds{256};
    CScreenManager screens{[](uint32_t, std::vector<uint8_t>&) { return false; }};
    CMainMapHost host{screens};
};

TEST_F(MainMapHostTest, AStartedCloudShowsAndDriftsWithTheClockThenGoes) {
    CMainMapLayer& layer = host.Layer();
    CPaneBase* cloud = layer.GetCloudPane(1);
    ASSERT_NE(cloud, nullptr);
    layer.EnableMapClouds(true);
    for (int step = 0; step < 60; ++step)
        layer.StepClouds();
    ASSERT_EQ(CAnimationManager::GetInstance().GetCount(), 1u) << "cloud 1 starts on the 60th step";
    EXPECT_FALSE(cloud->IsVisible());

    Frame();
    EXPECT_TRUE(cloud->IsVisible());
    const float x0 = cloud->GetTranslation()[0];
    const float y0 = cloud->GetTranslation()[1];
    const float scale0 = cloud->GetScale()[0];
    // Without the clock moving on, more render frames leave the cloud where it is.
    CAnimationManager::GetInstance().Update();
    EXPECT_FLOAT_EQ(cloud->GetTranslation()[0], x0);
    for (int frame = 0; frame < 100; ++frame)
        Frame();
    EXPECT_GT(cloud->GetTranslation()[0], x0 + 3.0f) << "drifts right by 50-99 over its life";
    EXPECT_GT(cloud->GetTranslation()[1], y0 + 3.0f) << "and up by 50";
    EXPECT_GT(cloud->GetScale()[0], scale0 - 0.0001f);
    EXPECT_TRUE(cloud->IsVisible());

    // Lengths are 801-1200 frames: by 1,200 frames the cloud is hidden and its animation deleted.
    for (int frame = 100; frame < 1200 && CAnimationManager::GetInstance().GetCount() > 0; ++frame)
        Frame();
    EXPECT_EQ(CAnimationManager::GetInstance().GetCount(), 0u);
    EXPECT_FALSE(cloud->IsVisible());
}

TEST_F(MainMapHostTest, TheCloudKeepsItsKeysAndAnAnimatedPaneIsRefused) {
    CPaneBase* cloud = host.Layer().GetCloudPane(5);
    ASSERT_NE(cloud, nullptr);
    {
        // The description goes at once; the animation must not read it afterwards.
        auto animation = std::make_unique<SCloudAnimation>();
        animation->cloud = 5;
        animation->length = 10;
        animation->keys = {{SCloudAnimation::TRANSLATE_X, 0, 10, 100.0f, 200.0f},
                           {SCloudAnimation::TRANSLATE_Y, 0, 10, -40.0f, -30.0f},
                           {SCloudAnimation::SCALE_X, 0, 10, 0.5f, 1.5f},
                           {SCloudAnimation::SCALE_Y, 5, 10, 2.0f, 3.0f}};
        ASSERT_TRUE(host.StartCloud(cloud, *animation));
        EXPECT_FALSE(host.StartCloud(cloud, *animation)) << "the pane is already animated";
        EXPECT_FALSE(host.StartCloud(nullptr, *animation));
    }
    EXPECT_EQ(CAnimationManager::GetInstance().GetCount(), 1u);

    struct Expected {
        float x, y, scaleX, scaleY;
    };
    const Expected frames[] = {{100, -40, 0.5f, 1}, {110, -39, 0.6f, 1}, {120, -38, 0.7f, 1},
                               {130, -37, 0.8f, 1}, {140, -36, 0.9f, 1}, {150, -35, 1.0f, 2},
                               {160, -34, 1.1f, 2.2f}};
    cloud->SetScale(1.0f, 1.0f);
    for (const Expected& expected : frames) {
        Frame();
        EXPECT_FLOAT_EQ(cloud->GetTranslation()[0], expected.x);
        EXPECT_FLOAT_EQ(cloud->GetTranslation()[1], expected.y);
        EXPECT_NEAR(cloud->GetScale()[0], expected.scaleX, 1e-5f);
        EXPECT_NEAR(cloud->GetScale()[1], expected.scaleY, 1e-5f);
        EXPECT_TRUE(cloud->IsVisible());
    }
    for (int frame = 7; frame < 10; ++frame)
        Frame();
    EXPECT_FALSE(cloud->IsVisible()) << "hidden on its tenth frame";
    EXPECT_EQ(CAnimationManager::GetInstance().GetCount(), 0u);
    // Once it has gone the pane may drift again.
    SCloudAnimation again;
    again.length = 3;
    EXPECT_TRUE(host.StartCloud(cloud, again));
}

}  // namespace
