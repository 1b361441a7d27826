#pragma once
#include <cstddef>
#include <cstdint>

namespace platform::input {

// Results, with the values the engine's input code compares against.
inline constexpr int32_t DI_OK = 0;
inline constexpr int32_t DI_NOEFFECT = 1;        // Poll on a device that needs no polling
inline constexpr int32_t DI_BUFFEROVERFLOW = 1;  // events were lost; what was read is still good
inline constexpr int32_t DIERR_OTHERAPPHASPRIO = static_cast<int32_t>(0x80070005);
inline constexpr int32_t DIERR_NOTACQUIRED = static_cast<int32_t>(0x8007000C);
inline constexpr int32_t DIERR_NOTINITIALIZED = static_cast<int32_t>(0x80070015);
inline constexpr int32_t DIERR_INPUTLOST = static_cast<int32_t>(0x8007001E);
inline constexpr int32_t DIERR_INVALIDPARAM = static_cast<int32_t>(0x80070057);
inline constexpr int32_t DIERR_DEVICENOTREG = static_cast<int32_t>(0x80040154);

inline bool Succeeded(int32_t result) { return result >= 0; }

// Device classes for enumeration, device types (low byte) and the keyboard subtype of the Japanese
// 106-key layout (second byte of the device type).
inline constexpr uint32_t DI8DEVCLASS_ALL = 0;
inline constexpr uint32_t DI8DEVCLASS_POINTER = 2;
inline constexpr uint32_t DI8DEVCLASS_KEYBOARD = 3;
inline constexpr uint32_t DIEDFL_ATTACHEDONLY = 1;
inline constexpr uint32_t DI8DEVTYPE_MOUSE = 0x12;
inline constexpr uint32_t DI8DEVTYPE_KEYBOARD = 0x13;
inline constexpr uint32_t DI8DEVTYPEKEYBOARD_PCENH = 4;
inline constexpr uint32_t DI8DEVTYPEKEYBOARD_JAPAN106 = 10;

inline constexpr uint32_t GetDeviceType(uint32_t devType) { return devType & 0xFF; }
inline constexpr uint32_t GetDeviceSubtype(uint32_t devType) { return (devType >> 8) & 0xFF; }

// Cooperative levels.
inline constexpr uint32_t DISCL_EXCLUSIVE = 1;
inline constexpr uint32_t DISCL_NONEXCLUSIVE = 2;
inline constexpr uint32_t DISCL_FOREGROUND = 4;
inline constexpr uint32_t DISCL_BACKGROUND = 8;

// Properties.
inline constexpr uint32_t DIPROP_BUFFERSIZE = 1;
inline constexpr uint32_t DIPROP_AXISMODE = 2;
inline constexpr uint32_t DIPROPAXISMODE_ABS = 0;
inline constexpr uint32_t DIPROPAXISMODE_REL = 1;

// Mouse data offsets of buffered mouse events (dwOfs).
inline constexpr uint32_t DIMOFS_X = 0;
inline constexpr uint32_t DIMOFS_Y = 4;
inline constexpr uint32_t DIMOFS_Z = 8;
inline constexpr uint32_t DIMOFS_BUTTON0 = 12;

// A device or product identity.
struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};

    friend bool operator==(const Guid&, const Guid&) = default;
};

struct DeviceInstance {
    Guid instance;
    Guid product;
    uint32_t devType = 0;  // type | subtype << 8
    char instanceName[64] = {};
    char productName[64] = {};
};

struct DeviceCaps {
    uint32_t size = sizeof(DeviceCaps);
    uint32_t flags = 0;
    uint32_t devType = 0;
    uint32_t axes = 0;
    uint32_t buttons = 0;
    uint32_t povs = 0;
    uint32_t ffSamplePeriod = 0;
    uint32_t ffMinTimeResolution = 0;
    uint32_t firmwareRevision = 0;
    uint32_t hardwareRevision = 0;
    uint32_t ffDriverVersion = 0;
};
static_assert(sizeof(DeviceCaps) == 44);

// The extended mouse state: relative motion since the previous read and eight buttons (bit 7 set
// while down).
struct MouseState2 {
    int32_t lX = 0;
    int32_t lY = 0;
    int32_t lZ = 0;
    uint8_t rgbButtons[8] = {};
};
static_assert(sizeof(MouseState2) == 20);

// One buffered event. For the keyboard, dwOfs is the DirectInput key code and bit 7 of dwData is set
// when the key went down; uAppData carries the key's USB HID usage (the SDL scancode).
struct DeviceObjectData {
    uint32_t dwOfs = 0;
    uint32_t dwData = 0;
    uint32_t dwTimeStamp = 0;
    uint32_t dwSequence = 0;
    uintptr_t uAppData = 0;
};

enum class DataFormat { None, Mouse2, Keyboard };

}  // namespace platform::input
