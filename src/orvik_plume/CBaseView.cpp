/*
 * Turns mouse snapshots into view hooks and runs timed black fades. Each frame's snapshot is
 * compared with the one before it to find presses and releases. A fade is a small state machine:
 * BeginFade sets state, start and duration, StepFade draws from the elapsed time and clears the
 * state at the end, and RunFade blocks by repeating it.
 */
#include "orvik_plume/CBaseView.h"

#include "orvik_plume/CounterTime.h"
#include "orvik_plume/DialogIds.h"
#include "orvik_plume/IFrameworkHost.h"
#include "orvik_plume/MouseButtonEdge.h"
#include "platform/base/Clock.h"

#include <algorithm>

using orvik_plume::GetFrameworkHost;

namespace {

constexpr const char* kFadePane = "FADE";
constexpr uint32_t kOpaqueBlack = 0xFF000000u;

}  // namespace

void CBaseView::OnFrame() {
    const SMouseSnapshot previous = m_mouse;
    m_mouse = GetFrameworkHost().GetMouseState();
    // Off screen the new snapshot is already stored, but no hook runs.
    if (!orvik_plume::IsOnScreen(m_mouse.x, m_mouse.y))
        return;
    orvik_plume::UpdateMouseButtonEdge(&m_mouse.left, previous.left);
    orvik_plume::UpdateMouseButtonEdge(&m_mouse.middle, previous.middle);
    orvik_plume::UpdateMouseButtonEdge(&m_mouse.right, previous.right);
    const int32_t x = m_mouse.x;
    const int32_t y = m_mouse.y;
    if (m_mouse.left == MOUSE_PRESSED)
        OnLButtonDown(x, y);
    else if (m_mouse.left == MOUSE_RELEASED)
        OnLButtonUp(x, y);
    // Left edges were sent above on their own. In this chain a right edge hides the held and wheel
    // events of the same frame, and a held left button hides the wheel.
    if (m_mouse.right == MOUSE_PRESSED)
        OnRButtonDown(x, y);
    else if (m_mouse.right == MOUSE_RELEASED)
        OnRButtonUp(x, y);
    else if (m_mouse.left == MOUSE_HELD)
        OnLButtonHeld(x, y);
    else if (m_mouse.wheel != 0)
        OnMouseWheel(m_mouse.wheel);
}

bool CBaseView::BeginFade(bool fadeIn, uint32_t milliseconds, uint32_t steps) {
    // 500 ms with 6 steps lasts 500 * 3 = 1500 ms; 0 or 1 steps count as a factor of 1. Widening
    // first keeps the product from overflowing 32 bits.
    const uint64_t ms = static_cast<uint64_t>(milliseconds) * std::max<uint32_t>(1, steps / 2);
    m_fadeDuration = orvik_plume::MillisecondsToTicks(ms);
    m_fadeStart = orvik_plume::CounterNow();
    m_fadeState = fadeIn ? 1 : 2;
    orvik_plume::IFrameworkHost& host = GetFrameworkHost();
    host.SetPaneColour(orvik_plume::kSlotFade, kFadePane, fadeIn ? kOpaqueBlack : 0u);
    host.ShowLayout(orvik_plume::kSlotFade, true, false);
    host.Redraw();
    return true;
}

bool CBaseView::StepFade() {
    if (m_fadeState == 0)
        return false;
    orvik_plume::IFrameworkHost& host = GetFrameworkHost();
    const uint64_t elapsed = orvik_plume::CounterNow() - m_fadeStart;
    // A zero duration counts as complete, which avoids dividing by zero.
    const float t = m_fadeDuration == 0 ? 1.0f : static_cast<float>(elapsed) / static_cast<float>(m_fadeDuration);
    // A finished fade-in hides the layout, while a finished fade-out leaves the black pane
    // showing.
    if (t >= 1.0f) {
        if (m_fadeState == 1)
            host.ShowLayout(orvik_plume::kSlotFade, false, false);
        else
            host.SetPaneColour(orvik_plume::kSlotFade, kFadePane, kOpaqueBlack);
        m_fadeState = 0;
    } else {
        const float alpha = m_fadeState == 1 ? (1.0f - t) * 255.0f : t * 255.0f;
        // A quarter into a fade-in, 0.75 * 255 = 191.25 becomes 191, giving the colour 0xBF000000.
        const uint32_t byte = static_cast<uint32_t>(alpha) & 0xFFu;
        host.SetPaneColour(orvik_plume::kSlotFade, kFadePane, byte << 24);
    }
    host.Redraw();
    return m_fadeState != 0;
}

void CBaseView::RunFade() {
    while (StepFade()) {
        platform::Sleep(0);
        GetFrameworkHost().PumpOneMessage();
    }
}

void CBaseView::FadeIn(uint32_t milliseconds, uint32_t steps) {
    BeginFade(true, milliseconds, steps);
    RunFade();
}

void CBaseView::FadeOut(uint32_t milliseconds, uint32_t steps) {
    BeginFade(false, milliseconds, steps);
    RunFade();
}
