#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace commands {

// The number entry behind the keypad dialog: digits, "00", maximum, minimum, back, clear and the keyboard's
// keys, within a ceiling of 9,999,999. Every comparison with the bounds is unsigned; the buttons never clamp,
// OK is only possible in range.
class CNumKeypad {
public:
    static constexpr uint32_t kCeiling = 9999999;
    static constexpr int kKeySlots = 28;

    // The value starts at the larger of initial and minimum (an initial above the maximum is kept).
    CNumKeypad(uint32_t minimum, uint32_t maximum, uint32_t initial);

    void Digit(uint32_t digit);
    void DoubleZero();
    void Maximum() { m_value = m_maximum; }
    void Minimum() { m_value = m_minimum; }
    void Back() { m_value = m_value > 9 ? m_value / 10 : 0; }
    void Clear() { m_value = 0; }
    void StepDown() { m_value = m_value <= m_minimum ? m_minimum : m_value - 1; }
    void StepUp() { m_value = m_value >= m_maximum ? m_maximum : m_value + 1; }

    bool InRange() const { return m_minimum <= m_value && m_value <= m_maximum; }
    uint32_t Value() const { return m_value; }
    void SetValue(uint32_t value) { m_value = value; }
    uint32_t MinimumValue() const { return m_minimum; }
    uint32_t MaximumValue() const { return m_maximum; }

    // A key of the keyboard snapshot: whether it is down and for how many frames it has been held.
    struct SKey {
        bool down = false;
        uint32_t heldFrames = 0;
    };
    using KeyReader = std::function<SKey(uint8_t hidUsage)>;
    enum class EKeyResult : uint8_t { None, Changed, Ok, Cancel };
    // One frame of the keyboard: every key pressed since the previous frame acts once, in the order typed
    // (keys typed faster than the frames come are never lost), until one ends the entry (Enter in range,
    // Escape); then keypad minus or plus held past the repeat threshold steps once.
    EKeyResult OnKeyboardFrame(std::span<const uint8_t> presses, const KeyReader& held, uint32_t repeatThreshold);

private:
    EKeyResult ActOnKey(int slot);

    uint32_t m_minimum;
    uint32_t m_maximum;
    uint32_t m_value;
    bool m_replaceOnNextDigit = true;
};

}  // namespace commands
