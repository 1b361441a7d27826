/*
 * Makes the shared sound devices and the objects that hang off them, each as one allocation carved
 * into a wrapper and the memory it needs. Create finds or builds the device of an index, and
 * Destroy takes it out of the table again; both change the table under the engine system's
 * reference lock. The loaders read and check a fixed-size id or header first, size the block from
 * it, then read the rest straight into place. Once a wrapper exists, a failure in a loader or
 * player maker goes through its Destroy, so the wrapper has to be fit for that by then.
 */
#include "sound/CSoundDevice.h"

#include "engine/fs/IInputStream.h"
#include "engine/system/CDX9System.h"
#include "platform/base/CriticalSection.h"
#include "sound/CSoundBankData.h"
#include "sound/CSoundEffectManager.h"
#include "sound/CSoundStreamPlayer.h"
#include "sound/CSoundStreamset.h"
#include "sound/SonelApi.h"

#include <array>
#include <cstring>
#include <new>

namespace plume {

namespace {

constexpr S_ALLOC_ATTR kSoundAttr(USAGE_TAG_SOUND);

// Adds 15 and clears the low four bits, so 16 stays 16 and 20 becomes 32. Parts placed after a
// rounded size in a 16-byte aligned block stay aligned.
constexpr uint32_t Round16(size_t size) { return static_cast<uint32_t>((size + 15) & ~size_t{15}); }

std::array<CSoundDevice*, CSoundDevice::kDeviceCount>& Devices() {
    static std::array<CSoundDevice*, CSoundDevice::kDeviceCount> devices{};
    return devices;
}

// A short read counts as failure; a size of 0 succeeds without touching the stream.
bool ReadAll(IInputStream* stream, void* buffer, uint32_t size) {
    return size == 0 || stream->Read(buffer, 0, size) == size;
}

}  // namespace

// The caller needs some other hold on the device for as long as it uses the pointer, since the
// count is left as it is.
CSoundDevice* CSoundDevice::Find(uint32_t index) { return index < kDeviceCount ? Devices()[index] : nullptr; }

// Looks in the table twice: once to share a device that is there, and again after building one. If
// two threads create index 0 together, both may build; the first to publish leaves its device in
// the slot with a count of 1, and the second raises that to 2, discards its own and returns the
// first's.
CSoundDevice* CSoundDevice::Create(uint32_t index, const S_SOUND_DEVICE_CONFIG& config, IMemoryAllocator* allocator) {
    CDX9System* system = CDX9System::GetInstance();
    if (system == nullptr || index >= kDeviceCount)
        return nullptr;
    {
        platform::ScopedCriticalSection lock(system->ReferenceLock());
        CSoundDevice*& slot = Devices()[index];
        if (config.existingDevice != nullptr) {
            slot = config.existingDevice;
            ++slot->m_refCount;
            return slot;
        }
        if (slot != nullptr) {
            ++slot->m_refCount;
            return slot;
        }
    }
    // The library device is built outside the reference lock: the sound library's own locks come before
    // it (a track that ends under the device's lock lets go of its stream set), never after it.
    if (allocator == nullptr)
        allocator = system->GetAllocator();
    if (allocator == nullptr || !allocator->IsThreadSafe())
        return nullptr;
    const sonel::SDeviceConfig library{config.effectFlags, config.outputDevice, config.speakerChannels, 0, config.busCount};
    // A library device passed in needs no room here, so the block then holds the wrapper alone.
    const size_t librarySize = config.libraryDevice != nullptr ? 0 : sonel::GetDeviceRequiredSize(library);
    const uint32_t wrapper = Round16(sizeof(CSoundDevice));
    auto* block = static_cast<uint8_t*>(allocator->AllocateAlignedZeroed(wrapper + static_cast<uint32_t>(librarySize), 16, &kSoundAttr));
    if (block == nullptr)
        return nullptr;
    auto* device = new (block) CSoundDevice(allocator, static_cast<uint8_t>(index));
    if (config.libraryDevice != nullptr) {
        device->m_library = config.libraryDevice;
    } else {
        if (config.audioSystem == nullptr ||
            sonel::CreateDevice(&device->m_library, library, block + wrapper, librarySize, config.audioSystem) < 0) {
            // The device is not in the table yet and owns no library device, so undoing the
            // placement new and freeing the block is enough.
            device->~CSoundDevice();
            allocator->Free(block);
            return nullptr;
        }
        // Set only after CreateDevice succeeds; Destroy relies on it to leave a passed-in library
        // device alone.
        device->m_ownsLibrary = true;
    }
    // There is no decode memory yet: each stream player brings its own, and CreateStreamPlayer
    // fills in the pointer.
    device->m_streamConfig = {0, kDecodeMemorySize, nullptr, 1};
    CSoundDevice* other = nullptr;
    {
        platform::ScopedCriticalSection lock(system->ReferenceLock());
        CSoundDevice*& slot = Devices()[index];
        if (slot == nullptr) {
            slot = device;  // the count starts at 1: the caller's reference
            return device;
        }
        // Another thread made the device of this index meanwhile: that one is shared, this one let go.
        other = slot;
        ++other->m_refCount;
    }
    // The lock's scope has ended, so the library is torn down without the reference lock held, as
    // the lock order above demands. The reference already taken on the other device keeps it alive
    // for the caller.
    if (device->m_ownsLibrary)
        sonel::DestroyDevice(device->m_library);
    device->~CSoundDevice();
    allocator->Free(block);
    return other;
}

// The library device goes first, outside the reference lock and while the block it may live in
// still exists. The slot is emptied only if it still names this device, because Create can put a
// different one there.
void CSoundDevice::Destroy() {
    if (m_ownsLibrary)
        sonel::DestroyDevice(m_library);
    if (CDX9System* system = CDX9System::GetInstance()) {
        platform::ScopedCriticalSection lock(system->ReferenceLock());
        if (Devices()[m_index] == this)
            Devices()[m_index] = nullptr;
    } else if (Devices()[m_index] == this) {
        Devices()[m_index] = nullptr;
    }
    IMemoryAllocator* allocator = m_allocator;
    this->~CSoundDevice();
    allocator->Free(this);
}

// Reads the id, then the bytes it announces, into one block with the wrapper in front. The size in
// the id counts the id itself, so a smaller value is refused before the subtraction could wrap.
template <typename Blob>
Blob* CSoundDevice::LoadBlob(IInputStream* stream, const char* magic, bool dataBlob, IMemoryAllocator* allocator) {
    allocator = AllocatorOr(allocator);
    if (stream == nullptr || allocator == nullptr)
        return nullptr;
    sonel::SSoundBankId id;
    if (!ReadAll(stream, &id, sizeof id) || std::memcmp(id.magic, magic, 4) != 0 || std::memcmp(id.zeros, "0000", 4) != 0 ||
        id.size < sizeof id)
        return nullptr;
    // With a 12-byte id, an id size of 112 leaves 100 bytes to read.
    const uint32_t size = id.size - sizeof id;
    // The blob follows the wrapper 16-byte aligned, its id in the 12 bytes before it.
    const uint32_t wrapper = Round16(sizeof(Blob)) + 16;
    // Wave data gets room up to the next multiple of 4, so 101 bytes take 104, while the blob
    // still reports 101. The addition cannot wrap, because the id's size has already been taken
    // off.
    const uint32_t body = dataBlob ? (size + 3) & ~3u : size;
    if (body > UINT32_MAX - wrapper)
        return nullptr;
    auto* block = static_cast<uint8_t*>(allocator->AllocateAligned(wrapper + body, 16, &kSoundAttr));
    if (block == nullptr)
        return nullptr;
    uint8_t* data = block + wrapper;
    std::memcpy(data - sizeof id, &id, sizeof id);
    auto* blob = new (block) Blob(this, allocator, data, size);
    if (!ReadAll(stream, data, size)) {
        // The blob already knows its allocator, so Destroy can free the whole block.
        blob->Destroy();
        return nullptr;
    }
    return blob;
}

CSoundBankHeaderData* CSoundDevice::LoadBankHeader(IInputStream* stream, IMemoryAllocator* allocator) {
    return LoadBlob<CSoundBankHeaderData>(stream, "_HBW", false, allocator);
}

CSoundBankData* CSoundDevice::LoadBankData(IInputStream* stream, IMemoryAllocator* allocator) {
    return LoadBlob<CSoundBankData>(stream, "_DBW", true, allocator);
}

// Lays out the manager, its rows x columns slot table and the library player in that order in one
// zeroed block. The limits keep the table to at most 1024 slots, so the size products stay small.
CSoundEffectManager* CSoundDevice::CreateSoundEffectManager(const sonel::SSePlayerConfig& config,
                                                            IMemoryAllocator* allocator) {
    allocator = AllocatorOr(allocator);
    if (allocator == nullptr || config.rows == 0 || config.rows > 64 || config.columns == 0 || config.columns > 16)
        return nullptr;
    const size_t librarySize = sonel::GetSePlayerRequiredSize(config);
    const uint32_t wrapper = Round16(sizeof(CSoundEffectManager));
    const uint32_t slots = Round16(sizeof(CSoundEffectManager::SSlot) * config.rows * config.columns);
    auto* block = static_cast<uint8_t*>(
        allocator->AllocateAlignedZeroed(wrapper + slots + static_cast<uint32_t>(librarySize), 16, &kSoundAttr));
    if (block == nullptr)
        return nullptr;
    auto* slotTable = reinterpret_cast<CSoundEffectManager::SSlot*>(block + wrapper);
    // The slots are built by hand in raw memory; the manager's Destroy runs their destructors in
    // the same way.
    for (uint32_t i = 0; i < config.rows * config.columns; ++i)
        new (slotTable + i) CSoundEffectManager::SSlot();
    auto* manager = new (block) CSoundEffectManager(this, allocator, config, slotTable);
    if (sonel::CreateSePlayer(&manager->m_player, m_library, config, block + wrapper + slots, librarySize) < 0) {
        // With a null player, Destroy skips the library calls and only clears the slots and frees
        // the block.
        manager->m_player = nullptr;
        manager->Destroy();
        return nullptr;
    }
    return manager;
}

// Here the decode memory comes first, then the wrapper, then the library player. The wrapper
// therefore does not sit at the start of the allocation, and the player is given the block's
// address separately.
CSoundStreamPlayer* CSoundDevice::CreateStreamPlayer(IMemoryAllocator* allocator) {
    allocator = AllocatorOr(allocator);
    if (allocator == nullptr)
        return nullptr;
    const size_t librarySize = sonel::GetStreamPlayerRequiredSize(m_streamConfig);
    const uint32_t decode = Round16(m_streamConfig.decodeMemorySize);
    const uint32_t wrapper = Round16(sizeof(CSoundStreamPlayer));
    auto* block = static_cast<uint8_t*>(
        allocator->AllocateAligned(decode + wrapper + static_cast<uint32_t>(librarySize), 16, &kSoundAttr));
    if (block == nullptr)
        return nullptr;
    // The config belongs to the device and is reused, so it must point at this player's decode
    // memory before the library call below.
    m_streamConfig.decodeMemory = block;
    auto* player = new (block + decode) CSoundStreamPlayer(this, allocator, block);
    // This block is not allocated zeroed; only the library's part is cleared, which spares
    // clearing the large decode memory.
    std::memset(block + decode + wrapper, 0, librarySize);
    if (sonel::CreateStreamPlayer(&player->m_player, m_library, m_streamConfig, block + decode + wrapper, librarySize) < 0) {
        player->m_player = nullptr;
        player->Destroy();
        return nullptr;
    }
    return player;
}

// CreateStreamset would take a null path as a request to use another source, so it is refused
// here.
CSoundStreamset* CSoundDevice::LoadStreamset(IInputStream* stream, const char* path, uint32_t priority,
                                             IMemoryAllocator* allocator) {
    return path != nullptr ? CreateStreamset(stream, path, nullptr, 0, priority, 0, allocator) : nullptr;
}

CSoundStreamset* CSoundDevice::CreateStreamset(IInputStream* stream, const char* path, const void* memory,
                                               uint32_t memorySize, uint32_t priority, FS_HANDLE handle,
                                               IMemoryAllocator* allocator) {
    allocator = AllocatorOr(allocator);
    if (stream == nullptr || allocator == nullptr || !allocator->IsThreadSafe())
        return nullptr;
    sonel::SSoundStreamsetHeader header;
    if (!ReadAll(stream, &header, sizeof header) || std::memcmp(header.magic, "_L1G", 4) != 0 ||
        std::memcmp(header.zeros, "0000", 4) != 0)
        return nullptr;
    const bool elsewhere = path != nullptr || memory != nullptr || handle != 0;
    // With a 4096-byte table in a 1000000-byte file, an outside source loads 4096 bytes and the
    // loaded copy all 1000000.
    const uint32_t loadSize = elsewhere ? header.tableSize : header.fileSize;
    // Keeps the remaining size computed below from wrapping.
    if (loadSize < sizeof header)
        return nullptr;
    const uint32_t wrapper = Round16(sizeof(CSoundStreamset));
    if (loadSize > UINT32_MAX - wrapper)
        return nullptr;
    auto* block = static_cast<uint8_t*>(allocator->AllocateAligned(wrapper + loadSize, 16, &kSoundAttr));
    if (block == nullptr)
        return nullptr;
    uint8_t* data = block + wrapper;
    auto* set = new (block) CSoundStreamset(this, allocator, data);
    std::memcpy(data, &header, sizeof header);
    // The stream already stands past the header, so only the rest is read, behind the copy made
    // above.
    if (!ReadAll(stream, data + sizeof header, loadSize - static_cast<uint32_t>(sizeof header))) {
        set->Destroy();
        return nullptr;
    }
    int32_t opened;
    // The first source given wins: path, memory, handle, then the loaded copy. The caller's
    // priority travels as OpenPath's value argument, with flag 0x100 added when it is not 0; the
    // file's own priority is 5 either way.
    if (path != nullptr)
        opened = priority == 0 ? set->m_file.OpenPath(path, 1, 5, 0, nullptr)
                               : set->m_file.OpenPath(path, 0x101, 5, priority, nullptr);
    else if (memory != nullptr)
        opened = set->m_file.OpenMemory(memory, memorySize, nullptr);
    else if (handle != 0)
        opened = set->m_file.Attach(handle);
    else
        opened = set->m_file.OpenMemory(data, header.fileSize, nullptr);
    // The table is checked against the file the tracks are read from.
    if (opened != 0 || !set->m_file.IsOpen() || !set->m_table.Parse({data, loadSize}, set->m_file.GetSize())) {
        set->Destroy();
        return nullptr;
    }
    // Read reports 0 for success, so the callback turns that into the byte count and a failure
    // into -1.
    set->m_table.CheckTrackStarts([set](uint64_t offset, uint8_t* head, uint32_t size) -> int64_t {
        return set->m_file.Read(head, size, offset, nullptr) == 0 ? size : -1;
    });
    return set;
}

}  // namespace plume
