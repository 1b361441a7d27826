#pragma once
#include "app/battlemap/CBattleEffects.h"
#include "app/battlemap/CBattleMapLayer.h"
#include "app/battlemap/CDuelTalkWindow.h"

class CScreenManager;

// The battle map, its effects and the duel's talk windows as the screen manager runs them: invalidations go
// to BTLMAP and BTLMAP_RAIN, times come from the engine's clock, sounds from the program's sound service,
// random numbers from the game's generator, and the battle is read through the query the battle hands in.
class CBattleMapHost final : public IBattleMapHost, public IDuelTalkHost {
public:
    explicit CBattleMapHost(CScreenManager& screen) : m_screen(screen) {}
    CBattleMapHost(const CBattleMapHost&) = delete;
    CBattleMapHost& operator=(const CBattleMapHost&) = delete;

    CBattleMapLayer& Layer() { return m_layer; }
    CBattleEffects& Effects() { return m_effects; }
    CDuelTalkWindow& Talk() { return m_talk; }
    void SetQuery(const IHexBattleMapQuery* query) { m_query = query; }
    void SetMarkerFlag(bool on) { m_markerFlag = on; }

    // IBattleMapHost
    void InvalidateBattleMap() override;
    void InvalidateRain() override;
    void ShowRainLayer(bool show) override;
    void RebuildDisplayLists() override;
    const IHexBattleMapQuery* GetBattleQuery() override { return m_query; }
    bool IsMarkerFlagSet() override { return m_markerFlag; }
    void SetBattlePaneTexture(const char* pane, uint32_t texture) override;
    uint64_t NowMilliseconds() override;
    int32_t AdvanceWithFastMode(int32_t value, uint32_t index, int32_t step, int32_t limit) override;
    uint32_t RandomBelow(uint32_t n) override;
    bool IsSePlaying(int32_t id) override;
    void PlaySe(int32_t id) override;
    void StopSe(int32_t id, int32_t fadeMs) override;

    // IDuelTalkHost
    plume::scl::CLayout* GetTalkLayout() override;
    void ShowTalkSlot(bool show) override;
    void SetTalkText(const char* pane, const char* text) override;
    void SetTalkFace(const char* pane, uint16_t faceId, int32_t general) override;
    void RedrawTalk() override;

private:
    CScreenManager& m_screen;
    const IHexBattleMapQuery* m_query = nullptr;
    bool m_markerFlag = false;
    CBattleMapLayer m_layer{*this};
    CBattleEffects m_effects{*this, m_layer};
    CDuelTalkWindow m_talk{*this};
};
