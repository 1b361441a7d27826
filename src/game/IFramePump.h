#pragma once
#include <cstdint>

// The rules' way of letting the application breathe while they run: one frame of a nested wait. Either
// operation may throw the application's unwind exception when it leaves the running state (load, return to
// the title, quit); the rules never catch it and keep their state resumable across it.
class IFramePump {
public:
    virtual ~IFramePump() = default;
    // One frame: window messages, command queue, the current view's frame step.
    virtual void PumpFrame() = 0;
    // Pumps frames until ms milliseconds have passed. Waits never change rule state, so a headless pump may
    // return at once.
    virtual void WaitMilliseconds(uint32_t ms) = 0;
};
