// The battle view on the demo data set: CPU per frame with the battle map's chips, twenty unit markers, the
// country and day panels, the cursor and a move highlight shown, and the effects running (fires, rain and an
// attack). A frame's CPU is the render thread's for the frame plus the main thread's step of the markers and
// effects that precedes it. Goal: under 4 ms.
// Also the wall time of one computer side's turn drawn on screen at fast mode: a battle of the demo world
// on the battle view, the attacking side's turn run by the computer with every frame of it presented.
#include "support/BenchScreens.h"
#include "support/DemoBattle.h"
#include "app/battlemap/CBattleEffects.h"
#include "app/battlemap/CBattleMapLayer.h"
#include "app/screen/LayoutSlots.h"
#include "battle/BattleSides.h"
#include "battle/CBattleStage.h"
#include "battle/CHexBattleRules.h"
#include "battle/ComputerSideTurn.h"
#include "battle/HexBattleFlow.h"
#include "commands/battle/CBattleScreens.h"
#include "data/CScenarioImage.h"
#include "game/GameDataOps.h"
#include "game/GameImages.h"
#include "game/IFramePump.h"
#include "tools/lib/DemoWorld.h"
#include "tools/lib/ReadWholeFile.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

constexpr size_t kTurnAttackers = 6;

// Every frame of the rules drawn: the view's step, a redraw and the frame presented; a wait passes in real
// time with frames drawn through it, as the program's main loop runs them.
class CPresentedFramePump : public IFramePump {
public:
    CPresentedFramePump(CScreenManager& screens, commands::CBattleScreens& view) : m_screens(screens), m_view(view) {}
    void PumpFrame() override {
        // No pointer over the map: nothing follows it.
        m_view.OnViewFrame(-1, -1);
        m_screens.Redraw();
        m_screens.WaitForPresentedFrame();
        ++frames;
    }
    void WaitMilliseconds(uint32_t ms) override {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end)
            PumpFrame();
    }
    int frames = 0;

private:
    CScreenManager& m_screens;
    commands::CBattleScreens& m_view;
};

// A battle of the demo world at fast mode, attacked by up to six generals. False when the world has no such pair.
bool PrepareDemoBattle(CRunningGame& game, const kvtools::DemoWorld& world, const CScenarioImage& image, uint32_t seed) {
    if (!bench_support::PrepareDemoBattle(game, world, image, seed, kTurnAttackers))
        return false;
    game.settings.fastMode = true;
    return true;
}

void BM_ComputerSideTurnOnScreen(benchmark::State& state) {
    CScreenManager& manager = *g_screens->screens;
    std::vector<uint8_t> text;
    if (!kvtools::ReadWholeFile(std::string(KV_SOURCE_DIR) + "/assets/world.txt", text)) {
        state.SkipWithError("assets/world.txt not found");
        return;
    }
    const kvtools::DemoWorld world = kvtools::ParseDemoWorld(std::string(text.begin(), text.end()));
    const std::vector<uint8_t> bytes = kvtools::BuildDemoScenario(world);
    auto image = std::make_unique<CScenarioImage>();
    std::memcpy(image->bytes, bytes.data(), bytes.size());
    CHexBattleRules rules;
    commands::CBattleScreens::SHooks hooks;
    hooks.switchToBattleView = [] {};
    commands::CBattleScreens view(manager, std::move(hooks));
    CPresentedFramePump pump(manager, view);
    double totalMs = 0.0;
    int frames = 0;
    int units = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<CRunningGame>();
        CBattleStage stage(&rules, &view);
        game->SetPorts({.pump = &pump, .battles = &stage});
        if (!PrepareDemoBattle(*game, world, *image, seed++)) {
            state.SkipWithError("the demo world has no two neighbouring rulers");
            return;
        }
        CHexBattle& battle = stage.Battle(*game);
        view.OnViewActivated(true);
        BeginHexBattle(battle);  // both sides deployed, the view drawing them
        rules.StartDay(battle);
        for (const SGeneralData* g = battle.Side(BATTLE_SIDE_ATTACKER).units; g != nullptr; g = g->next)
            ++units;
        pump.frames = 0;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        RunComputerSideTurn(battle, BATTLE_SIDE_ATTACKER);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        totalMs += ms;
        frames += pump.frames;
        view.OnViewActivated(false);
        manager.SetBattleMapQuery(nullptr);  // the battle goes with its game
        state.SetIterationTime(ms / 1000.0);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["turn_ms"] = totalMs / n;
    std::printf("computer turns: %d, %.1f units and %.1f frames presented a turn\n", static_cast<int>(n),
                units / n, frames / n);
    std::printf("battle computer turn: %.3f\n", totalMs / n);
}
BENCHMARK(BM_ComputerSideTurnOnScreen)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunScreensBenchmarks(argc, argv, "bench_battle_view", "start-up to battle view", ShowBattleView,
                                       g_screens);
}
