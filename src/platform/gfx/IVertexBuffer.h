#pragma once
#include "platform/gfx/GfxResults.h"
#include "platform/gfx/GfxStructs.h"
#include "platform/gfx/IResource.h"

namespace platform::gfx {

// Vertex data. Lock gives CPU memory (offset 0 and size 0 lock everything); the written range is sent
// to the device at Unlock. LOCK_DISCARD starts a fresh buffer, LOCK_NOOVERWRITE promises not to touch
// data that queued draws use.
class IVertexBuffer : public IResource {
public:
    virtual HResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
    virtual HResult Unlock() = 0;
    virtual HResult GetDesc(BufferDesc* desc) = 0;
};

}  // namespace platform::gfx
