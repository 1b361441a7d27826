/*
 * Checks the battle map's attack, charge, fire and rain effects against a fake host whose clock
 * moves only when a test adds to it. A test starts an effect, moves host.now on by one interval,
 * calls the matching step method and then reads back frames, pane positions and the sounds and
 * textures the host recorded. Without the clock moving on, a repeated step does nothing, so each
 * counted step needs its own tick. Effects and map layer share one pane layout and one host, which
 * is why effect positions can be compared with the layer's chips and why rain shows up as dimmed
 * chips. The rain panes live in a layout of their own, handed over when the rain starts.
 */
#include "app/battlemap/BattleMapFixture.h"
#include "app/battlemap/CBattleEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using plume::scl::CPaneBase;

namespace {

constexpr int kEffectsWidth = 640;
constexpr int kEffectsHeight = 600;

// Every test gets a fresh host, layer and set of panes, so no clock time, random list or running
// effect carries over from one test to the next.
class BattleEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_test::AddBattleMapPanes(map);
        char name[32];
        for (int i = 0; i < CBattleEffects::kDropCount; ++i) {
            // The index is padded to four digits, so drop 3 is RAIN_0003; the tests look panes up
            // by these exact names.
            std::snprintf(name, sizeof name, "RAIN_%04d", i);
            rain.Add(name, 4, 30);
        }
        for (int i = 0; i < CBattleEffects::kSplashCount; ++i) {
            std::snprintf(name, sizeof name, "RAIN_FLOWER_%04d", i);
            rain.Add(name, 16, 16);
        }
        layer.SetUp(map.get(), kEffectsWidth, kEffectsHeight);
        effects.Bind(map.get());
    }
    CPaneBase* Pane(const char* name) { return map.get().FindPane(name); }
    static float U(CPaneBase* pane, uint32_t corner) { return pane->GetUV(0, corner, 0).u; }
    static float V(CPaneBase* pane, uint32_t corner) { return pane->GetUV(0, corner, 0).v; }
    // The alpha is the top byte of the first corner's colour, so 0xFF000000 gives 255; the other
    // corners are not looked at.
    static uint32_t Alpha(const CPaneBase* pane) { return pane->GetVertexColor(0) >> 24; }
    // One step after the effect's interval.
    void Tick(uint64_t ms = CBattleEffects::kStepMs) { host.now += ms; }

    app_test::MapPaneLayout map{1200};
    app_test::MapPaneLayout rain{220};
    app_test::FakeBattleHost host;
    // Members are built in the order they are declared: the host must come before the layer, and
    // both before the effects, since each is passed to the next constructor.
    CBattleMapLayer layer{host};
    CBattleEffects effects{host, layer};
};

