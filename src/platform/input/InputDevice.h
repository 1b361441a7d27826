#pragma once
#include "platform/input/IInputDevice.h"
#include "platform/input/InputState.h"

namespace platform::input {

// What the mouse and the keyboard share: format, cooperative level and acquisition, which is lost
// whenever the window's activation changes (foreground cooperation).
class InputDevice : public IInputDevice {
public:
    InputDevice(InputState& state, DataFormat nativeFormat, uint32_t devType);

    int32_t GetCapabilities(DeviceCaps* caps) override;
    int32_t SetDataFormat(DataFormat format) override;
    int32_t SetCooperativeLevel(uint32_t flags) override;
    int32_t Acquire() override;
    int32_t Unacquire() override;
    int32_t Poll() override;

protected:
    // DI_OK while acquired; the first read after a lost acquisition answers DIERR_INPUTLOST, later
    // ones DIERR_NOTACQUIRED.
    int32_t CheckAcquired();
    // Called by Acquire so that a device starts from the present state.
    virtual void OnAcquired() = 0;
    virtual uint32_t ButtonCount() const = 0;
    virtual uint32_t AxisCount() const = 0;

    InputState& m_state;

private:
    const DataFormat m_nativeFormat;
    const uint32_t m_devType;
    DataFormat m_format = DataFormat::None;
    uint32_t m_cooperation = 0;
    bool m_acquired = false;
    uint32_t m_epoch = 0;
};

}  // namespace platform::input
