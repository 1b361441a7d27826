#pragma once
#include <cstdint>

namespace commands {

// The number keypad of the military pages at a placement row, between the bounds; the caption is a message
// line. Returns the keypad's result (1 for OK) and its value.
int32_t RunCommandKeypad(uint32_t captionLine, int32_t minimum, int32_t maximum, int32_t initial, int32_t shown,
                         int32_t place, int32_t& value);

}  // namespace commands
