#pragma once
#include <cstdint>

namespace platform::input {

// The DirectInput key code (scan-code set 1, extended keys with bit 7) of a physical key given by its
// USB HID usage (an SDL scancode). On the Japanese 106-key layout the keys are named by their labels
// as DirectInput names them there: the '@' key is 145, '[' is 26, ']' is 27, the backslash/ro key is
// 43, '^' is 144, ':' is 146 and the half/full-width key is 148. 0 for keys without a code.
uint32_t DirectInputKeyFromHid(int hidUsage, bool japaneseLayout);

}  // namespace platform::input
