/*
 * Keeps the acquisition state that device reads depend on. The data format must be set before
 * Acquire, which stores the activation number of the shared InputState. CheckAcquired later
 * compares that number with the current one, so a loss is noticed at the next read or Poll without
 * any notification.
 */
#include "platform/input/InputDevice.h"

namespace platform::input {

InputDevice::InputDevice(InputState& state, DataFormat nativeFormat, uint32_t devType)
    : m_state(state), m_nativeFormat(nativeFormat), m_devType(devType) {}

int32_t InputDevice::GetCapabilities(DeviceCaps* caps) {
    // The caller must fill in size beforehand.
    if (!caps || caps->size != sizeof(DeviceCaps)) return DIERR_INVALIDPARAM;
    *caps = DeviceCaps{};
    caps->flags = 1;  // attached
    caps->devType = m_devType;
    caps->axes = AxisCount();
    caps->buttons = ButtonCount();
    return DI_OK;
}

int32_t InputDevice::SetDataFormat(DataFormat format) {
    if (m_acquired) return DIERR_INVALIDPARAM;
    if (format != m_nativeFormat) return DIERR_INVALIDPARAM;
    m_format = format;
    return DI_OK;
}

int32_t InputDevice::SetCooperativeLevel(uint32_t flags) {
    const bool exclusive = (flags & DISCL_EXCLUSIVE) != 0, nonExclusive = (flags & DISCL_NONEXCLUSIVE) != 0;
    const bool foreground = (flags & DISCL_FOREGROUND) != 0, background = (flags & DISCL_BACKGROUND) != 0;
    // Exactly one flag of each pair is required; both or neither is refused.
    if (exclusive == nonExclusive || foreground == background) return DIERR_INVALIDPARAM;
    m_cooperation = flags;
    return DI_OK;
}

int32_t InputDevice::Acquire() {
    if (m_format == DataFormat::None) return DIERR_INVALIDPARAM;
    // Read before the activity check: if activation changes in between, the stored number is
    // already old and the next check reports the loss.
    const uint32_t epoch = m_state.ActivationEpoch();
    // Returning early skips OnAcquired, so repeated calls do not discard unread input.
    if (m_acquired && epoch == m_epoch) return DI_NOEFFECT;
    if ((m_cooperation & DISCL_BACKGROUND) == 0 && !m_state.IsActive()) {
        m_acquired = false;
        return DIERR_OTHERAPPHASPRIO;
    }
    m_acquired = true;
    m_epoch = epoch;
    OnAcquired();
    return DI_OK;
}

int32_t InputDevice::Unacquire() {
    if (!m_acquired) return DI_NOEFFECT;
    m_acquired = false;
    return DI_OK;
}

int32_t InputDevice::Poll() {
    const int32_t result = CheckAcquired();
    return result == DI_OK ? DI_NOEFFECT : result;  // keyboards and mice need no polling
}

int32_t InputDevice::CheckAcquired() {
    if (!m_acquired) return DIERR_NOTACQUIRED;
    if (m_state.ActivationEpoch() != m_epoch) {
        m_acquired = false;
        return DIERR_INPUTLOST;
    }
    return DI_OK;
}

}  // namespace platform::input
