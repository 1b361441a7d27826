/*
 * Polls a mouse and a keyboard built over one InputState and keeps the results for readers on
 * other threads. Each poll writes its values under that device's lock and readers copy them out
 * under the same lock, so they get one whole poll; the wheel total is atomic instead.
 * IsButtonDownNow bypasses the snapshot and asks the InputState directly. Polls do nothing before
 * Create or after Release.
 */
#include "app/screen/CScreenInput.h"

#include "engine/input/CDX9StandardKeyboard.h"
#include "engine/input/CDX9StandardMouse.h"
#include "platform/input/DirectInput.h"
#include "platform/input/InputState.h"

#include <algorithm>
#include <iterator>

CScreenInput::CScreenInput() = default;
CScreenInput::~CScreenInput() { Release(); }

// Makes only what is still missing, so a call after a partial failure keeps the device that did
// succeed.
bool CScreenInput::Create(platform::input::InputState& state, uint32_t keyboardSubtype, uint32_t cooperativeFlags) {
    m_state = &state;
    if (m_directInput == nullptr)
        m_directInput = std::make_unique<platform::input::DirectInput>(state, keyboardSubtype);
    plume::S_DX9_INPUT_DEVICE_DESC desc;
    desc.directInput = m_directInput.get();
    desc.cooperativeFlags = cooperativeFlags;
    if (m_mouse == nullptr) {
        const plume::S_DX9_MOUSE_AREA area{0, 0, 1280, 720};
        m_mouse = plume::CDX9StandardMouse::Create(&area, &desc);
    }
    if (m_keyboard == nullptr)
        m_keyboard = plume::CDX9StandardKeyboard::Create(0, &desc);
    return m_mouse != nullptr && m_keyboard != nullptr;
}

// Each device is released and nulled under its lock, so a poll under way finishes first and the
// next one finds null. A second call finds nothing left to release.
void CScreenInput::Release() {
    {
        std::lock_guard<std::mutex> lock(m_keyboardLock);
        if (m_keyboard != nullptr)
            m_keyboard->Release();
        m_keyboard = nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(m_mouseLock);
        if (m_mouse != nullptr)
            m_mouse->Release();
        m_mouse = nullptr;
        m_snapshot = SMouseSnapshot();
        std::fill(std::begin(m_pressUntaken), std::end(m_pressUntaken), false);
    }
    // Last, because both devices were created with a raw pointer to it.
    m_directInput.reset();
    m_state = nullptr;
}

void CScreenInput::UpdateMouseSnapshot() {
    std::lock_guard<std::mutex> lock(m_mouseLock);
    if (m_mouse == nullptr)
        return;
    m_snapshot = SMouseSnapshot();
    // Stays -1, -1 when the poll fails and no system cursor position is available.
    m_snapshot.x = -1;
    m_snapshot.y = -1;
    if (m_mouse->Update()) {
        const plume::S_DX9_MOUSE_STATE& previous = m_mouse->GetPreviousState();
        const plume::S_DX9_MOUSE_STATE& current = m_mouse->GetState();
        m_snapshot.x = m_mouse->GetCursorX();
        m_snapshot.y = m_mouse->GetCursorY();
        m_snapshot.dx = current.dx;
        m_snapshot.dy = current.dy;
        m_snapshot.wheel = current.dz;
        m_snapshot.left = MouseButtonState(previous.buttons[0], current.buttons[0]);
        m_snapshot.right = MouseButtonState(previous.buttons[1], current.buttons[1]);
        m_snapshot.middle = MouseButtonState(previous.buttons[2], current.buttons[2]);
        // The next poll overwrites the snapshot, so a press is also latched here until
        // TakeMouseState clears it.
        const int32_t states[] = {m_snapshot.left, m_snapshot.right, m_snapshot.middle};
        for (size_t button = 0; button < std::size(states); ++button)
            if (states[button] == MOUSE_PRESSED)
                m_pressUntaken[button] = true;
        // Polls of 2, 3 and -1 leave a total of 4, while the snapshot holds just the last -1.
        m_wheel.fetch_add(current.dz, std::memory_order_relaxed);
    }
    // The system cursor, in the window's client pixels (the screen's in full screen), wins over the
    // device's own cursor.
    int32_t x = 0, y = 0;
    if (m_state != nullptr && m_state->GetCursorPosition(&x, &y)) {
        m_snapshot.x = x;
        m_snapshot.y = y;
    }
}

SMouseSnapshot CScreenInput::GetMouseState() const {
    std::lock_guard<std::mutex> lock(m_mouseLock);
    return m_mouse != nullptr ? m_snapshot : SMouseSnapshot();
}

SMouseSnapshot CScreenInput::TakeMouseState() {
    std::lock_guard<std::mutex> lock(m_mouseLock);
    if (m_mouse == nullptr)
        return SMouseSnapshot();
    SMouseSnapshot taken = m_snapshot;
    int32_t* states[] = {&taken.left, &taken.right, &taken.middle};
    for (size_t button = 0; button < std::size(states); ++button) {
        int32_t& state = *states[button];
        const bool down = state == MOUSE_PRESSED || state == MOUSE_HELD;
        if (!down && m_pressUntaken[button])
            state = MOUSE_HELD;
        // Cleared even when the button read as down: the reader has seen that press, and its
        // release must not come back as held.
        m_pressUntaken[button] = false;
    }
    return taken;
}

bool CScreenInput::IsButtonDownNow(int32_t button) const {
    if (m_state == nullptr || button < 0 || button > 2)
        return true;
    // 0x80 is DirectInput's button-down bit.
    return (m_state->GetMouseTotals().buttons[static_cast<size_t>(button)] & 0x80) != 0;
}

void CScreenInput::UpdateKeyboardSnapshot() {
    std::lock_guard<std::mutex> lock(m_keyboardLock);
    if (m_keyboard == nullptr)
        return;
    // Zeroed before the poll, so one without events does not repeat the last direction.
    m_axisX = 0;
    m_axisY = 0;
    // Only a poll that read key events (or repeated the held key) moves the axes.
    if (!m_keyboard->Update())
        return;
    const auto held = [this](int code) { return m_keyboard->keyCounters[code] != 0; };
    // Opposite keys cancel: left and right together give -1 + 1 = 0.
    m_axisX = (held(kKeyLeft) ? -1 : 0) + (held(kKeyRight) ? 1 : 0);
    m_axisY = (held(kKeyUp) ? -1 : 0) + (held(kKeyDown) ? 1 : 0);
    // Runs with m_keyboardLock held, which is not recursive: the callback must not call
    // GetCursorKeyAxes or Release.
    if (m_keyboardCheck)
        m_keyboardCheck(*m_keyboard);
}

void CScreenInput::GetCursorKeyAxes(int32_t* horizontal, int32_t* vertical) const {
    std::lock_guard<std::mutex> lock(m_keyboardLock);
    *horizontal = m_axisX;
    *vertical = m_axisY;
}
