#pragma once
#include <cstdint>

namespace orvik_plume {

constexpr int32_t kSlotHookCount = 173;

// The colouring and adjustments a layout gets right after the screen manager has loaded it into a slot
// (0-172; other numbers do nothing).
void RunSlotHook(int32_t slot);

}  // namespace orvik_plume
