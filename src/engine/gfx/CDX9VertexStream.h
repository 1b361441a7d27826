/*
 * Describes vertex and index streams: the descriptions they are made from, the flags word, and the
 * objects that hold the buffers. A stream starts out empty with just its device set; its other
 * fields are private and have no setters, so the device, as a friend, fills them in. Users then
 * read the buffer, size and flags through the getters.
 */
#pragma once
#include "engine/gfx/CDX9DeviceObject.h"
#include "platform/gfx/IIndexBuffer.h"
#include "platform/gfx/IVertexBuffer.h"

#include <cstdint>

namespace plume {

// Stream flags word: bits 0-6 kind (1 dynamic: default pool, on the device's list; else static), bit 7
// needs software vertex processing, bits 8-15 blend matrices used (0, 2, 3 or 4), bits 16-31 FVF code.
namespace dx9stream {
inline constexpr uint32_t kKindMask = 0x7F;
inline constexpr uint32_t kKindDynamic = 1;
inline constexpr uint32_t kSoftware = 0x80;
// For flags 0x0381 this gives 3; the low byte 0x81 says dynamic and in need of software
// processing.
inline uint32_t BlendMatrices(uint32_t flags) { return (flags >> 8) & 0xFF; }
// Compares the whole seven-bit kind, so another kind that happens to have bit 0 set is not taken
// for dynamic.
inline bool IsDynamic(uint32_t flags) { return (flags & kKindMask) == kKindDynamic; }
inline bool NeedsSoftware(uint32_t flags) { return (flags & kSoftware) != 0; }
}  // namespace dx9stream

struct S_DX9_VERTEX_STREAM_DESC {
    const void* data;  // initial contents or null
    uint32_t size;     // bytes
    uint32_t flags;
};

struct S_DX9_INDEX_STREAM_DESC {
    const void* data;
    uint32_t size;
    uint32_t indexKind;  // 1 16-bit, 2 32-bit
    uint32_t flags;
};

class CDX9VertexStream final : public CDX9DeviceObject {
public:
    explicit CDX9VertexStream(CDX9GraphicsDevice* device) : CDX9DeviceObject(device) {}
    void Destroy() override;

    // Hands out the stream's own pointer without adding a reference; it is null until the device
    // has set it.
    platform::gfx::IVertexBuffer* GetBuffer() const { return m_buffer; }
    uint32_t GetSize() const { return m_size; }
    uint32_t GetFlags() const { return m_flags; }
    uint16_t GetStride() const { return m_stride; }

private:
    friend class CDX9GraphicsDevice;

    CDX9VertexStream* m_next = nullptr;
    platform::gfx::IVertexBuffer* m_buffer = nullptr;
    uint16_t m_stride = 0;
    uint32_t m_size = 0;
    uint32_t m_flags = 0;
};

class CDX9IndexStream final : public CDX9DeviceObject {
public:
    explicit CDX9IndexStream(CDX9GraphicsDevice* device) : CDX9DeviceObject(device) {}
    void Destroy() override;

    platform::gfx::IIndexBuffer* GetBuffer() const { return m_buffer; }
    // Counts indices, not bytes; the byte size is kept apart in m_size.
    uint32_t GetIndexCount() const { return m_indexCount; }
    uint8_t GetIndexSize() const { return m_indexSize; }
    uint32_t GetFlags() const { return m_flags; }

private:
    friend class CDX9GraphicsDevice;

    CDX9IndexStream* m_next = nullptr;
    platform::gfx::IIndexBuffer* m_buffer = nullptr;
    uint32_t m_format = 0;
    uint8_t m_indexSize = 0;
    uint32_t m_indexCount = 0;
    uint32_t m_flags = 0;
    uint32_t m_size = 0;
};

}  // namespace plume
