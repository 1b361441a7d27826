/*
 * Passes the screen manager's map calls on to the layer held by m_mainMap and ties that layer to
 * the layouts of the map and cloud slots. BindMainMapSlot reads the slot's record: a layout there
 * is bound, a null one unbound, so the loader changes the record first and calls afterwards. In a
 * frame StepMainMap has to run before StepPaneAnimationsWithMap, because it sets the flag that
 * lets the pane animations advance.
 */
#include "app/mainmap/CAnimationHorse.h"
#include "app/mainmap/CMainMapHost.h"
#include "app/mainmap/CMainMapLayer.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/PaneTextMarkup.h"
#include "engine/scl/CLayout.h"
#include "orvik_plume/CAnimationManager.h"
#include "platform/base/Clock.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>

std::shared_ptr<CMainMapHost> CScreenManager::MakeMainMapHost(CScreenManager& screen) {
    return std::make_shared<CMainMapHost>(screen);
}

CMainMapLayer& CScreenManager::GetMainMap() { return m_mainMap->Layer(); }

bool CScreenManager::BindMainMapSlot(int32_t slot) {
    plume::scl::CLayout* layout = m_slots[slot].layout;
    if (slot == LAYOUT_MAINMAP) {
        CAnimationHorse* horse = GetAnimationHorse();
        if (layout == nullptr) {
            // Layer and horse both let go of the map here, while the loader still holds the
            // layout, so neither is left with panes that are gone.
            m_mainMap->Layer().Unbind();
            horse->Reset();
            return true;
        }
        m_mainMap->Layer().BindMap(*layout);
        horse->SetHost(m_mainMap.get());
        // The map cannot load without the messenger's panes.
        return horse->BindPanes(*layout);
    } else if (slot == LAYOUT_MAINMAP_CLOUD) {
        if (layout != nullptr) {
            m_mainMap->Layer().BindClouds(*layout);
        } else {
            // The drifting clouds animate panes of the layout that is going.
            m_mainMap->Layer().UnbindClouds();
            orvik_plume::CAnimationManager::GetInstance().DeleteForSlot(LAYOUT_MAINMAP_CLOUD);
        }
    }
    return true;
}

void CScreenManager::SelectRulerOnMap(int32_t ruler) { m_mainMap->Layer().SelectRulerOnMap(ruler); }

void CScreenManager::SelectStateOnMap(int32_t state) { m_mainMap->Layer().SelectStateOnMap(state); }

void CScreenManager::SetStateRulerColour(int32_t, int32_t state, int32_t ruler) {
    m_mainMap->Layer().SetStateRulerColour(state, ruler);
}

void CScreenManager::SetStateColour(int32_t state, uint32_t colour) { m_mainMap->Layer().SetStateColour(state, colour); }

void CScreenManager::SetStateName(int32_t state, const char* name, size_t length) {
    static_assert(std::tuple_size_v<decltype(m_mapLayoutNames)> == CMainMapLayer::kStateCount);
    if (state < 0 || state >= CMainMapLayer::kStateCount)
        return;
    // States count from 0 and labels from 1: state 0 is written to "Name01".
    char label[8];
    std::snprintf(label, sizeof label, "Name%02d", static_cast<int>(state + 1));
    char shown[kPaneTextBufferSize];
    if (!GetPaneTextByName(LAYOUT_MAINMAP, label, shown, sizeof shown))
        return;
    // Keeps the text the layout came with, saved on the first call before anything overwrites it.
    // A null name brings that text back.
    std::optional<std::string>& own = m_mapLayoutNames[static_cast<size_t>(state)];
    if (!own)
        own = shown;
    // The name need not end in a zero: at most length bytes are read.
    const std::string wanted = name != nullptr ? std::string(name, strnlen(name, length)) : *own;
    if (wanted != shown)
        SetPaneText(LAYOUT_MAINMAP, label, wanted.c_str());
}

void CScreenManager::GetStateCentre(int32_t* x, int32_t* y, int32_t, int32_t state) {
    const SLayoutSlot& slot = m_slots[LAYOUT_MAINMAP];
    int32_t px = 0;
    int32_t py = 0;
    // The centre is relative to the slot, so the slot's origin is added: (100, 50) in a slot at
    // (10, 20) gives (110, 70). A state without a centre yields the origin itself.
    if (!m_mainMap->Layer().GetStateCentre(state, slot.width, slot.height, &px, &py)) {
        *x = slot.originX;
        *y = slot.originY;
        return;
    }
    *x = slot.originX + px;
    *y = slot.originY + py;
}

void CScreenManager::EnableMapClouds(bool on) { m_mainMap->Layer().EnableMapClouds(on); }

void CScreenManager::ShowMainMapEffects(bool show) {
    InvalidateSlot(LAYOUT_MAINMAP);
    // The clouds are panes of their own slot: without its rebuild they would stay as drawn.
    if (m_slots[LAYOUT_MAINMAP_CLOUD].layout != nullptr)
        InvalidateSlot(LAYOUT_MAINMAP_CLOUD);
    m_mainMap->Layer().ShowMainMapEffects(show);
    // A horse that is not riding stays hidden and silent when the effects are shown.
    CAnimationHorse* horse = GetAnimationHorse();
    if (!show || !horse->HasArrived())
        horse->Show(show);
}

void CScreenManager::HideMainMapEffects() { ShowMainMapEffects(false); }

void CScreenManager::StepMainMap() {
    CMainMapLayer& layer = m_mainMap->Layer();
    // The pane animations' clock.
    const uint32_t now = platform::GetTickCount();
    m_mapStepFrame = now - m_lastMapStep >= kMapStepMilliseconds;
    if (m_mapStepFrame) {
        // Set to the present time and not moved on by one step, so a long pause counts as a single
        // step and is not caught up.
        m_lastMapStep = now;
        layer.UpdateMapHighlight();
        layer.UpdateMapFlares();
    }
    // Clouds and horse are called on every pass, outside the step limit above.
    layer.StepClouds();
    GetAnimationHorse()->Tick();
}

void CScreenManager::StepPaneAnimationsWithMap() {
    if (m_mapStepFrame)
        orvik_plume::CAnimationManager::GetInstance().Update();
}

void CScreenManager::SetMapStateOwners(IMapStateOwners* owners) { m_mainMap->SetStateOwners(owners); }

void CScreenManager::ApplyMainMapPaneTextures() { m_mainMap->ApplyPaneTextures(); }
