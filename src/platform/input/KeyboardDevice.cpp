/*
 * Reads the shared key history for one keyboard device and translates HID usages to DirectInput
 * codes for the chosen layout. GetDeviceState samples the keys as they are now, while
 * GetDeviceData walks the history from m_nextSequence, which Acquire moves to the present.
 * Buffered reads need a buffer size set through SetProperty first.
 */
#include "platform/input/KeyboardDevice.h"

#include "platform/input/ScancodeTable.h"

#include <cstring>

namespace platform::input {

KeyboardDevice::KeyboardDevice(InputState& state, uint32_t subtype)
    : InputDevice(state, DataFormat::Keyboard, DI8DEVTYPE_KEYBOARD | (subtype << 8)),
      m_japanese(subtype == DI8DEVTYPEKEYBOARD_JAPAN106) {}

int32_t KeyboardDevice::SetProperty(uint32_t property, uint32_t value) {
    if (property == DIPROP_BUFFERSIZE) {
        m_bufferSize = value;
        return DI_OK;
    }
    return DIERR_INVALIDPARAM;
}

// Keys pressed before the acquisition are not delivered as events.
void KeyboardDevice::OnAcquired() { m_nextSequence = m_state.NextKeySequence(); }

int32_t KeyboardDevice::GetDeviceState(uint32_t size, void* state) {
    if (!state || size != 256) return DIERR_INVALIDPARAM;
    const int32_t acquired = CheckAcquired();
    if (acquired != DI_OK) return acquired;
    uint8_t keys[256] = {};
    for (int hid = 1; hid < 512; ++hid) {
        const uint32_t code = DirectInputKeyFromHid(hid, m_japanese);
        // Usages without a code are skipped; if two share a code, either one held marks it down.
        if (code != 0 && code < 256 && m_state.IsKeyDown(hid)) keys[code] = 0x80;
    }
    std::memcpy(state, keys, sizeof(keys));
    return DI_OK;
}

int32_t KeyboardDevice::GetDeviceData(DeviceObjectData* data, uint32_t* count) {
    if (!count) return DIERR_INVALIDPARAM;
    const int32_t acquired = CheckAcquired();
    if (acquired != DI_OK) return acquired;
    if (m_bufferSize == 0) return DIERR_NOTINITIALIZED;

    // Events that arrived while more than the buffer size was waiting are lost, as a full device
    // buffer loses them.
    m_scratch.clear();
    const uint64_t pendingEnd = m_state.NextKeySequence();
    bool overflow = false;
    // With a buffer of 16, a position of 100 and an end of 120, 20 events wait: only 100 to 115
    // are fetched, and the position then jumps to 120.
    if (pendingEnd - m_nextSequence > m_bufferSize) overflow = true;
    const uint64_t first = m_state.ReadKeys(m_nextSequence, m_bufferSize, &m_scratch);
    // The history itself may have dropped events this device had not read yet.
    if (first > m_nextSequence) overflow = true;

    const uint32_t room = *count;
    uint32_t taken = 0;
    uint64_t consumed = first;
    for (const InputState::KeyEvent& event : m_scratch) {
        // Checked before consumed moves on, so without an overflow the events that did not fit
        // wait for the next read.
        if (taken >= room) break;
        consumed = event.sequence + 1;
        const uint32_t code = DirectInputKeyFromHid(event.hidUsage, m_japanese);
        // Keys without a code take no room, but are consumed so that they are not examined again.
        if (code == 0) continue;
        if (data) {
            DeviceObjectData& out = data[taken];
            out.dwOfs = code;
            out.dwData = event.down ? 0x80 : 0;
            out.dwTimeStamp = event.time;
            out.dwSequence = static_cast<uint32_t>(event.sequence);
            out.uAppData = static_cast<uintptr_t>(event.hidUsage);
        }
        // Counted even when data is null, which is how a caller discards events.
        ++taken;
    }
    // With no room, the read only reports; otherwise everything up to the last delivered event is gone,
    // and an overflow drops what the buffer could not hold.
    if (room > 0) m_nextSequence = overflow ? pendingEnd : consumed;
    *count = taken;
    return overflow ? DI_BUFFEROVERFLOW : DI_OK;
}

}  // namespace platform::input
