/*
 * Defines the key codes that keyboard messages carry, with their Win32 values, and declares the
 * lookup from SDL scancodes to them.
 */
#pragma once
#include <cstdint>

namespace platform::window {

// Virtual-key codes carried by WM_KEYDOWN / WM_SYSKEYDOWN (wParam).
inline constexpr uint32_t VK_BACK = 0x08;
inline constexpr uint32_t VK_TAB = 0x09;
inline constexpr uint32_t VK_RETURN = 0x0D;
// Shift, Control and Alt (VK_MENU) have one code here for both the left and the right key.
inline constexpr uint32_t VK_SHIFT = 0x10;
inline constexpr uint32_t VK_CONTROL = 0x11;
inline constexpr uint32_t VK_MENU = 0x12;
inline constexpr uint32_t VK_PAUSE = 0x13;
inline constexpr uint32_t VK_CAPITAL = 0x14;
inline constexpr uint32_t VK_ESCAPE = 0x1B;
inline constexpr uint32_t VK_SPACE = 0x20;
// VK_PRIOR is Page Up and VK_NEXT is Page Down.
inline constexpr uint32_t VK_PRIOR = 0x21;
inline constexpr uint32_t VK_NEXT = 0x22;
inline constexpr uint32_t VK_END = 0x23;
inline constexpr uint32_t VK_HOME = 0x24;
inline constexpr uint32_t VK_LEFT = 0x25;
inline constexpr uint32_t VK_UP = 0x26;
inline constexpr uint32_t VK_RIGHT = 0x27;
inline constexpr uint32_t VK_DOWN = 0x28;
inline constexpr uint32_t VK_SNAPSHOT = 0x2C;
inline constexpr uint32_t VK_INSERT = 0x2D;
inline constexpr uint32_t VK_DELETE = 0x2E;
// The function keys run on from here, so F5 is 0x70 + 4 = 0x74.
inline constexpr uint32_t VK_F1 = 0x70;
// The keypad digits are consecutive too: 7 is 0x67.
inline constexpr uint32_t VK_NUMPAD0 = 0x60;
inline constexpr uint32_t VK_MULTIPLY = 0x6A;
inline constexpr uint32_t VK_ADD = 0x6B;
inline constexpr uint32_t VK_SUBTRACT = 0x6D;
inline constexpr uint32_t VK_DECIMAL = 0x6E;
inline constexpr uint32_t VK_DIVIDE = 0x6F;
inline constexpr uint32_t VK_NUMLOCK = 0x90;
inline constexpr uint32_t VK_SCROLL = 0x91;
// Win32 sends this code in place of the real key when an input method has handled the key press.
inline constexpr uint32_t VK_PROCESSKEY = 0xE5;

// The virtual-key code of a physical key (SDL scancode, which is the USB HID usage); 0 for keys
// without one.
uint32_t VirtualKeyFromScancode(int scancode);

}  // namespace platform::window
