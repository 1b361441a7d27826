// Fades of the whole screen, the battle-layer fade, the dimming masks and the screenshot flash.
// Partial: the event dialogs' map blink and shooting star follow with the event dialog.
#include "app/CScreenManager.h"
#include "app/Clock.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/PaneRecords.h"
#include "sound/IGameSoundService.h"

namespace {

constexpr const char* kFadePane = "FADE";
// Colour words keep alpha in the top byte, then red, green and blue.
constexpr uint32_t kOpaqueBlack = 0xff000000u;
constexpr uint32_t kOpaqueWhite = 0xffffffffu;
constexpr uint32_t kMaskColour = 0xff1e1e1eu;
// Out of 255, so about 85 percent opaque.
constexpr uint8_t kMaskAlpha = 216;
constexpr int kRainEffect = 34;
constexpr int kFireEffect = 35;
constexpr int kShutterEffect = 69;
constexpr uint32_t kFlashMilliseconds = 1000;

uint32_t Now() { return static_cast<uint32_t>(GetTickMilliseconds()); }

}  // namespace

// Changes the alpha of the pane's first material only. A missing pane or material leaves
// everything as it was, and the slot is not invalidated either.
void CScreenManager::SetPaneMaterialAlpha(int32_t slot, const char* name, uint8_t alpha) {
    plume::scl::CPaneBase* pane = FindPane(slot, name);
    plume::scl::S_PANE_MATERIAL* material = pane != nullptr ? pane->GetMaterial(0) : nullptr;
    if (material == nullptr)
        return;
    InvalidateSlot(slot);
    material->alpha = alpha;
}

void CScreenManager::BeginFadeToBlack(uint32_t duration) {
    // Colour 0 is fully transparent, set before the slot is shown so that a colour left from an
    // earlier fade doesn't flash up.
    SetPaneColour(LAYOUT_FADE, FindPane(LAYOUT_FADE, kFadePane), 0);
    ShowLayout(LAYOUT_FADE, true, false);
    m_steppedFade.BeginForwards(Now(), 0, duration);
}

// The duration is not used. The slot isn't shown here either, so it must still be visible, as a
// fade to black leaves it.
void CScreenManager::BeginFadeFromBlack(uint32_t /*duration*/) {
    SetPaneColour(LAYOUT_FADE, FindPane(LAYOUT_FADE, kFadePane), kOpaqueBlack);
    m_steppedFade.BeginBackwards(Now());
}

void CScreenManager::StepFade() {
    int32_t alpha = 0;
    bool hide = false;
    if (!m_steppedFade.StepBlack(Now(), &alpha, &hide))
        return;
    // The alpha moves into the top byte over black: 128 gives 0x80000000.
    SetPaneColour(LAYOUT_FADE, FindPane(LAYOUT_FADE, kFadePane), static_cast<uint32_t>(alpha) << 24);
    if (hide)
        ShowLayout(LAYOUT_FADE, false, false);
}

int32_t CScreenManager::GetFadeState() { return m_steppedFade.Mode(); }

// Battle fades run on the same m_steppedFade as the black fade, so the two kinds can't run side by
// side, and GetFadeState reports on both. The caller must step this one with StepLayerFade, not
// StepFade.
void CScreenManager::BeginBattleFadeOut(uint32_t duration) {
    m_steppedFade.BeginForwards(Now(), 255, duration);
    if (m_sound != nullptr) {
        for (int effect : {kRainEffect, kFireEffect})
            if (m_sound->IsSePlaying(effect))
                m_sound->StopSe(effect, 100);
    }
}

void CScreenManager::BeginBattleResultFadeIn() {
    m_steppedFade.BeginBackwards(Now(), 0);
    // The result layout starts invisible and StepLayerFade then brings it up.
    SetLayoutAlpha(LAYOUT_BTLRESULT, 0);
}

void CScreenManager::ApplyFadeToBattleLayers(uint8_t alpha) {
    for (int32_t slot : {LAYOUT_BTLMAP, LAYOUT_BTLMAP_RAIN, LAYOUT_BTLINFO})
        SetLayoutAlpha(slot, alpha);
}

