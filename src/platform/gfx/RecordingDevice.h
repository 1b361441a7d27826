#pragma once
#include "platform/gfx/DeviceBase.h"

#include <string>
#include <vector>

namespace platform::gfx {

// A device for unit tests of the engine above this layer: it keeps every rule of the real device
// (checks, objects, CPU copies of textures and buffers, loss and reset) and logs each call as text,
// such as "SetRenderState(27,1)" or "DrawIndexedPrimitive(4,0,0,4,0,2)", but draws nothing.
class RecordingDevice final : public DeviceBase {
public:
    // Null when the presentation parameters are refused.
    static RecordingDevice* Create(const PresentParameters& parameters, uint32_t windowWidth = 1280,
                                   uint32_t windowHeight = 720);

    // The calls since the previous Calls (which empties the log).
    std::vector<std::string> Calls() { return TakeLog(); }

private:
    RecordingDevice(uint32_t windowWidth, uint32_t windowHeight);
    ~RecordingDevice() override = default;
};

}  // namespace platform::gfx
