#include "commands/keypad/CNumKeypad.h"

#include <algorithm>

namespace commands {

namespace {

// The key slots' USB HID usages: keypad 0-9, main-row 0-9, Backspace, Enter, keypad Enter, Escape, Up,
// Down, keypad minus, keypad plus.
constexpr uint8_t kKeyUsages[CNumKeypad::kKeySlots] = {98, 89, 90, 91, 92, 93, 94, 95, 96, 97, 39, 30, 31, 32,
                                                       33, 34, 35, 36, 37, 38, 42, 40, 88, 41, 82, 81, 86, 87};
constexpr int kSlotBackspace = 20;
constexpr int kSlotEnter = 21;
constexpr int kSlotKeypadEnter = 22;
constexpr int kSlotEscape = 23;
constexpr int kSlotUp = 24;
constexpr int kSlotDown = 25;
constexpr int kSlotMinus = 26;
constexpr int kSlotPlus = 27;
// The order in which the keys are examined.
constexpr int kKeyOrder[CNumKeypad::kKeySlots] = {kSlotBackspace, kSlotEnter, kSlotKeypadEnter, kSlotEscape, kSlotUp,
                                                 kSlotDown,      kSlotMinus, kSlotPlus,        0,            1,
                                                 2,              3,          4,                5,            6,
                                                 7,              8,          9,                10,           11,
                                                 12,             13,         14,               15,           16,
                                                 17,             18,         19};

}  // namespace

CNumKeypad::CNumKeypad(uint32_t minimum, uint32_t maximum, uint32_t initial)
    : m_minimum(minimum), m_maximum(maximum), m_value(std::max(initial, minimum)) {}

void CNumKeypad::Digit(uint32_t digit) {
    if (m_replaceOnNextDigit) {
        m_value = digit;
        m_replaceOnNextDigit = false;
        return;
    }
    const uint64_t next = uint64_t{m_value} * 10 + digit;
    if (next <= kCeiling)
        m_value = static_cast<uint32_t>(next);
}

void CNumKeypad::DoubleZero() {
    if (m_replaceOnNextDigit) {
        m_value = 0;
        m_replaceOnNextDigit = false;
        return;
    }
    const uint64_t next = uint64_t{m_value} * 100;
    if (m_value != 0 && next <= kCeiling)
        m_value = static_cast<uint32_t>(next);
}

CNumKeypad::EKeyResult CNumKeypad::OnKeyboardFrame(const KeyReader& read, uint32_t repeatThreshold) {
    EKeyResult result = EKeyResult::None;
    std::array<SKey, kKeySlots> keys{};
    for (int slot = 0; slot < kKeySlots; ++slot)
        keys[slot] = read ? read(kKeyUsages[slot]) : SKey{};
    for (int slot : kKeyOrder) {
        const SKey& key = keys[slot];
        const bool repeats = (slot == kSlotMinus || slot == kSlotPlus) && key.down && key.heldFrames > repeatThreshold;
        if (!key.down || (m_handled[slot] && !repeats))
            continue;
        m_handled[slot] = true;
        switch (slot) {
        case kSlotBackspace: Back(); result = EKeyResult::Changed; break;
        case kSlotEnter:
        case kSlotKeypadEnter: result = InRange() ? EKeyResult::Ok : EKeyResult::None; break;
        case kSlotEscape: result = EKeyResult::Cancel; break;
        case kSlotUp: Maximum(); result = EKeyResult::Changed; break;
        case kSlotDown: Minimum(); result = EKeyResult::Changed; break;
        case kSlotMinus: StepDown(); result = EKeyResult::Changed; break;
        case kSlotPlus: StepUp(); result = EKeyResult::Changed; break;
        default: Digit(static_cast<uint32_t>(slot % 10)); result = EKeyResult::Changed; break;
        }
        break;
    }
    for (int slot = 0; slot < kKeySlots; ++slot)
        if (!keys[slot].down)
            m_handled[slot] = false;
    return result;
}

}  // namespace commands
