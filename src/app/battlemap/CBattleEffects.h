#pragma once
#include "app/battlemap/CBattleMapLayer.h"

#include <array>
#include <cstdint>

// The short sprite effects of a hex battle on BTLMAP and BTLMAP_RAIN: the normal attack between two hexes,
// the charge on a hex, burning hexes and rain. The battle starts an effect and then steps it between
// redraws until it reports its end; every step acts at most once per 28 ms (71 ms for rain), and its frame
// counters advance faster in the battle's fast mode. Main thread only.
class CBattleEffects {
public:
    static constexpr uint64_t kStepMs = 28;
    static constexpr uint64_t kRainStepMs = 71;
    static constexpr int32_t kAttackFrames = 48;
    static constexpr int32_t kFireFrames = 60;
    static constexpr int32_t kFireFadeSteps = 10;
    static constexpr int32_t kDropCount = 160;
    static constexpr int32_t kSplashCount = 40;
    static constexpr int32_t kRainSe = 34;
    static constexpr int32_t kFireSe = 35;
    static constexpr uint32_t kFireTextureBase = 478;

    struct SFire {
        uint8_t variant = 0;
        bool burning = false;
        int32_t frame = -1;
        int32_t fade = -1;  // -1 burning, 0-9 going out
        plume::scl::CPaneBase* pane = nullptr;
    };
    struct SDrop {
        bool active = false;
        uint8_t lane = 0;
        int32_t x = 0;
        int32_t y = 0;
        plume::scl::CPaneBase* pane = nullptr;
    };
    struct SSplash {
        bool active = false;
        uint8_t lane = 0;
        int32_t frame = -1;
        plume::scl::CPaneBase* pane = nullptr;
    };

    CBattleEffects(IBattleMapHost& host, CBattleMapLayer& layer) : m_host(host), m_layer(layer) {}

    // Binds the attack and charge panes of a freshly set-up BTLMAP (hidden); fire panes are found on first use.
    void Bind(plume::scl::CLayout& map);
    // Forgets every pane and record.
    void Reset();

    // The chip of a hex shows its picture; burning starts the hex's fire, otherwise a burning hex's fire
    // starts to go out.
    void SetBattleMapChip(int32_t column, int32_t row, int32_t chip, bool burning);
    // At battle end: stops and hides every effect, hides the unit markers, untints the chips, rain off.
    void ClearBattleMap();

    // Attack kinds 1 and 2 have their own panes; the pane sits on the edge between the two hexes.
    void PlayAttackAnimation(int32_t column, int32_t row, int32_t targetColumn, int32_t targetRow, int32_t kind);
    void StepAttackAnimation();
    bool IsAttackAnimationPlaying() const { return m_attackOn; }
    int32_t GetAttackAnimationFrame() const { return m_attackFrame; }
    plume::scl::CPaneBase* GetAttackPane(int32_t kind) const { return m_attackPanes[kind == 2 ? 1 : 0]; }

    void PlayChargeAnimation(int32_t column, int32_t row);
    // 1 fade in, 2 the charge itself, 3 fade out, any other ends it.
    void SetChargeAnimationStage(int32_t stage);
    void StepChargeAnimation();
    int32_t GetChargeAnimationFrame() const { return m_chargeCounter; }
    // 0 idle, 1 fading in, 2 charging, 3 fading out.
    int32_t GetBattleAnimationStage() const;
    plume::scl::CPaneBase* GetChargePane(int32_t index) const { return m_chargePanes[index & 1]; }

    // Takes row before column, as the battle calls it.
    void StartHexFire(int32_t row, int32_t column);
    // True when a step was taken (a fire burns and its 28 ms passed): the map is to be drawn again.
    bool StepBattleFireEffects();
    const SFire& GetFire(int32_t hex) const { return m_fires[static_cast<size_t>(hex)]; }

    // Binds the drops and splashes of BTLMAP_RAIN once (null: none), dims the chips and starts the rain.
    void StartRain(plume::scl::CLayout* rain);
    // True when a step was taken.
    bool StepRain();
    void PauseRain(bool paused) { m_rainPaused = paused; }
    bool IsRainActive() const { return m_rainOn; }
    void StopBattleWeatherEffects();
    const SDrop& GetDrop(int32_t index) const { return m_drops[static_cast<size_t>(index)]; }
    const SSplash& GetSplash(int32_t index) const { return m_splashes[static_cast<size_t>(index)]; }

    // The offset of the attack pane from the attacker's chip; false for a target that is not a neighbour.
    static bool GetAttackOffset(int32_t column, int32_t row, int32_t targetColumn, int32_t targetRow, float* dx,
                                float* dy);

private:
    bool Due(uint64_t& last, uint64_t interval);
    void StopAttackAndCharge();
    void PutOutFire(SFire& fire, int32_t hex);
    void HideRain();
    void StepSplashes();

    IBattleMapHost& m_host;
    CBattleMapLayer& m_layer;
    plume::scl::CLayout* m_map = nullptr;

    bool m_attackOn = false;
    int32_t m_attackFrame = 0;
    uint8_t m_attackKind = 1;
    std::array<plume::scl::CPaneBase*, 2> m_attackPanes{};
    plume::scl::CPaneBase* m_attackPane = nullptr;
    uint64_t m_attackLast = 0;

    bool m_chargeOn = false;
    bool m_chargeIn = false;
    bool m_chargeOut = false;
    int32_t m_chargeCounter = -1;
    std::array<plume::scl::CPaneBase*, 2> m_chargePanes{};
    uint64_t m_chargeLast = 0;

    std::array<SFire, CBattleMapLayer::kHexCount> m_fires{};
    uint64_t m_fireLast = 0;

    bool m_rainOn = false;
    bool m_rainPaused = false;
    bool m_rainBound = false;
    std::array<SDrop, kDropCount> m_drops{};
    std::array<SSplash, kSplashCount> m_splashes{};
    uint64_t m_rainLast = 0;
};
