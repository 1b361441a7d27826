#pragma once
#include <cstdint>

namespace plume {

// What the keyboard makes of its key events: the queue of key codes (with the characters they type) of one
// Update, modifier and lock bits, per-key counters and key repeat. Fed with DirectInput key codes; kept
// apart from the device so that it works the same for every source of events.
class CDX9KeyboardState {
public:
    static constexpr uint32_t kQueueSize = 62;
    static constexpr uint32_t kQueueLimit = 61;  // entries filled per Update at most

    explicit CDX9KeyboardState(uint32_t subtype = 0, uint8_t initialLockBits = 0);

    bool IsJapanese() const;

    // Starts an Update: the queue count becomes 0.
    void BeginUpdate() { queueCount = 0; }
    // One buffered event: a DirectInput key code going down or up.
    void ProcessKeyEvent(uint32_t directInputCode, bool down);
    // After the events of an Update: the last key becomes the last code queued (0 if none).
    void EndEvents();
    // An Update without events: queues the last key again when its repeat is due. True when it did.
    bool RepeatLastKey();

    uint32_t subtype;
    uint8_t lockBits;
    uint8_t modifierBits = 0;
    uint32_t queueCount = 0;
    uint16_t queuedCodes[kQueueSize] = {};
    uint16_t queuedChars[kQueueSize] = {};
    uint8_t repeatDelay = 10;
    uint8_t repeatInterval = 2;
    uint16_t lastKey = 0;
    uint8_t keyCounters[256] = {};

private:
    void Queue(uint16_t code);
};

}  // namespace plume
