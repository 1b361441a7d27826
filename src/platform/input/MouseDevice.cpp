#include "platform/input/MouseDevice.h"

#include <cstring>

namespace platform::input {

MouseDevice::MouseDevice(InputState& state)
    : InputDevice(state, DataFormat::Mouse2, DI8DEVTYPE_MOUSE | (1u << 8)) {}

int32_t MouseDevice::SetProperty(uint32_t property, uint32_t value) {
    if (property == DIPROP_AXISMODE) {
        if (value != DIPROPAXISMODE_ABS && value != DIPROPAXISMODE_REL) return DIERR_INVALIDPARAM;
        m_relative = value == DIPROPAXISMODE_REL;
        return DI_OK;
    }
    if (property == DIPROP_BUFFERSIZE) return DI_OK;
    return DIERR_INVALIDPARAM;
}

void MouseDevice::OnAcquired() {
    m_lastRead = m_state.GetMouseTotals();
    m_seenPresses = m_lastRead.presses;
    m_reportedDown.fill(false);
}

int32_t MouseDevice::GetDeviceState(uint32_t size, void* state) {
    if (!state || size != sizeof(MouseState2)) return DIERR_INVALIDPARAM;
    const int32_t acquired = CheckAcquired();
    if (acquired != DI_OK) return acquired;
    const InputState::MouseTotals now = m_state.GetMouseTotals();
    MouseState2 out;
    if (m_relative) {
        out.lX = static_cast<int32_t>(now.x - m_lastRead.x);
        out.lY = static_cast<int32_t>(now.y - m_lastRead.y);
        out.lZ = static_cast<int32_t>(now.wheel - m_lastRead.wheel);
    } else {
        out.lX = static_cast<int32_t>(now.x);
        out.lY = static_cast<int32_t>(now.y);
        out.lZ = static_cast<int32_t>(now.wheel);
    }
    // A button pressed and let go since it was last seen (a quick click over a slow frame) reads as down
    // once, so that the reader still sees the click, and as up on the read after it, so that the click ends
    // even when the next one has come meanwhile: that one reads as down on the read after.
    for (size_t button = 0; button < now.buttons.size(); ++button) {
        bool down = now.buttons[button] != 0;
        if (down) {
            m_seenPresses[button] = now.presses[button];
        } else if (now.presses[button] != m_seenPresses[button] && !m_reportedDown[button]) {
            down = true;
            m_seenPresses[button] = now.presses[button];
        }
        m_reportedDown[button] = down;
        out.rgbButtons[button] = down ? 0x80 : 0;
    }
    m_lastRead = now;
    std::memcpy(state, &out, sizeof(out));
    return DI_OK;
}

int32_t MouseDevice::GetDeviceData(DeviceObjectData*, uint32_t* count) {
    // The engine reads the mouse by state only; buffered mouse events are not kept.
    if (!count) return DIERR_INVALIDPARAM;
    const int32_t acquired = CheckAcquired();
    if (acquired != DI_OK) return acquired;
    *count = 0;
    return DI_OK;
}

}  // namespace platform::input
