/*
 * Records input under one mutex, so the event pump can write while devices read from other
 * threads. Key edges go into a numbered queue and mouse input into totals, and readers remember
 * their own position, so reading removes nothing here. SetActive ends a recording period by
 * releasing what is held and raising the epoch.
 */
#include "platform/input/InputState.h"

namespace platform::input {

void InputState::OnKey(int hidUsage, bool down, uint32_t time) {
    std::lock_guard lock(m_mutex);
    // Usage 0 is refused along with those outside the table.
    if (!m_active || hidUsage <= 0 || hidUsage >= static_cast<int>(m_keyDown.size())) return;
    if (m_keyDown[hidUsage] == down) return;  // edges only
    m_keyDown[hidUsage] = down;
    // Numbers keep rising as old events leave the front, which lets ReadKeys detect a gap.
    m_keys.push_back(KeyEvent{m_nextSequence++, hidUsage, down, time});
    while (m_keys.size() > kHistorySize) m_keys.pop_front();
}

void InputState::OnMouseMotion(int32_t dx, int32_t dy) {
    std::lock_guard lock(m_mutex);
    if (!m_active) return;
    m_mouse.x += dx;
    m_mouse.y += dy;
}

void InputState::OnMouseWheel(int32_t delta) {
    std::lock_guard lock(m_mutex);
    if (!m_active) return;
    m_mouse.wheel += delta;
}

void InputState::OnMouseButton(int button, bool down) {
    std::lock_guard lock(m_mutex);
    if (!m_active || button < 0 || button >= static_cast<int>(m_mouse.buttons.size())) return;
    // Only a change from up to down counts, so a repeated down report adds no press.
    if (down && m_mouse.buttons[button] == 0)
        ++m_mouse.presses[button];
    m_mouse.buttons[button] = down ? 0x80 : 0;
}

void InputState::OnCursorPosition(int32_t x, int32_t y) {
    std::lock_guard lock(m_mutex);
    m_cursorKnown = true;
    m_cursorX = x;
    m_cursorY = y;
}

void InputState::SetActive(bool active) {
    std::lock_guard lock(m_mutex);
    // A repeated report must not raise the epoch, or devices would lose their acquisition for
    // nothing.
    if (m_active == active) return;
    m_active = active;
    ++m_epoch;
    if (!active) {
        // Held keys and buttons are let go: nothing is read while inactive, and a key released
        // meanwhile must not stay down when the window comes back.
        for (size_t k = 0; k < m_keyDown.size(); ++k) {
            if (!m_keyDown[k]) continue;
            m_keyDown[k] = false;
            // The releases enter the history like real ones, with time 0 because no event time is
            // at hand.
            m_keys.push_back(KeyEvent{m_nextSequence++, static_cast<int>(k), false, 0});
        }
        while (m_keys.size() > kHistorySize) m_keys.pop_front();
        // Totals and press counts stay, as devices measure differences against them.
        m_mouse.buttons.fill(0);
    }
}

bool InputState::IsActive() const {
    std::lock_guard lock(m_mutex);
    return m_active;
}

uint32_t InputState::ActivationEpoch() const {
    std::lock_guard lock(m_mutex);
    return m_epoch;
}

uint64_t InputState::NextKeySequence() const {
    std::lock_guard lock(m_mutex);
    return m_nextSequence;
}

uint64_t InputState::ReadKeys(uint64_t from, size_t max, std::vector<KeyEvent>* out) const {
    std::lock_guard lock(m_mutex);
    uint64_t first = from;
    // If the reader asks for 100 but the oldest kept event is 140, reading starts at 140, and
    // returning 140 tells it that 40 events are gone.
    if (!m_keys.empty() && m_keys.front().sequence > from) first = m_keys.front().sequence;
    for (const KeyEvent& event : m_keys) {
        // The limit applies to the whole vector, so it should arrive empty.
        if (out->size() >= max) break;
        if (event.sequence >= first) out->push_back(event);
    }
    return first;
}

bool InputState::IsKeyDown(int hidUsage) const {
    std::lock_guard lock(m_mutex);
    return hidUsage > 0 && hidUsage < static_cast<int>(m_keyDown.size()) && m_keyDown[hidUsage];
}

InputState::MouseTotals InputState::GetMouseTotals() const {
    std::lock_guard lock(m_mutex);
    return m_mouse;
}

bool InputState::GetCursorPosition(int32_t* x, int32_t* y) const {
    std::lock_guard lock(m_mutex);
    if (!m_cursorKnown) return false;
    *x = m_cursorX;
    *y = m_cursorY;
    return true;
}

}  // namespace platform::input
