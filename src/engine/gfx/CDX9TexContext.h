#pragma once
#include "engine/gfx/CDX9DeviceObject.h"
#include "engine/gfx/S_DX9_TEX_BINDING.h"

#include <cstdint>

namespace plume {

class CDX9GraphicsDevice;

// Storage of texture bindings shared by texture contexts: the 32-byte binding records followed by the
// caller's extra bytes, in one block. Its count changes under the system's reference lock.
class S_DX9_GD_TEX_CTX_LIST final : public CSafeResource {
public:
    S_DX9_GD_TEX_CTX_LIST(CDX9GraphicsDevice* device, uint32_t recordCount, S_DX9_TEX_BINDING* records, void* extra)
        : m_device(device), m_recordCount(recordCount), m_records(records), m_extra(extra) {}

    void Destroy() override;

    uint32_t GetRecordCount() const { return m_recordCount; }
    S_DX9_TEX_BINDING* GetRecords() const { return m_records; }
    void* GetExtra() const { return m_extra; }

private:
    friend class CDX9GraphicsDevice;

    CDX9GraphicsDevice* m_device;
    S_DX9_GD_TEX_CTX_LIST* m_prev = nullptr;
    S_DX9_GD_TEX_CTX_LIST* m_next = nullptr;
    uint32_t m_recordCount;
    S_DX9_TEX_BINDING* m_records;
    void* m_extra;
};

// A set of slots, each pointing at a texture binding; what shaders and the layout renderer bind textures
// from. Several contexts may share one storage.
class CDX9TexContext final : public CDX9DeviceObject {
public:
    CDX9TexContext(CDX9GraphicsDevice* device, uint32_t slotCount, S_DX9_GD_TEX_CTX_LIST* storage,
                   const S_DX9_TEX_BINDING** slots)
        : CDX9DeviceObject(device), m_slotCount(slotCount), m_storage(storage), m_slots(slots) {}

    void Destroy() override;

    // A context of the same slot count sharing the storage, with the slot pointers copied.
    CDX9TexContext* Clone();

    uint32_t GetSlotCount() const { return m_slotCount; }
    S_DX9_GD_TEX_CTX_LIST* GetStorage() const { return m_storage; }
    // Null for a slot index out of range.
    const S_DX9_TEX_BINDING* GetSlot(uint32_t slot) const { return slot < m_slotCount ? m_slots[slot] : nullptr; }
    void SetSlot(uint32_t slot, const S_DX9_TEX_BINDING* binding) {
        if (slot < m_slotCount)
            m_slots[slot] = binding;
    }

private:
    friend class CDX9GraphicsDevice;

    uint32_t m_slotCount;
    S_DX9_GD_TEX_CTX_LIST* m_storage;
    const S_DX9_TEX_BINDING** m_slots;
};

}  // namespace plume
