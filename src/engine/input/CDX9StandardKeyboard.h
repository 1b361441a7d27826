#pragma once
#include "engine/input/CDX9KeyboardState.h"
#include "engine/system/CResource.h"
#include "engine/input/S_DX9_INPUT_DEVICE_DESC.h"
#include "platform/input/IInputDevice.h"

#include <cstdint>
#include <memory>

namespace plume {

// A keyboard read once per frame: its buffered key events become the queue of key codes and characters of
// CDX9KeyboardState (public fields), with modifiers, lock bits and repeat. At most 16 are open at once.
class CDX9StandardKeyboard final : public CSafeResource, public CDX9KeyboardState {
public:
    static constexpr uint32_t kMaxOpen = 16;
    static constexpr uint32_t kBufferSize = 62;

    // The first attached keyboard not open already, with its layout (subtype), buffered for 62 events and
    // acquired. Null when 16 are open, none is free, or the device refuses its format, cooperation or
    // buffer size. Runs under the system's reference lock.
    static CDX9StandardKeyboard* Create(uint8_t initialLockBits, const S_DX9_INPUT_DEVICE_DESC* desc);
    static uint32_t GetOpenCount();

    void Destroy() override;

    // Reads the buffered events into the queue, or repeats the last key when there were none. True when
    // keys were queued.
    bool Update();

    platform::input::Guid instanceGuid{};
    platform::input::Guid productGuid{};
    uint32_t slot = 0;

private:
    CDX9StandardKeyboard(std::unique_ptr<platform::input::IInputDevice> device, uint32_t subtype,
                         uint8_t initialLockBits);
    ~CDX9StandardKeyboard() override = default;

    std::unique_ptr<platform::input::IInputDevice> m_device;
    template <class> friend class COpenInputDevices;
    CDX9StandardKeyboard* m_prev = nullptr;
    CDX9StandardKeyboard* m_next = nullptr;
};

}  // namespace plume
