#pragma once
#include "commands/keypad/CNumKeypad.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform::input {
class InputState;
}

namespace commands {

// The keys of the window's keyboard as the keypad reads them once per frame: every press since the previous
// frame in the order typed (several may come between two frames, each counts), and which keys are held, with
// the number of frames each has been held. Reads the window's key history from the moment it is made, so
// earlier presses never reach the keypad.
class CKeyboardKeys {
public:
    // Frames a keypad plus or minus must be held before it steps on every frame.
    static constexpr uint32_t kRepeatThreshold = 10;

    explicit CKeyboardKeys(const platform::input::InputState& input);

    // Reads the key events since the previous poll.
    void Poll();
    CNumKeypad::SKey Read(uint8_t hidUsage) const { return m_keys[hidUsage]; }
    const std::vector<uint8_t>& Presses() const { return m_presses; }

private:
    const platform::input::InputState& m_input;
    uint64_t m_next;
    std::array<CNumKeypad::SKey, 256> m_keys{};
    std::vector<uint8_t> m_presses;
};

}  // namespace commands
