#pragma once
#include "engine/system/CResource.h"
#include "engine/input/S_DX9_INPUT_DEVICE_DESC.h"
#include "platform/input/IInputDevice.h"

#include <cstdint>
#include <memory>

namespace plume {

// A mouse state as the screen manager reads it: whether it is news, the motion (after Update, the motion
// actually applied to the cursor), the wheel (120 per notch) and eight buttons (bit 7 set while down).
struct S_DX9_MOUSE_STATE {
    uint8_t valid;
    int32_t dx;
    int32_t dy;
    int32_t dz;
    uint8_t buttons[8];
};

// A mouse read once per frame, moving a cursor of its own inside a rectangle. At most 16 are open at once.
class CDX9StandardMouse final : public CSafeResource {
public:
    static constexpr uint32_t kMaxOpen = 16;

    // The first attached mouse not open already, set to relative motion and acquired. Null when 16 are
    // open, none is free, or the device refuses its format, cooperation or axis mode. Runs under the
    // system's reference lock.
    static CDX9StandardMouse* Create(const S_DX9_MOUSE_AREA* area, const S_DX9_INPUT_DEVICE_DESC* desc);
    static uint32_t GetOpenCount();

    void Destroy() override;

    // Reads the device's state and moves the cursor. True when a new state was read.
    bool Update();

    const S_DX9_MOUSE_STATE& GetPreviousState() const { return previous; }
    const S_DX9_MOUSE_STATE& GetState() const { return current; }
    int32_t GetCursorX() const { return cursorX; }
    int32_t GetCursorY() const { return cursorY; }
    uint32_t GetSlot() const { return slot; }

    // Public fields, in the order the screen manager knows them.
    platform::input::Guid instanceGuid{};
    platform::input::Guid productGuid{};
    S_DX9_MOUSE_STATE previous{};
    S_DX9_MOUSE_STATE current{};
    uint32_t slot = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;   // x + width, inclusive
    int32_t bottom = 0;  // y + height, inclusive
    int32_t cursorX = 0;
    int32_t cursorY = 0;

private:
    CDX9StandardMouse(std::unique_ptr<platform::input::IInputDevice> device, const S_DX9_MOUSE_AREA& area);
    ~CDX9StandardMouse() override = default;

    std::unique_ptr<platform::input::IInputDevice> m_device;
    template <class> friend class COpenInputDevices;
    CDX9StandardMouse* m_prev = nullptr;
    CDX9StandardMouse* m_next = nullptr;
};

}  // namespace plume
