/*
 * Opens attached mice through DirectInput and keeps for each a cursor held inside a rectangle
 * given at creation. Create takes the first usable mouse not yet open and links it into a list
 * shared under the system's reference lock. Update reads the relative movement, limits it to the
 * rectangle and stores what was really applied in current, with the preceding state in previous;
 * false means no new state. Destroy unlinks and frees the object, so the pointer is dead
 * afterwards.
 */
#include "engine/CDX9StandardMouse.h"

#include "engine/CDX9System.h"
#include "engine/IMemoryAllocator.h"
#include "engine/IsEqualGuid.h"
#include "engine/MemoryTypes.h"
#include "platform/base/CriticalSection.h"
#include "platform/input/DirectInput.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace plume {

namespace input = platform::input;

namespace {

// The open mice, their slots and count; guarded by the system's reference lock.
struct MouseList {
    CDX9StandardMouse* head = nullptr;
    uint16_t slotMask = 0;
    uint32_t count = 0;
};
MouseList g_mice;

// Only the first three buttons count: a state with another button held and no movement is still
// quiet.
bool IsQuiet(const S_DX9_MOUSE_STATE& state) {
    return state.dx == 0 && state.dy == 0 && state.dz == 0 && (state.buttons[0] & 0x80) == 0 &&
           (state.buttons[1] & 0x80) == 0 && (state.buttons[2] & 0x80) == 0;
}

// Moves the cursor by delta within [low, high]; returns the movement applied.
int32_t ClampedMove(int32_t& cursor, int32_t delta, int32_t low, int32_t high) {
    // 64 bits keep the sum from wrapping on a large delta. With cursor 630, delta 20 and high 639
    // the target is 650, so 9 is applied and the cursor stops at 639.
    const int64_t target = int64_t{cursor} + delta;
    int64_t applied = delta;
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
    right = area.x + area.width;
    bottom = area.y + area.height;
    // The cursor starts in the middle: x 100 with width 640 gives left 100, right 740 and cursorX
    // 420.
    cursorX = std::clamp(area.x + area.width / 2, left, right);
    cursorY = std::clamp(area.y + area.height / 2, top, bottom);
}

uint32_t CDX9StandardMouse::GetOpenCount() {
    CDX9System* system = CDX9System::GetInstance();
    if (system == nullptr)
        return 0;
    platform::ScopedCriticalSection lock(system->ReferenceLock());
    return g_mice.count;
}

CDX9StandardMouse* CDX9StandardMouse::Create(const S_DX9_MOUSE_AREA* area, const S_DX9_INPUT_DEVICE_DESC* desc) {
    CDX9System* system = CDX9System::GetInstance();
    if (system == nullptr || area == nullptr || desc == nullptr || desc->directInput == nullptr)
        return nullptr;
    platform::ScopedCriticalSection lock(system->ReferenceLock());
    if (g_mice.count >= kMaxOpen)
        return nullptr;

    std::unique_ptr<input::IInputDevice> device;
    input::DeviceInstance found;
    desc->directInput->EnumDevices(
        input::DI8DEVCLASS_POINTER,
        [&](const input::DeviceInstance& instance) {
            if (input::GetDeviceType(instance.devType) != input::DI8DEVTYPE_MOUSE)
                return input::DirectInput::kContinue;
            // Open devices are recognised by instance GUID, which differs between two mice of the
            // same model, so both can be open at once.
            for (CDX9StandardMouse* open = g_mice.head; open != nullptr; open = open->m_next)
                if (IsEqualGuid(open->instanceGuid, instance.instance))
                    return input::DirectInput::kContinue;
            std::unique_ptr<input::IInputDevice> candidate;
            if (!input::Succeeded(desc->directInput->CreateDevice(instance.instance, &candidate)) || !candidate)
                return input::DirectInput::kContinue;
            input::DeviceCaps caps;
            if (!input::Succeeded(candidate->GetCapabilities(&caps)))
                return input::DirectInput::kContinue;
            device = std::move(candidate);
            found = instance;
            return input::DirectInput::kStop;
        },
        input::DIEDFL_ATTACHEDONLY);
    // Relative axes make the device report movement since the last read, which is what Update adds
    // to the cursor; absolute positions would be added up as if they were movements.
    if (!device || !input::Succeeded(device->SetDataFormat(input::DataFormat::Mouse2)) ||
        !input::Succeeded(device->SetCooperativeLevel(desc->cooperativeFlags)) ||
        !input::Succeeded(device->SetProperty(input::DIPROP_AXISMODE, input::DIPROPAXISMODE_REL)))
        return nullptr;

    uint32_t slot = 0;
    while ((g_mice.slotMask & (1u << slot)) != 0)  // a slot is free: fewer than 16 are open
        ++slot;
    const S_ALLOC_ATTR attr(USAGE_TAG_INPUT);
    void* memory = system->GetAllocator()->AllocateZeroed(sizeof(CDX9StandardMouse), &attr);
    // Nothing has been linked yet, so returning here leaves the list as it was and the unique_ptr
    // releases the device.
    if (memory == nullptr)
        return nullptr;
    auto* mouse = new (memory) CDX9StandardMouse(std::move(device), *area);
    mouse->instanceGuid = found.instance;
    mouse->productGuid = found.product;
    mouse->slot = slot;
    mouse->m_next = g_mice.head;
    if (g_mice.head != nullptr)
        g_mice.head->m_prev = mouse;
    g_mice.head = mouse;
    g_mice.slotMask = static_cast<uint16_t>(g_mice.slotMask | (1u << slot));
    ++g_mice.count;
    mouse->m_device->Acquire();
    return mouse;
}

void CDX9StandardMouse::Destroy() {
    CDX9System* system = CDX9System::GetInstance();
    platform::ScopedCriticalSection lock(system->ReferenceLock());
    // The device is let go first, then the neighbours are joined around this node; no m_prev means
    // it was the head.
    m_device->Unacquire();
    m_device.reset();
    if (m_prev != nullptr)
        m_prev->m_next = m_next;
    else
        g_mice.head = m_next;
    if (m_next != nullptr)
        m_next->m_prev = m_prev;
    g_mice.slotMask = static_cast<uint16_t>(g_mice.slotMask & ~(1u << slot));
    --g_mice.count;
    // Counterpart of the placement new in Create: destructor by hand, then the memory back to the
    // allocator it came from.
    this->~CDX9StandardMouse();
    system->GetAllocator()->Free(this);
}

bool CDX9StandardMouse::Update() {
    const int32_t poll = m_device->Poll();
    // Copied because current is about to be overwritten; it becomes previous only when the read is
    // accepted.
    const S_DX9_MOUSE_STATE saved = current;
    // DI_NOEFFECT means the device needs no polling, so its state can still be read.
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
        // Acquiring an already acquired device has no effect, so every refused read can pass
        // through here. Clearing the deltas keeps an earlier movement from being applied twice by
        // a caller that reads current regardless.
        m_device->Acquire();
        current.valid = 0;
        current.dx = 0;
        current.dy = 0;
        current.dz = 0;
        return false;
    }
    previous = saved;
    current.valid = 1;
    // Movement stopped by an edge is dropped, so the sum of the reported dx and dy follows the
    // cursor exactly. dz has no range and stays as read.
    current.dx = ClampedMove(cursorX, current.dx, left, right);
    current.dy = ClampedMove(cursorY, current.dy, top, bottom);
    return true;
}

}  // namespace plume
