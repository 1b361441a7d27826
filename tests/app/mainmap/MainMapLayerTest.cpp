#include "app/mainmap/CMainMapLayer.h"
#include "app/mainmap/MapColours.h"
#include "app/mainmap/MapPaneFixture.h"
#include "orvik_plume/CAnimationObject.h"
#include "support/RenderThreadStandIn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using plume::scl::CPaneBase;

namespace {

class FakeMapHost : public IMainMapHost {
public:
    void InvalidateMap() override { ++invalidations; }
    void InvalidateMapAround(const CPaneBase& pane, int32_t halfWidth, int32_t halfHeight) override {
        std::lock_guard<std::mutex> lock(partsLock);
        parts.push_back({&pane, halfWidth, halfHeight});
    }
    int PartCount() {
        std::lock_guard<std::mutex> lock(partsLock);
        return static_cast<int>(parts.size());
    }
    int32_t GetStateRuler(int32_t state) override {
        const auto found = rulers.find(state);
        return found == rulers.end() ? -1 : found->second;
    }
    bool IsStateUnowned(int32_t state) override { return GetStateRuler(state) < 0; }
    bool GetEventFlagPlace(int32_t* ruler, int32_t* x, int32_t* y) override {
        *ruler = eventRuler;
        *x = eventX;
        *y = eventY;
        return true;
    }
    bool StartCloud(CPaneBase* pane, const SCloudAnimation& animation) override {
        started.push_back(animation);
        return animated.insert(pane).second;
    }
    uint64_t NowMilliseconds() override { return now; }

    // Both threads invalidate and read the clock in the threaded cases.
    std::atomic<int> invalidations{0};
    struct SPart {
        const CPaneBase* pane;
        int32_t halfWidth, halfHeight;
    };
    std::mutex partsLock;
    std::vector<SPart> parts;  // the boxes marked around panes, in order
    std::atomic<uint64_t> now{0};
    std::map<int32_t, int32_t> rulers;
    int32_t eventRuler = 2;
    int32_t eventX = 400;
    int32_t eventY = 300;
    std::vector<SCloudAnimation> started;
    std::set<CPaneBase*> animated;
};

class MainMapLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[32];
        for (int k = 1; k <= CMainMapLayer::kStateCount; ++k) {
            std::snprintf(name, sizeof name, "AreaID%02d", k);
            map.Add(name, 40, 30)->SetTranslate(static_cast<float>(10 * k), static_cast<float>(-5 * k), 0.0f);
            std::snprintf(name, sizeof name, "Mask%02d", k);
            map.Add(name);
            std::snprintf(name, sizeof name, "Effect%02d", k);
            map.Add(name);
        }
        for (int i = 0; i < 2 * CMainMapLayer::kStateCount; ++i) {
            std::snprintf(name, sizeof name, "FLARE_%04d", i);
            map.Add(name)->SetVertexColor(0, 0xff123456);
        }
        map.Add("stg_map_ani_war");
        map.Add("MAPWAR_EFF");
        for (int d = 0; d < 4; ++d) {
            std::snprintf(name, sizeof name, "stg_map_ani_flgup_0%d", d);
            map.Add(name);
            std::snprintf(name, sizeof name, "stg_map_ani_flgup_0%dm", d);
            map.Add(name);
        }
        for (int n = 0; n < CMainMapLayer::kCloudCount; ++n) {
            std::snprintf(name, sizeof name, "CLOUD_%04d", n);
            clouds.Add(name);
        }
        layer.BindMap(map.get());
        layer.BindClouds(clouds.get());
    }

    static uint32_t Colour(const CPaneBase* pane) { return pane->GetVertexColor(0); }
    static uint8_t Alpha(CPaneBase* pane) { return pane->GetMaterial(0)->alpha; }

    app_test::MapPaneLayout map{512};
    app_test::MapPaneLayout clouds{80};
    FakeMapHost host;
    CMainMapLayer layer{host, 7};
};

