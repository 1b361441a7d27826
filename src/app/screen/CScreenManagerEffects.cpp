// Fades of the whole screen, the battle-layer fade, the dimming masks, the screenshot flash and the event
// dialogs' map blink and shooting star.
#include "app/mainmap/CMainMapLayer.h"
#include "app/program/COrvikApp.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/CPaneChangeLock.h"
#include "app/util/Clock.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/PaneRecords.h"
#include "sound/IGameSoundService.h"

namespace {

constexpr const char* kFadePane = "FADE";
constexpr uint32_t kOpaqueBlack = 0xff000000u;
constexpr uint32_t kOpaqueWhite = 0xffffffffu;
constexpr uint32_t kMaskColour = 0xff1e1e1eu;
constexpr uint8_t kMaskAlpha = 216;
constexpr int kRainEffect = 34;
constexpr int kFireEffect = 35;
constexpr int kShutterEffect = 69;
constexpr uint32_t kFlashMilliseconds = 1000;
constexpr const char* kShootingStarPane = "EFFECT_RYUUSEI";
constexpr int32_t kShootingStarX = 10;
constexpr int32_t kShootingStarY = 71;
constexpr int32_t kShootingStarAwayX = 1280;
constexpr int32_t kShootingStarAwayY = 831;

// One fixed-wait tick: the running program's setting, else its default.
uint32_t EventEffectTickMs() {
    // A setting of zero or less gives 0, so a negative value can't turn into a huge unsigned wait.
    const int32_t value = GetApp() != nullptr ? GetApp()->GetFixWaitValue() : COrvikApp::kDefaultFixWaitValue;
    return value > 0 ? static_cast<uint32_t>(value) : 0u;
}

// A 32-bit count of milliseconds starts again from 0 after about 49.7 days.
uint32_t Now() { return static_cast<uint32_t>(GetTickMilliseconds()); }

}  // namespace

// Does nothing when the pane or its first material is missing. The pane's colour is a separate
// value, set through SetPaneColour.
void CScreenManager::SetPaneMaterialAlpha(int32_t slot, const char* name, uint8_t alpha) {
    plume::scl::CPaneBase* pane = FindPane(slot, name);
    plume::scl::S_PANE_MATERIAL* material = pane != nullptr ? pane->GetMaterial(0) : nullptr;
    if (material == nullptr)
        return;
    InvalidateSlot(slot);
    const CPaneChangeLock lock(pane);
    material->alpha = alpha;
    // Marked again under the lock: a rebuild that cleared the mark after the first one (the render thread's
    // timed fade does not wait for the main thread) builds this alpha or sees the mark.
    m_slots[slot].redraw.store(1);
}

// The pane is made fully transparent before the layout is shown, so a colour left from an earlier
// fade doesn't appear for a frame. StepFade then darkens it.
void CScreenManager::BeginFadeToBlack(uint32_t duration) {
    SetPaneColour(LAYOUT_FADE, FindPane(LAYOUT_FADE, kFadePane), 0);
    ShowLayout(LAYOUT_FADE, true, false);
    m_steppedFade.BeginForwards(Now(), 0, duration);
}

// The duration is ignored. The layout isn't shown here, so the black is seen only if LAYOUT_FADE
// is already up, as it is after BeginFadeToBlack.
void CScreenManager::BeginFadeFromBlack(uint32_t /*duration*/) {
    SetPaneColour(LAYOUT_FADE, FindPane(LAYOUT_FADE, kFadePane), kOpaqueBlack);
    m_steppedFade.BeginBackwards(Now());
}

void CScreenManager::StepFade() {
    int32_t alpha = 0;
    bool hide = false;
    if (!m_steppedFade.StepBlack(Now(), &alpha, &hide))
        return;
    // Only the top byte is set, which leaves the colour black: alpha 128 gives 0x80000000.
    SetPaneColour(LAYOUT_FADE, FindPane(LAYOUT_FADE, kFadePane), static_cast<uint32_t>(alpha) << 24);
    if (hide)
        ShowLayout(LAYOUT_FADE, false, false);
}

int32_t CScreenManager::GetFadeState() { return m_steppedFade.Mode(); }

