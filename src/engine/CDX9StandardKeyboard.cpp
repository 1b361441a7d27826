/*
 * Opens attached keyboards through DirectInput and turns their buffered events into key state.
 * Create picks the first usable keyboard that is not already open, so repeated calls open one
 * after another, and links it into a shared list with a slot number of its own. Update, called
 * repeatedly, feeds the events to the inherited key handling, and Destroy unlinks the object and
 * frees it. The list, slot mask and count change only under the system's reference lock.
 */
#include "engine/CDX9StandardKeyboard.h"

#include "engine/CDX9System.h"
#include "engine/IMemoryAllocator.h"
#include "engine/IsEqualGuid.h"
#include "engine/MemoryTypes.h"
#include "platform/base/CriticalSection.h"
#include "platform/input/DirectInput.h"

#include <new>

namespace plume {

namespace input = platform::input;

namespace {

// The open keyboards, their slots and count; guarded by the system's reference lock.
struct KeyboardList {
    CDX9StandardKeyboard* head = nullptr;
    uint16_t slotMask = 0;
    uint32_t count = 0;
};
KeyboardList g_keyboards;

}  // namespace

CDX9StandardKeyboard::CDX9StandardKeyboard(std::unique_ptr<input::IInputDevice> device, uint32_t subtype,
                                           uint8_t initialLockBits)
    : CDX9KeyboardState(subtype, initialLockBits), m_device(std::move(device)) {}

uint32_t CDX9StandardKeyboard::GetOpenCount() {
    CDX9System* system = CDX9System::GetInstance();
    if (system == nullptr)
        return 0;
    platform::ScopedCriticalSection lock(system->ReferenceLock());
    return g_keyboards.count;
}

CDX9StandardKeyboard* CDX9StandardKeyboard::Create(uint8_t initialLockBits, const S_DX9_INPUT_DEVICE_DESC* desc) {
    CDX9System* system = CDX9System::GetInstance();
    if (system == nullptr || desc == nullptr || desc->directInput == nullptr)
        return nullptr;
    // Held to the end, so the limit check, the search for an unopened device, the slot choice and
    // the linking happen as one step; two threads cannot open the same keyboard.
    platform::ScopedCriticalSection lock(system->ReferenceLock());
    if (g_keyboards.count >= kMaxOpen)
        return nullptr;

    std::unique_ptr<input::IInputDevice> device;
    input::DeviceInstance found;
    desc->directInput->EnumDevices(
        input::DI8DEVCLASS_KEYBOARD,
        [&](const input::DeviceInstance& instance) {
            if (input::GetDeviceType(instance.devType) != input::DI8DEVTYPE_KEYBOARD)
                return input::DirectInput::kContinue;
            for (CDX9StandardKeyboard* open = g_keyboards.head; open != nullptr; open = open->m_next)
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
    // DirectInput's default buffer size is 0, so without DIPROP_BUFFERSIZE Update would have no
    // buffered events to read. These settings must be made before the device is acquired.
    if (!device || !input::Succeeded(device->SetDataFormat(input::DataFormat::Keyboard)) ||
        !input::Succeeded(device->SetCooperativeLevel(desc->cooperativeFlags)) ||
        !input::Succeeded(device->SetProperty(input::DIPROP_BUFFERSIZE, kBufferSize)))
        return nullptr;

    // The lowest clear bit becomes the slot: with mask 0b0101 the loop stops at 1 and the mask
    // becomes 0b0111. A slot given up by Destroy is thus used again.
    uint32_t slot = 0;
    while ((g_keyboards.slotMask & (1u << slot)) != 0)  // a slot is free: fewer than 16 are open
        ++slot;
    const S_ALLOC_ATTR attr(USAGE_TAG_INPUT);
    void* memory = system->GetAllocator()->AllocateZeroed(sizeof(CDX9StandardKeyboard), &attr);
    if (memory == nullptr)
        return nullptr;
    // Placement new, because the memory comes from the system's allocator; Destroy must therefore
    // run the destructor by hand and free through the same allocator.
    auto* keyboard = new (memory)
        CDX9StandardKeyboard(std::move(device), input::GetDeviceSubtype(found.devType), initialLockBits);
    keyboard->instanceGuid = found.instance;
    keyboard->productGuid = found.product;
    keyboard->slot = slot;
    keyboard->m_next = g_keyboards.head;
    if (g_keyboards.head != nullptr)
        g_keyboards.head->m_prev = keyboard;
    g_keyboards.head = keyboard;
    g_keyboards.slotMask = static_cast<uint16_t>(g_keyboards.slotMask | (1u << slot));
    ++g_keyboards.count;
    // The result is not checked: if the device cannot be acquired now, a failed read in Update
    // tries again.
    keyboard->m_device->Acquire();
    return keyboard;
}

void CDX9StandardKeyboard::Destroy() {
    CDX9System* system = CDX9System::GetInstance();
    platform::ScopedCriticalSection lock(system->ReferenceLock());
    m_device->Unacquire();
    m_device.reset();
    if (m_prev != nullptr)
        m_prev->m_next = m_next;
    else
        g_keyboards.head = m_next;
    if (m_next != nullptr)
        m_next->m_prev = m_prev;
    g_keyboards.slotMask = static_cast<uint16_t>(g_keyboards.slotMask & ~(1u << slot));
    --g_keyboards.count;
    // The members are gone after this call; system is a local, so the memory can still be given
    // back.
    this->~CDX9StandardKeyboard();
    system->GetAllocator()->Free(this);
}

bool CDX9StandardKeyboard::Update() {
    BeginUpdate();
    const int32_t poll = m_device->Poll();
    input::DeviceObjectData events[kBufferSize];
    // Goes in as the room in events and comes back as the number read.
    uint32_t count = kBufferSize;
    // DI_OK and DI_BUFFEROVERFLOW (events were lost, what was read is good) both count as success.
    if (!input::Succeeded(poll) || !input::Succeeded(m_device->GetDeviceData(events, &count))) {
        // Access can be lost, for example when the window loses the focus. Reacquiring lets a
        // later call read again, but this one reports no update.
        m_device->Acquire();
        return false;
    }
    if (count == 0)
        return RepeatLastKey();
    // dwOfs tells the key; bit 0x80 of dwData is set for a press and clear for a release.
    for (uint32_t i = 0; i < count && i < kBufferSize; ++i)
        ProcessKeyEvent(events[i].dwOfs, (events[i].dwData & 0x80) != 0);
    EndEvents();
    return true;
}

}  // namespace plume