TEST(MapColoursTest, PaletteAndHighlightTables) {
    EXPECT_EQ(GetRulerPaletteColour(0), 0xffe82828u);
    EXPECT_EQ(GetRulerPaletteColour(59), 0xffff86aeu);
    EXPECT_EQ(GetRulerPaletteColour(60), 0xff000000u);
    EXPECT_EQ(GetRulerPaletteColour(255), 0xff000000u);
    EXPECT_EQ(GetRulerPaletteColour(256), 0xffe82828u);  // taken as a byte
    const SMapRgb first = GetMapHighlightColour(0);
    EXPECT_EQ(first.red, 0x28);
    EXPECT_EQ(first.green, 0x28);
    EXPECT_EQ(first.blue, 0xe8);
    const SMapRgb red = GetMapHighlightColour(60);
    EXPECT_EQ(red.red, 255);
    EXPECT_EQ(red.green | red.blue, 0);
    for (int32_t index : {61, 62, 255, -1}) {
        const SMapRgb black = GetMapHighlightColour(index);
        EXPECT_EQ(black.red | black.green | black.blue, 0) << index;
    }
}

TEST(MapColoursTest, HighlightLevelRisesAndFallsOverTheCycle) {
    const struct {
        int32_t phase;
        float level;
    } cases[] = {{0, 0.0f}, {59, 0.0f}, {60, 0.0f}, {78, 0.5f}, {96, 1.0f}, {114, 0.5f}, {131, 1.0f - 35.0f / 36.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MapHighlightLevel(c.phase), c.level) << c.phase;
    EXPECT_EQ(BrightenMapColour({100, 0, 255}, 0.5f, 1.0f), 0xffff7fb1u);
    EXPECT_EQ(BrightenMapColour({222, 222, 222}, 1.0f, 1.0f), 0xffffffffu);
    EXPECT_EQ(BrightenMapColour({10, 20, 30}, 0.5f, 0.0f), 0xff1e140au);
}

TEST_F(MainMapLayerTest, BindingHidesFlaresOnTheirStateAndTheEffects) {
    for (int i = 0; i < 2 * CMainMapLayer::kStateCount; ++i) {
        CPaneBase* flare = layer.GetFlarePane(i);
        ASSERT_NE(flare, nullptr);
        EXPECT_FALSE(flare->IsVisible());
        EXPECT_FLOAT_EQ(flare->GetTranslation()[0], static_cast<float>(10 * (i / 2 + 1)));
        EXPECT_FLOAT_EQ(flare->GetTranslation()[1], static_cast<float>(-5 * (i / 2 + 1)));
    }
    EXPECT_FALSE(layer.GetWarMarkerPane()->IsVisible());
    EXPECT_FALSE(layer.GetSwordsPane()->IsVisible());
    EXPECT_FALSE(layer.GetFlagPane(7)->IsVisible());
    EXPECT_FALSE(layer.GetCloudPane(63)->IsVisible());
}

TEST_F(MainMapLayerTest, RulerColourShowsBothPanesAndNoneIsTransparent) {
    layer.SetStateRulerColour(4, 0);
    EXPECT_TRUE(layer.GetMaskPane(4)->IsVisible());
    EXPECT_TRUE(layer.GetEffectPane(4)->IsVisible());
    EXPECT_EQ(Colour(layer.GetMaskPane(4)), 0xffe82828u);
    EXPECT_EQ(Colour(layer.GetEffectPane(4)), 0xffe82828u);
    EXPECT_EQ(layer.GetStateOwner(4), 0);
    layer.SetStateRulerColour(4, 255);
    EXPECT_EQ(Colour(layer.GetEffectPane(4)), CMainMapLayer::kTransparent);
    EXPECT_EQ(layer.GetStateOwner(4), CMainMapLayer::kNoOwner);
    EXPECT_GE(host.invalidations, 2);
}

TEST_F(MainMapLayerTest, OutOfRangeStatesClearTheSelectionAndNoSelectionDoesNothing) {
    for (int32_t state : {255, 41, -1}) {
        layer.SelectStateOnMap(3);
        layer.SelectStateOnMap(state);
        EXPECT_EQ(layer.GetSelectedState(), -1) << state;
    }
    host.invalidations = 0;
    layer.UpdateMapHighlight();
    layer.UpdateMapFlares();
    EXPECT_EQ(host.invalidations, 0);
    EXPECT_EQ(host.PartCount(), 0);
}

TEST_F(MainMapLayerTest, SelectedStatePulsesFromItsOwnersColourOrFromGrayWhenUnowned) {
    layer.SetStateRulerColour(2, 1);  // 0xff007838: red 0x38, green 0x78, blue 0
    host.rulers[2] = 1;
    layer.SelectStateOnMap(2);
    host.now = 96 * 16;  // the peak of the cycle
    layer.UpdateMapHighlight();
    EXPECT_EQ(Colour(layer.GetEffectPane(2)), BrightenMapColour({0x38, 0x78, 0x00}, 0.5f, 1.0f));
    host.now = 30 * 16;  // the rest of the cycle
    layer.UpdateMapHighlight();
    EXPECT_EQ(Colour(layer.GetEffectPane(2)), 0xff007838u);

    const struct {
        uint8_t mode;
        bool ownedInGame;
        uint32_t peak;
    } cases[] = {
        {CMainMapLayer::kFlashAsUnowned, true, 0xffffffffu},
        {CMainMapLayer::kFlashAsOwned, false, BrightenMapColour({0x38, 0x78, 0x00}, 0.5f, 1.0f)},
        {CMainMapLayer::kFlashAskGame, false, 0xffffffffu},
        {CMainMapLayer::kFlashAskGame, true, BrightenMapColour({0x38, 0x78, 0x00}, 0.5f, 1.0f)},
    };
    for (const auto& c : cases) {
        layer.SetMapFlashMode(c.mode);
        if (c.ownedInGame)
            host.rulers[2] = 1;
        else
            host.rulers.erase(2);
        host.now = 96 * 16;
        layer.UpdateMapHighlight();
        EXPECT_EQ(Colour(layer.GetEffectPane(2)), c.peak) << int(c.mode) << c.ownedInGame;
    }
}

TEST_F(MainMapLayerTest, AnotherRulerLeavesTheFirstRulersStatesUntilRepainted) {
    for (int32_t state : {0, 1}) {
        layer.SetStateRulerColour(state, 5);
        host.rulers[state] = 5;
    }
    layer.SetStateRulerColour(2, 6);
    host.rulers[2] = 6;
    layer.SelectRulerOnMap(5);
    host.now = 96 * 16;
    layer.UpdateMapHighlight();
    const uint32_t lit = BrightenMapColour(GetMapHighlightColour(5), 0.5f, 1.0f);
    EXPECT_EQ(Colour(layer.GetEffectPane(0)), lit);
    EXPECT_EQ(Colour(layer.GetEffectPane(1)), lit);
    EXPECT_EQ(Colour(layer.GetEffectPane(2)), GetRulerPaletteColour(6));
    layer.SelectRulerOnMap(6);
    layer.UpdateMapHighlight();
    EXPECT_EQ(Colour(layer.GetEffectPane(0)), lit);
    EXPECT_EQ(Colour(layer.GetEffectPane(2)), BrightenMapColour(GetMapHighlightColour(6), 0.5f, 1.0f));
    layer.SelectRulerOnMap(-1);
    EXPECT_EQ(Colour(layer.GetEffectPane(0)), GetRulerPaletteColour(5));
    EXPECT_EQ(Colour(layer.GetEffectPane(2)), GetRulerPaletteColour(6));
}

TEST_F(MainMapLayerTest, FlaresGrowAndFadeOnTheirTimetable) {
    layer.SetStateRulerColour(3, 0);
    host.rulers[3] = 0;
    layer.SelectStateOnMap(3);
    CPaneBase* even = layer.GetFlarePane(6);
    CPaneBase* odd = layer.GetFlarePane(7);
    const struct {
        int32_t s;
        bool evenShown;
        float evenScale;
        uint8_t evenAlpha;
        bool oddShown;
        float oddScale;
        uint8_t oddAlpha;
    } cases[] = {
        {0, true, 0.5f, 255, false, 1.0f, 255},  // the odd flare is untouched before 14
        {15, true, 1.0f, 127, true, 0.5f + 1.0f / 30.0f, 246},
        {29, true, 0.5f + 29.0f / 30.0f, 8, true, 1.0f, 127},
        {30, false, 0.5f, 255, true, 1.0f / 30.0f * 16.0f + 0.5f, 118},  // 119 less float rounding, truncated
        {44, false, 0.5f, 255, false, 0.5f, 255},
        {100, false, 0.5f, 255, false, 0.5f, 255},  // the pause changes nothing
    };
    for (const auto& c : cases) {
        host.now = static_cast<uint64_t>(c.s) * 16;
        layer.UpdateMapFlares();
        EXPECT_EQ(even->IsVisible(), c.evenShown) << c.s;
        EXPECT_FLOAT_EQ(even->GetScale()[0], c.evenScale) << c.s;
        EXPECT_EQ(Alpha(even), c.evenAlpha) << c.s;
        EXPECT_EQ(odd->IsVisible(), c.oddShown) << c.s;
        EXPECT_FLOAT_EQ(odd->GetScale()[1], c.oddScale) << c.s;
        EXPECT_EQ(Alpha(odd), c.oddAlpha) << c.s;
        EXPECT_EQ(Colour(even), 0xff123456u) << "owned: the default flare colour";
    }
    // At 130 the cycle starts again from now.
    host.now = 130 * 16 + 5;
    layer.UpdateMapFlares();
    host.now += 15 * 16;
    layer.UpdateMapFlares();
    EXPECT_FLOAT_EQ(even->GetScale()[0], 1.0f);
    // Unowned in the game data: the unowned flare colour; a new selection hides the old flares.
    host.rulers.erase(3);
    layer.UpdateMapFlares();
    EXPECT_EQ(Colour(even), CMainMapLayer::kUnownedFlareColour);
    layer.SelectStateOnMap(4);
    EXPECT_FALSE(even->IsVisible());
    EXPECT_FALSE(odd->IsVisible());
}

// The render loop runs faster than a 16 ms step: the map is marked for a redraw when a step changes what it
// shows, not once per frame.
TEST_F(MainMapLayerTest, MapMarkedOnlyWhenTheHighlightOrAFlareChanges) {
    for (int32_t state : {2, 3, 4}) {
        layer.SetStateRulerColour(state, 1);
        host.rulers[state] = 1;
    }
    const struct {
        const char* what;
        void (CMainMapLayer::*update)();
        std::function<void()> select;
        std::vector<std::pair<uint64_t, int>> steps;  // the clock, then the marks that update adds
    } cases[] = {
        {"state highlight", &CMainMapLayer::UpdateMapHighlight, [&] { layer.SelectStateOnMap(2); },
         {{70 * 16, 1}, {70 * 16 + 15, 0}, {71 * 16, 1}, {71 * 16 + 1, 0}, {162 * 16, 1}, {172 * 16, 0}}},
        {"ruler highlight", &CMainMapLayer::UpdateMapHighlight, [&] { layer.SelectRulerOnMap(1); },
         {{80 * 16, 3}, {80 * 16 + 8, 0}, {90 * 16, 3}, {90 * 16 + 15, 0}, {10 * 16, 3}, {20 * 16, 0}}},
        {"ruler flares", &CMainMapLayer::UpdateMapFlares, [&] { layer.SelectRulerOnMap(1); },
         {{0, 3}, {15, 0}, {20 * 16, 3}, {20 * 16 + 3, 0}, {70 * 16, 3}, {90 * 16, 0}}},
        {"state flares", &CMainMapLayer::UpdateMapFlares, [&] { layer.SelectStateOnMap(3); },
         {{0, 1}, {5, 0}, {16, 1}, {31, 0}, {50 * 16, 1}, {60 * 16, 0}, {100 * 16, 0}, {130 * 16, 0},
          {130 * 16 + 4, 1}, {130 * 16 + 8, 0}}},
    };
    for (const auto& c : cases) {
        host.now = 0;  // the phase and the flare cycle count from here (the last case starts the cycle again)
        layer.SelectStateOnMap(-1);
        layer.SelectRulerOnMap(-1);
        c.select();
        for (const auto& [now, marks] : c.steps) {
            host.now = now;
            host.invalidations = 0;
            host.parts.clear();
            (layer.*c.update)();
            // One mark per state that changed, each around its place: the rest of the map stays as drawn.
            EXPECT_EQ(host.PartCount(), marks) << c.what << " at " << now << " ms";
            EXPECT_EQ(host.invalidations, 0) << c.what << " at " << now << " ms";
        }
    }
}

// A pulse or flare step marks each changed state's box around its place (its AreaID pane), large enough for
// its effect pane (104 x 44 on the map) and its largest flare (48 pixels at scale 1.5): nothing else of the
// map is drawn again for it.
TEST_F(MainMapLayerTest, APulseOrFlareStepMarksEachChangedStateAroundItsPlace) {
    for (int32_t state : {2, 5}) {
        layer.SetStateRulerColour(state, 1);
        host.rulers[state] = 1;
    }
    layer.SelectRulerOnMap(1);
    for (const uint64_t now : {uint64_t{0}, uint64_t{80 * 16}}) {
        host.now = now;
        host.parts.clear();
        host.invalidations = 0;
        layer.UpdateMapHighlight();
        layer.UpdateMapFlares();
        std::set<const CPaneBase*> marked;
        for (const auto& part : host.parts) {
            marked.insert(part.pane);
            EXPECT_GE(part.halfWidth, 52 + 2) << now;
            EXPECT_GE(part.halfHeight, 36 + 2) << now;
        }
        EXPECT_EQ(marked, (std::set<const CPaneBase*>{map.get().FindPane("AreaID03"), map.get().FindPane("AreaID06")}))
            << now;
        EXPECT_EQ(host.invalidations, 0) << now;
    }
}

TEST_F(MainMapLayerTest, BattleMarkerAndEventFlagsPlacement) {
    layer.ShowMapBattleMarker(true, false);
    EXPECT_TRUE(layer.GetWarMarkerPane()->IsVisible());
    EXPECT_FALSE(layer.GetSwordsPane()->IsVisible());
    layer.SetMapBattleMarkerPosition(100, 200);
    EXPECT_FLOAT_EQ(layer.GetWarMarkerPane()->GetTranslation()[0], 100.0f);
    EXPECT_FLOAT_EQ(layer.GetWarMarkerPane()->GetTranslation()[1], -200.0f);
    EXPECT_FLOAT_EQ(layer.GetSwordsPane()->GetTranslation()[0], 66.0f);
    EXPECT_FLOAT_EQ(layer.GetSwordsPane()->GetTranslation()[1], -148.0f);
    layer.SetMapWarMarkerFrame(3);
    EXPECT_FLOAT_EQ(layer.GetWarMarkerPane()->GetUV(0, 0, 0).u, 3.0f / 8.0f);
    EXPECT_FLOAT_EQ(layer.GetWarMarkerPane()->GetUV(0, 3, 0).u, 4.0f / 8.0f);
    EXPECT_FLOAT_EQ(layer.GetWarMarkerPane()->GetUV(0, 3, 0).v, 1.0f);
    layer.SetMapBattleMarkerFrame(8 * 2 + 5);
    EXPECT_FLOAT_EQ(layer.GetSwordsPane()->GetUV(0, 0, 0).u, 5.0f / 8.0f);
    EXPECT_FLOAT_EQ(layer.GetSwordsPane()->GetUV(0, 0, 0).v, 2.0f / 4.0f);
    EXPECT_FLOAT_EQ(layer.GetSwordsPane()->GetUV(0, 3, 0).v, 3.0f / 4.0f);
    layer.PlaceEventFlags();
    EXPECT_EQ(layer.GetEventFlagCounter(), 0);
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(layer.GetFlagPane(i)->GetTranslation()[0], 368.0f);
        EXPECT_FLOAT_EQ(layer.GetFlagPane(i)->GetTranslation()[1], -210.0f);
    }
    EXPECT_EQ(Colour(layer.GetFlagPane(1)), 0xc82800d0u);
    layer.ShowMainMapEffects(true);
    EXPECT_TRUE(layer.GetFlagPane(0)->IsVisible());
    EXPECT_TRUE(layer.GetCloudPane(0)->IsVisible());
    layer.HideMainMapEffects();
    EXPECT_FALSE(layer.GetWarMarkerPane()->IsVisible());
    EXPECT_FALSE(layer.GetCloudPane(0)->IsVisible());
}

