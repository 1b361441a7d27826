#pragma once
#include "orvik_plume/IPaneScreen.h"

class CScreenManager;

// The framework's pane screen over the screen manager: the pane operations of sprites, the pane pool,
// scroll bars, slot hooks and pane animations. Texts, alphas, textures and sounds go through the framework's
// host, so what they put on panes reads back the same way as the dialogs'.
class CScreenPaneScreen final : public orvik_plume::IPaneScreen {
public:
    explicit CScreenPaneScreen(CScreenManager& screens) : m_screens(screens) {}

    plume::scl::CLayout* GetLayout(int32_t slot) override;
    plume::scl::CPaneBase* FindPane(int32_t slot, const char* name) override;
    void InvalidateSlot(int32_t slot) override;
    void SetPanePosition(int32_t slot, plume::scl::CPaneBase* pane, int32_t x, int32_t y, float z) override;
    void ShowPane(int32_t slot, plume::scl::CPaneBase* pane, bool show, bool onlyIfChanged) override;
    void SetPaneColour(int32_t slot, plume::scl::CPaneBase* pane, uint32_t colour) override;
    void SetPaneAlpha(int32_t slot, plume::scl::CPaneBase* pane, uint8_t alpha) override;
    void SetTextBoxText(int32_t slot, plume::scl::CPaneBase* pane, const char* text) override;
    bool HitTestPane(int32_t slot, plume::scl::CPaneBase* pane, int32_t x, int32_t y, int32_t* localX,
                     int32_t* localY) override;
    void GetPaneScreenPosition(int32_t slot, plume::scl::CPaneBase* pane, int32_t* x, int32_t* y) override;
    void SetPaneImage(int32_t slot, const char* pane, uint32_t texture) override;
    int32_t GetWheelDelta() override;
    void ResetWheelDelta() override;
    void ConsumeWheelDelta(int32_t taken) override;
    void PlaySe(int32_t sound) override;
    // The main map's battle marker (the crossed swords) shows this frame of its animation.
    void SetMapBattleMarkerFrame(uint8_t frame) override;

private:
    CScreenManager& m_screens;
};
