#pragma once

namespace sonel {

// What the device core calls on the sound-effect player during each update, under its main lock (the
// player takes its own lock after it).
class IDeviceSePlayer {
public:
    // Applies the commands that callers recorded since the last update.
    virtual void ApplyPendingCommands() = 0;
    // Advances the player's voices (ramps, ends, limits).
    virtual void Update() = 0;

protected:
    ~IDeviceSePlayer() = default;
};

// What the device core calls on a registered stream player during each update.
class IDeviceStreamPlayer {
public:
    // Hands the commands recorded since the last update to the player's own thread.
    virtual void HandOver() = 0;

protected:
    ~IDeviceStreamPlayer() = default;
};

}  // namespace sonel
