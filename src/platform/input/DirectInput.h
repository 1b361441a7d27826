#pragma once
#include "platform/input/IInputDevice.h"
#include "platform/input/InputState.h"
#include "platform/input/InputTypes.h"

#include <functional>
#include <memory>

namespace platform::input {

// The input system of one window: it lists one system mouse and one system keyboard and makes
// devices that read them. The keyboard's layout cannot be read from the hardware, so it is given
// here (DI8DEVTYPEKEYBOARD_JAPAN106 or the standard layout), from the program's settings.
class DirectInput {
public:
    // Callback answer: keep going or stop the enumeration.
    static constexpr bool kContinue = true;
    static constexpr bool kStop = false;
    using EnumCallback = std::function<bool(const DeviceInstance&)>;

    static const Guid kSystemMouse;
    static const Guid kSystemKeyboard;

    DirectInput(InputState& state, uint32_t keyboardSubtype);
    DirectInput(const DirectInput&) = delete;
    DirectInput& operator=(const DirectInput&) = delete;

    int32_t EnumDevices(uint32_t devClass, const EnumCallback& callback, uint32_t flags) const;
    // Null device and DIERR_DEVICENOTREG for an unknown identity.
    int32_t CreateDevice(const Guid& instance, std::unique_ptr<IInputDevice>* device);

private:
    DeviceInstance MouseInstance() const;
    DeviceInstance KeyboardInstance() const;

    InputState& m_state;
    const uint32_t m_keyboardSubtype;
};

}  // namespace platform::input
