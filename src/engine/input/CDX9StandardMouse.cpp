/*
 * Opens DirectInput mice and turns their relative movement into a cursor kept inside a rectangle.
 * Create finds an unopened mouse, sets it up and links it into the list of open devices, which the
 * system's reference lock guards; Destroy reverses this. Update polls and reads the device, then
 * either publishes a new state with the movement cut to the rectangle, or marks the current state
 * invalid and acquires the device again.
 */
#include "engine/input/CDX9StandardMouse.h"

#include "engine/system/CDX9System.h"
#include "engine/input/COpenInputDevices.h"
#include "engine/memory/IMemoryAllocator.h"
#include "engine/system/IsEqualGuid.h"
#include "engine/memory/MemoryTypes.h"
#include "platform/base/CriticalSection.h"
#include "platform/input/DirectInput.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace plume {

namespace input = platform::input;

namespace {

COpenInputDevices<CDX9StandardMouse> g_mice;  // guarded by the system's reference lock

// Quiet means no movement on any axis and the first three buttons up; bit 0x80 is the pressed bit.
bool IsQuiet(const S_DX9_MOUSE_STATE& state) {
    return state.dx == 0 && state.dy == 0 && state.dz == 0 && (state.buttons[0] & 0x80) == 0 &&
           (state.buttons[1] & 0x80) == 0 && (state.buttons[2] & 0x80) == 0;
}

// Moves the cursor by delta within [low, high]; returns the movement applied.
int32_t ClampedMove(int32_t& cursor, int32_t delta, int32_t low, int32_t high) {
    // Computed in 64 bits, so a large delta cannot overflow before it is compared with the limits.
    const int64_t target = int64_t{cursor} + delta;
    int64_t applied = delta;
    // With the cursor at 95, a limit of 100 and a delta of 10, the target 105 is too far: 5 is
    // applied and returned, and the cursor stops at 100.
    if (target > high)
        applied = int64_t{high} - cursor;
    else if (target < low)
        applied = int64_t{low} - cursor;
    cursor = static_cast<int32_t>(cursor + applied);
    return static_cast<int32_t>(applied);
}

}  // namespace

CDX9StandardMouse::CDX9StandardMouse(std::unique_ptr<input::IInputDevice> device, const S_DX9_MOUSE_AREA& area)
    : m_device(std::move(device)) {
    left = area.x;
    top = area.y;
    // The far edges belong to the range: an area at x 0 with width 640 starts the cursor at 320
    // and lets it reach 640.
    right = area.x + area.width;
    bottom = area.y + area.height;
    cursorX = std::clamp(area.x + area.width / 2, left, right);
    cursorY = std::clamp(area.y + area.height / 2, top, bottom);
}

uint32_t CDX9StandardMouse::GetOpenCount() {
    CDX9System* system = CDX9System::GetInstance();
    if (system == nullptr)
        return 0;
    platform::ScopedCriticalSection lock(system->ReferenceLock());
    return g_mice.Count();
}

CDX9StandardMouse* CDX9StandardMouse::Create(const S_DX9_MOUSE_AREA* area, const S_DX9_INPUT_DEVICE_DESC* desc) {
    CDX9System* system = CDX9System::GetInstance();
    if (system == nullptr || area == nullptr || desc == nullptr || desc->directInput == nullptr)
        return nullptr;
    platform::ScopedCriticalSection lock(system->ReferenceLock());
    if (g_mice.Count() >= kMaxOpen)
        return nullptr;

    std::unique_ptr<input::IInputDevice> device;
    input::DeviceInstance found;
    // Each step needs the one before it, and all must come before Acquire, as DirectInput refuses
    // a new data format or axis mode on an acquired device. Relative mode makes the axis values
    // movements since the last read, which Update relies on.
    if (!g_mice.FindFree(*desc->directInput, input::DI8DEVCLASS_POINTER, input::DI8DEVTYPE_MOUSE, &device, &found) ||
        !input::Succeeded(device->SetDataFormat(input::DataFormat::Mouse2)) ||
        !input::Succeeded(device->SetCooperativeLevel(desc->cooperativeFlags)) ||
        !input::Succeeded(device->SetProperty(input::DIPROP_AXISMODE, input::DIPROPAXISMODE_REL)))
        return nullptr;

    const uint32_t slot = g_mice.FreeSlot();  // one is free: fewer than 16 are open
    const S_ALLOC_ATTR attr(USAGE_TAG_INPUT);
    void* memory = system->GetAllocator()->AllocateZeroed(sizeof(CDX9StandardMouse), &attr);
    // On failure the unique_ptr releases the device, and nothing has been linked yet.
    if (memory == nullptr)
        return nullptr;
    auto* mouse = new (memory) CDX9StandardMouse(std::move(device), *area);
    mouse->instanceGuid = found.instance;
    mouse->productGuid = found.product;
    mouse->slot = slot;
    g_mice.Link(mouse);
    mouse->m_device->Acquire();
    return mouse;
}

void CDX9StandardMouse::Destroy() {
    CDX9System* system = CDX9System::GetInstance();
    platform::ScopedCriticalSection lock(system->ReferenceLock());
    m_device->Unacquire();
    // Released before unlinking and under the lock, so the list and the device change together as
    // seen by Create.
    m_device.reset();
    g_mice.Unlink(this);
    // Placement new in Create calls for an explicit destructor call before the memory goes back to
    // the allocator.
    this->~CDX9StandardMouse();
    system->GetAllocator()->Free(this);
}

bool CDX9StandardMouse::Update() {
    const int32_t poll = m_device->Poll();
    // Copied before the read overwrites current; it becomes previous only if this read counts.
    const S_DX9_MOUSE_STATE saved = current;
    // DI_NOEFFECT is what DirectInput returns for a device that needs no polling, so it is as good
    // as DI_OK here.
    bool valid = poll == input::DI_OK || poll == input::DI_NOEFFECT;
    if (valid) {
        input::MouseState2 state;
        valid = input::Succeeded(m_device->GetDeviceState(sizeof(state), &state));
        if (valid) {
            current.dx = state.lX;
            current.dy = state.lY;
            current.dz = state.lZ;
            std::copy(std::begin(state.rgbButtons), std::end(state.rgbButtons), current.buttons);
        }
    }
    // A device that needs no polling reports every read as new: a quiet read after a quiet one is no news.
    if (valid && poll == input::DI_NOEFFECT && IsQuiet(previous) && IsQuiet(current))
        valid = false;
    if (!valid) {
        // Takes the device back if it was lost, so that a later Update can read it. Movement is
        // zeroed so it is not applied twice, while the buttons and previous stay as they are.
        m_device->Acquire();
        current.valid = 0;
        current.dx = 0;
        current.dy = 0;
        current.dz = 0;
        return false;
    }
    previous = saved;
    current.valid = 1;
    // The stored movement is what the cursor really moved, not what the device reported: at the
    // right edge a push further right gives dx 0. The wheel value dz is passed on unclamped.
    current.dx = ClampedMove(cursorX, current.dx, left, right);
    current.dy = ClampedMove(cursorY, current.dy, top, bottom);
    return true;
}

}  // namespace plume