// Rows count downwards while y grows upwards, so the neighbour one row further on gives a negative
// dy. The side neighbours depend on whether the column is odd or even, hence a set of cases for
// both.
TEST(BattleEffectsGeometryTest, AttackPaneSitsOnTheEdgeTowardsEachNeighbour) {
    const struct {
        int column, row, targetColumn, targetRow;
        bool neighbour;
        float dx, dy;
    } cases[] = {
        // Odd column: the side neighbours are on the same row (upper) and the next one (lower).
        {3, 4, 3, 5, true, 0.0f, -24.0f},
        {3, 4, 3, 3, true, 0.0f, 24.0f},
        {3, 4, 2, 4, true, -24.0f, 12.0f},
        {3, 4, 2, 5, true, -24.0f, -12.0f},
        {3, 4, 4, 4, true, 24.0f, 12.0f},
        {3, 4, 4, 5, true, 24.0f, -12.0f},
        {3, 4, 2, 3, false, 0.0f, 0.0f},
        {3, 4, 5, 4, false, 0.0f, 0.0f},
        // Even column: the previous row (upper) and the same row (lower).
        {4, 4, 3, 3, true, -24.0f, 12.0f},
        {4, 4, 3, 4, true, -24.0f, -12.0f},
        {4, 4, 5, 3, true, 24.0f, 12.0f},
        {4, 4, 5, 4, true, 24.0f, -12.0f},
        {4, 4, 5, 5, false, 0.0f, 0.0f},
        {4, 4, 4, 4, false, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        float dx = 0.0f;
        float dy = 0.0f;
        EXPECT_EQ(CBattleEffects::GetAttackOffset(c.column, c.row, c.targetColumn, c.targetRow, &dx, &dy), c.neighbour)
            << c.column << "," << c.row << " -> " << c.targetColumn << "," << c.targetRow;
        // For a target that is no neighbour only the false result is checked; the zeros in those
        // rows of the table are never compared.
        if (c.neighbour) {
            EXPECT_EQ(dx, c.dx) << c.targetColumn << "," << c.targetRow;
            EXPECT_EQ(dy, c.dy) << c.targetColumn << "," << c.targetRow;
        }
    }
}

TEST_F(BattleEffectsTest, AttackRunsItsFramesOnceEvery28Ms) {
    // At normal speed both kinds take 48 steps, or 48 x 28 = 1344 ms. Fast mode cuts kind 1 to 16
    // steps (448 ms) and kind 2 to 8 (224 ms).
    const struct {
        int kind;
        bool fast;
        int steps;
    } cases[] = {{1, false, 48}, {2, false, 48}, {1, true, 16}, {2, true, 8}};
    for (const auto& c : cases) {
        host.fast = c.fast;
        effects.PlayAttackAnimation(4, 4, 5, 4, c.kind);
        CPaneBase* pane = effects.GetAttackPane(c.kind);
        // Starting only places the pane; the first step shows it.
        EXPECT_FALSE(pane->IsVisible());
        const float* chip = layer.GetChip(4, 4)->GetTranslation();
        // From the even column 4, the target (5, 4) is the lower right neighbour, so the pane is
        // shifted by +24 and -12 from the attacker's chip.
        EXPECT_EQ(pane->GetTranslation()[0], chip[0] + 24.0f);
        EXPECT_EQ(pane->GetTranslation()[1], chip[1] - 12.0f);
        int steps = 0;
        // The limit of 100 ends the loop if the animation never does, and the step count below
        // then fails.
        while (effects.IsAttackAnimationPlaying() && steps < 100) {
            Tick();
            effects.StepAttackAnimation();
            effects.StepAttackAnimation();  // within the same 28 ms: nothing
            ++steps;
            if (steps == 1) {
                EXPECT_TRUE(pane->IsVisible());
                EXPECT_FLOAT_EQ(U(pane, 1), 1.0f / 8.0f);
            }
        }
        EXPECT_EQ(steps, c.steps) << "kind " << c.kind << " fast " << c.fast;
        EXPECT_FALSE(pane->IsVisible());
        EXPECT_EQ(effects.GetAttackAnimationFrame(), 0);
    }
    // A target that is not a neighbour leaves the pane at the layout's centre.
    effects.PlayAttackAnimation(4, 4, 8, 8, 1);
    EXPECT_EQ(effects.GetAttackPane(1)->GetTranslation()[0], 0.0f);
}

// One frame counter runs through all three stages: 0 to 10 fading in, 10 to 50 charging, 50 to 60
// fading out. One further step sets it to -1 and hides the pane.
TEST_F(BattleEffectsTest, ChargeStagesFadeInChargeAndFadeOut) {
    effects.PlayChargeAnimation(2, 2);
    CPaneBase* front = effects.GetChargePane(0);
    CPaneBase* back = effects.GetChargePane(1);
    EXPECT_EQ(Alpha(front), 0u);
    EXPECT_EQ(front->GetTranslation()[0], layer.GetChip(2, 2)->GetTranslation()[0]);
    effects.SetChargeAnimationStage(1);
    for (int i = 0; i < 10; ++i) {
        // The stage is read before the step, not after it: in the fade-out below it already reads
        // 0 once the last step is done.
        EXPECT_EQ(effects.GetBattleAnimationStage(), 1);
        Tick();
        effects.StepChargeAnimation();
    }
    EXPECT_EQ(Alpha(front), 255u);
    EXPECT_EQ(effects.GetChargeAnimationFrame(), 10);
    effects.SetChargeAnimationStage(2);
    int steps = 0;
    while (effects.GetChargeAnimationFrame() < 50 && steps < 100) {
        EXPECT_EQ(effects.GetBattleAnimationStage(), 2);
        Tick();
        effects.StepChargeAnimation();
        ++steps;
        // The step that reaches frame 50 also hides the back pane, so it is expected to be visible
        // only before that.
        if (effects.GetChargeAnimationFrame() < 50) {
            EXPECT_TRUE(back->IsVisible());
        }
    }
    EXPECT_EQ(steps, 40);
    EXPECT_FALSE(back->IsVisible());
    effects.SetChargeAnimationStage(3);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(effects.GetBattleAnimationStage(), 3);
        Tick();
        effects.StepChargeAnimation();
    }
    EXPECT_EQ(Alpha(front), 0u);
    EXPECT_EQ(effects.GetChargeAnimationFrame(), 60);
    // The stage is already 0 here while the frame still stands at 60; the pane is hidden only by
    // the next step.
    EXPECT_EQ(effects.GetBattleAnimationStage(), 0);
    Tick();
    effects.StepChargeAnimation();
    EXPECT_EQ(effects.GetChargeAnimationFrame(), -1);
    EXPECT_FALSE(front->IsVisible());

    // Stage 2 set during the fade-in jumps to 10 at once.
    effects.PlayChargeAnimation(2, 2);
    effects.SetChargeAnimationStage(1);
    Tick();
    effects.StepChargeAnimation();
    EXPECT_EQ(effects.GetChargeAnimationFrame(), 1);
    effects.SetChargeAnimationStage(2);
    EXPECT_EQ(effects.GetChargeAnimationFrame(), 10);
    EXPECT_EQ(effects.GetBattleAnimationStage(), 2);
}

