/*
 * Builds a device over the backend that draws nothing and starts its log once initialisation has
 * succeeded.
 */
#include "platform/gfx/RecordingDevice.h"

#include "platform/gfx/RecordingBackend.h"

namespace platform::gfx {

RecordingDevice::RecordingDevice(uint32_t windowWidth, uint32_t windowHeight)
    : DeviceBase(std::make_unique<RecordingBackend>(), nullptr, windowWidth, windowHeight) {}

RecordingDevice* RecordingDevice::Create(const PresentParameters& parameters, uint32_t windowWidth, uint32_t windowHeight) {
    auto* device = new RecordingDevice(windowWidth, windowHeight);
    // Initialise takes a mutable pointer, so it gets a copy and the caller's parameters stay
    // unchanged.
    PresentParameters p = parameters;
    if (Failed(device->Initialise(&p))) {
        device->Release();
        return nullptr;
    }
    device->SetLogging(true);
    return device;
}

}  // namespace platform::gfx
