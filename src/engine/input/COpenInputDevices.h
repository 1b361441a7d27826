#pragma once
#include "engine/system/IsEqualGuid.h"
#include "platform/input/DirectInput.h"

#include <cstdint>
#include <memory>

namespace plume {

// The open devices of one kind (keyboards or mice): a list, the slots in use and their count. The owner
// guards it with the system's reference lock. Device has public `slot` and `instanceGuid` and private
// `m_prev`/`m_next` links that it lets this class use.
template <class Device>
class COpenInputDevices {
public:
    uint32_t Count() const { return m_count; }

    // The first free slot; call only while fewer than 16 are open.
    uint32_t FreeSlot() const {
        uint32_t slot = 0;
        while ((m_slotMask & (1u << slot)) != 0)
            ++slot;
        return slot;
    }

    bool IsOpen(const platform::input::Guid& instance) const {
        for (const Device* open = m_head; open != nullptr; open = open->m_next)
            if (IsEqualGuid(open->instanceGuid, instance))
                return true;
        return false;
    }

    void Link(Device* device) {
        device->m_next = m_head;
        if (m_head != nullptr)
            m_head->m_prev = device;
        m_head = device;
        m_slotMask = static_cast<uint16_t>(m_slotMask | (1u << device->slot));
        ++m_count;
    }

    void Unlink(Device* device) {
        if (device->m_prev != nullptr)
            device->m_prev->m_next = device->m_next;
        else
            m_head = device->m_next;
        if (device->m_next != nullptr)
            device->m_next->m_prev = device->m_prev;
        m_slotMask = static_cast<uint16_t>(m_slotMask & ~(1u << device->slot));
        --m_count;
    }

    // Makes the first attached device of the class and type that is not open yet and answers its
    // capabilities. False when there is none.
    bool FindFree(platform::input::DirectInput& directInput, uint32_t deviceClass, uint32_t deviceType,
                  std::unique_ptr<platform::input::IInputDevice>* device,
                  platform::input::DeviceInstance* found) const {
        namespace input = platform::input;
        directInput.EnumDevices(
            deviceClass,
            [&](const input::DeviceInstance& instance) {
                if (input::GetDeviceType(instance.devType) != deviceType || IsOpen(instance.instance))
                    return input::DirectInput::kContinue;
                std::unique_ptr<input::IInputDevice> candidate;
                if (!input::Succeeded(directInput.CreateDevice(instance.instance, &candidate)) || !candidate)
                    return input::DirectInput::kContinue;
                input::DeviceCaps caps;
                if (!input::Succeeded(candidate->GetCapabilities(&caps)))
                    return input::DirectInput::kContinue;
                *device = std::move(candidate);
                *found = instance;
                return input::DirectInput::kStop;
            },
            input::DIEDFL_ATTACHEDONLY);
        return *device != nullptr;
    }

private:
    Device* m_head = nullptr;
    uint16_t m_slotMask = 0;
    uint32_t m_count = 0;
};

}  // namespace plume
