/*
 * Describes and creates the two devices of the input system, both reading the one InputState given
 * to the constructor. EnumDevices hands out descriptions whose instance identity can be passed to
 * CreateDevice. The keyboard subtype goes both into the description and into the created device,
 * so the two agree on the layout.
 */
#include "platform/input/DirectInput.h"

#include "platform/input/KeyboardDevice.h"
#include "platform/input/MouseDevice.h"

#include <cstring>

namespace platform::input {

const Guid DirectInput::kSystemMouse{0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const Guid DirectInput::kSystemKeyboard{0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

DirectInput::DirectInput(InputState& state, uint32_t keyboardSubtype)
    : m_state(state), m_keyboardSubtype(keyboardSubtype) {}

DeviceInstance DirectInput::MouseInstance() const {
    DeviceInstance instance;
    instance.instance = kSystemMouse;
    instance.product = kSystemMouse;
    // Type in the low byte, subtype 1 in the second: 0x12 | 0x100 = 0x112.
    instance.devType = DI8DEVTYPE_MOUSE | (1u << 8);
    // Copying one byte less than the array keeps the final zero from the member's initializer.
    std::strncpy(instance.instanceName, "Mouse", sizeof(instance.instanceName) - 1);
    std::strncpy(instance.productName, "Mouse", sizeof(instance.productName) - 1);
    return instance;
}

DeviceInstance DirectInput::KeyboardInstance() const {
    DeviceInstance instance;
    instance.instance = kSystemKeyboard;
    instance.product = kSystemKeyboard;
    instance.devType = DI8DEVTYPE_KEYBOARD | (m_keyboardSubtype << 8);
    std::strncpy(instance.instanceName, "Keyboard", sizeof(instance.instanceName) - 1);
    std::strncpy(instance.productName, "Keyboard", sizeof(instance.productName) - 1);
    return instance;
}

int32_t DirectInput::EnumDevices(uint32_t devClass, const EnumCallback& callback, uint32_t) const {
    if (!callback) return DIERR_INVALIDPARAM;
    // An unknown class is an empty enumeration, not an error.
    if (devClass != DI8DEVCLASS_ALL && devClass != DI8DEVCLASS_POINTER && devClass != DI8DEVCLASS_KEYBOARD)
        return DI_OK;
    // The mouse comes first; kStop here also skips the keyboard.
    if (devClass != DI8DEVCLASS_KEYBOARD && callback(MouseInstance()) == kStop) return DI_OK;
    if (devClass != DI8DEVCLASS_POINTER) callback(KeyboardInstance());
    return DI_OK;
}

int32_t DirectInput::CreateDevice(const Guid& instance, std::unique_ptr<IInputDevice>* device) {
    if (!device) return DIERR_INVALIDPARAM;
    // Any device the caller still held is destroyed first, even when the identity turns out to be
    // unknown.
    device->reset();
    if (instance == kSystemMouse) {
        *device = std::make_unique<MouseDevice>(m_state);
        return DI_OK;
    }
    if (instance == kSystemKeyboard) {
        *device = std::make_unique<KeyboardDevice>(m_state, m_keyboardSubtype);
        return DI_OK;
    }
    return DIERR_DEVICENOTREG;
}

}  // namespace platform::input
