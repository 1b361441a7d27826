/*
 * Turns key presses and releases into a queue of codes and characters, and makes held keys repeat.
 * An update starts with BeginUpdate, then either feeds its events and calls EndEvents, or calls
 * RepeatLastKey when there were none. The per-key counters link the two paths: a press raises
 * them, a release clears them, and repeat counts on them.
 */
#include "engine/input/CDX9KeyboardState.h"

#include "engine/input/DX9KeyTables.h"

namespace plume {

CDX9KeyboardState::CDX9KeyboardState(uint32_t subtype, uint8_t initialLockBits)
    : subtype(subtype), lockBits(initialLockBits) {}

bool CDX9KeyboardState::IsJapanese() const { return subtype == KEYBOARD_SUBTYPE_JAPANESE_106; }

void CDX9KeyboardState::Queue(uint16_t code) {
    // A full queue drops the key before its counter is touched.
    if (queueCount >= kQueueLimit)
        return;
    uint8_t& counter = keyCounters[code & 0xFF];
    // Stops at 255, since wrapping to 0 would make the key look released.
    if (counter < 255)
        ++counter;
    queuedCodes[queueCount] = code;
    queuedChars[queueCount] = KeyCodeCharacter(code, IsJapanese(), modifierBits, lockBits);
    ++queueCount;
}

void CDX9KeyboardState::ProcessKeyEvent(uint32_t directInputCode, bool down) {
    const S_DX9_KEY_INFO key = LookUpDirectInputKey(directInputCode, IsJapanese(), lockBits);
    switch (key.kind) {
    case S_DX9_KEY_INFO::Modifier:
        if (down)
            modifierBits = static_cast<uint8_t>(modifierBits | key.bit);
        else
            modifierBits = static_cast<uint8_t>(modifierBits & ~key.bit);
        break;
    case S_DX9_KEY_INFO::Lock:
        if (down) {
            // Toggled before queueing, so the character is worked out with the new lock state.
            lockBits = static_cast<uint8_t>(lockBits ^ key.bit);
            Queue(key.code);
        } else {
            keyCounters[key.code & 0xFF] = 0;
        }
        break;
    case S_DX9_KEY_INFO::Key:
        if (down)
            Queue(key.code);
        else
            keyCounters[key.code & 0xFF] = 0;
        break;
    case S_DX9_KEY_INFO::Ignored:
        break;
    }
}

// A batch of releases or modifiers alone queues nothing, so lastKey becomes 0 and repeat stops.
void CDX9KeyboardState::EndEvents() { lastKey = queueCount > 0 ? queuedCodes[queueCount - 1] : 0; }

bool CDX9KeyboardState::RepeatLastKey() {
    if (lastKey == 0 || repeatDelay == 0)
        return false;
    uint8_t& counter = keyCounters[lastKey & 0xFF];
    const uint8_t c = counter;
    if (c == 0)
        return false;
    if (c == repeatDelay) {
        Queue(lastKey);
        return true;
    }
    // With delay 10 and interval 2, a press leaves the counter at 1. Nine calls raise it to 10,
    // and the tenth queues the key, making it 11. The next call sets 11 - 2 + 1 = 10, so the key
    // repeats on every second call from then on.
    if (c > repeatDelay)
        counter = static_cast<uint8_t>(c - repeatInterval + 1);
    else
        counter = static_cast<uint8_t>(c + 1);
    return false;
}

}  // namespace plume
