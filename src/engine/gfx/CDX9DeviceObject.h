#pragma once
#include "engine/system/CResource.h"

#include <cstdint>

namespace plume {

class CDX9GraphicsDevice;

// Base of the resources the graphics device hands out. Their counts are changed by their single owner
// without a lock; the last Release gives the object back to its device, which unlinks it from its
// lists, releases its graphics-layer objects and frees it.
class CDX9DeviceObject : public CResource {
public:
    int32_t AddRef() { return ++m_refCount; }
    int32_t Release() {
        const int32_t count = --m_refCount;
        if (count == 0)
            Destroy();
        return count;
    }
    CDX9GraphicsDevice* GetDevice() const { return m_device; }

protected:
    explicit CDX9DeviceObject(CDX9GraphicsDevice* device) : m_device(device) {}

    CDX9GraphicsDevice* m_device;
};

}  // namespace plume
