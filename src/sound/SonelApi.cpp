/*
 * Puts flat handle functions over the device and player objects. A create call checks its
 * arguments, builds the object by placement new in the caller's memory, initialises it and hands
 * out its address as the handle; the matching destroy call ends the object but leaves the memory
 * alone. A device has to exist before a player can be created on it. The other calls refuse null
 * pointers and forward to the object.
 */
#include "sound/SonelApi.h"

#include "sound/CSonelDeviceCore.h"
#include "sound/CSonelStrPlayer.h"

#include <new>

namespace sonel {

namespace {

// A block larger than needed is accepted, a misaligned one is not, as placement new needs an
// address that suits the type: 0x1008 fails for an alignment of 16, because 8 is left over.
bool Fits(void* memory, size_t size, size_t needed, size_t alignment) {
    return memory != nullptr && size >= needed && reinterpret_cast<uintptr_t>(memory) % alignment == 0;
}

}  // namespace

// The configuration has no influence on the size, so one block fits a device of any configuration.
size_t GetDeviceRequiredSize(const SDeviceConfig&) { return sizeof(CSonelDeviceCore); }

int32_t CreateDevice(DeviceHandle* out, const SDeviceConfig& config, void* memory, size_t size,
                     platform::audio::IAudioSystem* system) {
    // Cleared before the checks, so that a failed call leaves null in the caller's variable and
    // not a stale handle.
    if (out != nullptr)
        *out = nullptr;
    if (out == nullptr || system == nullptr || !Fits(memory, size, sizeof(CSonelDeviceCore), alignof(CSonelDeviceCore)))
        return SONEL_BAD_ARGUMENT;
    auto* device = new (memory) CSonelDeviceCore(system);
    const int32_t result = device->Initialize(config);
    // Only negative results count as failures. The handle has not been given out at this point, so
    // the object must be taken down here, as the caller has no way to reach it.
    if (result < 0) {
        device->Shutdown();
        device->~CSonelDeviceCore();
        return result;
    }
    *out = device;
    return SONEL_OK;
}

void DestroyDevice(DeviceHandle device) {
    if (device == nullptr)
        return;
    // The device is shut down before its destructor runs, in the same order as after a failed
    // creation. The handle is dead afterwards, while the memory may be used again.
    device->Shutdown();
    device->~CSonelDeviceCore();
}

int32_t UpdateDevice(DeviceHandle device, uint32_t mask) {
    return device != nullptr ? device->Update(mask) : SONEL_BAD_ARGUMENT;
}

platform::audio::IAudioEngine* GetXAudio2(DeviceHandle device) {
    return device != nullptr ? device->GetXAudio2() : nullptr;
}

int32_t SuspendDevice(DeviceHandle device, bool suspend) {
    return device != nullptr ? device->Suspend(suspend) : SONEL_BAD_ARGUMENT;
}

size_t GetSePlayerRequiredSize(const SSePlayerConfig&) { return sizeof(CSonelSePlayer); }

int32_t CreateSePlayer(SePlayerHandle* out, DeviceHandle device, const SSePlayerConfig& config, void* memory,
                       size_t size) {
    if (out != nullptr)
        *out = nullptr;
    if (out == nullptr || device == nullptr || !Fits(memory, size, sizeof(CSonelSePlayer), alignof(CSonelSePlayer)))
        return SONEL_BAD_ARGUMENT;
    auto* player = new (memory) CSonelSePlayer(device);
    const int32_t result = player->Initialize(config);
    if (result < 0) {
        player->~CSonelSePlayer();
        return result;
    }
    *out = player;
    return SONEL_OK;
}

void DestroySePlayer(SePlayerHandle player) {
    if (player != nullptr)
        player->~CSonelSePlayer();
}

int32_t SetSeBank(SePlayerHandle p, uint32_t row, uint32_t column, const CSoundBank* bank) {
    return p != nullptr ? p->SetBank(row, column, bank) : SONEL_BAD_ARGUMENT;
}
int32_t GetSeBank(SePlayerHandle p, uint32_t row, uint32_t column, const CSoundBank** bank) {
    return p != nullptr ? p->GetBank(row, column, bank) : SONEL_BAD_ARGUMENT;
}
int32_t ClearSeBank(SePlayerHandle p, uint32_t row, uint32_t column) {
    return p != nullptr ? p->ClearBank(row, column) : SONEL_BAD_ARGUMENT;
}
int32_t PlaySeCue(SePlayerHandle p, uint32_t flags, const SSePlayRequest* request, uint32_t* handle) {
    // The player takes the request by reference, so a null pointer has to be refused before it is
    // dereferenced.
    return p != nullptr && request != nullptr ? p->Play(flags, *request, handle) : SONEL_BAD_ARGUMENT;
}
int32_t StopSeCue(SePlayerHandle p, uint32_t handle, uint32_t mode, uint32_t fadeMs) {
    // A null player counts as a bad handle here and in ReleaseSeHandle, while the other
    // sound-effect calls report a bad argument.
    return p != nullptr ? p->Stop(handle, mode, fadeMs) : SONEL_BAD_HANDLE;
}
int32_t ReleaseSeHandle(SePlayerHandle p, uint32_t handle) {
    return p != nullptr ? p->ReleaseHandle(handle) : SONEL_BAD_HANDLE;
}
int32_t GetSeCueState(SePlayerHandle p, uint32_t handle, uint32_t* state) {
    return p != nullptr ? p->GetState(handle, state) : SONEL_BAD_ARGUMENT;
}
int32_t GetSeCueLength(SePlayerHandle p, uint32_t row, uint32_t column, uint32_t cue, uint32_t, uint32_t* ms) {
    return p != nullptr ? p->GetCueLength(row, column, cue, ms) : SONEL_BAD_ARGUMENT;
}
int32_t SetSePlayerVolume(SePlayerHandle p, float volume, uint32_t fadeMs) {
    return p != nullptr ? p->SetVolume(volume, fadeMs) : SONEL_BAD_ARGUMENT;
}

size_t GetStreamPlayerRequiredSize(const SStreamPlayerConfig&) { return sizeof(CSonelStrPlayer); }

int32_t CreateStreamPlayer(StreamPlayerHandle* out, DeviceHandle device, const SStreamPlayerConfig& config,
                           void* memory, size_t size) {
    if (out != nullptr)
        *out = nullptr;
    if (out == nullptr || device == nullptr || !Fits(memory, size, sizeof(CSonelStrPlayer), alignof(CSonelStrPlayer)))
        return SONEL_BAD_ARGUMENT;
    auto* player = new (memory) CSonelStrPlayer(device);
    const int32_t result = player->Initialize(config);
    if (result < 0) {
        player->~CSonelStrPlayer();
        return result;
    }
    *out = player;
    return SONEL_OK;
}

void DestroyStreamPlayer(StreamPlayerHandle player) {
    if (player != nullptr)
        player->~CSonelStrPlayer();
}

int32_t PlayStream(StreamPlayerHandle player, CSonelStrFile* file, uint64_t offset, bool loop, uint32_t fadeInMs,
                   uint32_t fadeInCurve, uint64_t trackEnd) {
    SStrPlayParams params;
    // 0x60 is STREAM_SECOND_SEND with STREAM_CUT_OFF, whose values keep their defaults of 0. The
    // position bits are clear, so the start position is read as samples.
    params.flags = 0x60;
    params.fadeInMs = fadeInMs;
    params.fadeInCurve = fadeInCurve;
    params.loopCount = loop ? -1 : 0;
    return PlayStreamEx(player, file, offset, &params, trackEnd);
}

int32_t PlayStreamEx(StreamPlayerHandle player, CSonelStrFile* file, uint64_t offset, const SStrPlayParams* params,
                     uint64_t trackEnd) {
    return player != nullptr && params != nullptr ? player->PlayEx(file, offset, *params, trackEnd) : SONEL_BAD_ARGUMENT;
}

int32_t StopStream(StreamPlayerHandle player, const SStreamStopRequest* request) {
    return player != nullptr && request != nullptr ? player->Stop(*request) : SONEL_BAD_ARGUMENT;
}

int32_t SetStreamVolume(StreamPlayerHandle player, float volume, uint32_t fadeMs) {
    return player != nullptr ? player->SetVolume(volume, fadeMs) : SONEL_BAD_ARGUMENT;
}

// The state word has no room for an error code, so a null player reads as 0, with none of the
// EStreamState bits set.
uint32_t GetStreamState(StreamPlayerHandle player) { return player != nullptr ? player->GetState() : 0; }

}  // namespace sonel