TEST_F(BattleEffectsTest, FireBurnsOnceAndFadesOutOverTenStepsOrFourInFastMode) {
    for (const bool fast : {false, true}) {
        host.fast = fast;
        // The variant comes from the host's random numbers, so this list settles it as 1.
        host.randoms = {1};
        host.played.clear();
        effects.SetBattleMapChip(3, 2, 5, true);
        // Hexes are numbered row by row with 13 to a row: column 3 of row 2 is 3 + 2 x 13 = 29,
        // the number at the end of the pane names.
        const int hex = 3 + 2 * 13;
        // Held by reference, so the later checks see what each step does to the fire.
        const CBattleEffects::SFire& fire = effects.GetFire(hex);
        ASSERT_TRUE(fire.burning);
        EXPECT_EQ(fire.variant, 1);
        EXPECT_EQ(host.textures["FIRE_TYPE0_029"], 479u);
        EXPECT_EQ(host.textures["CHIP_029"], 455u);
        EXPECT_EQ(std::count(host.played.begin(), host.played.end(), CBattleEffects::kFireSe), 1);
        EXPECT_EQ(layer.GetFirePane(hex), fire.pane);
        const float* chip = layer.GetChip(3, 2)->GetTranslation();
        // The two x shifts cancel out, leaving the chip's own x, and the y shifts add up to 20
        // above the chip.
        EXPECT_EQ(fire.pane->GetTranslation()[0], chip[0] + 24.0f - 24.0f);
        EXPECT_EQ(fire.pane->GetTranslation()[1], chip[1] - 24.0f + 44.0f);

        // A second start on the burning hex changes nothing.
        Tick();
        effects.StepBattleFireEffects();
        const int32_t frame = fire.frame;
        // A fire started anew would now draw 0, so a variant still at 1 shows that nothing was
        // drawn again.
        host.randoms = {0};
        effects.StartHexFire(2, 3);
        EXPECT_EQ(fire.frame, frame);
        EXPECT_EQ(fire.variant, 1);

        // The sound is kept playing.
        host.playing.clear();
        Tick();
        effects.StepBattleFireEffects();
        EXPECT_TRUE(host.IsSePlaying(CBattleEffects::kFireSe));

        effects.SetBattleMapChip(3, 2, 5, false);
        int fading = 0;
        while (fire.burning && fading < 30) {
            Tick();
            effects.StepBattleFireEffects();
            // The step that puts the fire out is not counted: ten fading steps mean that the
            // eleventh ends it, or the fifth in fast mode.
            if (fire.burning)
                ++fading;
        }
        EXPECT_EQ(fading, fast ? 4 : 10);
        EXPECT_EQ(layer.GetFirePane(hex), nullptr);
        EXPECT_FALSE(Pane("FIRE_TYPE0_029")->IsVisible());
        EXPECT_EQ(host.stopped.back(), std::make_pair(CBattleEffects::kFireSe, 100));
    }
}

TEST_F(BattleEffectsTest, RainDimsTheMapAndStopsWhilePaused) {
    host.randoms = {0, 48, 100, 200, 300, 400, 500, 600};
    effects.StartRain(&rain.get());
    EXPECT_TRUE(effects.IsRainActive());
    EXPECT_TRUE(layer.IsChipDimmed(0, 0));
    EXPECT_EQ(host.played.back(), CBattleEffects::kRainSe);
    host.now += CBattleEffects::kRainStepMs;
    effects.StepRain();
    int activeDrops = 0;
    for (int i = 0; i < CBattleEffects::kDropCount; ++i)
        activeDrops += effects.GetDrop(i).active ? 1 : 0;
    // A single step starts only six drops and ten splashes, not the whole set of panes.
    EXPECT_EQ(activeDrops, 6);
    int activeSplashes = 0;
    for (int i = 0; i < CBattleEffects::kSplashCount; ++i)
        activeSplashes += effects.GetSplash(i).active ? 1 : 0;
    EXPECT_EQ(activeSplashes, 10);

    // Pause: neither drops nor splashes move, and the rain sound is not restarted.
    const int32_t dropY = effects.GetDrop(0).y;
    const int32_t splashFrame = effects.GetSplash(0).frame;
    effects.PauseRain(true);
    // With the sound gone from the playing list, a step would normally start it again; the
    // unchanged count of played sounds shows that the pause prevents this.
    host.playing.clear();
    const size_t played = host.played.size();
    host.now += 10 * CBattleEffects::kRainStepMs;
    effects.StepRain();
    EXPECT_EQ(effects.GetDrop(0).y, dropY);
    EXPECT_EQ(effects.GetSplash(0).frame, splashFrame);
    EXPECT_EQ(host.played.size(), played);

    effects.PauseRain(false);
    // The clock is not moved after the pause, so the step is due from the ten intervals that
    // passed during it. The drop still falls by one step of 30: missed time is not caught up.
    effects.StepRain();
    EXPECT_EQ(effects.GetDrop(0).y, dropY - 30);
    EXPECT_EQ(host.played.back(), CBattleEffects::kRainSe);
    // While it rains, switching a highlight off keeps the map dim.
    layer.HighlightMoveTargetHexes(false, 0, 0);
    EXPECT_TRUE(layer.IsChipDimmed(5, 5));

    effects.StopBattleWeatherEffects();
    EXPECT_FALSE(effects.IsRainActive());
    EXPECT_FALSE(layer.IsChipDimmed(5, 5));
    EXPECT_EQ(host.stopped.back(), std::make_pair(-1, 100));
    EXPECT_FALSE(rain.get().FindPane("RAIN_0000")->IsVisible());
}

