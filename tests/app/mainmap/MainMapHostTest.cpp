// The map's clouds as the program runs them: started by the map layer through its host, they become pane
// animations that the animation manager steps on the clock. The states' owners come from the campaign while
// one is loaded and from the map's records otherwise; pictures asked for on the map's panes from another
// thread wait for the main thread, each once.
#include "app/mainmap/CAnimationHorse.h"
#include "app/mainmap/CMainMapHost.h"
#include "app/screen/CScreenManager.h"
#include "app/mainmap/MapPaneFixture.h"
#include "orvik_plume/CAnimationManager.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

// A campaign's owners: state 3 belongs to influence 7, state 4 to nobody, the rest to influence 2.
class FakeStateOwners final : public IMapStateOwners {
public:
    bool IsCampaignLoaded() override { return loaded; }
    int32_t GetStateRuler(int32_t state) override { return state == 3 ? 7 : state == 4 ? -1 : 2; }
    bool IsStateUnowned(int32_t state) override { return state == 4; }
    bool loaded = false;
};

TEST_F(MainMapHostTest, OwnersComeFromTheCampaignOnlyWhileOneIsLoaded) {
    CMainMapLayer& layer = host.Layer();
    // What the title's scenario choice records: state 3 for ruler 5, state 4 for ruler 6, state 5 for nobody.
    layer.SetStateRulerColour(3, 5);
    layer.SetStateRulerColour(4, 6);
    layer.SetStateRulerColour(5, CMainMapLayer::kNoOwner);
    FakeStateOwners campaign;
    struct Case {
        const char* what;
        bool installed, loaded;
        int32_t ruler3, ruler4, ruler5;
        bool unowned4, unowned5;
    };
    const Case cases[] = {
        {"no campaign source: the recorded owners", false, false, 5, 6, -1, false, true},
        {"a source without a loaded game: still the recorded owners", true, false, 5, 6, -1, false, true},
        {"a loaded game: its owners, whatever the map recorded", true, true, 7, -1, 2, true, false},
    };
    for (const Case& c : cases) {
        campaign.loaded = c.loaded;
        host.SetStateOwners(c.installed ? &campaign : nullptr);
        EXPECT_EQ(host.GetStateRuler(3), c.ruler3) << c.what;
        EXPECT_EQ(host.GetStateRuler(4), c.ruler4) << c.what;
        EXPECT_EQ(host.GetStateRuler(5), c.ruler5) << c.what;
        EXPECT_EQ(host.IsStateUnowned(4), c.unowned4) << c.what;
        EXPECT_EQ(host.IsStateUnowned(5), c.unowned5) << c.what;
    }
    host.SetStateOwners(nullptr);
}

TEST_F(MainMapHostTest, PicturesAskedOnAnotherThreadArriveOnceTheLatestPerPane) {
    // The render thread's horse asks twice for its rider and once for another pane before the main thread
    // comes round.
    std::thread render([this] {
        host.SetMapPaneTexture(CAnimationHorse::kRiderPane, CAnimationHorse::kAltSheetTexture);
        host.SetMapPaneTexture("other", 12);
        host.SetMapPaneTexture(CAnimationHorse::kRiderPane, CAnimationHorse::kSheetTexture);
        host.SetMapPaneTexture(nullptr, 3);
    });
    render.join();
    const std::vector<std::pair<std::string, int32_t>> want = {
        {CAnimationHorse::kRiderPane, CAnimationHorse::kSheetTexture}, {"other", 12}};
    EXPECT_EQ(host.TakePaneTextures(), want);
    EXPECT_TRUE(host.TakePaneTextures().empty()) << "taken once";

    // Without a loaded map the wishes are dropped, not kept for a map that may never come.
    host.SetMapPaneTexture(CAnimationHorse::kRiderPane, CAnimationHorse::kAltSheetTexture);
    host.ApplyPaneTextures();
    EXPECT_TRUE(host.TakePaneTextures().empty());
}

}  // namespace
