#pragma once
#include "platform/audio/IAudioEngine.h"
#include "sound/CSonelSePlayer.h"
#include "sound/SDeviceConfig.h"
#include "sound/StreamPlayerTypes.h"

#include <cstddef>
#include <cstdint>

// The sound library's flat interface. Each of its objects (device, sound-effect player, stream player) is
// built in memory that the caller provides (the size comes from the matching query) and is reached by its
// handle; destroying one never frees that memory.
namespace sonel {

class CSonelDeviceCore;
class CSonelStrPlayer;
class CSoundBank;

// Results besides those of CSonelDeviceCore.h.
constexpr int32_t SONEL_FILE_NOT_OPEN = -3;
constexpr int32_t SONEL_BAD_HANDLE = -6;
constexpr int32_t SONEL_NO_PLAY_ENTRY = -7;
constexpr int32_t SONEL_NOT_SUPPORTED = -11;

using DeviceHandle = CSonelDeviceCore*;
using SePlayerHandle = CSonelSePlayer*;
using StreamPlayerHandle = CSonelStrPlayer*;

size_t GetDeviceRequiredSize(const SDeviceConfig& config);
// The device plays through the given audio system (FAudio for the program).
int32_t CreateDevice(DeviceHandle* out, const SDeviceConfig& config, void* memory, size_t size,
                     platform::audio::IAudioSystem* system);
void DestroyDevice(DeviceHandle device);
int32_t UpdateDevice(DeviceHandle device, uint32_t mask);
// With a reference for the caller, or null.
platform::audio::IAudioEngine* GetXAudio2(DeviceHandle device);
int32_t SuspendDevice(DeviceHandle device, bool suspend);

size_t GetSePlayerRequiredSize(const SSePlayerConfig& config);
int32_t CreateSePlayer(SePlayerHandle* out, DeviceHandle device, const SSePlayerConfig& config, void* memory, size_t size);
void DestroySePlayer(SePlayerHandle player);
int32_t SetSeBank(SePlayerHandle player, uint32_t row, uint32_t column, const CSoundBank* bank);
int32_t GetSeBank(SePlayerHandle player, uint32_t row, uint32_t column, const CSoundBank** bank);
int32_t ClearSeBank(SePlayerHandle player, uint32_t row, uint32_t column);
int32_t PlaySeCue(SePlayerHandle player, uint32_t flags, const SSePlayRequest* request, uint32_t* handle);
int32_t StopSeCue(SePlayerHandle player, uint32_t handle, uint32_t mode, uint32_t fadeMs);
int32_t ReleaseSeHandle(SePlayerHandle player, uint32_t handle);
int32_t GetSeCueState(SePlayerHandle player, uint32_t handle, uint32_t* state);
int32_t GetSeCueLength(SePlayerHandle player, uint32_t row, uint32_t column, uint32_t cue, uint32_t note, uint32_t* ms);
int32_t SetSePlayerVolume(SePlayerHandle player, float volume, uint32_t fadeMs);

size_t GetStreamPlayerRequiredSize(const SStreamPlayerConfig& config);
int32_t CreateStreamPlayer(StreamPlayerHandle* out, DeviceHandle device, const SStreamPlayerConfig& config,
                           void* memory, size_t size);
void DestroyStreamPlayer(StreamPlayerHandle player);
// Plays a track from offset to trackEnd (0: the end of the file); loop repeats it without end.
int32_t PlayStream(StreamPlayerHandle player, CSonelStrFile* file, uint64_t offset, bool loop, uint32_t fadeInMs,
                   uint32_t fadeInCurve, uint64_t trackEnd = 0);
int32_t PlayStreamEx(StreamPlayerHandle player, CSonelStrFile* file, uint64_t offset, const SStrPlayParams* params,
                     uint64_t trackEnd = 0);
int32_t StopStream(StreamPlayerHandle player, const SStreamStopRequest* request);
int32_t SetStreamVolume(StreamPlayerHandle player, float volume, uint32_t fadeMs);
uint32_t GetStreamState(StreamPlayerHandle player);

}  // namespace sonel