TEST_F(BattleEffectsTest, RainDropsFallInTheirLanes) {
    // x / 48 odd: the second lane, 24 pixels lower.
    host.randoms = {10, 60, 100, 150, 200, 250};
    effects.StartRain(&rain.get());
    host.now += CBattleEffects::kRainStepMs;
    effects.StepRain();
    // The splashes draw first (ten of x and ten of y), then the drops.
    const int splashDraws = 20;
    for (int i = 0; i < 6; ++i) {
        // The host hands out its list in turn, starting over at the end. After 20 draws the first
        // drop gets entry 20 % 6 = 2, which is 100: lane (100 / 48) % 2 = 0, x 125 and y -20 - 30
        // = -50. The next gets 150: lane 1, x 175 and y -74.
        const int x = static_cast<int>(host.randoms[(splashDraws + i) % host.randoms.size()]) % 608;
        const CBattleEffects::SDrop& drop = effects.GetDrop(i);
        EXPECT_EQ(drop.lane, (x / 48) % 2) << i;
        EXPECT_EQ(drop.x, x + 25);
        EXPECT_EQ(drop.y, -20 - 24 * drop.lane - 30);
        EXPECT_EQ(drop.pane->GetTranslation()[1], static_cast<float>(drop.y + 328));
    }
    // Drops run to the bottom of their lane and stop there.
    for (int i = 0; i < 30; ++i) {
        // Thirty steps of 30 make 900, more than the 544 from a lane's start to its bottom (-20 to
        // -564, or -44 to -588), so the first drops have time to reach it.
        host.now += CBattleEffects::kRainStepMs;
        effects.StepRain();
    }
    for (int i = 0; i < CBattleEffects::kDropCount; ++i) {
        const CBattleEffects::SDrop& drop = effects.GetDrop(i);
        EXPECT_GE(drop.y, drop.lane != 0 ? -588 : -564);
    }
}

TEST_F(BattleEffectsTest, ClearBattleMapStopsEverything) {
    layer.PlaceUnitMarker(nullptr, 1, 1, 0, 3, true);
    effects.PlayAttackAnimation(1, 1, 1, 2, 1);
    Tick();
    // This step makes the attack pane visible, so finding it hidden after the clearing means
    // something; the rain is stepped below for the same reason.
    effects.StepAttackAnimation();
    effects.PlayChargeAnimation(1, 1);
    effects.StartHexFire(4, 4);
    effects.StartRain(&rain.get());
    host.now += CBattleEffects::kRainStepMs;
    effects.StepRain();
    effects.ClearBattleMap();
    EXPECT_FALSE(effects.IsAttackAnimationPlaying());
    EXPECT_FALSE(effects.GetAttackPane(1)->IsVisible());
    EXPECT_EQ(effects.GetBattleAnimationStage(), 0);
    // Row 4, column 4 is hex 4 + 4 x 13 = 56, hence the pane FIRE_TYPE0_056.
    EXPECT_FALSE(effects.GetFire(4 + 4 * 13).burning);
    EXPECT_FALSE(Pane("FIRE_TYPE0_056")->IsVisible());
    EXPECT_FALSE(effects.IsRainActive());
    EXPECT_FALSE(rain.get().FindPane("RAIN_FLOWER_0000")->IsVisible());
    EXPECT_FALSE(host.rainLayerShown);
    EXPECT_FALSE(layer.IsChipDimmed(0, 0));
    EXPECT_FALSE(layer.IsMarkerAnimationOn());
    EXPECT_EQ(layer.GetUnitMarkerRecord(0).frame, -1);
}

}  // namespace
