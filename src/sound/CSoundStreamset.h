#pragma once
#include "engine/memory/IMemoryAllocator.h"
#include "engine/system/CResource.h"
#include "sound/CSoundStreamFile.h"
#include "sound/CStreamsetTable.h"

#include <cstdint>

namespace plume {

class CSoundDevice;

// A stream set: its header and track table (or the whole file) in the block of its wrapper, and the
// stream file its tracks are read from (a path through the engine file system, a memory block, an open
// handle, or the loaded copy itself). Every read of the file holds a reference on the set, so a set is
// not destroyed while a track still reads from it.
class CSoundStreamset final : public CSafeResource {
public:
    // The stream file whose owner hooks hold the set.
    class CMySoundStreamFile final : public CSoundStreamFile {
    public:
        explicit CMySoundStreamFile(CSoundStreamset* owner) : m_owner(owner) {}
        void AddRefOwner() override { m_owner->AddRef(); }
        void ReleaseOwner() override { m_owner->Release(); }

    private:
        CSoundStreamset* m_owner;
    };

    void Destroy() override;

    CMySoundStreamFile* GetFile() { return &m_file; }
    const uint8_t* GetData() const { return m_data; }
    uint32_t GetTrackCount() const { return m_table.GetTrackCount(); }
    // Where a track begins and ends in the file (it ends where the next track of the set begins).
    bool GetTrack(uint32_t index, uint64_t* offset, uint64_t* end) const;

private:
    friend class CSoundDevice;
    CSoundStreamset(CSoundDevice* device, IMemoryAllocator* allocator, uint8_t* data)
        : m_device(device), m_data(data), m_allocator(allocator), m_file(this) {}
    ~CSoundStreamset() override = default;

    CSoundDevice* m_device;
    uint8_t* m_data;
    IMemoryAllocator* m_allocator;
    CMySoundStreamFile m_file;
    sonel::CStreamsetTable m_table;
};

}  // namespace plume
