#pragma once
#include "sound/CSonelStrPlayerCore.h"
#include "sound/IDevicePlayers.h"
#include "sound/StreamPlayerTypes.h"

#include <mutex>

namespace sonel {

class CSonelDeviceCore;

// The stream player object: checks the caller's requests and collects them into one pending command,
// which the device update hands to the core. Requests made between two updates merge (a later value of
// the same kind replaces an earlier one; a stop cancels a pending play).
class CSonelStrPlayer final : public IDeviceStreamPlayer {
public:
    explicit CSonelStrPlayer(CSonelDeviceCore* device);
    ~CSonelStrPlayer();
    CSonelStrPlayer(const CSonelStrPlayer&) = delete;
    CSonelStrPlayer& operator=(const CSonelStrPlayer&) = delete;

    // 0; -1 or -2 when the device core does not take the player; -4 the core could not start.
    int32_t Initialize(const SStreamPlayerConfig& config);

    // -5 for a null file or a parameter out of range. trackEnd: where the track ends in the file (0: the
    // end of the file).
    int32_t PlayEx(CSonelStrFile* file, uint64_t offset, const SStrPlayParams& params, uint64_t trackEnd = 0);
    int32_t Stop(const SStreamStopRequest& request);
    int32_t SetVolume(float volume, uint32_t ms);
    uint32_t GetState();

    // The stream's other settings, collected like the volume (-5 for a value out of range; times at most
    // 30,000 ms). They reach the core's command and apply to the playing stream, or to the next play.
    int32_t Pause(uint32_t ms);
    int32_t Resume(uint32_t ms);
    int32_t SetTrackVolume(float volume, uint32_t ms);
    int32_t SetPitch(float octaves, uint32_t ms);         // -2..1
    int32_t SetSecondSendLevel(float level);               // 0..1
    int32_t SetPan(float pan);                             // -1..1, for a mono stream
    int32_t SetLoopCount(int32_t count);                   // -1 endless, 0 none, n further passes
    // Each group 0..5 at most once, levels 0..1.
    int32_t SetGroupLevels(const SStreamGroupLevel* levels, uint32_t count, uint32_t ms);
    // mask bit 0 filter 0, bit 1 filter 1; each description must design (-5 otherwise).
    int32_t SetFilters(uint32_t mask, const SFilterDescription* filters);
    int32_t SetUserMatrix(const float (&matrix)[8][8]);

    void HandOver() override;

    // What the next hand-over would send (tests).
    SStrPlayerCommand PeekPending();

private:
    void DropPendingFile();
    void Reset();

    CSonelDeviceCore* m_device;
    CSonelStrPlayerCore m_core;
    std::mutex m_lock;
    int32_t m_slot = -1;
    SStrPlayerCommand m_pending;
};

}  // namespace sonel
