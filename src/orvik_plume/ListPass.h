#pragma once
#include "orvik_plume/CListHeaderInput.h"
#include "orvik_plume/SListItem.h"

#include <cstdint>

namespace orvik_plume {

// One input pass of a scrolling list: the pointer, the left button's edge and the wheel accumulator.
struct SListPass {
    int32_t x = 0;
    int32_t y = 0;
    EButtonEdge left = EButtonEdge::Up;
    int32_t wheelDelta = 0;
};

// Lines (or rows) the wheel moves: one per notch of 120, at least one for any movement.
constexpr int32_t WheelSteps(int32_t wheelDelta) {
    const int32_t steps = wheelDelta / 120;
    if (steps != 0 || wheelDelta == 0)
        return steps;
    return wheelDelta > 0 ? 1 : -1;
}

// The line a dragged thumb stands for: the pointer's y clamped into the bar, in units of the bar's height
// over the scroll range, rounded up from 0.4 of a unit. Not clamped to the range; range and height > 0.
inline int32_t ThumbDragLine(const SListRect& bar, int32_t range, int32_t y) {
    const float unit = static_cast<float>(bar.height) / static_cast<float>(range);
    const int32_t clamped = y < bar.y ? bar.y : (y > bar.Bottom() ? bar.Bottom() : y);
    return static_cast<int32_t>((static_cast<float>(clamped - bar.y) + unit * 0.6f) / unit);
}

// A changed selection goes to the wrapper first, to the dialog when the wrapper does not take it.
inline void RaiseSelChange(IListEvents& events) {
    if (!events.WrapperSelChange())
        events.NotifySelChange();
}

}  // namespace orvik_plume