TEST_F(MainMapLayerTest, StateCentreIsTheAreaPanesMiddle) {
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(layer.GetStateCentre(0, 1280, 720, &x, &y));
    // AreaID01 is 40 x 30 centred at (10, -5) from the layout's centre, y up.
    EXPECT_EQ(x, 640 + 10);
    EXPECT_EQ(y, 360 + 5);
    EXPECT_FALSE(layer.GetStateCentre(41, 1280, 720, &x, &y));
}

TEST_F(MainMapLayerTest, CloudsStartOncePerCycleFromCloudOne) {
    for (int step = 0; step < 120; ++step)
        layer.StepClouds();
    EXPECT_TRUE(host.started.empty()) << "the switch is off";
    layer.EnableMapClouds(true);
    for (int step = 0; step < 60; ++step)
        layer.StepClouds();
    ASSERT_EQ(host.started.size(), 1u);
    EXPECT_EQ(host.started[0].cloud, 1);
    for (int step = 60; step < CMainMapLayer::kCloudCycle; ++step)
        layer.StepClouds();
    ASSERT_EQ(host.started.size(), 64u);
    EXPECT_EQ(host.started.back().cloud, 0);
    EXPECT_EQ(layer.GetCloudCounter(), 0);
    layer.EnableMapClouds(false);
    layer.EnableMapClouds(true);
    EXPECT_EQ(layer.GetCloudCounter(), 0);
    for (const SCloudAnimation& cloud : host.started) {
        EXPECT_GT(cloud.length, 800);
        EXPECT_LE(cloud.length, 1200);
        ASSERT_EQ(cloud.keys.size(), 6u);
        const auto& fadeIn = cloud.keys[0];
        EXPECT_EQ(fadeIn.property, SCloudAnimation::ALPHA);
        EXPECT_GE(fadeIn.endFrame, 200);
        EXPECT_LT(fadeIn.endFrame, 300);
        EXPECT_EQ(cloud.keys[1].startFrame, fadeIn.endFrame + 1);
        EXPECT_FLOAT_EQ(cloud.keys[1].endValue, 0.0f);
        const auto& x = cloud.keys[2];
        EXPECT_LT(x.startValue, 600.0f);
        EXPECT_GE(x.endValue - x.startValue, 50.0f);
        EXPECT_LT(x.endValue - x.startValue, 100.0f);
        const auto& y = cloud.keys[3];
        EXPECT_FLOAT_EQ(y.endValue - y.startValue, 50.0f);
        if (x.startValue >= 520.0f)
            EXPECT_GT(y.startValue, -800.0f);
        else
            EXPECT_TRUE(y.startValue > -100.0f || (y.startValue >= -675.0f && y.startValue < -625.0f));
        EXPECT_GT(cloud.keys[4].startValue, 0.4f);
        EXPECT_LE(cloud.keys[4].startValue, 0.5f);
        EXPECT_GE(cloud.cell, 0);
        EXPECT_LT(cloud.cell, 12);
    }
}

