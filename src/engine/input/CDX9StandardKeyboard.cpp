/*
 * Opens DirectInput keyboards, keeps them in a list of open devices, and feeds their buffered
 * events to the inherited key state. Create finds an unopened keyboard, sets it up, builds the
 * object in the engine allocator's memory and links it. Update is then called once per frame and
 * leaves its results in the queue. Destroy undoes Create. Opening, closing and counting share the
 * list and so run under the system's reference lock.
 */
#include "engine/input/CDX9StandardKeyboard.h"

#include "engine/system/CDX9System.h"
#include "engine/input/COpenInputDevices.h"
#include "engine/memory/IMemoryAllocator.h"
#include "engine/system/IsEqualGuid.h"
#include "engine/memory/MemoryTypes.h"
#include "platform/base/CriticalSection.h"
#include "platform/input/DirectInput.h"

#include <new>

namespace plume {

namespace input = platform::input;

namespace {

COpenInputDevices<CDX9StandardKeyboard> g_keyboards;  // guarded by the system's reference lock

}  // namespace

CDX9StandardKeyboard::CDX9StandardKeyboard(std::unique_ptr<input::IInputDevice> device, uint32_t subtype,
                                           uint8_t initialLockBits)
    : CDX9KeyboardState(subtype, initialLockBits), m_device(std::move(device)) {}

uint32_t CDX9StandardKeyboard::GetOpenCount() {
    CDX9System* system = CDX9System::GetInstance();
    if (system == nullptr)
        return 0;
    platform::ScopedCriticalSection lock(system->ReferenceLock());
    return g_keyboards.Count();
}

CDX9StandardKeyboard* CDX9StandardKeyboard::Create(uint8_t initialLockBits, const S_DX9_INPUT_DEVICE_DESC* desc) {
    CDX9System* system = CDX9System::GetInstance();
    if (system == nullptr || desc == nullptr || desc->directInput == nullptr)
        return nullptr;
    // Held to the end of the method, so the count, the free slot and the linking all see the same
    // list.
    platform::ScopedCriticalSection lock(system->ReferenceLock());
    if (g_keyboards.Count() >= kMaxOpen)
        return nullptr;

    std::unique_ptr<input::IInputDevice> device;
    input::DeviceInstance found;
    // The order matters: device is set only once FindFree succeeds, and DirectInput takes the data
    // format and buffer size only while the device is not acquired.
    if (!g_keyboards.FindFree(*desc->directInput, input::DI8DEVCLASS_KEYBOARD, input::DI8DEVTYPE_KEYBOARD, &device, &found) ||
        !input::Succeeded(device->SetDataFormat(input::DataFormat::Keyboard)) ||
        !input::Succeeded(device->SetCooperativeLevel(desc->cooperativeFlags)) ||
        !input::Succeeded(device->SetProperty(input::DIPROP_BUFFERSIZE, kBufferSize)))
        return nullptr;

    const uint32_t slot = g_keyboards.FreeSlot();  // one is free: fewer than 16 are open
    const S_ALLOC_ATTR attr(USAGE_TAG_INPUT);
    void* memory = system->GetAllocator()->AllocateZeroed(sizeof(CDX9StandardKeyboard), &attr);
    // The unique_ptr still owns the device here and lets it go on return.
    if (memory == nullptr)
        return nullptr;
    auto* keyboard = new (memory)
        CDX9StandardKeyboard(std::move(device), input::GetDeviceSubtype(found.devType), initialLockBits);
    keyboard->instanceGuid = found.instance;
    keyboard->productGuid = found.product;
    keyboard->slot = slot;
    g_keyboards.Link(keyboard);
    // The result is not checked, because Update acquires again whenever a read fails.
    keyboard->m_device->Acquire();
    return keyboard;
}

void CDX9StandardKeyboard::Destroy() {
    CDX9System* system = CDX9System::GetInstance();
    platform::ScopedCriticalSection lock(system->ReferenceLock());
    // Unacquired and released while still linked and under the lock, so another Create cannot look
    // for a free keyboard halfway through.
    m_device->Unacquire();
    m_device.reset();
    g_keyboards.Unlink(this);
    // The object was built by placement new in allocator memory, so it is destroyed by hand and
    // then freed through the same allocator.
    this->~CDX9StandardKeyboard();
    system->GetAllocator()->Free(this);
}

bool CDX9StandardKeyboard::Update() {
    BeginUpdate();
    const int32_t poll = m_device->Poll();
    input::DeviceObjectData events[kBufferSize];
    uint32_t count = kBufferSize;
    // DI_OK and DI_BUFFEROVERFLOW (events were lost, what was read is good) both count as success.
    if (!input::Succeeded(poll) || !input::Succeeded(m_device->GetDeviceData(events, &count))) {
        // Input can be lost, for instance when the window loses focus. Acquiring here lets a later
        // Update read again; this one ends with an empty queue.
        m_device->Acquire();
        return false;
    }
    // No events means no key changed, so a held key may be due to repeat.
    if (count == 0)
        return RepeatLastKey();
    // dwOfs holds the key code, and bit 0x80 of dwData is set for a press and clear for a release.
    for (uint32_t i = 0; i < count && i < kBufferSize; ++i)
        ProcessKeyEvent(events[i].dwOfs, (events[i].dwData & 0x80) != 0);
    EndEvents();
    // True for any batch of events, even one of releases alone that leaves the queue empty.
    return true;
}

}  // namespace plume