// Uses the same m_steppedFade as the black fade, so the two can't run side by side. It starts from
// 255, not 0, because the number is here the opacity of the battle layers themselves and not of a
// black pane over them. StepLayerFade carries it on.
void CScreenManager::BeginBattleFadeOut(uint32_t duration) {
    m_steppedFade.BeginForwards(Now(), 255, duration);
    if (m_sound != nullptr) {
        for (int effect : {kRainEffect, kFireEffect})
            if (m_sound->IsSePlaying(effect))
                m_sound->StopSe(effect, 100);
    }
}

// The result layout is made transparent at once, so it isn't seen at full strength before the
// first step.
void CScreenManager::BeginBattleResultFadeIn() {
    m_steppedFade.BeginBackwards(Now(), 0);
    SetLayoutAlpha(LAYOUT_BTLRESULT, 0);
}

void CScreenManager::ApplyFadeToBattleLayers(uint8_t alpha) {
    for (int32_t slot : {LAYOUT_BTLMAP, LAYOUT_BTLMAP_RAIN, LAYOUT_BTLINFO})
        SetLayoutAlpha(slot, alpha);
}

// The direction picks the target: forwards changes the three battle layouts, backwards changes the
// result layout.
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

// A call made while a timed fade is running is dropped, and the running fade goes on unchanged.
void CScreenManager::BeginTimedFade(bool fromColour, uint32_t duration, bool white) {
    {
        std::lock_guard<std::mutex> lock(m_effectLock);
        if (m_timedFade.IsRunning())
            return;
    }
    SetPaneColour(LAYOUT_FADE, FindPane(LAYOUT_FADE, kFadePane), white ? kOpaqueWhite : kOpaqueBlack);
    // The colour above is opaque, so the material alpha alone carries the fade: it starts at 255
    // when fading from the colour and at 0 when fading to it.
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

// The alpha is worked out under m_effectLock and applied after its release, so that lock isn't
// held while SetPaneMaterialAlpha takes the pane's change lock.
void CScreenManager::StepTimedFades() {
    int32_t fadeAlpha = 0;
    bool fade = false;
    {
        std::lock_guard<std::mutex> lock(m_effectLock);
        fade = m_timedFade.Step(Now(), &fadeAlpha);
    }
    if (fade)
        SetPaneMaterialAlpha(LAYOUT_FADE, kFadePane, static_cast<uint8_t>(fadeAlpha));
}

void CScreenManager::FlashScreenshot() {
    if (m_sound != nullptr)
        m_sound->PlaySe(kShutterEffect);
    // Called on the render thread, which must not change panes the main thread is updating: the main
    // thread's next frame shows the white pane, and its frames fade it out.
    m_flashPaneRequested.store(true);
}

void CScreenManager::ApplyRenderThreadRequests() {
    // The exchange reads and clears the request in one step, so several pictures taken before this
    // frame give one flash. If Begin refuses, control falls through and the running flash is
    // stepped instead.
    if (m_flashPaneRequested.exchange(false)) {
        bool begun = false;
        {
            std::lock_guard<std::mutex> lock(m_effectLock);
            // The second counts from when the flash is shown, not from when the picture was taken.
            begun = m_screenshotFlash.Begin(Now(), true, kFlashMilliseconds);
        }
        if (begun) {
            SetPaneColour(LAYOUT_FADE_SCREENSHOT, FindPane(LAYOUT_FADE_SCREENSHOT, kFadePane), kOpaqueWhite);
            SetPaneMaterialAlpha(LAYOUT_FADE_SCREENSHOT, kFadePane, 255);
            ShowLayout(LAYOUT_FADE_SCREENSHOT, true, false);
            Redraw();
            // Returning here leaves the pane fully white for this frame; fading starts with the
            // next call.
            return;
        }
    }
    int32_t alpha = 0;
    bool running = false;
    {
        std::lock_guard<std::mutex> lock(m_effectLock);
        if (!m_screenshotFlash.Step(Now(), &alpha))
            return;
        // Read under the same lock as the step, so the last alpha and the hiding of the layout
        // happen in the same call.
        running = m_screenshotFlash.IsRunning();
    }
    SetPaneMaterialAlpha(LAYOUT_FADE_SCREENSHOT, kFadePane, static_cast<uint8_t>(alpha));
    if (!running)
        ShowLayout(LAYOUT_FADE_SCREENSHOT, false, false);
    Redraw();
}

bool CScreenManager::IsScreenshotFlashRunning() {
    std::lock_guard<std::mutex> lock(m_effectLock);
    // A request the main thread hasn't taken up yet counts as running too.
    return m_screenshotFlash.IsRunning() || m_flashPaneRequested.load();
}

// Slots other than the five listed are ignored, whether showing or hiding.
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
        // The mask colour is opaque, so what shows through depends on this alpha: 216 of 255,
        // about 85 percent cover.
        SetPaneMaterialAlpha(slot, "BLACK_MASK", kMaskAlpha);
        SetPaneColour(slot, FindPane(slot, "BLACK_MASK"), kMaskColour);
    }
    ShowLayout(slot, show, false);
}

