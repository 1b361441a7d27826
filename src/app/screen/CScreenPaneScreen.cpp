/*
 * Carries out pane operations by handing them on to one of two places. Layout access, position,
 * visibility, colour, hit tests and the mouse wheel go straight to the screen manager, while
 * alpha, texts, images and sounds go to the framework host. The host finds panes by name, so a
 * pane pointer is turned into its name first, and a pane without one is skipped. Apart from a
 * reference to the manager, which must outlive this object, no state is kept.
 */
#include "app/screen/CScreenPaneScreen.h"

#include "app/mainmap/CMainMapLayer.h"
#include "app/screen/CScreenManager.h"
#include "engine/scl/CPaneBase.h"
#include "orvik_plume/IFrameworkHost.h"

plume::scl::CLayout* CScreenPaneScreen::GetLayout(int32_t slot) { return m_screens.GetLayout(slot); }

plume::scl::CPaneBase* CScreenPaneScreen::FindPane(int32_t slot, const char* name) { return m_screens.FindPane(slot, name); }

void CScreenPaneScreen::InvalidateSlot(int32_t slot) { m_screens.InvalidateSlot(slot); }

void CScreenPaneScreen::SetPanePosition(int32_t slot, plume::scl::CPaneBase* pane, int32_t x, int32_t y, float z) {
    m_screens.SetPanePosition(slot, pane, x, y, z);
}

void CScreenPaneScreen::ShowPane(int32_t slot, plume::scl::CPaneBase* pane, bool show, bool onlyIfChanged) {
    m_screens.ShowPane(slot, pane, show, onlyIfChanged);
}

void CScreenPaneScreen::SetPaneColour(int32_t slot, plume::scl::CPaneBase* pane, uint32_t colour) {
    m_screens.SetPaneColour(slot, pane, colour);
}

void CScreenPaneScreen::SetPaneAlpha(int32_t slot, plume::scl::CPaneBase* pane, uint8_t alpha) {
    if (pane != nullptr && pane->GetName() != nullptr)
        orvik_plume::GetFrameworkHost().SetPaneAlpha(slot, pane->GetName(), alpha, false);
}

void CScreenPaneScreen::SetTextBoxText(int32_t slot, plume::scl::CPaneBase* pane, const char* text) {
    // Null text is passed on as an empty string, which clears the box.
    if (pane != nullptr && pane->GetName() != nullptr)
        orvik_plume::GetFrameworkHost().SetPaneText(slot, pane->GetName(), text != nullptr ? text : "");
}

bool CScreenPaneScreen::HitTestPane(int32_t slot, plume::scl::CPaneBase* pane, int32_t x, int32_t y, int32_t* localX,
                                    int32_t* localY) {
    // A null pane counts as a miss, and localX and localY are then left unwritten.
    return pane != nullptr && m_screens.HitTestPane(slot, pane, x, y, localX, localY);
}

// Adds the pane's top left corner inside the layout to the slot's origin: an origin of 100 and a
// left edge of 20 give x = 120.
void CScreenPaneScreen::GetPaneScreenPosition(int32_t slot, plume::scl::CPaneBase* pane, int32_t* x, int32_t* y) {
    *x = 0;
    *y = 0;
    // The slot range is tested before the slot is used for a lookup. On any failure the outputs
    // keep the 0, 0 set above, which a caller cannot tell from a real position.
    if (pane == nullptr || slot < 0 || slot >= LAYOUT_COUNT || m_screens.GetLayout(slot) == nullptr) return;
    const SLayoutSlot& record = m_screens.GetSlot(slot);
    int32_t left = 0, top = 0;
    CScreenManager::GetPaneTopLeft(record.width, record.height, *pane, &left, &top);
    *x = record.originX + left;
    *y = record.originY + top;
}

void CScreenPaneScreen::SetPaneImage(int32_t slot, const char* pane, uint32_t texture) {
    orvik_plume::GetFrameworkHost().SetPaneTextureById(slot, pane, texture, false);
}

int32_t CScreenPaneScreen::GetWheelDelta() { return m_screens.Input().GetWheelDelta(); }

void CScreenPaneScreen::ResetWheelDelta() { m_screens.Input().ResetWheelDelta(); }

void CScreenPaneScreen::ConsumeWheelDelta(int32_t taken) { m_screens.Input().ConsumeWheelDelta(taken); }

void CScreenPaneScreen::PlaySe(int32_t sound) { orvik_plume::GetFrameworkHost().PlaySe(sound); }

void CScreenPaneScreen::SetMapBattleMarkerFrame(uint8_t frame) {
    m_screens.GetMainMap().SetMapBattleMarkerFrame(frame);
}
