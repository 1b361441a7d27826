#pragma once
#include <cstdint>

namespace plume {

// Keyboard layouts: the DirectInput keyboard subtype of the Japanese 106-key layout; every other subtype is
// the US layout.
inline constexpr uint32_t KEYBOARD_SUBTYPE_JAPANESE_106 = 10;

// Key codes are USB HID keyboard usages in the low 8 bits; this bit marks a key that types no character.
inline constexpr uint16_t KEY_CODE_NO_CHARACTER = 0x8000;

// Lock bits, toggled when their key goes down.
enum E_KEY_LOCK_BIT : uint8_t {
    KEY_LOCK_NUM = 0x01,
    KEY_LOCK_CAPS = 0x02,
    KEY_LOCK_SCROLL = 0x04,
    KEY_LOCK_INSERT = 0x20,
};

// Modifier bits in USB HID report order, set while the key is down.
enum E_KEY_MODIFIER_BIT : uint8_t {
    KEY_MODIFIER_LEFT_CTRL = 0x01,
    KEY_MODIFIER_LEFT_SHIFT = 0x02,
    KEY_MODIFIER_LEFT_ALT = 0x04,
    KEY_MODIFIER_LEFT_WINDOWS = 0x08,
    KEY_MODIFIER_RIGHT_CTRL = 0x10,
    KEY_MODIFIER_RIGHT_SHIFT = 0x20,
    KEY_MODIFIER_RIGHT_ALT = 0x40,
    KEY_MODIFIER_RIGHT_WINDOWS = 0x80,
    KEY_MODIFIER_SHIFT = KEY_MODIFIER_LEFT_SHIFT | KEY_MODIFIER_RIGHT_SHIFT,
};

// What a DirectInput key code is to the keyboard.
struct S_DX9_KEY_INFO {
    enum Kind : uint8_t { Ignored, Modifier, Lock, Key };
    Kind kind = Ignored;
    uint8_t bit = 0;     // Modifier: its modifier bit; Lock: its lock bit
    uint16_t code = 0;   // Lock and Key: the key code queued
};

// The key a DirectInput key code stands for on the layout; the keypad's digits and decimal point carry
// KEY_CODE_NO_CHARACTER while Num Lock (lock bit 0) is set.
S_DX9_KEY_INFO LookUpDirectInputKey(uint32_t directInputCode, bool japanese, uint8_t lockBits);

// The ASCII character a key code types with the modifier and lock bits, 0 for none.
uint16_t KeyCodeCharacter(uint16_t code, bool japanese, uint8_t modifierBits, uint8_t lockBits);

}  // namespace plume