void CScreenManager::PlaceEventFlags() {
    InvalidateSlot(LAYOUT_MAINMAP);
    GetMainMap().PlaceEventFlags();
}

void CScreenManager::ApplyEventBlink(const CEventEffects::SBlinkStep& step) {
    if (!step.due)
        return;
    CMainMapLayer& map = GetMainMap();
    // All flags are hidden before a pair is shown, so no earlier pair stays lit. Pair 2 is panes 4
    // and 5; a negative pair leaves every flag hidden.
    for (int32_t i = 0; i < 2 * CEventEffects::kFlagPairs; ++i)
        ShowPane(LAYOUT_MAINMAP, map.GetFlagPane(i), false, false);
    if (step.pair < 0)
        return;
    InvalidateSlot(LAYOUT_MAINMAP);
    ShowPane(LAYOUT_MAINMAP, map.GetFlagPane(2 * step.pair), true, false);
    ShowPane(LAYOUT_MAINMAP, map.GetFlagPane(2 * step.pair + 1), true, false);
}

void CScreenManager::RunEventMapBlink(bool on) {
    // The tick is read again on each switch on or off; StepEventMapBlink goes on with the one set
    // last.
    m_eventEffects.SetTickMilliseconds(EventEffectTickMs());
    ApplyEventBlink(m_eventEffects.RunBlink(on, Now()));
}

void CScreenManager::StepEventMapBlink() { ApplyEventBlink(m_eventEffects.StepBlink(Now())); }

void CScreenManager::ApplyEventStar(const CEventEffects::SStarStep& step) {
    if (step.action == CEventEffects::SStarStep::NOT_DUE)
        return;
    InvalidateSlot(LAYOUT_EVENT_NEW);
    // The sound comes before the pane lookup, so it plays even when the pane is missing.
    if (step.sound != CEventEffects::kNoSound && m_sound != nullptr)
        m_sound->PlaySe(step.sound);
    plume::scl::CPaneBase* pane = FindPane(LAYOUT_EVENT_NEW, kShootingStarPane);
    if (pane == nullptr)
        return;
    switch (step.action) {
    case CEventEffects::SStarStep::HIDE:
        ShowPane(LAYOUT_EVENT_NEW, pane, false, false);
        // Besides being hidden, the pane is moved away from its showing place; SHOW sets the
        // position again each time.
        SetPanePosition(LAYOUT_EVENT_NEW, pane, kShootingStarAwayX, kShootingStarAwayY, 0.0f);
        break;
    case CEventEffects::SStarStep::SHOW:
        SetPanePosition(LAYOUT_EVENT_NEW, pane, kShootingStarX, kShootingStarY, 0.0f);
        {
            const CPaneChangeLock lock(pane);
            // The corners go row by row: 0 and 1 share v0, 2 and 3 share v1. All four change under
            // one lock, and the pane is shown only afterwards, with its new picture part in place.
            pane->SetUV(0, 0, step.u0, step.v0, 0);
            pane->SetUV(0, 1, step.u1, step.v0, 0);
            pane->SetUV(0, 2, step.u0, step.v1, 0);
            pane->SetUV(0, 3, step.u1, step.v1, 0);
        }
        ShowPane(LAYOUT_EVENT_NEW, pane, true, false);
        break;
    default:
        break;
    }
}

// Works as RunEventMapBlink does, with the tick set before the star is started or stopped.
void CScreenManager::RunEventSpriteAnimation(bool on) {
    m_eventEffects.SetTickMilliseconds(EventEffectTickMs());
    ApplyEventStar(m_eventEffects.RunStar(on, Now()));
}

void CScreenManager::StepEventSprite() { ApplyEventStar(m_eventEffects.StepStar(Now())); }
