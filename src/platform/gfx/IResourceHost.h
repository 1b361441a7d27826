#pragma once
#include "platform/gfx/GfxConstants.h"
#include "platform/gfx/IRenderBackend.h"

#include <cstdint>
#include <vector>

namespace platform::gfx {

// What a resource needs from the device that made it: GPU mirrors of its data and the count of
// default-pool objects a reset waits for.
class IResourceHost {
public:
    virtual void TrackDefaultPool(int delta) = 0;
    virtual void DestroyBackendObject(uint32_t id) = 0;
    virtual void TextureLevelWritten(uint32_t id, uint32_t level, std::vector<uint8_t> data) = 0;
    virtual bool ReadTarget(TargetRef target, uint32_t width, uint32_t height, std::vector<uint8_t>* out) = 0;
    virtual void BufferWritten(uint32_t id, uint32_t offset, std::vector<uint8_t> data, bool discard) = 0;

protected:
    ~IResourceHost() = default;
};

}  // namespace platform::gfx
