// The battle view on the demo data set: CPU per frame with the battle map's chips, twenty unit markers, the
// country and day panels, the cursor and a move highlight shown, and the effects running (fires, rain and an
// attack). A frame's CPU is the render thread's for the frame plus the main thread's step of the markers and
// effects that precedes it. Goal: under 4 ms.
#include "support/BenchScreens.h"
#include "app/battlemap/CBattleEffects.h"
#include "app/battlemap/CBattleMapLayer.h"
#include "app/screen/LayoutSlots.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>

namespace {

bench::BenchScreens* g_screens = nullptr;

constexpr int32_t kBattleViewSlots[] = {LAYOUT_BTLBG, LAYOUT_BTLINFO, LAYOUT_BTLMAP, LAYOUT_BTLMAP_RAIN,
                                        LAYOUT_MAININFO_MSG_LINE_01};
constexpr int kUnits = 20;

// Stand-ins for the units: the layer keys its markers by the unit's address only.
std::array<char, kUnits> g_unitKeys{};

void ShowBattleView(CScreenManager& screens) {
    screens.BeginUpdate();
    for (int32_t slot : kBattleViewSlots)
        screens.ShowLayout(slot, true, false);
    screens.ResetBattleMapState();
    screens.SetUpBattleMapLayer();
    // Every chip, a few of them burning.
    for (int32_t c = 0; c < CBattleMapLayer::kColumns; ++c)
        for (int32_t r = 0; r < CBattleMapLayer::kRows; ++r)
            screens.SetBattleMapChip(c, r, (c * 7 + r * 3) % 5, (c + r * CBattleMapLayer::kColumns) % 29 == 0);
    // Twenty units of the four coalition marks spread over the map, shown as the battle view shows them.
    CBattleMapLayer& layer = screens.GetBattleMap();
    for (int i = 0; i < kUnits; ++i) {
        const auto* unit = reinterpret_cast<const SGeneralData*>(&g_unitKeys[static_cast<size_t>(i)]);
        const int32_t column = (i * 5) % CBattleMapLayer::kColumns;
        const int32_t row = (i * 3 + i / 4) % CBattleMapLayer::kRows;
        layer.PlaceUnitMarker(unit, column, row, i % 4, 10 + i * 7, true);
        if (CBattleMapLayer::SUnitMarker* record = layer.GetUnitMarker(unit)) {
            screens.ShowPane(LAYOUT_BTLMAP, record->marker, true, false);
            screens.ShowPane(LAYOUT_BTLMAP, record->base, true, false);
        }
    }
    layer.SetCurrentUnit(reinterpret_cast<const SGeneralData*>(&g_unitKeys[0]));
    layer.MoveHexCursor(0, 0);
    layer.ShowHexCursor(true);
    layer.HighlightMoveTargetHexes(true, 0, 0);
    CBattleEffects& effects = screens.GetBattleEffects();
    for (int32_t hex : {17, 45, 80, 121})
        effects.StartHexFire(hex / CBattleMapLayer::kColumns, hex % CBattleMapLayer::kColumns);
    screens.StartRain();
    effects.PlayAttackAnimation(5, 3, 6, 3, 1);
    screens.EndUpdate();
}

// The view's step before each frame: markers, fires, rain and the attack, the attack started again when it
// ends so that one always plays.
void StepBattleView(CScreenManager& screens) {
    CBattleEffects& effects = screens.GetBattleEffects();
    screens.GetBattleMap().StepUnitMarkers();
    effects.StepBattleFireEffects();
    effects.StepRain();
    effects.StepAttackAnimation();
    if (!effects.IsAttackAnimationPlaying())
        effects.PlayAttackAnimation(5, 3, 6, 3, 1);
}

void BM_BattleViewFrameCpu(benchmark::State& state) {
    CScreenManager& manager = *g_screens->screens;
    manager.SetFrameHook([] {
        const double now = bench::ThreadCpuSeconds();
        g_screens->frameCpu.store(now - g_screens->lastCpu.load());
        g_screens->lastCpu.store(now);
    });
    ShowBattleView(manager);
    g_screens->WaitForNewFrame();
    double total = 0.0;
    for (auto _ : state) {
        const double stepStart = bench::ThreadCpuSeconds();
        StepBattleView(manager);
        for (int32_t slot : kBattleViewSlots)
            manager.InvalidateSlot(slot);
        manager.Redraw();
        const double step = bench::ThreadCpuSeconds() - stepStart;
        manager.WaitForPresentedFrame();
        manager.WaitForPresentedFrame();
        const double cpu = g_screens->frameCpu.load() + step;
        total += cpu;
        state.SetIterationTime(cpu);
    }
    manager.SetFrameHook(nullptr);
    const double msPerFrame = total * 1000.0 / static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_frame"] = msPerFrame;
    // What the frames held, so that a scene that failed to show is seen in the output.
    const CBattleEffects& effects = manager.GetBattleEffects();
    int fires = 0;
    for (int32_t hex = 0; hex < CBattleMapLayer::kHexCount; ++hex)
        fires += effects.GetFire(hex).burning && effects.GetFire(hex).pane != nullptr ? 1 : 0;
    std::printf("shown: %d unit markers, %d fires, rain %s, attack %s\n", manager.GetBattleMap().GetUnitMarkerCount(),
                fires, effects.IsRainActive() ? "on" : "off", effects.IsAttackAnimationPlaying() ? "on" : "off");
    std::printf("battle view CPU per frame: %.3f\n", msPerFrame);
}
BENCHMARK(BM_BattleViewFrameCpu)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

// Partial: the time of one computer side's turn drawn on screen at fast mode is not measured here yet.

}  // namespace

int main(int argc, char** argv) {
    return bench::RunScreensBenchmarks(argc, argv, "bench_battle_view", "start-up to battle view", ShowBattleView,
                                       g_screens);
}
