/*
 * Keeps one unsigned value that buttons edit directly and keyboard usages edit through a slot
 * number. Each press is looked up in kKeyUsages, and ActOnKey turns its slot into an edit or an
 * end of the entry.
 */
#include "commands/keypad/CNumKeypad.h"

#include <algorithm>
#include <iterator>

namespace commands {

namespace {

// The key slots' USB HID usages: keypad 0-9, main-row 0-9, Backspace, Enter, keypad Enter, Escape, Up,
// Down, keypad minus, keypad plus.
constexpr uint8_t kKeyUsages[CNumKeypad::kKeySlots] = {98, 89, 90, 91, 92, 93, 94, 95, 96, 97, 39, 30, 31, 32,
                                                       33, 34, 35, 36, 37, 38, 42, 40, 88, 41, 82, 81, 86, 87};
// Slots 0 to 19 are the two digit rows, each starting with 0, so slot % 10 is the digit: slot 13
// gives 3. The numbers below must match the table's order.
constexpr int kSlotBackspace = 20;
constexpr int kSlotEnter = 21;
constexpr int kSlotKeypadEnter = 22;
constexpr int kSlotEscape = 23;
constexpr int kSlotUp = 24;
constexpr int kSlotDown = 25;
constexpr int kSlotMinus = 26;
constexpr int kSlotPlus = 27;

}  // namespace

CNumKeypad::CNumKeypad(uint32_t minimum, uint32_t maximum, uint32_t initial)
    : m_minimum(minimum), m_maximum(maximum), m_value(std::max(initial, minimum)) {}

// The first digit replaces the starting value: from 500, typing 7 and then 2 gives 7 and then 72.
void CNumKeypad::Digit(uint32_t digit) {
    if (m_replaceOnNextDigit) {
        m_value = digit;
        m_replaceOnNextDigit = false;
        return;
    }
    // The product is taken in 64 bits because the value may come from a large maximum. A digit
    // that would pass the ceiling is ignored: 1,234,567 takes no eighth digit.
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

CNumKeypad::EKeyResult CNumKeypad::OnKeyboardFrame(std::span<const uint8_t> presses, const KeyReader& held,
                                                   uint32_t repeatThreshold) {
    EKeyResult result = EKeyResult::None;
    for (const uint8_t usage : presses) {
        const auto* found = std::find(std::begin(kKeyUsages), std::end(kKeyUsages), usage);
        if (found == std::end(kKeyUsages))
            continue;
        const EKeyResult acted = ActOnKey(static_cast<int>(found - std::begin(kKeyUsages)));
        // Keys typed after the one that ends the entry are dropped.
        if (acted == EKeyResult::Ok || acted == EKeyResult::Cancel)
            return acted;
        if (acted == EKeyResult::Changed)
            result = acted;
    }
    // A held keypad minus or plus steps on every frame once past the threshold.
    for (const int slot : {kSlotMinus, kSlotPlus}) {
        const SKey key = held ? held(kKeyUsages[slot]) : SKey{};
        // With a threshold of 10, repeating starts on the 11th held frame. Minus is tested first,
        // so it wins when both keys are held.
        if (key.down && key.heldFrames > repeatThreshold) {
            result = ActOnKey(slot);
            break;
        }
    }
    return result;
}

CNumKeypad::EKeyResult CNumKeypad::ActOnKey(int slot) {
    switch (slot) {
    case kSlotBackspace: Back(); return EKeyResult::Changed;
    case kSlotEnter:
    case kSlotKeypadEnter: return InRange() ? EKeyResult::Ok : EKeyResult::None;
    case kSlotEscape: return EKeyResult::Cancel;
    case kSlotUp: Maximum(); return EKeyResult::Changed;
    case kSlotDown: Minimum(); return EKeyResult::Changed;
    case kSlotMinus: StepDown(); return EKeyResult::Changed;
    case kSlotPlus: StepUp(); return EKeyResult::Changed;
    default: Digit(static_cast<uint32_t>(slot % 10)); return EKeyResult::Changed;
    }
}

}  // namespace commands
