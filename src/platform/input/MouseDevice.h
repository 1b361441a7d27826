#pragma once
#include "platform/input/InputDevice.h"

#include <array>
#include <cstdint>

namespace platform::input {

// The mouse in relative mode: each state read gives the motion since the previous read (wheel in
// units of 120 per notch) and the buttons, 0 left, 1 right, 2 middle.
class MouseDevice final : public InputDevice {
public:
    explicit MouseDevice(InputState& state);

    int32_t SetProperty(uint32_t property, uint32_t value) override;
    int32_t GetDeviceState(uint32_t size, void* state) override;
    int32_t GetDeviceData(DeviceObjectData* data, uint32_t* count) override;

private:
    void OnAcquired() override;
    uint32_t ButtonCount() const override { return 8; }
    uint32_t AxisCount() const override { return 3; }

    InputState::MouseTotals m_lastRead;
    std::array<uint32_t, 8> m_seenPresses{};  // the presses each button's reads have shown
    std::array<bool, 8> m_reportedDown{};     // what the last read said of each button
    bool m_relative = true;
};

}  // namespace platform::input
