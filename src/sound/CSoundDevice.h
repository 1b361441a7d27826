#pragma once
#include "engine/fs/FileSystemTypes.h"
#include "engine/memory/IMemoryAllocator.h"
#include "engine/system/CResource.h"
#include "platform/audio/IAudioEngine.h"
#include "sound/CSonelSePlayer.h"
#include "sound/StreamPlayerTypes.h"

#include <cstdint>

namespace sonel {
class CSonelDeviceCore;
}

namespace plume {

class CSoundBankData;
class CSoundBankHeaderData;
class CSoundDevice;
class CSoundEffectManager;
class CSoundStreamPlayer;
class CSoundStreamset;
class IInputStream;

struct S_SOUND_DEVICE_CONFIG {
    sonel::CSonelDeviceCore* libraryDevice = nullptr;  // an existing library device to use (not owned)
    uint32_t effectFlags = 0;
    uint32_t outputDevice = 0;
    uint32_t speakerChannels = 2;
    uint8_t busCount = 0;
    CSoundDevice* existingDevice = nullptr;            // returned instead of a new device
    platform::audio::IAudioSystem* audioSystem = nullptr;  // what a new library device plays through
};

// The engine's sound device: the library's device core in the same block of engine memory, and the maker
// of the other sound objects (banks, players, stream sets), each in one block of its own. One device per
// index, shared: a second Create of an index takes another reference. A null allocator means the
// device's (for the device itself the engine system's), which must be thread-safe.
class CSoundDevice final : public CSafeResource {
public:
    static constexpr uint32_t kDeviceCount = 4;
    static constexpr uint32_t kDecodeMemorySize = 524288;

    static CSoundDevice* Create(uint32_t index, const S_SOUND_DEVICE_CONFIG& config, IMemoryAllocator* allocator);
    void Destroy() override;

    // A "_HBW" / "_DBW" blob from the stream: null for another id, a short read or no memory.
    CSoundBankHeaderData* LoadBankHeader(IInputStream* stream, IMemoryAllocator* allocator);
    CSoundBankData* LoadBankData(IInputStream* stream, IMemoryAllocator* allocator);
    CSoundEffectManager* CreateSoundEffectManager(const sonel::SSePlayerConfig& config, IMemoryAllocator* allocator);
    CSoundStreamPlayer* CreateStreamPlayer(IMemoryAllocator* allocator);
    // CreateStreamset with the path as the source of the tracks; null for a null path.
    CSoundStreamset* LoadStreamset(IInputStream* stream, const char* path, uint32_t priority,
                                   IMemoryAllocator* allocator);
    // The header and table (or, without a path, memory or handle, the whole file) from the stream; the
    // tracks from the path (through the engine file system), the memory block, the open handle, or the
    // loaded copy. Null when the set is damaged, a read comes short or the source cannot be opened.
    CSoundStreamset* CreateStreamset(IInputStream* stream, const char* path, const void* memory, uint32_t memorySize,
                                     uint32_t priority, FS_HANDLE handle, IMemoryAllocator* allocator);

    sonel::CSonelDeviceCore* GetHandle() const { return m_library; }
    IMemoryAllocator* GetAllocator() const { return m_allocator; }
    // The device of an index, or null (no reference is taken).
    static CSoundDevice* Find(uint32_t index);

private:
    CSoundDevice(IMemoryAllocator* allocator, uint8_t index) : m_allocator(allocator), m_index(index) {}
    ~CSoundDevice() override = default;
    IMemoryAllocator* AllocatorOr(IMemoryAllocator* allocator) const { return allocator != nullptr ? allocator : m_allocator; }
    template <typename Blob>
    Blob* LoadBlob(IInputStream* stream, const char* magic, bool dataBlob, IMemoryAllocator* allocator);

    IMemoryAllocator* m_allocator;
    sonel::CSonelDeviceCore* m_library = nullptr;
    uint8_t m_index;
    bool m_ownsLibrary = false;
    sonel::SStreamPlayerConfig m_streamConfig{};
};

}  // namespace plume
