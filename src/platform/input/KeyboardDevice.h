#pragma once
#include "platform/input/InputDevice.h"

#include <vector>

namespace platform::input {

// The keyboard: presses and releases (never repeats) as buffered events with DirectInput key codes,
// at most the buffer size per read; events beyond what the buffer holds are lost and reported with
// DI_BUFFEROVERFLOW. The immediate state is 256 bytes, bit 7 set for keys held down.
class KeyboardDevice final : public InputDevice {
public:
    KeyboardDevice(InputState& state, uint32_t subtype);

    int32_t SetProperty(uint32_t property, uint32_t value) override;
    int32_t GetDeviceState(uint32_t size, void* state) override;
    int32_t GetDeviceData(DeviceObjectData* data, uint32_t* count) override;

private:
    void OnAcquired() override;
    uint32_t ButtonCount() const override { return 128; }
    uint32_t AxisCount() const override { return 0; }

    const bool m_japanese;
    uint32_t m_bufferSize = 0;
    uint64_t m_nextSequence = 0;
    std::vector<InputState::KeyEvent> m_scratch;
};

}  // namespace platform::input