// The direction picks the target: forwards drives the three battle layers together, backwards
// drives the result layout alone.
void CScreenManager::StepLayerFade() {
    int32_t alpha = 0;
    bool forwards = false;
    if (!m_steppedFade.StepLayers(Now(), &alpha, &forwards))
        return;
    if (forwards)
        ApplyFadeToBattleLayers(static_cast<uint8_t>(alpha));
    else
        SetLayoutAlpha(LAYOUT_BTLRESULT, static_cast<uint8_t>(alpha));
}

// With fromColour the pane starts opaque and clears; without it the pane starts transparent and
// fills up. A request made while a timed fade is running is dropped, so the running one keeps its
// colour and duration.
void CScreenManager::BeginTimedFade(bool fromColour, uint32_t duration, bool white) {
    {
        std::lock_guard<std::mutex> lock(m_effectLock);
        if (m_timedFade.IsRunning())
            return;
    }
    SetPaneColour(LAYOUT_FADE, FindPane(LAYOUT_FADE, kFadePane), white ? kOpaqueWhite : kOpaqueBlack);
    SetPaneMaterialAlpha(LAYOUT_FADE, kFadePane, fromColour ? 255 : 0);
    ShowLayout(LAYOUT_FADE, true, false);
    // Started last, so the render thread steps a fade whose pane is ready.
    std::lock_guard<std::mutex> lock(m_effectLock);
    m_timedFade.Begin(Now(), fromColour, duration);
}

bool CScreenManager::IsTimedFadeRunning() {
    std::lock_guard<std::mutex> lock(m_effectLock);
    return m_timedFade.IsRunning();
}

// Both alphas are worked out under the lock from one time reading, and the panes are changed after
// it is released. The fade and the flash use different slots, so they can overlap.
void CScreenManager::StepTimedFades() {
    int32_t fadeAlpha = 0, flashAlpha = 0;
    bool fade = false, flash = false;
    {
        std::lock_guard<std::mutex> lock(m_effectLock);
        const uint32_t now = Now();
        fade = m_timedFade.Step(now, &fadeAlpha);
        flash = m_screenshotFlash.Step(now, &flashAlpha);
    }
    if (fade)
        SetPaneMaterialAlpha(LAYOUT_FADE, kFadePane, static_cast<uint8_t>(fadeAlpha));
    if (flash)
        SetPaneMaterialAlpha(LAYOUT_FADE_SCREENSHOT, kFadePane, static_cast<uint8_t>(flashAlpha));
}

void CScreenManager::FlashScreenshot() {
    // The shutter sounds even when the flash is then refused, so each call is heard.
    if (m_sound != nullptr)
        m_sound->PlaySe(kShutterEffect);
    {
        std::lock_guard<std::mutex> lock(m_effectLock);
        // The flash is a fade from white over 1000 milliseconds. If Begin refuses, the pane is
        // left alone.
        if (!m_screenshotFlash.Begin(Now(), true, kFlashMilliseconds))
            return;
    }
    SetPaneColour(LAYOUT_FADE_SCREENSHOT, FindPane(LAYOUT_FADE_SCREENSHOT, kFadePane), kOpaqueWhite);
    SetPaneMaterialAlpha(LAYOUT_FADE_SCREENSHOT, kFadePane, 255);
    ShowLayout(LAYOUT_FADE_SCREENSHOT, true, false);
}

bool CScreenManager::IsScreenshotFlashRunning() {
    std::lock_guard<std::mutex> lock(m_effectLock);
    return m_screenshotFlash.IsRunning();
}

// Only the five slots listed are accepted; any other is ignored, even for hiding. The mask's look
// is set again on each show, before the slot appears.
void CScreenManager::ShowMaskLayout(int32_t slot, bool show) {
    switch (slot) {
    case LAYOUT_BUILD_FORTRESS:
    case LAYOUT_INFO_MAP:
    case LAYOUT_BLACK_MASK:
    case LAYOUT_FULL_BLACK_MASK_01:
    case LAYOUT_FULL_BLACK_MASK_02:
        break;
    default:
        return;
    }
    if (show) {
        SetPaneMaterialAlpha(slot, "BLACK_MASK", kMaskAlpha);
        SetPaneColour(slot, FindPane(slot, "BLACK_MASK"), kMaskColour);
    }
    ShowLayout(slot, show, false);
}
