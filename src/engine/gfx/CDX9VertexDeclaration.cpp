/*
 * Counts references to shared vertex declarations and supplies the hash and comparison by which
 * element lists are matched. The device's resource lock guards the count, and the release that
 * brings it to zero sends the object back to the device.
 */
#include "engine/gfx/CDX9VertexDeclaration.h"

#include "engine/gfx/CDX9GraphicsDevice.h"

#include <cstring>

namespace plume {

void CDX9VertexDeclaration::Destroy() { m_device->DestroyVertexDeclaration(this); }

int32_t CDX9VertexDeclaration::AddRef() {
    CDX9GraphicsDevice::ScopedResourceLock lock(m_device);
    return ++m_refCount;
}

int32_t CDX9VertexDeclaration::Release() {
    int32_t count;
    {
        CDX9GraphicsDevice::ScopedResourceLock lock(m_device);
        count = --m_refCount;
    }
    if (count == 0)
        Destroy();
    // Returns the local copy, because the object may be gone after Destroy.
    return count;
}

int32_t CDX9VertexDeclaration::HashElements(const S_DX9_VERTEX_ELEMENT* elements, uint32_t count) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(elements);
    const uint32_t size = count * sizeof(S_DX9_VERTEX_ELEMENT);
    if (size == 0)
        return 0;
    // The first byte counts twice: once plain, once times 31. Leading bytes 1 and 2 followed by
    // zeros give 1 + 31 + 2 * 961 = 1954.
    uint32_t hash = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(bytes[0])));
    uint32_t power = 31;
    for (uint32_t i = 0; i < size; ++i) {
        hash += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(bytes[i]))) * power;
        power *= 31;
    }
    return static_cast<int32_t>(hash);
}

bool CDX9VertexDeclaration::Matches(int32_t hash, const S_DX9_VERTEX_ELEMENT* elements, uint32_t count) const {
    return m_hash == hash && m_elementCount == count &&
           std::memcmp(m_elements, elements, count * sizeof(S_DX9_VERTEX_ELEMENT)) == 0;
}

}  // namespace plume
