#pragma once
#include "engine/gfx/CDX9DeviceObject.h"
#include "platform/gfx/IVertexDeclaration.h"

#include <cstdint>

namespace plume {

// One vertex element with the engine's type numbers (the layout of a Direct3D vertex element).
struct S_DX9_VERTEX_ELEMENT {
    uint16_t stream;
    uint16_t offset;
    uint8_t type;
    uint8_t method;
    uint8_t usage;
    uint8_t usageIndex;
};
static_assert(sizeof(S_DX9_VERTEX_ELEMENT) == 8);

// A vertex declaration shared through the device's cache: identical element lists give the same object.
// Its count changes under the device lock.
class CDX9VertexDeclaration final : public CDX9DeviceObject {
public:
    static constexpr uint32_t kMaxElements = 16;

    explicit CDX9VertexDeclaration(CDX9GraphicsDevice* device) : CDX9DeviceObject(device) {}
    void Destroy() override;

    int32_t AddRef();
    int32_t Release();

    platform::gfx::IVertexDeclaration* GetD3DDeclaration() const { return m_declaration; }
    uint32_t GetSoftwareStreamMask() const { return m_softwareMask; }
    const uint8_t* GetStreams() const { return m_streams; }
    int32_t GetHash() const { return m_hash; }

    // The hash of an element list: h = b0 + sum of b_i * 31^(i+1) over the bytes (signed), wrapping.
    static int32_t HashElements(const S_DX9_VERTEX_ELEMENT* elements, uint32_t count);

private:
    friend class CDX9GraphicsDevice;
    bool Matches(int32_t hash, const S_DX9_VERTEX_ELEMENT* elements, uint32_t count) const;

    platform::gfx::IVertexDeclaration* m_declaration = nullptr;
    uint8_t m_streams[16] = {};
    int32_t m_hash = 0;
    uint32_t m_softwareMask = 0;
    CDX9VertexDeclaration* m_next = nullptr;
    // The element list itself: the cache matches on it, not on the hash alone.
    uint32_t m_elementCount = 0;
    S_DX9_VERTEX_ELEMENT m_elements[kMaxElements] = {};
};

}  // namespace plume
