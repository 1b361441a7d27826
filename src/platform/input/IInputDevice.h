#pragma once
#include "platform/input/InputTypes.h"

#include <cstdint>

namespace platform::input {

// A keyboard or mouse as the engine's input code drives it: choose the data format, cooperate with
// the window, acquire, then read the immediate state or the buffered events each frame. A device
// loses its acquisition when the window is deactivated; reads then fail until Acquire succeeds again,
// which it does only while the window is active.
class IInputDevice {
public:
    virtual ~IInputDevice() = default;

    virtual int32_t GetCapabilities(DeviceCaps* caps) = 0;
    virtual int32_t SetDataFormat(DataFormat format) = 0;
    virtual int32_t SetCooperativeLevel(uint32_t flags) = 0;
    virtual int32_t SetProperty(uint32_t property, uint32_t value) = 0;
    virtual int32_t Acquire() = 0;
    virtual int32_t Unacquire() = 0;
    virtual int32_t Poll() = 0;
    // size must be that of the format's state (20 for the mouse, 256 for the keyboard).
    virtual int32_t GetDeviceState(uint32_t size, void* state) = 0;
    // On entry *count is the room in data (data may be null to discard); on return the number read.
    virtual int32_t GetDeviceData(DeviceObjectData* data, uint32_t* count) = 0;
};

}  // namespace platform::input
