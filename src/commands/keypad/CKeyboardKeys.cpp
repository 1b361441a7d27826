/*
 * Drains the window's key history into a list of presses once per poll, then samples which keys
 * are down to count how long each has been held.
 */
#include "commands/keypad/CKeyboardKeys.h"

#include "platform/input/InputState.h"

#include <vector>

namespace commands {

CKeyboardKeys::CKeyboardKeys(const platform::input::InputState& input)
    : m_input(input), m_next(input.NextKeySequence()) {}

void CKeyboardKeys::Poll() {
    m_presses.clear();
    std::vector<platform::input::InputState::KeyEvent> events;
    for (;;) {
        events.clear();
        const uint64_t from = m_input.ReadKeys(m_next, 64, &events);
        if (events.empty()) {
            m_next = from;
            break;
        }
        for (const platform::input::InputState::KeyEvent& event : events) {
            if (event.down && event.hidUsage >= 0 && event.hidUsage < 256)
                m_presses.push_back(static_cast<uint8_t>(event.hidUsage));
            // Releases and skipped usages advance the position too, so no event is read twice.
            m_next = event.sequence + 1;
        }
    }
    for (size_t usage = 0; usage < m_keys.size(); ++usage) {
        CNumKeypad::SKey& key = m_keys[usage];
        key.down = m_input.IsKeyDown(static_cast<int>(usage));
        // The count is 1 on the first poll that finds the key down.
        key.heldFrames = key.down ? key.heldFrames + 1 : 0;
    }
}

}  // namespace commands