TEST_F(MainMapLayerTest, CloudCellsComeFromTheSheetAndMirror) {
    layer.EnableMapClouds(true);
    for (int step = 0; step < CMainMapLayer::kCloudCycle; ++step)
        layer.StepClouds();
    bool sawMirrored = false;
    for (const SCloudAnimation& cloud : host.started) {
        CPaneBase* pane = layer.GetCloudPane(cloud.cloud);
        const int32_t picture = cloud.cell % 6;
        const float u = static_cast<float>(picture % 2) / 2.0f;
        const float v = static_cast<float>(picture / 2) / 4.0f;
        const bool mirrored = cloud.cell >= 6;
        sawMirrored |= mirrored;
        EXPECT_FLOAT_EQ(pane->GetUV(0, 0, 0).u, mirrored ? u + 0.5f : u) << cloud.cell;
        EXPECT_FLOAT_EQ(pane->GetUV(0, 1, 0).u, mirrored ? u : u + 0.5f) << cloud.cell;
        EXPECT_FLOAT_EQ(pane->GetUV(0, 0, 0).v, v) << cloud.cell;
        EXPECT_FLOAT_EQ(pane->GetUV(0, 3, 0).v, v + 0.25f) << cloud.cell;
    }
    EXPECT_TRUE(sawMirrored);
}

}  // namespace

