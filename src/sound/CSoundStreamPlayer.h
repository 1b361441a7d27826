#pragma once
#include "engine/memory/IMemoryAllocator.h"
#include "engine/system/CResource.h"

namespace sonel {
class CSonelStrPlayer;
}

namespace plume {

class CSoundDevice;

// The engine's stream player: one block holds the decode memory, this wrapper and the library's player.
// Destroying it stops the stream at once.
class CSoundStreamPlayer final : public CResource {
public:
    void Destroy() override;
    // The count is changed only under the caller's sound lock.
    int32_t AddRef() { return ++m_refCount; }
    int32_t Release() { return ReleaseReference(); }
    sonel::CSonelStrPlayer* GetHandle() const { return m_player; }

private:
    friend class CSoundDevice;
    CSoundStreamPlayer(CSoundDevice* device, IMemoryAllocator* allocator, void* block)
        : m_device(device), m_allocator(allocator), m_block(block) {}
    ~CSoundStreamPlayer() override = default;

    CSoundDevice* m_device;
    IMemoryAllocator* m_allocator;
    sonel::CSonelStrPlayer* m_player = nullptr;
    void* m_block;
};

}  // namespace plume
