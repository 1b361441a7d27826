/*
 * Keeps a first visible line in step with a thumb, two step buttons, the bar and the wheel. Init
 * and SetPanes come first; after that, a change of position ends in Refresh, which places and
 * scales the thumb. OnInput handles a running drag first, otherwise a press on the thumb,
 * otherwise the bar, and then the wheel and the buttons while no drag is on. The bar and both
 * buttons share one repeat counter. Without a pane screen, input does nothing.
 */
#include "orvik_plume/CPaneScrollBar.h"
#include "orvik_plume/ItemColours.h"

#include "engine/scl/CPaneBase.h"
#include "orvik_plume/IPaneScreen.h"

#include <algorithm>
#include <cmath>

namespace orvik_plume {
namespace {
// Indexes into m_upImages and m_downImages, so the order here must match the order of those
// arrays.
enum { IMAGE_NORMAL = 0, IMAGE_PRESSED = 1, IMAGE_HOVER = 2, IMAGE_DISABLED = 3 };
}  // namespace

// Resets the state without touching a pane; the thumb is placed by a later Refresh. A hover value
// of -1 means the pointer was not over that button.
void CPaneScrollBar::Init(int32_t slot, float minimumThumbLength, uint32_t pageSize) {
    m_slot = slot;
    m_minimumThumb = minimumThumbLength;
    m_pageSize = pageSize;
    m_count = 0;
    m_position = 0;
    m_dragging = m_upPressed = m_downPressed = m_barAbove = m_barBelow = false;
    m_upHover = m_downHover = -1;
}

// The pointers are kept, not owned, and must stay valid while the bar is in use.
void CPaneScrollBar::SetPanes(plume::scl::CPaneBase* up, plume::scl::CPaneBase* down, plume::scl::CPaneBase* bar,
                              plume::scl::CPaneBase* thumb, plume::scl::CPaneBase* wheelArea) {
    m_up = up;
    m_down = down;
    m_bar = bar;
    m_thumb = thumb;
    m_wheelArea = wheelArea;
}

void CPaneScrollBar::SetCount(uint32_t count) {
    m_count = count;
    // At equality the last page is exactly full and nothing moves. With page size 10 and position
    // 40, a count of 30 gives position 20, and a count of 5 gives 0.
    if (count < m_pageSize + m_position) {
        // Signed, so a count below the page size gives 0 rather than a huge position.
        m_position = static_cast<uint32_t>(std::max<int64_t>(0, int64_t{count} - int64_t{m_pageSize}));
        Refresh();
    }
}

void CPaneScrollBar::SetPos(uint32_t position) {
    position = std::min(position, Range());
    // An unchanged position returns before Refresh, so repeated calls, as in a drag held still,
    // cause no redraw.
    if (position == m_position) return;
    m_position = position;
    Refresh();
}

void CPaneScrollBar::Refresh() {
    RefreshThumbPosition();
    RefreshThumbScale();
}

void CPaneScrollBar::RefreshThumbScale() {
    if (m_thumb == nullptr || m_bar == nullptr) return;
    const float barHeight = static_cast<float>(m_bar->GetHeight());
    // The scale is the share of the lines that one page shows, raised where needed to keep the
    // minimum length. With page size 10, count 200, bar height 300 and minimum 30, the share 0.05
    // becomes 0.1.
    float s = m_count > 0 ? static_cast<float>(m_pageSize) / static_cast<float>(m_count) : 1.0f;
    s = std::min(s, 1.0f);
    if (barHeight > 0.0f) s = std::max(s, m_minimumThumb / barHeight);
    // OnInput comes here on each pass while the bar can scroll, so the slot is invalidated only
    // when the scale really differs.
    if (std::fabs(m_thumb->GetScale()[1] - s) < kTolerance && std::fabs(m_thumb->GetScale()[0] - 1.0f) < kTolerance)
        return;
    if (IPaneScreen* screen = GetPaneScreen()) screen->InvalidateSlot(m_slot);
    m_thumb->SetScale(1.0f, s);
}

void CPaneScrollBar::RefreshThumbPosition() {
    if (m_thumb == nullptr || m_bar == nullptr) return;
    const float barHeight = static_cast<float>(m_bar->GetHeight());
    const float pageShare = m_count > 0 ? static_cast<float>(m_pageSize) / static_cast<float>(m_count) : 1.0f;
    const float thumbLength = barHeight > 0.0f && m_minimumThumb / barHeight > pageShare
                                  ? m_minimumThumb
                                  : static_cast<float>(m_thumb->GetHeight()) * m_thumb->GetScale()[1];
    const uint32_t range = Range();
    // The thumb travels the part of the bar it does not cover. With bar height 200, thumb length
    // 50 and position 5 of range 10, travel is 75. The test on range avoids a division by zero.
    const float travel = range > 0 ? (barHeight - thumbLength) * static_cast<float>(m_position) / static_cast<float>(range)
                                   : 0.0f;
    // Layout y grows upwards: position 0 lies half a bar height above the bar's translation, and
    // travel is subtracted to go down.
    const float y = m_bar->GetTranslation()[1] + barHeight * 0.5f - travel;
    if (IPaneScreen* screen = GetPaneScreen()) screen->InvalidateSlot(m_slot);
    const float* t = m_thumb->GetTranslation();
    m_thumb->SetTranslate(t[0], y, t[2], t[3]);
}

// The screen finds the pane by slot and name, so a pane without a name is skipped.
void CPaneScrollBar::SetPaneImage(plume::scl::CPaneBase* pane, uint32_t texture) {
    IPaneScreen* screen = GetPaneScreen();
    if (screen != nullptr && pane != nullptr && pane->GetName() != nullptr) screen->SetPaneImage(m_slot, pane->GetName(), texture);
}

// A missing pane or screen counts as not hit, so callers need no null check of their own.
bool CPaneScrollBar::Over(plume::scl::CPaneBase* pane, const SMouseSnapshot& mouse) const {
    IPaneScreen* screen = GetPaneScreen();
    return screen != nullptr && pane != nullptr && screen->HitTestPane(m_slot, pane, mouse.x, mouse.y, nullptr, nullptr);
}

void CPaneScrollBar::OnInput(const SMouseSnapshot& mouse) {
    IPaneScreen* screen = GetPaneScreen();
    if (screen == nullptr) return;
    // Read once: a notch the render thread adds during this pass is left for the next one.
    const int32_t wheel = screen->GetWheelDelta();
    if (m_dragging) {
        int32_t top = 0, left = 0;
        screen->GetPaneScreenPosition(m_slot, m_bar, &left, &top);
        const int32_t height = m_bar != nullptr ? m_bar->GetHeight() : 0;
        // Only y matters during a drag, and it is held to the bar's extent, so the pointer may
        // leave the bar without ending the drag.
        const int32_t y = std::clamp(mouse.y, top, top + height);
        const uint32_t range = Range();
        if (range > 0 && height > 0) {
            const float step = static_cast<float>(height) / static_cast<float>(range);
            const float position = (step * 0.6f + static_cast<float>(y - top)) / step;
            SetPos(static_cast<uint32_t>(std::clamp(position, 0.0f, static_cast<float>(range))));
        }
        if (mouse.left == MOUSE_UP || mouse.left == MOUSE_RELEASED) m_dragging = false;
    } else if (Over(m_thumb, mouse) && mouse.left == MOUSE_PRESSED) {
        m_dragging = true;
    } else if (Over(m_bar, mouse)) {
        OnBar(mouse);
    }
    if (m_pageSize < m_count && !m_dragging) {
        if (wheel != 0 && Over(m_wheelArea, mouse)) {
            // A positive delta scrolls towards the first line. 240 moves two lines up, while -30
            // divides to 0 and is raised to one line down, so a small turn still counts.
            int32_t lines = wheel / 120;
            if (lines == 0) lines = wheel > 0 ? 1 : -1;
            // Signed 64-bit arithmetic lets the result fall below 0 before the clamp; unsigned it
            // would wrap to a huge position.
            const int64_t position = std::clamp<int64_t>(int64_t{m_position} - lines, 0, Range());
            SetPos(static_cast<uint32_t>(position));
        }
        StepButton(true, mouse);
        StepButton(false, mouse);
        RefreshThumbScale();
    }
    if (m_count <= m_pageSize && m_thumb != nullptr) {
        if (std::fabs(m_thumb->GetScale()[1] - 1.0f) >= kTolerance) screen->InvalidateSlot(m_slot);
        m_thumb->SetScale(1.0f, 1.0f);
    }
    // The amount read is handed back whether or not it scrolled, so a turn made during a drag is
    // not applied afterwards.
    screen->ConsumeWheelDelta(wheel);
}

void CPaneScrollBar::OnBar(const SMouseSnapshot& mouse) {
    IPaneScreen* screen = GetPaneScreen();
    int32_t thumbLeft = 0, thumbTop = 0;
    screen->GetPaneScreenPosition(m_slot, m_thumb, &thumbLeft, &thumbTop);
    const float pageShare = m_count > 0 ? static_cast<float>(m_pageSize) / static_cast<float>(m_count) : 1.0f;
    const float lowerLimit = static_cast<float>(thumbTop) + pageShare * static_cast<float>(m_thumb != nullptr ? m_thumb->GetHeight() : 0);
    // Handled before a new press is noted, so the pass that presses never pages. A release pages
    // once; a held button pages from the tenth pass on, and setting the counter back to 10 keeps
    // it paging on each later pass.
    if (m_barAbove || m_barBelow) {
        bool page = false;
        if (mouse.left == MOUSE_RELEASED || mouse.left == MOUSE_UP) {
            page = mouse.left == MOUSE_RELEASED;
            m_repeat = 0;
            m_barAbove = m_barBelow = false;
        } else if (++m_repeat >= 10) {
            m_repeat = 10;
            page = true;
        }
        if (page) {
            // The side is judged afresh against the thumb, so held paging stops once the thumb
            // reaches the pointer.
            if (mouse.y < thumbTop) {
                // Pages by one line less than a page, so one line stays in view. With page size
                // 10, position 25 becomes 16; position 4 is first raised to 9 and becomes 0, which
                // avoids unsigned wrap.
                m_position = std::max(m_position, m_pageSize - 1) - m_pageSize + 1;
                Refresh();
            } else if (static_cast<float>(mouse.y) > lowerLimit) {
                m_position = std::min(Range(), m_position + m_pageSize - 1);
                Refresh();
            }
        }
    }
    if (mouse.left == MOUSE_PRESSED) {
        if (mouse.y < thumbTop) m_barAbove = true;
        else if (static_cast<float>(mouse.y) > lowerLimit) m_barBelow = true;
        m_repeat = 0;
    }
}

// Runs one button for one pass: picks its image, plays its sounds and moves the position by one
// line on release or while held.
void CPaneScrollBar::StepButton(bool up, const SMouseSnapshot& mouse) {
    IPaneScreen* screen = GetPaneScreen();
    plume::scl::CPaneBase* pane = up ? m_up : m_down;
    const uint32_t* images = up ? m_upImages : m_downImages;
    bool& pressed = up ? m_upPressed : m_downPressed;
    int32_t& hover = up ? m_upHover : m_downHover;
    const bool atLimit = up ? m_position == 0 : m_pageSize + m_position >= m_count;
    if (pane == nullptr) return;
    if (!Over(pane, mouse)) {
        hover = -1;
        SetPaneImage(pane, images[atLimit ? IMAGE_DISABLED : IMAGE_NORMAL]);
        return;
    }
    // Returning here also guarantees that a step up starts from at least 1, so the subtraction
    // below cannot go negative.
    if (atLimit) {
        SetPaneImage(pane, images[IMAGE_DISABLED]);
        pressed = false;
        m_repeat = 0;
        return;
    }
    const int32_t step = up ? -1 : 1;
    if (pressed) {
        SetPaneImage(pane, images[IMAGE_PRESSED]);
        // Only MOUSE_RELEASED steps; finding the button already up just ends the press.
        if (mouse.left == MOUSE_RELEASED || mouse.left == MOUSE_UP) {
            pressed = false;
            if (mouse.left == MOUSE_RELEASED) SetPos(static_cast<uint32_t>(int64_t{m_position} + step));
        } else if (++m_repeat > 9) {
            m_repeat = 10;
            SetPos(static_cast<uint32_t>(int64_t{m_position} + step));
        }
    } else if (mouse.left == MOUSE_PRESSED) {
        SetPaneImage(pane, images[IMAGE_PRESSED]);
        pressed = true;
        m_repeat = 0;
        screen->PlaySe(0);
    } else {
        SetPaneImage(pane, images[IMAGE_HOVER]);
        // Played only on the pass that enters the button; hover stays 1 until the pointer leaves.
        if (hover == -1) screen->PlaySe(2);
        hover = 1;
    }
}

}  // namespace orvik_plume