namespace {

// The flares stepped on a render thread while the main thread updates the map's layout, then one last update.
void StepFlaresBesideTheLayoutUpdate(FakeMapHost& host, CMainMapLayer& layer, plume::scl::CLayout& map) {
    test_support::RunBesideRenderThread(
        [&] {
            host.now += 16;
            layer.UpdateMapFlares();
        },
        [&] { map.Update(nullptr); }, 200);
    map.Update(nullptr);
}

}  // namespace

// The flares' alpha is stepped on the render thread while the main thread's layout update (the display-list
// build) folds it into each pane's drawn alpha; afterwards the drawn alpha is the flare's own again.
TEST_F(MainMapLayerTest, FlareAlphaSteppedOnTheRenderThreadIsReadByTheLayoutUpdate) {
    layer.SelectStateOnMap(3);
    CPaneBase* even = layer.GetFlarePane(6);
    CPaneBase* odd = layer.GetFlarePane(7);
    StepFlaresBesideTheLayoutUpdate(host, layer, map.get());
    EXPECT_EQ(even->GetEffectiveAlpha(), Alpha(even));
    EXPECT_EQ(odd->GetEffectiveAlpha(), Alpha(odd));
}

// The flares' scale is stepped on the render thread while the main thread's layout update rebuilds their
// local matrices from it; afterwards each matrix holds the flare's last scale.
TEST_F(MainMapLayerTest, FlareScaleSteppedOnTheRenderThreadIsReadByTheLayoutUpdate) {
    layer.SelectRulerOnMap(1);
    host.rulers = {{5, 1}, {9, 1}};
    CPaneBase* flare = layer.GetFlarePane(10);
    StepFlaresBesideTheLayoutUpdate(host, layer, map.get());
    EXPECT_FLOAT_EQ(flare->GetLocalMatrix().m[0][0], flare->GetScale()[0]);
    EXPECT_FLOAT_EQ(flare->GetLocalMatrix().m[1][1], flare->GetScale()[1]);
}

