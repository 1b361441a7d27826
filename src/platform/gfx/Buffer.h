/*
 * Keeps a buffer's bytes in CPU memory and passes each written range to the resource host. Lock
 * checks and records one range and hands out a pointer into m_data; Unlock copies that range and
 * sends it on. One lock can be open at a time, and m_mutex guards its recorded state.
 */
#pragma once
#include "platform/gfx/GfxResults.h"
#include "platform/gfx/GfxStructs.h"
#include "platform/gfx/HostLink.h"

#include <memory>
#include "platform/gfx/RefCounted.h"

#include <mutex>
#include <vector>

namespace platform::gfx {

// A vertex or index buffer (Interface is IVertexBuffer or IIndexBuffer) with a CPU copy; the range
// written under a lock goes to the device at Unlock.
template <class Interface>
class Buffer final : public RefCounted<Interface> {
public:
    // m_data gets its full size here and is never resized, so a pointer from Lock stays valid
    // while the buffer lives.
    Buffer(std::shared_ptr<HostLink> host, uint32_t id, const BufferDesc& desc) : m_host(std::move(host)), m_id(id), m_desc(desc), m_data(desc.size) {
        if (m_desc.pool == POOL_DEFAULT) Host()->TrackDefaultPool(+1);
    }

    HResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) override {
        if (!data) return D3DERR_INVALIDCALL;
        // Offset 0 with size 0 asks for the whole buffer.
        if (offset == 0 && size == 0) size = m_desc.size;
        // Subtracting avoids a wrapped sum: offset 16 plus size 0xFFFFFFF8 would come out as 8 and
        // pass.
        if (offset > m_desc.size || size > m_desc.size - offset || size == 0) return D3DERR_INVALIDCALL;
        std::lock_guard lock(m_mutex);
        if (m_locked) return D3DERR_INVALIDCALL;
        // The mutex is released when Lock returns; this flag is what keeps a second Lock out until
        // Unlock.
        m_locked = true;
        m_lockOffset = offset;
        m_lockSize = size;
        m_lockFlags = flags;
        *data = m_data.data() + offset;
        return D3D_OK;
    }

    HResult Unlock() override {
        std::vector<uint8_t> bytes;
        uint32_t offset = 0;
        bool discard = false;
        {
            std::lock_guard lock(m_mutex);
            if (!m_locked) return D3DERR_INVALIDCALL;
            m_locked = false;
            if (m_lockFlags & LOCK_READONLY) return D3D_OK;
            offset = m_lockOffset;
            discard = (m_lockFlags & LOCK_DISCARD) != 0;
            // The host gets its own copy, so a later Lock may change m_data without touching bytes
            // already handed over.
            bytes.assign(m_data.begin() + offset, m_data.begin() + offset + m_lockSize);
        }
        // Runs after the mutex is released, so the host is not called with it held.
        Host()->BufferWritten(m_id, offset, std::move(bytes), discard);
        return D3D_OK;
    }

    HResult GetDesc(BufferDesc* desc) override {
        if (!desc) return D3DERR_INVALIDCALL;
        *desc = m_desc;
        return D3D_OK;
    }

    uint32_t Id() const { return m_id; }
    Format IndexFormat() const { return m_desc.format; }
    uint32_t Size() const { return m_desc.size; }

private:
    ~Buffer() override {
        if (m_desc.pool == POOL_DEFAULT) Host()->TrackDefaultPool(-1);
        Host()->DestroyBackendObject(m_id);
    }

    IResourceHost* Host() const { return m_host->Get(); }

    std::shared_ptr<HostLink> m_host;
    const uint32_t m_id;
    const BufferDesc m_desc;
    std::mutex m_mutex;
    std::vector<uint8_t> m_data;
    bool m_locked = false;
    uint32_t m_lockOffset = 0;
    uint32_t m_lockSize = 0;
    uint32_t m_lockFlags = 0;
};

}  // namespace platform::gfx
