#pragma once
#include "engine/memory/IMemoryAllocator.h"
#include "engine/system/CResource.h"

#include <cstdint>
#include <span>

namespace plume {

class CSoundDevice;

// One blob of a sound bank ("_HBW" header or "_DBW" wave data) in one block of engine memory with its
// wrapper: the 12-byte id, then the blob's bytes (16-byte aligned). Made by CSoundDevice::LoadBankHeader
// and LoadBankData; the sound-effect player's bank slots hold references.
class CSoundBankBlob : public CResource {
public:
    void Destroy() override;
    // The count is changed only under the caller's sound lock.
    int32_t AddRef() { return ++m_refCount; }
    int32_t Release() { return ReleaseReference(); }
    // The bytes after the id.
    const uint8_t* GetData() const { return m_data; }
    uint32_t GetDataSize() const { return m_size; }
    // The whole blob, id included, as the bank reader takes it.
    std::span<const uint8_t> GetBlob() const { return {m_data - 12, size_t{m_size} + 12}; }

protected:
    CSoundBankBlob(CSoundDevice* device, IMemoryAllocator* allocator, uint8_t* data, uint32_t size)
        : m_device(device), m_allocator(allocator), m_data(data), m_size(size) {}
    ~CSoundBankBlob() override = default;

private:
    friend class CSoundDevice;
    CSoundDevice* m_device;
    IMemoryAllocator* m_allocator;
    uint8_t* m_data;
    uint32_t m_size;
};

class CSoundBankHeaderData final : public CSoundBankBlob {
    using CSoundBankBlob::CSoundBankBlob;
    friend class CSoundDevice;
};

class CSoundBankData final : public CSoundBankBlob {
    using CSoundBankBlob::CSoundBankBlob;
    friend class CSoundDevice;
};

}  // namespace plume