// A cloud's texture cell is set on the render thread while the main thread's display-list build reads the
// clouds' texture coordinates under the layout's lock: every corner read is one of the sheet's cell edges.
TEST_F(MainMapLayerTest, CloudCellsSetOnTheRenderThreadAreReadByTheDisplayListBuild) {
    layer.EnableMapClouds(true);
    bool onEdges = true;
    test_support::RunBesideRenderThread(
        [&] { layer.StepClouds(); },
        [&] {
            std::lock_guard<std::recursive_mutex> panes(clouds.get().GetPaneLock());
            for (int32_t n = 0; n < CMainMapLayer::kCloudCount; ++n)
                for (uint32_t corner = 0; corner < 4; ++corner) {
                    const plume::scl::S_UV uv = layer.GetCloudPane(n)->GetUV(0, corner, 0);
                    onEdges = onEdges && uv.u * 2.0f == static_cast<float>(int(uv.u * 2.0f)) &&
                              uv.v * 4.0f == static_cast<float>(int(uv.v * 4.0f));
                }
        },
        2000);
    EXPECT_TRUE(onEdges);
    EXPECT_FALSE(host.started.empty());
}

// The battle marker is placed on the main thread while a pane animation on the render thread moves it up and
// down (keeping its x): the place set last is kept whole, its x never overwritten by a step that read the
// one before.
TEST_F(MainMapLayerTest, MarkerPlacedOnTheMainThreadWhileItsAnimationSteps) {
    CPaneBase* marker = layer.GetWarMarkerPane();
    const int32_t x = test_support::PlaceBesideARisingAnimation(
        0, marker, [&](int32_t at) { layer.SetMapBattleMarkerPosition(at, 120); });
    ASSERT_GT(x, 0) << "the animation started";
    EXPECT_FLOAT_EQ(marker->GetTranslation()[0], static_cast<float>(x));
}

// The map is bound anew on the main thread (a reloaded MAINMAP) while the render thread steps the selected
// state's flares: the steps see the pane table either before or after the binding, never half of it, and the
// flares end up bound, hidden by the last binding or stepped after it.
TEST_F(MainMapLayerTest, MapBoundAgainWhileTheRenderThreadStepsItsFlares) {
    layer.SelectStateOnMap(12);
    test_support::RunBesideRenderThread(
        [&] {
            host.now += 16;
            layer.UpdateMapFlares();
        },
        [&] { layer.BindMap(map.get()); }, 200);
    EXPECT_EQ(layer.GetFlarePane(24), map.get().FindPane("FLARE_0024"));
    EXPECT_EQ(layer.GetFlarePane(25), map.get().FindPane("FLARE_0025"));
}

// The map and its clouds are let go on the main thread (a slot released while the layouts still stand) and
// bound again, while the render thread steps the flares and the clouds: the steps see the pane tables either
// whole or empty, and after the last binding they are the layouts' panes again.
TEST_F(MainMapLayerTest, MapUnboundWhileTheRenderThreadStepsItsFlaresAndClouds) {
    layer.SelectStateOnMap(12);
    layer.EnableMapClouds(true);
    int round = 0;
    test_support::RunBesideRenderThread(
        [&] {
            host.now += 16;
            layer.UpdateMapFlares();
            layer.StepClouds();
        },
        [&] {
            if (++round % 2 == 1) {
                layer.Unbind();
            } else {
                layer.BindMap(map.get());
                layer.BindClouds(clouds.get());
            }
        },
        200);
    layer.BindMap(map.get());
    layer.BindClouds(clouds.get());
    EXPECT_EQ(layer.GetFlarePane(24), map.get().FindPane("FLARE_0024"));
    EXPECT_EQ(layer.GetCloudPane(0), clouds.get().FindPane("CLOUD_0000"));
}
